#pragma once

#include <string>

// kdtool lint: checks the disc in a folder as the menu will use it, and prints one line per
// finding on standard output, "error: WHERE: WHAT" or "warning: WHERE: WHAT". Returns the
// process's exit code: 0 without errors, 1 with at least one, 2 when the folder isn't one.
int LintDisc(const std::string& folder);
