/*
 * Tests tRegistry, which reads and writes a 32-bit setting under a main key through a tRegStore
 * kept as a text file in a temporary folder. The fixture's helpers build a fresh tRegistry for
 * every read or write, setting the main key first, and can also store raw typed bytes straight
 * into the store. The cases cover the first run, reading back what was written, values of other
 * types and sizes, a corrupt file, keys left open, and a store that can't create its folder. A
 * derived fixture points TMP at the temporary folder so that the error log written for an empty or
 * refused key path can be inspected.
 */
#include "app/tRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ErrorLog.h"
#include "platform/tRegStore.h"
#include "tests/TestSupport.h"

namespace {

using namespace std::string_literals;

// Sentinel placed in the output before a read, so the test can tell that a failed read left the
// value as it was.
constexpr uint32_t kUntouched = 0xA5A5A5A5;

class RegistryTest : public testing::Test {
 protected:
  // Reads "sound" as the main window does: a registry of its own for the one read.
  std::optional<uint32_t> ReadSound() {
    // The registry borrows m_Store, so each helper call sees whatever earlier calls left in the
    // same file.
    tRegistry registry(m_Store);
    registry.SetMainKey(kSoundKeyPath);
    uint32_t value = kUntouched;
    if (!registry.ReadValue(kSoundValueName, value)) {
      // A failed read must not touch the value, so it still holds the sentinel.
      EXPECT_EQ(value, kUntouched);
      return std::nullopt;
    }
    return value;
  }

  bool WriteSound(uint32_t value) {
    tRegistry registry(m_Store);
    registry.SetMainKey(kSoundKeyPath);
    return registry.WriteValue(kSoundValueName, value);
  }

  void StoreSound(uint32_t type, const std::string& bytes) {
    // Bypasses tRegistry to store bytes of any type and length, which tRegistry itself would only
    // ever write as a dword.
    std::optional<tSettingsStore::tKey> key = m_Store.CreateKey(kSoundKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(m_Store.SetValue(*key, kSoundValueName, type, bytes.data(),
                                 static_cast<uint32_t>(bytes.size())));
  }

  tTempDir m_Dir;
  std::string m_File = m_Dir / "kaderoncd/settings.reg";
  tRegStore m_Store{m_File};
};

// Even a failed first read leaves the key's section header in the file, but no "sound" entry.
TEST_F(RegistryTest, FirstRunReadFailsAndCreatesTheKey) {
  EXPECT_FALSE(ReadSound());
  std::optional<std::string> text = ReadFile(m_File);
  ASSERT_TRUE(text);
  EXPECT_NE(
      text->find("\n[HKEY_LOCAL_MACHINE\\Software\\Orvel Productions\\KaderonCD\\12.00.000]\n"),
      std::string::npos);
  EXPECT_EQ(text->find("sound"), std::string::npos);
}

TEST_F(RegistryTest, WrittenSettingReadsBack) {
  for (uint32_t value : {0u, 1u, 0u}) {
    ASSERT_TRUE(WriteSound(value));
    EXPECT_EQ(ReadSound(), value);
    // The expected text pads the digit with seven zeros to eight hex digits, which holds only for
    // the single-digit values used here.
    EXPECT_NE(ReadFile(m_File)->find("\"sound\"=dword:0000000" + std::to_string(value) + "\n"),
              std::string::npos);
  }
}

TEST_F(RegistryTest, ReadTakesUpToFourBytesOfAnyType) {
  struct tCase {
    const char* m_What;
    uint32_t m_Type;
    std::string m_Bytes;
    std::optional<uint32_t> m_Read;
  };
  // Bytes are laid into the value with the first byte lowest. "abc" plus its terminator fills all
  // four bytes. The two binary bytes fill only the low half, so the upper half keeps the
  // sentinel's bytes. Anything longer than four bytes fails the read.
  const tCase kCases[] = {
      {"dword", tSettingsStore::kDword, "\x01\0\0\0"s, 1},
      {"text of 3 characters", tSettingsStore::kString, "abc\0"s, 0x00636261},
      {"binary of 2 bytes", tSettingsStore::kBinary, "\x01\x02"s, 0xA5A50201},
      {"text of 4 characters", tSettingsStore::kString, "abcd\0"s, std::nullopt},
      {"binary of 5 bytes", tSettingsStore::kBinary, "\x01\x02\x03\x04\x05"s, std::nullopt},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_What);
    StoreSound(c.m_Type, c.m_Bytes);
    EXPECT_EQ(ReadSound(), c.m_Read);
  }
}

TEST_F(RegistryTest, CorruptFileReadsAsMissingAndIsReplacedByAWrite) {
  const std::string kCorrupt = "not a settings file\n";
  WriteFile(m_File, kCorrupt);
  // A read of an unparsable file fails and leaves the file as it is.
  EXPECT_FALSE(ReadSound());
  EXPECT_EQ(ReadFile(m_File), kCorrupt);
  ASSERT_TRUE(WriteSound(0));
  EXPECT_EQ(ReadSound(), 0u);
  // The write moved the corrupt file aside under ".bad" before writing a new one.
  EXPECT_EQ(ReadFile(m_File + ".bad"), kCorrupt);
}

TEST_F(RegistryTest, SetMainKeyClosesAnOpenKey) {
  tRegistry registry(m_Store);
  registry.SetMainKey(kSoundKeyPath);
  ASSERT_TRUE(registry.OpenKey());
  EXPECT_TRUE(registry.IsKeyOpen());
  // Changing the main key closes a key opened under the old one.
  registry.SetMainKey("Software\\Other");
  EXPECT_FALSE(registry.IsKeyOpen());

  // A read or write leaves no key open.
  uint32_t value = 0;
  registry.ReadValue(kSoundValueName, value);
  EXPECT_FALSE(registry.IsKeyOpen());
  registry.WriteValue(kSoundValueName, 1);
  EXPECT_FALSE(registry.IsKeyOpen());
}

TEST_F(RegistryTest, StoreThatCantOpenTheKeyFailsBoth) {
  // Putting a regular file where the store's folder should be makes the key impossible to create.
  WriteFile(m_Dir / "plain", "a file, not a folder");
  tRegStore store(m_Dir / "plain/settings.reg");
  tRegistry registry(store);
  registry.SetMainKey(kSoundKeyPath);
  uint32_t value = kUntouched;
  EXPECT_FALSE(registry.ReadValue(kSoundValueName, value));
  EXPECT_EQ(value, kUntouched);
  EXPECT_FALSE(registry.WriteValue(kSoundValueName, 1));
  EXPECT_FALSE(registry.IsKeyOpen());
}

class RegistryLogTest : public RegistryTest {
 protected:
  // Runs after m_Tmp has set TMP, so the log path is worked out inside the temporary folder.
  void SetUp() override { InitLogPath(); }
  // TMP is restored before the log path is worked out again, so later tests log to the usual
  // place.
  void TearDown() override {
    m_Tmp.reset();
    InitLogPath();
  }

  std::optional<tScopedEnv> m_Tmp{std::in_place, "TMP", m_Dir.Path().c_str()};
};

TEST_F(RegistryLogTest, EmptyKeyPathIsLoggedAndTheAttemptGoesOn) {
  // Guards the test: the log must really lie in the temporary folder before it is read and
  // removed.
  ASSERT_EQ(std::string(g_LogPath).rfind(m_Dir.Path(), 0), 0u) << g_LogPath;
  tRegistry registry(m_Store);
  uint32_t value = kUntouched;
  // No main key was set, so the name is empty and its check is logged. The read still runs, and
  // fails.
  EXPECT_FALSE(registry.ReadValue(kSoundValueName, value));
  EXPECT_EQ(value, kUntouched);

  std::optional<std::string> log = ReadFile(g_LogPath);
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("Assumption 'm_MainKeyName[0]!=0' failed in file '"), std::string::npos)
      << *log;
  EXPECT_NE(log->find("tRegistry.cpp' line "), std::string::npos) << *log;

  // The attempt reaches the root, which holds no values.
  std::filesystem::remove(g_LogPath);
  // The write is logged again, reaches only the root and fails without creating the settings file.
  EXPECT_FALSE(registry.WriteValue(kSoundValueName, 1));
  EXPECT_TRUE(ReadFile(g_LogPath));
  EXPECT_FALSE(std::filesystem::exists(m_File));
}

TEST_F(RegistryLogTest, KeyPathMustFitTheBuffer) {
  struct tCase {
    size_t m_Length;
    bool m_Accepted;
  };
  // "Software\\" is 9 characters, so each case's path is exactly m_Length long. 259 still fits;
  // 260 and longer don't.
  const tCase kCases[] = {{259, true}, {260, false}, {1000, false}};
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.m_Length);
    std::string path = "Software\\" + std::string(c.m_Length - 9, 'k');
    tRegistry registry(m_Store);
    registry.SetMainKey(kSoundKeyPath);
    // The valid path set first shows that a refused path clears the name rather than keeping the
    // old one.
    registry.SetMainKey(path.c_str());
    EXPECT_EQ(registry.MainKeyName(), c.m_Accepted ? path : "");
    EXPECT_EQ(registry.WriteValue(kSoundValueName, 1), c.m_Accepted);
    uint32_t value = 0;
    EXPECT_EQ(registry.ReadValue(kSoundValueName, value), c.m_Accepted);
    // Refused cases fail both calls, so the value stays at its initial 0. Accepted ones read back
    // the 1 just written.
    EXPECT_EQ(value, c.m_Accepted ? 1u : 0u);
    // A refused path leaves the name empty, which is reported.
    EXPECT_EQ(std::filesystem::exists(g_LogPath), !c.m_Accepted);
    // Removed so the next case starts without a log file.
    std::filesystem::remove(g_LogPath);
  }
}

}  // namespace
