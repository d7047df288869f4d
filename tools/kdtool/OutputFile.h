#pragma once

#include <functional>
#include <string>

// What kdtool writes: files replaced whole or left as they were, and the standard output.

// Fills the new file, open as fd and also reachable by its path; zero or an error number.
using tFileFiller = std::function<int(int fd, const std::string& path)>;

// Writes the file whole or not at all: the bytes go to a temporary file beside it, which then
// takes its place, so a failure never leaves a half-written or emptied file behind. Zero or an
// error number.
int WriteWhole(const std::string& path, const std::string& bytes);
// The same for a file that a writer of its own fills.
int WriteWholeWith(const std::string& path, const tFileFiller& fill);

// Prints the text on standard output; a full disc or a closed pipe is reported on standard error
// and gives false, so it can't pass for a finished output.
bool PrintOut(const std::string& text);
