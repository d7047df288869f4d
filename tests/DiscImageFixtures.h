#pragma once

// Disc images made by the tests: ISO 9660 images written by genisoimage from a folder, and raw CD
// images (2352-byte sectors) built here from an ISO image's sectors, with their cue sheets.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

inline constexpr size_t kIsoSector = 2048;
inline constexpr size_t kRawSector = 2352;

// Writes an ISO 9660 image of the folder: with Joliet and Rock Ridge names, or plain level 1
// names only. True when genisoimage made it.
inline bool MakeIsoImage(const std::string& folder, const std::string& image, bool extensions) {
  std::vector<std::string> words = {"-quiet", "-V", "KADERON_DEMO", "-o", image};
  if (extensions) {
    words.insert(words.end(), {"-J", "-R"});
  } else {
    words.insert(words.end(), {"-iso-level", "1"});
  }
  words.push_back(folder);
  return RunProgram("/usr/bin/genisoimage", words).m_Exit == 0;
}

inline uint8_t Bcd(unsigned value) {
  return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

// The ISO image's sectors as a raw CD track: sync, header (and for MODE2 form 1 the subheader),
// the 2048 bytes of data, and the error codes left zero (readers of data don't check them).
inline std::string RawFromIso(const std::string& iso, int mode) {
  std::string raw;
  size_t sectors = iso.size() / kIsoSector;
  raw.reserve(sectors * kRawSector);
  for (size_t i = 0; i < sectors; ++i) {
    std::string sector(kRawSector, '\0');
    sector[0] = 0;
    for (int k = 1; k <= 10; ++k) {
      sector[k] = static_cast<char>(0xFF);
    }
    unsigned address = static_cast<unsigned>(i) + 150;
    sector[12] = static_cast<char>(Bcd(address / (60 * 75)));
    sector[13] = static_cast<char>(Bcd(address / 75 % 60));
    sector[14] = static_cast<char>(Bcd(address % 75));
    sector[15] = static_cast<char>(mode);
    size_t dataStart = mode == 1 ? 16 : 24;
    sector.replace(dataStart, kIsoSector, iso, i * kIsoSector, kIsoSector);
    raw += sector;
  }
  return raw;
}

inline std::string CueSheet(const std::string& binName, int mode) {
  return "FILE \"" + binName + "\" BINARY\n  TRACK 01 MODE" + std::to_string(mode) +
         "/2352\n    INDEX 01 00:00:00\n";
}
