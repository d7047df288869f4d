#include "platform/tDiscFiles.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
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

// What is no regular file is a file that can't be opened: a FIFO is never waited on, a device
// never read, and a symlink counts by what it points at.
TEST_F(DiscFilesTest, OnlyRegularFilesOpen) {
  std::string data = m_Disc / "_KD_DATA";
  ASSERT_EQ(::mkfifo((data + "/fifo.bmp").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", data + "/zero.dat");
  std::filesystem::create_symlink("fifo.bmp", data + "/to-fifo.wav");
  std::filesystem::create_symlink("MAIN.BMP", data + "/to-main.bmp");
  std::filesystem::create_symlink("loop", data + "/loop");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = data + "/socket.avi";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  tDiscFiles files(m_Disc.Path());
  for (const char* path : {"_kd_data\\fifo.bmp", "_kd_data\\zero.dat", "_kd_data\\to-fifo.wav",
                           "_kd_data\\loop", "_kd_data\\socket.avi", "_kd_data"}) {
    std::string bytes;
    EXPECT_FALSE(files.CanOpen(path)) << path;
    EXPECT_EQ(files.Open(path), nullptr) << path;
    EXPECT_FALSE(files.ReadAll(path, bytes)) << path;
  }
  std::string bytes;
  EXPECT_TRUE(files.ReadAll("_kd_data\\TO-MAIN.BMP", bytes));
  EXPECT_EQ(bytes, "_KD_DATA/MAIN.BMP");
  EXPECT_FALSE(files.ReadAll("_kd_data\\to-main.bmp", bytes, 16));
  EXPECT_TRUE(files.ReadAll("_kd_data\\to-main.bmp", bytes, 17));
  ::close(sock);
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
