#pragma once

#include <string>

// The media commands of kdtool: what the menu makes of a sound or a video file. Each takes a
// host path, prints JSON on standard output and returns the process's exit code: 0 when the
// menu could use the file, 1 when not.

// Prints what the menu makes of the file, by its kind. The file's first bytes decide: a RIFF
// chunk of form "WAVE" is a sound, of form "AVI " a video, "BM" a picture. When they say none
// of these (or the file can't be read) its name does: ".wav" a sound, ".avi" a video, in any
// letter case; anything else is taken for a picture.
int ShowFileInfo(const std::string& file);

// Loads the file as the menu loads a sound, on a machine with a sound device, and prints its
// format, its length in sample frames and the message the menu logs when it refuses the file.
// The user's error log is left as it was.
int ShowSoundInfo(const std::string& file);

// Opens the file as the menu opens a video and prints its picture size, length in frames, frame
// rate and whether it carries a sound track, or the text the menu shows when it can't be opened.
int ShowVideoInfo(const std::string& file);
