#include "platform/tDiscFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/TestSupport.h"

namespace {

class DiscFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"_KD_DATA/MAIN.BMP", "Demo/Racer/racer.EXE", "caf\xC3\xA9/x.txt",
                             "exact/a.txt", "exact/A.txt", "latin1\xE9/y.txt"}) {
      WriteFile(m_Disc / name, name);
    }
  }

  tTempDir m_Disc;
};

struct tResolveCase {
  const char* m_WindowsPath;
  const char* m_Found;  // below the disc folder; null when nothing is found
};

TEST_F(DiscFilesTest, WindowsPathsFindTheirFiles) {
  const tResolveCase kCases[] = {
      {"_kd_data\\main.bmp", "_KD_DATA/MAIN.BMP"},
      {"_KD_Data\\MAIN.BMP", "_KD_DATA/MAIN.BMP"},
      {"_kd_data/Main.Bmp", "_KD_DATA/MAIN.BMP"},
      {"D:\\_kd_data\\main.bmp", "_KD_DATA/MAIN.BMP"},
      {"d:_kd_data\\main.bmp", "_KD_DATA/MAIN.BMP"},
      {"\\_kd_data\\main.bmp", "_KD_DATA/MAIN.BMP"},
      {".\\_kd_data\\.\\\\main.bmp", "_KD_DATA/MAIN.BMP"},
      // The root of the disc can't be climbed out of.
      {"..\\..\\_kd_data\\main.bmp", "_KD_DATA/MAIN.BMP"},
      {"demo\\racer\\..\\RACER\\racer.exe", "Demo/Racer/racer.EXE"},
      // Windows-1252 names find their UTF-8 spelling on the disc, in either case.
      {"caf\xE9\\x.txt", "caf\xC3\xA9/x.txt"},
      {"CAF\xC9\\X.TXT", "caf\xC3\xA9/x.txt"},
      // A name that is not UTF-8 on the disc is read byte for byte.
      {"LATIN1\xC9\\Y.TXT", "latin1\xE9/y.txt"},
      // An exact match wins over one that ignores case.
      {"exact\\A.txt", "exact/A.txt"},
      {"exact\\a.txt", "exact/a.txt"},
      {"_kd_data\\missing.bmp", nullptr},
      {"missing\\main.bmp", nullptr},
      {"_kd_data\\main.bmp\\more", nullptr},
  };
  tDiscFiles files(m_Disc.Path());
  for (const tResolveCase& row : kCases) {
    std::optional<std::string> found = files.Resolve(row.m_WindowsPath);
    if (row.m_Found == nullptr) {
      EXPECT_FALSE(found.has_value()) << row.m_WindowsPath << " -> " << found.value_or("");
    } else {
      EXPECT_EQ(found.value_or("<none>"), m_Disc / row.m_Found) << row.m_WindowsPath;
    }
  }
}

TEST_F(DiscFilesTest, ReadsFilesButNotFolders) {
  tDiscFiles files(m_Disc.Path());
  std::string bytes;
  ASSERT_TRUE(files.ReadAll("DEMO\\RACER\\RACER.EXE", bytes));
  EXPECT_EQ(bytes, "Demo/Racer/racer.EXE");
  EXPECT_TRUE(files.CanOpen("_kd_data\\main.bmp"));
  EXPECT_FALSE(files.CanOpen("_kd_data"));
  EXPECT_FALSE(files.ReadAll("_kd_data", bytes));
  EXPECT_FALSE(files.CanOpen("nothing.txt"));
}

TEST_F(DiscFilesTest, RelativeRootIsTheCurrentFolder) {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(m_Disc.Path());
  tDiscFiles files;
  EXPECT_EQ(files.Resolve("_kd_data\\MAIN.bmp").value_or("<none>"), "./_KD_DATA/MAIN.BMP");
  std::filesystem::current_path(old);
  tDiscFiles root("/");
  EXPECT_EQ(root.Resolve(m_Disc / "_kd_data/main.bmp").value_or("<none>"),
            m_Disc / "_KD_DATA/MAIN.BMP");
}

}  // namespace
