#pragma once

#include <string>

// kdtool's demo command: writes the demo disc into a folder (made when missing), each file whole
// or not at all, the stored catalogue last. Returns the process's exit code: 0 when the whole
// disc was written, 1 when not (with the reason on standard error).
int WriteDemoDisc(const std::string& folder);
