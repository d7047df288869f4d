/*
 * Tests tRegStore, a settings store that keeps keys and typed values in a REGEDIT4 text file, or
 * only in memory when its path is empty. Values go in through SetValue and CreateKey and come back
 * through QueryValue. Each check reads the file text itself, or reads a fresh store opened on the
 * same file. Each write builds the whole new text beside the file and renames it into place, and
 * the BeforeRename hook lets two subclasses crash or block that step. A file that fails to parse
 * reads as empty and is moved to a ".bad" file by the first write.
 */
#include "platform/tRegStore.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

namespace {

using namespace std::string_literals;
using tKey = tSettingsStore::tKey;

// Key paths are given without a root and separated by single backslashes; the store files them
// under HKEY_LOCAL_MACHINE, as kSection shows.
constexpr char kKey[] = "Software\\Orvel Productions\\KaderonCD\\12.00.000";
// The section line the writer produces for kKey: the root name, a backslash and the path, in
// square brackets.
constexpr char kSection[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD\\12.00.000]";
// A file holding the settings key and the keys above it, up to the key's own section line.
const std::string kKeyChain =
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD]\n\n"s +
    kSection + "\n";
// A dword is four little-endian bytes, so kDwordOne has its low byte first and the file shows it
// as dword:00000001.
const std::string kDwordZero = "\0\0\0\0"s;
const std::string kDwordOne = "\x01\0\0\0"s;

// size goes in as the buffer's capacity and comes out as the stored length; the string is built
// from exactly that many bytes, so inner and missing zero terminators survive the comparison.
std::optional<std::string> Query(tSettingsStore& store, const std::string& key,
                                 const std::string& name) {
  char buffer[1024];
  uint32_t size = sizeof buffer;
  if (!store.QueryValue(tKey{key}, name, buffer, size)) {
    return std::nullopt;
  }
  return std::string(buffer, size);
}

// The byte count comes from the string, not a terminator, so values with inner zeros or no final
// zero reach the store unchanged.
bool Set(tSettingsStore& store, const std::string& key, const std::string& name, uint32_t type,
         const std::string& bytes) {
  return store.SetValue(tKey{key}, name, type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// directory_iterator gives no set order, so callers compare only one-element lists or pick entries
// out by name.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Each write puts a new file in place, so the same id means the file wasn't written.
ino_t FileId(const std::string& path) {
  // If stat fails the zeroed struct yields id 0, which would not equal a real file's id.
  struct stat status = {};
  ::stat(path.c_str(), &status);
  return status.st_ino;
}

class RegStoreTest : public testing::Test {
 protected:
  tTempDir m_Dir;
  // The folders above the file don't exist yet: the first write makes them.
  std::string m_Folder = m_Dir / "config/kaderoncd";
  std::string m_File = m_Folder + "/settings.reg";
};

TEST_F(RegStoreTest, FirstRunCreatesTheKeyAndTheKeysAbove) {
  tRegStore store(m_File);
  EXPECT_FALSE(Query(store, kKey, "sound"));
  EXPECT_FALSE(std::filesystem::exists(m_File));

  // Creating the key writes every missing key above it as its own section, each followed by a
  // blank line, which is the extra "\n" after kKeyChain.
  std::optional<tKey> key = store.CreateKey(kKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->m_Path, kKey);
  EXPECT_EQ(ReadFile(m_File), kKeyChain + "\n");
  EXPECT_FALSE(Query(store, kKey, "sound"));
  // Only the final file remains; the temporary used for the write is gone.
  EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"settings.reg"});

  // An existing key is opened without writing: the file stays the same file.
  ino_t before = FileId(m_File);
  // Same key in other letter case, so it is found and the file is not replaced; an unchanged inode
  // proves no write.
  ASSERT_TRUE(store.CreateKey("software\\ORVEL PRODUCTIONS"));
  EXPECT_EQ(FileId(m_File), before);

  // Keys are found whatever their letter case; the spelling of their first creation stays.
  ASSERT_TRUE(store.CreateKey("SOFTWARE\\orvel productions\\KADERONCD\\12.00.000\\Extra"));
  // The new child is appended with the parents' first spelling and its own last part as passed.
  EXPECT_EQ(ReadFile(m_File), kKeyChain +
                                  "\n[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD\\"
                                  "12.00.000\\Extra]\n\n");
}

TEST_F(RegStoreTest, KeyPathForms) {
  struct tCase {
    const char* m_Path;
    std::optional<std::string> m_Opened;
    bool m_Written;
  };
  // The empty path opens the root without writing; a leading backslash, an empty part between
  // backslashes, a lone backslash or a line end is refused before anything is written.
  const tCase kCases[] = {
      {"A\\B", "A\\B", true},
      {"A\\B\\", "A\\B", true},  // a trailing backslash is allowed
      {"", "", false},           // the root, which always exists
      {"\\A", std::nullopt, false},
      {"A\\\\B", std::nullopt, false},
      {"A\\\\", std::nullopt, false},
      {"\\", std::nullopt, false},
      {"A\nB", std::nullopt, false},  // a line end couldn't be written back
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Path);
    // Removing the folder first means m_Written reflects this case alone.
    std::filesystem::remove_all(m_Folder);
    tRegStore store(m_File);
    std::optional<tKey> key = store.CreateKey(c.m_Path);
    EXPECT_EQ(key ? std::optional(key->m_Path) : std::nullopt, c.m_Opened);
    EXPECT_EQ(std::filesystem::exists(m_File), c.m_Written);
  }
}

TEST_F(RegStoreTest, ValuesOfEveryTypeReadBackAsWritten) {
  struct tCase {
    std::string m_Name;
    uint32_t m_Type;
    std::string m_Bytes;
    std::string m_Line;
  };
  // Type 1 is written quoted only when it ends in one zero with no inner zero or line end;
  // otherwise it goes out as hex(1). Type 4 of exactly four bytes becomes a dword with the byte
  // order reversed, so cd ab 34 12 shows as 1234abcd; any other length is hex(4). Type 3 is plain
  // hex, and other types put their number in lowercase hex, 0x1a as hex(1a).
  const tCase kCases[] = {
      {"text", 1, "abc\0"s, "\"text\"=\"abc\""},
      {"quotes", 1, "a \"b\" C:\\d\0"s, "\"quotes\"=\"a \\\"b\\\" C:\\\\d\""},
      {"ansi", 1, "caf\xe9\0"s, "\"ansi\"=\"caf\xe9\""},
      {"empty text", 1, "\0"s, "\"empty text\"=\"\""},
      {"", 1, "default\0"s, "@=\"default\""},
      {"na\"me", 4, kDwordOne, "\"na\\\"me\"=dword:00000001"},
      // Text values that quotes can't hold exactly go out as bytes.
      {"no end", 1, "ab"s, "\"no end\"=hex(1):61,62"},
      {"inner zero", 1, "a\0b\0"s, "\"inner zero\"=hex(1):61,00,62,00"},
      {"line end", 1, "a\nb\0"s, "\"line end\"=hex(1):61,0a,62,00"},
      {"no bytes", 1, ""s, "\"no bytes\"=hex(1):"},
      {"dword", 4, "\xcd\xab\x34\x12"s, "\"dword\"=dword:1234abcd"},
      {"short dword", 4, "\x01\x02"s, "\"short dword\"=hex(4):01,02"},
      {"binary", 3, "\x01\x02\xff"s, "\"binary\"=hex:01,02,ff"},
      {"empty binary", 3, ""s, "\"empty binary\"=hex:"},
      {"multi", 7, "A\0\0"s, "\"multi\"=hex(7):41,00,00"},
      {"odd type", 0x1a, "\x10"s, "\"odd type\"=hex(1a):10"},
  };
  tRegStore file(m_File);
  // An empty path keeps the same values only in memory, so both encodings must read back
  // identically.
  tRegStore memory("");
  for (const tCase& c : kCases) {
    ASSERT_TRUE(Set(file, kKey, c.m_Name, c.m_Type, c.m_Bytes)) << c.m_Name;
    ASSERT_TRUE(Set(memory, kKey, c.m_Name, c.m_Type, c.m_Bytes)) << c.m_Name;
  }
  std::string text = *ReadFile(m_File);
  // A fresh store over the file reads the values by parsing the text, not from the writer's
  // memory.
  tRegStore reread(m_File);
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Name);
    // The newlines around the line make the match a whole line, not part of a longer one.
    EXPECT_NE(text.find("\n" + c.m_Line + "\n"), std::string::npos) << text;
    EXPECT_EQ(Query(reread, kKey, c.m_Name), c.m_Bytes);
    EXPECT_EQ(Query(memory, kKey, c.m_Name), c.m_Bytes);
  }
}

TEST_F(RegStoreTest, LongByteListsAreWrappedAndReadBack) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) {
    bytes += static_cast<char>(i);
  }
  tRegStore store(m_File);
  // Two hundred bytes do not fit one line, so the list is split with a comma, a backslash and a
  // two-space indent on the next line.
  ASSERT_TRUE(Set(store, kKey, "long", 3, bytes));
  std::string text = *ReadFile(m_File);
  EXPECT_NE(text.find(",\\\n  "), std::string::npos);
  // Each span from start to end excludes its newline; every such line must stay within 80
  // characters.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 80u);
  }
  EXPECT_EQ(Query(store, kKey, "long"), bytes);
}

TEST_F(RegStoreTest, QueryFillsOnlyWhatFitsAndReportsTheLength) {
  struct tCase {
    std::string m_Stored;
    uint32_t m_Capacity;
    bool m_Read;
  };
  // "abcd\0" is five bytes, so capacity 4 fails and capacity 5 succeeds; one byte into capacity 0
  // fails too.
  const tCase kCases[] = {
      {"abc\0"s, 4, true},   {"ab"s, 4, true},     {""s, 4, true},
      {"abcd\0"s, 4, false}, {"abcd\0"s, 5, true}, {"a"s, 0, false},
  };
  tRegStore store("");
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Stored.size());
    ASSERT_TRUE(Set(store, kKey, "v", 1, c.m_Stored));
    char buffer[8];
    // The '#' fill shows whether QueryValue wrote anything on failure or beyond the stored length.
    std::memset(buffer, '#', sizeof buffer);
    uint32_t size = c.m_Capacity;
    EXPECT_EQ(store.QueryValue(tKey{kKey}, "v", buffer, size), c.m_Read);
    // The stored length is reported whether or not it fit, so a caller can retry with a large
    // enough buffer.
    EXPECT_EQ(size, c.m_Stored.size());
    // On success the buffer starts with the stored bytes and the rest keeps the fill; on failure
    // all eight stay '#'.
    std::string expected = (c.m_Read ? c.m_Stored : "") + std::string(8, '#');
    EXPECT_EQ(std::string(buffer, 8), expected.substr(0, 8));
  }
  uint32_t size = 8;
  char buffer[8];
  // A missing value and a missing key both fail.
  EXPECT_FALSE(store.QueryValue(tKey{kKey}, "missing", buffer, size));
  EXPECT_FALSE(store.QueryValue(tKey{"Software\\Missing"}, "v", buffer, size));
}

TEST_F(RegStoreTest, ParsesTheFileForms) {
  struct tCase {
    const char* m_What;
    std::string m_Text;
    std::string m_Key;
    std::string m_Name;
    std::string m_Bytes;
  };
  // A short dword such as 1F is widened to four little-endian bytes; continuation lines may be
  // indented with spaces or a tab; a section seen twice is one key and the later value wins, here
  // v becomes 2.
  const tCase kCases[] = {
      {"windows line ends", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=dword:00000001\r\n",
       "A", "v", kDwordOne},
      {"blank lines and comments",
       "\n  \nREGEDIT4\n; a note\n[HKEY_LOCAL_MACHINE\\A]\n\n  ; another\n\"v\"=\"x\"\n", "A", "v",
       "x\0"s},
      {"short dword", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1F\n", "A", "v",
       "\x1f\0\0\0"s},
      {"escapes", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"q\\\"\\\\\"=\"C:\\\\d \\\"x\\\"\"\n", "A",
       "q\"\\", "C:\\d \"x\"\0"s},
      {"continued list",
       "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex(7):41,00,\\\n  42,00,\\\n\t00,00\n", "A", "v",
       "A\0B\0\0\0"s},
      {"upper case digits", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:AB,cd\n", "A", "v",
       "\xab\xcd"s},
      {"letter case of keys and names",
       "REGEDIT4\n[hkey_local_machine\\SOFTWARE\\x]\n\"Sound\"=dword:00000000\n", "Software\\X",
       "SOUND", kDwordZero},
      {"default value", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n@=\"d\"\n", "A", "", "d\0"s},
      {"windows-1252 bytes", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"\xe0\x80\"\n", "A", "v",
       "\xe0\x80\0"s},
      {"a key twice is one key",
       "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n\"w\"=dword:0\n[HKEY_LOCAL_MACHINE\\B]\n"
       "[hkey_local_machine\\a]\n\"v\"=dword:2\n",
       "A", "v", "\x02\0\0\0"s},
      {"no bytes", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:\n", "A", "v", ""},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_What);
    WriteFile(m_File, c.m_Text);
    tRegStore store(m_File);
    EXPECT_EQ(Query(store, c.m_Key, c.m_Name), c.m_Bytes);
  }
}

TEST_F(RegStoreTest, RewritingKeepsEveryKeyAndValue) {
  struct tCase {
    const char* m_What;
    std::string m_Before;
    std::string m_After;  // once "sound" is set to 1
  };
  const std::string kOthers =
      "[HKEY_CURRENT_USER\\Software\\Other]\n"
      "\"s\"=\"a \\\"b\\\" \\\\c\"\n"
      "\"big\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
      "  16,17,18,19\n\n";
  const std::string kValues =
      "@=\"default\"\n"
      "\"multi\"=hex(7):41,00,00\n"
      "\"expand\"=hex(2):25,00\n"
      "\"odd\"=hex(1):61,00,62,00\n"
      "\"d\"=dword:0000abcd\n\n";
  // The writer normalises what it reads back: line ends become LF, comments vanish, dword:0 gets
  // eight digits, a continued list is joined when it fits, and each section ends with a blank
  // line. Missing keys above the new key take the spelling of the existing key above them, and a
  // key known only through its child gets its own section after it.
  const tCase kCases[] = {
      {"other roots, keys and types",
       "REGEDIT4\n\n" + kOthers + kSection + "\n\"sound\"=dword:00000000\n" + kValues,
       "REGEDIT4\n\n" + kOthers + kSection + "\n\"sound\"=dword:00000001\n" + kValues},
      {"windows line ends, comments and a continued list",
       "REGEDIT4\r\n; note\r\n"s + kSection +
           "\r\n\"Sound\"=dword:0\r\n\"x\"=hex:01,\\\r\n    02\r\n",
       "REGEDIT4\n\n"s + kSection + "\n\"Sound\"=dword:00000001\n\"x\"=hex:01,02\n\n"},
      {"new key spelled after the keys above",
       "REGEDIT4\n\n[hkey_local_machine\\software]\n\"a\"=\"b\"\n",
       "REGEDIT4\n\n[hkey_local_machine\\software]\n\"a\"=\"b\"\n\n"
       "[hkey_local_machine\\software\\Orvel Productions]\n\n"
       "[hkey_local_machine\\software\\Orvel Productions\\KaderonCD]\n\n"
       "[hkey_local_machine\\software\\Orvel Productions\\KaderonCD\\12.00.000]\n"
       "\"sound\"=dword:00000001\n\n"},
      {"key known only from a key below it",
       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\orvel productions\\kaderoncd\\12.00.000\\Sub]"
       "\n\n",
       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\orvel productions\\kaderoncd\\12.00.000\\Sub]"
       "\n\n[HKEY_LOCAL_MACHINE\\software\\orvel productions\\kaderoncd\\12.00.000]\n"
       "\"sound\"=dword:00000001\n\n"},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_What);
    WriteFile(m_File, c.m_Before);
    tRegStore store(m_File);
    ASSERT_TRUE(Set(store, kKey, "sound", 4, kDwordOne));
    EXPECT_EQ(ReadFile(m_File), c.m_After);
    // What was written reads back to the same text.
    ASSERT_TRUE(Set(store, kKey, "sound", 4, kDwordOne));
    // Writing the same value again yields the same text, so the output is stable under rereading.
    EXPECT_EQ(ReadFile(m_File), c.m_After);
  }
}

TEST_F(RegStoreTest, CorruptFileFailsReadsAndIsKeptWhenReplaced) {
  const std::string kGood = kSection + "\n\"sound\"=dword:00000000\n"s;
  struct tCase {
    const char* m_What;
    std::string m_Text;
  };
  // Every case holds the otherwise valid kGood section, so a single bad line, a missing or
  // different header, or a deletion line makes the whole file unreadable.
  const tCase kCases[] = {
      {"empty file", ""},
      {"no header", kGood},
      {"comment before the header", "; note\nREGEDIT4\n" + kGood},
      {"other header", "Windows Registry Editor Version 5.00\n" + kGood},
      {"garbage line", "REGEDIT4\n" + kGood + "garbage\n"},
      {"bad hex digit", "REGEDIT4\n" + kGood + "\"b\"=hex:01,0g\n"},
      {"byte of three digits", "REGEDIT4\n" + kGood + "\"b\"=hex:123\n"},
      {"trailing comma", "REGEDIT4\n" + kGood + "\"b\"=hex:01,\n"},
      {"continued past the end", "REGEDIT4\n" + kGood + "\"b\"=hex:01,\\\n"},
      {"bad type", "REGEDIT4\n" + kGood + "\"b\"=hex(x):01\n"},
      {"dword of nine digits", "REGEDIT4\n" + kGood + "\"d\"=dword:000000001\n"},
      {"empty dword", "REGEDIT4\n" + kGood + "\"d\"=dword:\n"},
      {"value before any section", "REGEDIT4\n\"x\"=dword:00000001\n" + kGood},
      {"value deletion", "REGEDIT4\n" + kGood + "\"old\"=-\n"},
      {"key deletion", "REGEDIT4\n" + kGood + "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n"},
      {"unknown escape", "REGEDIT4\n" + kGood + "\"s\"=\"a\\nb\"\n"},
      {"open quote", "REGEDIT4\n" + kGood + "\"s\"=\"abc\n"},
      {"text after the value", "REGEDIT4\n" + kGood + "\"s\"=\"abc\" x\n"},
      {"unclosed section", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n" + kGood},
      {"empty section", "REGEDIT4\n[]\n" + kGood},
  };
  const std::string kBad = m_File + ".bad";
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_What);
    WriteFile(m_File, c.m_Text);
    WriteFile(kBad, "an older one");
    tRegStore store(m_File);

    // The key is opened without a write, and the file is left as it was.
    EXPECT_TRUE(store.CreateKey(kKey));
    EXPECT_EQ(ReadFile(m_File), c.m_Text);
    // Nothing from the corrupt file is read, not even the valid "sound" line.
    EXPECT_FALSE(Query(store, kKey, "sound"));

    ASSERT_TRUE(Set(store, kKey, "sound", 4, kDwordOne));
    // The first write moves the corrupt text over any older ".bad" file and starts a new file with
    // only the key chain and the new value.
    EXPECT_EQ(ReadFile(kBad), c.m_Text);
    EXPECT_EQ(ReadFile(m_File), kKeyChain + "\"sound\"=dword:00000001\n\n");
  }
}

// Stops the program once the new file is complete, before it replaces the old one.
class tCrashingRegStore : public tRegStore {
 public:
  using tRegStore::tRegStore;
  static constexpr int kExitCode = 42;

 protected:
  // _exit skips destructors and exit handlers, so the finished temporary is left behind as after a
  // real crash.
  void BeforeRename() override { _exit(kExitCode); }
};

TEST_F(RegStoreTest, CrashBeforeTheRenameKeepsTheOldFile) {
  const std::string kOld = "REGEDIT4\n\n"s + kSection + "\n\"sound\"=dword:00000000\n\n";
  WriteFile(m_File, kOld);
  // EXPECT_EXIT runs the block in a child process, so the parent then sees only what the child
  // left on disk.
  EXPECT_EXIT(
      {
        tCrashingRegStore store(m_File);
        Set(store, kKey, "sound", 4, kDwordOne);
      },
      testing::ExitedWithCode(tCrashingRegStore::kExitCode), "");

  EXPECT_EQ(ReadFile(m_File), kOld);
  // The crash came after the new text was complete beside it.
  std::vector<std::string> entries = FolderEntries(m_Folder);
  ASSERT_EQ(entries.size(), 2u);
  // The temporary's name is not known, so it is whichever entry is not the settings file.
  std::string temporary = entries[0] == "settings.reg" ? entries[1] : entries[0];
  EXPECT_NE(ReadFile(m_Folder + "/" + temporary)->find("dword:00000001"), std::string::npos);

  // A new store still reads the old value, and a later write succeeds despite the leftover
  // temporary.
  tRegStore store(m_File);
  EXPECT_EQ(Query(store, kKey, "sound"), kDwordZero);
  ASSERT_TRUE(Set(store, kKey, "sound", 4, kDwordOne));
  EXPECT_EQ(Query(store, kKey, "sound"), kDwordOne);
}

// Puts a folder where the file is just before the rename, so the rename fails.
class tBlockedRegStore : public tRegStore {
 public:
  using tRegStore::tRegStore;

 protected:
  // With a non-empty folder at the file's path, renaming the finished temporary onto it fails.
  void BeforeRename() override {
    std::filesystem::remove(Path());
    std::filesystem::create_directories(Path() + "/blocked");
  }
};

TEST_F(RegStoreTest, FailedRenameReportsFailureAndLeavesNoTemporary) {
  tBlockedRegStore store(m_File);
  EXPECT_FALSE(Set(store, kKey, "sound", 4, kDwordOne));
  // The only entry is the blocking folder named like the file; the failed write removed its
  // temporary.
  EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{"settings.reg"});
}

TEST_F(RegStoreTest, UnreadableFileIsNeitherReadNorReplaced) {
  WriteFile(m_Dir / "plain", "a file, not a folder");
  std::filesystem::create_directories(m_Dir / "folder/settings.reg");
  // One path lies below a plain file and the other is itself a folder, so neither can be read or
  // replaced.
  for (std::string path : {m_Dir / "plain/settings.reg", m_Dir / "folder/settings.reg"}) {
    SCOPED_TRACE(path);
    tRegStore store(path);
    EXPECT_FALSE(store.CreateKey(kKey));
    EXPECT_FALSE(Set(store, kKey, "sound", 4, kDwordOne));
    // A file that cannot be read at all is not treated as corrupt, so no ".bad" copy is made.
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "folder/settings.reg"));
}

TEST_F(RegStoreTest, ValuesTheFileCantHoldAreRefused) {
  struct tCase {
    const char* m_Key;
    const char* m_Name;
  };
  // The root holds no values, names with a line end or carriage return couldn't be written back,
  // and a path with an empty part is malformed.
  const tCase kCases[] = {
      {"", "sound"},  // the root holds no values
      {kKey, "two\nlines"},
      {kKey, "carriage\rreturn"},
      {"A\\\\B", "sound"},
  };
  const std::string kOld = "REGEDIT4\n\n"s + kSection + "\n\"sound\"=dword:00000000\n\n";
  WriteFile(m_File, kOld);
  tRegStore store(m_File);
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Name);
    EXPECT_FALSE(Set(store, c.m_Key, c.m_Name, 4, kDwordOne));
    // Each refusal leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFile(m_File), kOld);
  }
}

TEST_F(RegStoreTest, StoresInMemoryAreTheirOwn) {
  tRegStore first("");
  tRegStore second("");
  ASSERT_TRUE(first.CreateKey(kKey));
  ASSERT_TRUE(Set(first, kKey, "sound", 4, kDwordZero));
  EXPECT_EQ(Query(first, kKey, "sound"), kDwordZero);
  // Stores kept in memory share no state, even with the same empty path.
  EXPECT_FALSE(Query(second, kKey, "sound"));
}

TEST(RegStoreDefaultPathTest, FollowsXdgConfigHomeThenHome) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // The fallback depends on the account's home in the password database, so it is computed here
  // and not written out.
  const std::string kFromPasswd = std::string(user->pw_dir) + "/.config/kaderoncd/settings.reg";
  struct tCase {
    const char* m_Config;
    const char* m_Home;
    std::string m_Expected;
  };
  // XDG_CONFIG_HOME is used only when absolute and non-empty, with a trailing slash dropped;
  // otherwise HOME plus .config is used, and with no usable HOME the account's home folder.
  const tCase kCases[] = {
      {"/xdg/cfg", "/home/u", "/xdg/cfg/kaderoncd/settings.reg"},
      {"/xdg/cfg/", "/home/u", "/xdg/cfg/kaderoncd/settings.reg"},
      {nullptr, "/home/u", "/home/u/.config/kaderoncd/settings.reg"},
      {"", "/home/u", "/home/u/.config/kaderoncd/settings.reg"},
      // A relative folder would depend on where the menu was started.
      {"relative/cfg", "/home/u", "/home/u/.config/kaderoncd/settings.reg"},
      {nullptr, nullptr, kFromPasswd},
      {nullptr, "", kFromPasswd},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Expected);
    tScopedEnv config("XDG_CONFIG_HOME", c.m_Config);
    tScopedEnv home("HOME", c.m_Home);
    EXPECT_EQ(tRegStore::DefaultPath(), c.m_Expected);
  }
}

}  // namespace
