#pragma once

#include <string>

// The disc image commands of kdtool: what a folder of an image holds, and copying files out of
// one. Each returns the process's exit code: 0 when done, 1 when the path is not on the image or
// could not be copied, 2 when the image can't be read at all.

// Prints the entries of the image's folder at the Windows path folder, one a line: "folder" or
// "file", the size in bytes and the name, with a tab between them.
int ListImage(const std::string& image, const std::string& folder);

// Copies the file or folder (with everything below it) at the Windows path out of the image to
// out; a file is written whole or not at all.
int ExtractFromImage(const std::string& image, const std::string& path, const std::string& out);
