#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/tPage.h"

class tPlatform;

// The catalogue's pages in file order, filled once while the main window is created.
extern std::vector<std::unique_ptr<tPage>> g_Pages;

// The longest catalogue read, far above any real one: a longer file (a huge sparse one, say) is
// one that can't be opened.
inline constexpr size_t kLongestCatalogue = size_t{64} << 20;

// Reads the catalogue at the Windows path (its plain ".txt" twin instead when there is one) and
// appends its pages to g_Pages. False when no file could be opened (or it is longer than
// kLongestCatalogue, or no regular file).
bool LoadPages(tPlatform& platform, const std::string& path);
// The plain twin of a catalogue's path: the path without its last four characters, then ".txt".
std::string PlainTwinOf(const std::string& path);
// The first page whose id equals id without regard to letter case; null when there is none.
tPage* FindPage(std::string_view id);
// Empties g_Pages from the front.
void FreePages();

// The stored form of the catalogue: every byte but CR and LF inverted.
void ScrambleBytes(std::string& bytes);
// Reads catalogue file bytes as the text-mode reader sees them (0x1A ends the input, a CR before
// LF is dropped, a NUL cuts its line short) and appends the pages to pages.
void ReadPages(std::string_view fileBytes, bool descramble,
               std::vector<std::unique_ptr<tPage>>& pages);
