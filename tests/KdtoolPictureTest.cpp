// kdtool's picture commands as a user runs them: the built program on bitmap files the test
// writes, its exit status, its output and the pixels of the PNG files it writes.

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tRect.h"
#include "tests/BitmapFixtures.h"
#include "tests/KdtoolRunner.h"
#include "tests/TestSupport.h"

namespace {

// Runs the built kdtool's info and render commands, and its usage errors, against bitmap files the
// tests write into a temporary directory. Renders are read back through libpng's simplified API
// into a tPng, whose At gives one pixel's colour to compare with FixtureColor. Info builds the
// expected compact info JSON from a size, a colour count and message strings that are already
// quoted. The KdtoolPicture fixture writes tBitmapFile fixtures with Put, which returns the full
// path, and runs kdtool in its directory with Run. The usage test uses its own empty directory and
// checks that nothing is written to it.
struct tPng {
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  // Three bytes a pixel, with rows from top to bottom and no padding, as PNG_FORMAT_RGB read with
  // a zero row stride gives.
  std::vector<uint8_t> m_Rgb;

  tColorRef At(int32_t x, int32_t y) const {
    // For example, width 3 and pixel (2, 1) give (1 * 3 + 2) * 3 = 15.
    size_t at = (static_cast<size_t>(y) * m_Width + x) * 3;
    return MakeColorRef(m_Rgb[at], m_Rgb[at + 1], m_Rgb[at + 2]);
  }
};

// Returns nullopt when the file can't be opened or decoded as PNG.
std::optional<tPng> ReadPng(const std::string& path) {
  png_image image{};
  // libpng's simplified API needs the version set and the rest of the struct zeroed before
  // reading.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return std::nullopt;
  }
  // Set after the header is read, so the pixels are converted to 8-bit RGB whatever the file
  // stores.
  image.format = PNG_FORMAT_RGB;
  tPng png;
  png.m_Width = static_cast<int32_t>(image.width);
  png.m_Height = static_cast<int32_t>(image.height);
  // The buffer size for the chosen format: width * height * 3 bytes.
  png.m_Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.m_Rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return png;
}

// messages is raw JSON: quoted, escaped strings joined by commas. Any message makes ok false.
std::string Info(int width, int height, int colors, const std::string& messages = "") {
  bool ok = messages.empty();
  return R"({"kind":"bitmap","ok":)" + std::string(ok ? "true" : "false") + R"(,"width":)" +
         std::to_string(width) + R"(,"height":)" + std::to_string(height) + R"(,"colors":)" +
         std::to_string(colors) + R"(,"messages":[)" + messages + "]}";
}

class KdtoolPicture : public ::testing::Test {
 protected:
  // The full path is returned, so a case can pass it or the bare name.
  std::string Put(const std::string& name, const tBitmapFile& file) {
    WriteFile(m_Dir / name, file.Bytes());
    return m_Dir / name;
  }
  tRun Run(const std::vector<std::string>& arguments) {
    return RunKdtool(arguments, {m_Dir.Path(), ""});
  }

  // 24 bits a pixel and no colour table. Every test expects this file to be refused as not 8-bit.
  static tBitmapFile TwentyFourBits() {
    tBitmapFile file;
    file.m_BitCount = 24;
    file.m_TableEntries = 0;
    file.m_RawPixels = std::string(2 * 12, '\x40');
    return file;
  }

  // Two pixels wide; row y holds index y.
  static tBitmapFile Strip(int32_t height) {
    tBitmapFile file;
    file.m_Width = 2;
    file.m_Height = height;
    // Both pixels of row y hold index y, so FixtureColor(y) in a render tells which picture row
    // landed there.
    file.m_Pixel = [](int32_t, int32_t y) { return static_cast<uint8_t>(y); };
    return file;
  }

  tTempDir m_Dir;
};

TEST_F(KdtoolPicture, InfoShowsSizeDeclaredColoursAndMessages) {
  tBitmapFile sixteen;
  sixteen.m_ColorsUsed = 16;
  sixteen.m_TableEntries = 16;
  std::string good = Put("good.bmp", sixteen);
  std::string deep = Put("deep.bmp", TwentyFourBits());
  struct tCase {
    std::string m_File;
    int m_Exit;
    std::string m_Json;
  } cases[] = {
      {good, 0, Info(3, 2, 16)},
      {"good.bmp", 0, Info(3, 2, 16)},
      {deep, 1,
       Info(0, 0, 0, R"("Only 8 bit Dibs are supported","Failed to open file )" + deep + R"(\n")")},
      // The new picture stays when the file can't be opened.
      {"none.bmp", 1, Info(16, 16, 0, R"("Failed to open file none.bmp\n")")},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_File);
    // A full path and a bare name are both expected to resolve to the same file.
    tRun run = Run({"info", c.m_File});
    EXPECT_EQ(run.m_Exit, c.m_Exit);
    EXPECT_EQ(Compact(run.m_Out), c.m_Json);
    // For info, messages go into the JSON and standard error stays empty.
    EXPECT_EQ(run.m_Err, "");
  }
}

TEST_F(KdtoolPicture, RenderDrawsThePictureAtItsSize) {
  // The default fixture is expected to be 3 by 2.
  std::string file = Put("good.bmp", tBitmapFile{});
  tRun run = Run({"render", file, "good.png"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  std::optional<tPng> png = ReadPng(m_Dir / "good.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->m_Width, 3);
  ASSERT_EQ(png->m_Height, 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      // Each pixel must be the fixture's colour for its index.
      EXPECT_EQ(png->At(x, y), FixtureColor(FixturePixel(x, y))) << x << "," << y;
    }
  }
}

TEST_F(KdtoolPicture, RenderDrawsOneFrameOfAStrip) {
  std::string file = Put("strip.bmp", Strip(98));
  struct tCase {
    const char* m_Frame;
    // The picture row each of the 24 rows shows.
    std::vector<int> m_Rows;
  } cases[] = {
      {"1", {}}, {"4", {}},  // the two leftover rows, stretched
  };
  // 98 rows over 4 frames give 24 rows a frame, so frame 1 shows rows 24 to 47. Frame 4 starts at
  // row 96 and holds the 2 leftover rows, each drawn over 12 output rows.
  for (int r = 0; r < 24; ++r) {
    cases[0].m_Rows.push_back(24 + r);
    cases[1].m_Rows.push_back(r < 12 ? 96 : 97);
  }
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Frame);
    tRun run = Run({"render", file, "frame.png", "--frames", "4", "--frame", c.m_Frame});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
    std::optional<tPng> png = ReadPng(m_Dir / "frame.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->m_Width, 2);
    // The output is one frame high, 24 rows, even for the leftover.
    ASSERT_EQ(png->m_Height, 24);
    for (int32_t y = 0; y < 24; ++y) {
      EXPECT_EQ(png->At(0, y), FixtureColor(c.m_Rows[y])) << y;
      EXPECT_EQ(png->At(1, y), FixtureColor(c.m_Rows[y])) << y;
    }
  }
  // After the last frame of an exact strip nothing is drawn: the surface stays black.
  std::string exact = Put("exact.bmp", Strip(96));
  // Also checks the --name=value form. 96 rows make frames 0 to 3 exactly, so frame 4 starts past
  // the end.
  ASSERT_EQ(Run({"render", exact, "black.png", "--frames=4", "--frame=4"}).m_Exit, 0);
  std::optional<tPng> black = ReadPng(m_Dir / "black.png");
  ASSERT_TRUE(black);
  EXPECT_EQ(black->m_Height, 24);
  // A tColorRef of 0 is black.
  EXPECT_EQ(black->At(1, 23), 0u);
}

TEST_F(KdtoolPicture, RenderNewDrawsTheGreyRamp) {
  tRun run = Run({"render", "--new", "new.png"});
  ASSERT_EQ(run.m_Exit, 0) << run.m_Err;
  std::optional<tPng> png = ReadPng(m_Dir / "new.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->m_Width, 16);
  ASSERT_EQ(png->m_Height, 16);
  for (int32_t y = 0; y < 16; ++y) {
    // Row y is grey 16 * y, from 0 at the top to 240 at the bottom; both edges are checked.
    uint8_t grey = static_cast<uint8_t>(16 * y);
    EXPECT_EQ(png->At(0, y), MakeColorRef(grey, grey, grey));
    EXPECT_EQ(png->At(15, y), MakeColorRef(grey, grey, grey));
  }
}

TEST_F(KdtoolPicture, FailedRenderWritesNothing) {
  std::string deep = Put("deep.bmp", TwentyFourBits());
  WriteFile(m_Dir / "old.png", "kept");
  // Renders into an existing PNG, whose bytes must survive the failure.
  tRun failed = Run({"render", deep, "old.png"});
  EXPECT_EQ(failed.m_Exit, 1);
  // Both messages reach standard error, and the second names the path as it was given.
  EXPECT_EQ(failed.m_Err, "Only 8 bit Dibs are supported\nFailed to open file " + deep + "\n\n");
  EXPECT_EQ(ReadFile(m_Dir / "old.png"), "kept");

  tRun missing = Run({"render", "none.bmp", "new.png"});
  EXPECT_EQ(missing.m_Exit, 1);
  EXPECT_EQ(missing.m_Err, "Failed to open file none.bmp\n\n");

  // More frames than rows leave no row for a frame.
  std::string strip = Put("strip.bmp", Strip(3));
  // 3 rows over 4 frames is 0 rows a frame.
  tRun thin = Run({"render", strip, "new.png", "--frames", "4"});
  EXPECT_EQ(thin.m_Exit, 1);
  EXPECT_NE(thin.m_Err, "");

  tRun unwritable = Run({"render", "--new", "no/such/new.png"});
  EXPECT_EQ(unwritable.m_Exit, 1);
  // The error must name the output path that could not be written.
  EXPECT_NE(unwritable.m_Err.find("no/such/new.png"), std::string::npos) << unwritable.m_Err;

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Only the three inputs remain: no failed render left a new.png or any partial file.
  EXPECT_EQ(names, (std::vector<std::string>{"deep.bmp", "old.png", "strip.bmp"}));
}

struct tUsageCase {
  std::vector<std::string> m_Arguments;
  int m_Exit;
  // What the text on standard output (help) or standard error (a usage error) must hold.
  const char* m_Shows;
};

// Exit 0 is help, and exit 2 is a usage error; m_Shows is the text that names the bad argument or
// the rule it breaks.
const tUsageCase kUsages[] = {
    {{"info", "--help"}, 0, "kdtool info FILE.bmp"},
    {{"render", "--help"}, 0, "kdtool render (FILE.bmp | --new) OUT.png"},
    {{"--help"}, 0, "kdtool render"},
    {{"info"}, 2, "arguments are missing"},
    {{"info", "a.bmp", "b.bmp"}, 2, "too many arguments"},
    {{"info", "a.bmp", "--frames", "2"}, 2, "unknown option '--frames'"},
    {{"render", "a.bmp"}, 2, "arguments are missing"},
    {{"render", "--new", "a.bmp", "b.png"}, 2, "too many arguments"},
    {{"render", "a.bmp", "b.png", "--frames", "0"}, 2, "at least 1"},
    {{"render", "a.bmp", "b.png", "--frames", "-3"}, 2, "at least 1"},
    {{"render", "a.bmp", "b.png", "--frames", "two"}, 2, "'two'"},
    {{"render", "a.bmp", "b.png", "--frames", "4", "--frame", "-1"}, 2, "at least 0"},
    {{"render", "a.bmp", "b.png", "--frames"}, 2, "needs a value"},
    {{"render", "a.bmp", "b.png", "--frames", "4", "--frame"}, 2, "needs a value"},
    {{"render", "a.bmp", "b.png", "--frame", "1"}, 2, "needs '--frames'"},
    {{"render", "--new=1", "b.png"}, 2, "takes no value"},
    {{"catalogue", "dump", "--new", "a.dat"}, 2, "unknown option '--new'"},
};

TEST(KdtoolPictureUsage, BadArgumentsAreUsageErrors) {
  tTempDir dir;
  for (const tUsageCase& usage : kUsages) {
    std::string line;
    for (const std::string& argument : usage.m_Arguments) {
      // Joins the arguments so a failure shows the command line.
      line += argument + " ";
    }
    SCOPED_TRACE(line);
    tRun run = RunKdtool(usage.m_Arguments, {dir.Path(), ""});
    EXPECT_EQ(run.m_Exit, usage.m_Exit);
    // Help is read from standard output and a usage error from standard error; both must also
    // carry the usage line.
    const std::string& shown = usage.m_Exit == 0 ? run.m_Out : run.m_Err;
    EXPECT_NE(shown.find(usage.m_Shows), std::string::npos) << shown;
    EXPECT_NE(shown.find("Usage: kdtool"), std::string::npos) << shown;
  }
  // No help or usage error may leave a file in the working directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
