/*
 * Implements kdtool's catalogue commands. The dump loads a catalogue through the menu's own loader
 * on a headless platform and turns the loaded pages into JSON. Scrambling and unscrambling each
 * read a whole file and stop at the first byte their direction refuses, reporting its line and
 * column. Otherwise they convert every byte and write the result. Both conversions go through
 * Convert and differ only in the tDirection they pass.
 */
#include "tools/kdtool/CatalogueCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tCodePage.h"
#include "tools/kdtool/DiscPath.h"
#include "tools/kdtool/OutputFile.h"
#include "tools/kdtool/tJsonWriter.h"

namespace {

constexpr int kDone = EXIT_SUCCESS;
constexpr int kFailed = EXIT_FAILURE;
constexpr size_t kReadChunk = 64 * 1024;

// ---- The pages as JSON -------------------------------------------------------------------------

const char* MenuModeWord(tMenuMode mode) {
  // Launcher, and any value outside the three cases, falls out of the switch and reads as
  // "launcher".
  switch (mode) {
    case Close:
      return "close";
    case Open:
      return "open";
    case Launcher:
      break;
  }
  return "launcher";
}

// Catalogue texts are Windows-1252 bytes.
void TextMember(tJsonWriter& json, const char* key, const std::string& ansi) {
  // JSON text is UTF-8, so each text goes through the code page converter rather than out as raw
  // bytes.
  json.Key(key);
  json.String(tCodePage::ToUtf8(ansi));
}

void WriteItem(tJsonWriter& json, const tPageItem& item) {
  json.BeginObject();
  TextMember(json, "name", item.m_Name);
  TextMember(json, "info", item.m_Info);
  TextMember(json, "image", item.m_Image);
  TextMember(json, "run", item.m_Run);
  TextMember(json, "install", item.m_Install);
  TextMember(json, "target", item.m_Target);
  TextMember(json, "password", item.m_Password);
  json.Key("menu_run");
  json.String(MenuModeWord(item.m_MenuRun));
  json.Key("menu_install");
  json.String(MenuModeWord(item.m_MenuInstall));
  json.EndObject();
}

void WritePage(tJsonWriter& json, const tPage& page) {
  json.BeginObject();
  TextMember(json, "id", page.m_Id);
  TextMember(json, "image", page.m_Image);
  TextMember(json, "info", page.m_Info);
  json.Key("big_font");
  json.Bool(page.m_BigFont);
  TextMember(json, "intro_avi", page.m_IntroAvi);
  TextMember(json, "button_navigate", page.m_ButtonNavigate);
  TextMember(json, "button_install", page.m_ButtonInstall);
  TextMember(json, "button_run", page.m_ButtonRun);
  TextMember(json, "navigation_target", page.m_NavigationTarget);
  json.Key("items");
  json.BeginArray();
  // Items keep their catalogue order; each pointer is dereferenced, so none may be null.
  for (const std::unique_ptr<tPageItem>& item : page.m_Items) {
    WriteItem(json, *item);
  }
  json.EndArray();
  json.EndObject();
}

std::string PagesAsJson(const std::vector<std::unique_ptr<tPage>>& pages) {
  tJsonWriter json;
  json.BeginObject();
  json.Key("pages");
  json.BeginArray();
  for (const std::unique_ptr<tPage>& page : pages) {
    WritePage(json, *page);
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

// ---- Whole files -------------------------------------------------------------------------------

// Zero when the whole file was read, else the error number.
int ReadWhole(const std::string& path, std::string& bytes) {
  // O_CLOEXEC keeps the descriptor from being inherited by any program started later by this
  // process.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  // A directory can be opened read-only, so it is turned into EISDIR here rather than failing
  // later at read.
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  char chunk[kReadChunk];
  // Bytes are appended to whatever bytes already holds; the loop ends at end of file (a read of 0)
  // or once error is set.
  while (error == 0) {
    ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count == 0) {
      break;
    }
    if (count < 0) {
      // A read interrupted by a signal leaves error at 0 and is tried again; any other errno ends
      // the loop.
      error = errno == EINTR ? 0 : errno;
      continue;
    }
    bytes.append(chunk, static_cast<size_t>(count));
  }
  ::close(fd);
  return error;
}

// ---- Scrambling --------------------------------------------------------------------------------

// A byte that one direction refuses, and why.
struct tRefusedByte {
  unsigned char m_Byte;
  const char* m_Why;
};

// Plain bytes whose stored form the menu would read as something else.
constexpr tRefusedByte kUnstorable[] = {
    {0xF5, "its stored form would be a line feed"},
    {0xF2, "its stored form would be a carriage return"},
    {0xE5, "its stored form 0x1A would end the catalogue there"},
    {0xFF, "its stored form, a zero byte, would cut its line short"},
};

// Stored bytes whose plain form scrambling would refuse or store otherwise, so that the two
// commands stay exact inverses on every file they accept.
constexpr tRefusedByte kUnrestorable[] = {
    {0xF5, "its plain form, a line feed, is stored as a line feed"},
    {0xF2, "its plain form, a carriage return, is stored as a carriage return"},
    {0x1A, "its plain form 0xE5 can't be stored (0x1A ends the catalogue there)"},
    {0x00, "its plain form 0xFF can't be stored (a zero byte cuts its line short)"},
};

// The direction of a conversion: the bytes it refuses and how its refusal reads.
struct tDirection {
  std::span<const tRefusedByte> m_Refused;
  const char* m_ByteName;
  const char* m_Refusal;
};

// kScramble checks plain input against kUnstorable, and kUnscramble checks stored input against
// kUnrestorable.
constexpr tDirection kScramble = {kUnstorable, "byte", "can't be stored"};
constexpr tDirection kUnscramble = {kUnrestorable, "stored byte",
                                    "has no plain form that stores back to it"};

struct tRefusal {
  size_t m_Offset;
  const tRefusedByte* m_Byte;
};

std::optional<tRefusal> FirstRefused(std::string_view bytes,
                                     std::span<const tRefusedByte> refused) {
  // The scan goes byte by byte, so the earliest offending offset is the one reported. Each table's
  // bytes are distinct, so the order of its entries never changes which entry is returned.
  for (size_t offset = 0; offset < bytes.size(); ++offset) {
    for (const tRefusedByte& candidate : refused) {
      if (static_cast<unsigned char>(bytes[offset]) == candidate.m_Byte) {
        return tRefusal{offset, &candidate};
      }
    }
  }
  return std::nullopt;
}

// Lines are counted by LF and columns in bytes, both from 1, as an editor shows them.
void ReportRefusal(const std::string& path, std::string_view bytes, const tRefusal& refusal,
                   const tDirection& direction) {
  std::string_view before = bytes.substr(0, refusal.m_Offset);
  // Example: for the bytes "ab\ncd" and offset 4, before is "ab\nc", so line is 2, lineStart is 2
  // and column is 4 - 3 + 1 = 2.
  size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  size_t lineStart = before.rfind('\n');
  size_t column = refusal.m_Offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  std::fprintf(stderr, "kdtool: %s:%zu:%zu: %s 0x%02X %s: %s\n", path.c_str(), line, column,
               direction.m_ByteName, refusal.m_Byte->m_Byte, direction.m_Refusal,
               refusal.m_Byte->m_Why);
}

int Convert(const std::string& inPath, const std::string& outPath, const tDirection& direction) {
  std::string bytes;
  // On a read failure nothing is written to outPath.
  if (int error = ReadWhole(inPath, bytes)) {
    std::fprintf(stderr, "kdtool: can't read %s: %s\n", inPath.c_str(), std::strerror(error));
    return kFailed;
  }
  // The check runs on the whole input before any conversion, so a refused file leaves outPath
  // untouched.
  if (std::optional<tRefusal> refusal = FirstRefused(bytes, direction.m_Refused)) {
    ReportRefusal(inPath, bytes, *refusal, direction);
    return kFailed;
  }
  // Inverting every byte but CR and LF is its own inverse.
  ScrambleBytes(bytes);
  if (int error = WriteWhole(outPath, bytes)) {
    std::fprintf(stderr, "kdtool: can't write %s: %s\n", outPath.c_str(), std::strerror(error));
    return kFailed;
  }
  return kDone;
}

}  // namespace

// The menu's message boxes are echoed to standard error, so a load failure shows the text the menu
// itself would. LoadPages fills the global g_Pages, and the JSON is built from it before FreePages
// is called.
int DumpCatalogue(const std::string& file) {
  tDiscPath source = DiscPathOf(file);
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = source.m_DiscRoot;
  options.m_EchoMessageBoxes = true;
  tHeadlessPlatform platform(options);
  if (!LoadPages(platform, source.m_Path)) {
    return kFailed;
  }
  std::string json = PagesAsJson(g_Pages);
  FreePages();
  return PrintOut(json) ? kDone : kFailed;
}

// Scrambling and unscrambling use the same byte conversion; only the refused bytes and the wording
// of the refusal differ.
int ScrambleCatalogue(const std::string& plainPath, const std::string& outPath) {
  return Convert(plainPath, outPath, kScramble);
}

int UnscrambleCatalogue(const std::string& storedPath, const std::string& outPath) {
  return Convert(storedPath, outPath, kUnscramble);
}
