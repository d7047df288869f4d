#pragma once

#include <string>

// The catalogue commands of kdtool. Each takes host paths, reports on standard error and returns
// the process's exit code: 0 done, 1 failed.

// Loads the file as the menu loads its catalogue (the plain ".txt" twin first, with the menu's
// own message boxes on standard error) and prints its pages as JSON on standard output.
int DumpCatalogue(const std::string& file);
// Writes the stored form of a plain catalogue; refuses one that holds a byte the stored form
// can't carry.
int ScrambleCatalogue(const std::string& plainPath, const std::string& outPath);
// Writes the plain form of a stored catalogue; refuses one that scrambling could not make again.
int UnscrambleCatalogue(const std::string& storedPath, const std::string& outPath);
