#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The readers of outside input, each fed one input as the menu (or the launcher) meets it. The
// libFuzzer targets and the regression test of stored inputs call the same functions, so an input
// that once broke a reader is replayed through exactly the code that broke.
//
// Each function returns normally for any input; a fault shows as a sanitizer report, or as an
// abort when a reader's own promise is broken (a value written to the settings that doesn't read
// back, a word of a command line that holds a NUL).

// A bitmap file read as a picture and as a strip of frames, then mapped to palettes and drawn
// whole, stretched, in parts and clipped at the surface's edges.
void FuzzBitmap(const uint8_t* data, size_t size);
// A waveform file through the RIFF/WAVE reader, then loaded as a sound on the virtual device and
// played.
void FuzzWave(const uint8_t* data, size_t size);
// An AVI file opened and decoded frame by frame, then played by the video player in a window on
// the virtual clock, for a bounded number of frames.
void FuzzAvi(const uint8_t* data, size_t size);
// The catalogue as the disc stores it (scrambled), read through the disc's files.
void FuzzCatalogueScrambled(const uint8_t* data, size_t size);
// The catalogue's plain twin, read through the disc's files instead of the stored one.
void FuzzCataloguePlain(const uint8_t* data, size_t size);
// A settings file: the sound setting read as the menu reads it, written back, and read again.
void FuzzSettings(const uint8_t* data, size_t size);
// A headless run's script, parsed.
void FuzzScript(const uint8_t* data, size_t size);
// The launcher's command line: the words, separated by NUL bytes as argv holds them.
void FuzzLaunch(const uint8_t* data, size_t size);
// A Windows command line split into its words.
void FuzzCommandLine(const uint8_t* data, size_t size);
// kaderon's options: the words, separated by NUL bytes as argv holds them. Nothing after the
// page is ever read.
void FuzzMenuOptions(const uint8_t* data, size_t size);
// A page id and item values on their way back to the menu: a plain catalogue's pages and items
// (and the input itself as one more page id) through the launcher's command line, the launcher's
// split and the menu's options. The menu lands on the page, or on one no catalogue holds, and
// never takes any of it for an option.
void FuzzRestart(const uint8_t* data, size_t size);
// The disc's files looked up by Windows path on a disc the input lays out: folders, regular
// files, FIFOs, symlinks (to files, to folders, outside the disc, to devices, in loops) and long
// names. Only regular files open, nothing waits, and no lookup climbs above the disc's root.
void FuzzDiscFiles(const uint8_t* data, size_t size);
// A disc image (ISO 9660, raw CD sectors or a cue sheet): opened, every folder listed, every file
// read, and the whole disc extracted into a private folder.
void FuzzDiscImage(const uint8_t* data, size_t size);

struct tFuzzTarget {
  // The target's name: its program is "fuzz-<name>", its seeds and regression inputs lie in
  // folders of this name.
  std::string_view m_Name;
  void (*m_pRun)(const uint8_t* data, size_t size);
};

// Every target, in a fixed order.
std::span<const tFuzzTarget> FuzzTargets();
