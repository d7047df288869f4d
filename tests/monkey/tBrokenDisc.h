#pragma once

// A disc on which every asset is broken in a way of its own: missing, empty, cut short, with the
// wrong magic, absurd sizes, colour tables that claim too much, WAVE files with lying chunks,
// AVI files of garbage, a folder where a file should be, and a catalogue of hostile values and
// pages that point at pages and files that are not there.

#include <string>
#include <vector>

// Writes the broken disc into root (made if needed); a good disc's files, made beforehand by
// `kdtool demo`, are the starting point of the cut and damaged ones.
bool WriteBrokenDisc(const std::string& goodDisc, const std::string& root);

// The page ids of the broken disc's catalogue.
std::vector<std::string> BrokenDiscPages();

// The settings file a broken disc starts with: not a registry export at all.
std::string BrokenSettings();
