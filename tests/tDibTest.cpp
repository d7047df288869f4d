// Pictures: reading bitmap files, drawing (parts of) them, strips of frames, pixel services and
// the palette made from a picture.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/tHeadlessPlatform.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tDibStrip.h"
#include "render/tPalette.h"
#include "render/tSurface.h"
#include "resources/Resources.h"
#include "tests/BitmapFixtures.h"
#include "tests/TestSupport.h"

namespace {

// Every surface is filled with this colour before drawing, so a pixel still holding it was left
// untouched.
constexpr tColorRef kMarker = MakeColorRef(1, 2, 3);
// Expected replaces this placeholder with the open message naming the case's path.
const std::string kOpen = "<open>";  // stands for "Failed to open file <path>\n"
const std::string kOnly8Bit = "Only 8 bit Dibs are supported";
const std::string kRle = "Compressed (RLE) Dibs are not supported";

// Reads a little-endian 32-bit header field. The top byte is widened first, so shifting it by 24
// stays within unsigned range.
uint32_t Field32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// The block is the header and colour table (kBitsOffset bytes) followed by one stride per row.
// BlockBytes copies that span for before-and-after comparisons.
size_t BlockSize(const tDib& dib) {
  return tDib::kBitsOffset + static_cast<size_t>(dib.Stride()) * dib.GetHeight();
}

std::vector<uint8_t> BlockBytes(const tDib& dib) {
  return std::vector<uint8_t>(dib.Block(), dib.Block() + BlockSize(dib));
}

// A surface filled with the marker colour, so that whatever is drawn stands out.
tSurface MarkedSurface(int32_t width, int32_t height) {
  // Fill covers the whole surface, which makes AllMarked true until something is drawn.
  tSurface surface(width, height);
  surface.Fill(surface.Bounds(), kMarker);
  return surface;
}

// True only if every pixel still holds the marker, that is, nothing was drawn.
bool AllMarked(const tSurface& surface) {
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      if (surface.GetPixel(x, y) != kMarker) {
        return false;
      }
    }
  }
  return true;
}

tHeadlessPlatform::tOptions DiscAt(const std::string& root) {
  // Points the headless platform's disc root at a test folder, so Windows paths resolve inside it.
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = root;
  return options;
}

// Each test gets its own temporary disc and a headless platform rooted at it. The platform records
// every message box for Messages to check.
class tDibFiles : public ::testing::Test {
 protected:
  // Writes the file into the disc's asset folder and returns its Windows path.
  std::string Put(const std::string& name, const std::string& bytes) {
    // Written under the disc with a forward slash, and returned with a backslash in the form Load
    // is given.
    WriteFile(m_Disc / ("_kd_data/" + name), bytes);
    return "_kd_data\\" + name;
  }

  // Checks that each box carries the app title and returns the texts in the order they were shown.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const tHeadlessPlatform::tMessageBoxRecord& box : m_Platform.MessageBoxes()) {
      EXPECT_EQ(box.m_Caption, g_AppTitle);
      texts.push_back(box.m_Text);
    }
    return texts;
  }

  // The expected messages, with kOpen standing for the open message about the path.
  static std::vector<std::string> Expected(std::vector<std::string> texts,
                                           const std::string& path) {
    // Only entries equal to kOpen change; the others are compared word for word.
    for (std::string& text : texts) {
      if (text == kOpen) {
        text = "Failed to open file " + path + "\n";
      }
    }
    return texts;
  }

  // m_Disc is declared before m_Platform, and members are built in that order, so the path exists
  // when the platform is made from it.
  tTempDir m_Disc;
  tHeadlessPlatform m_Platform{DiscAt(m_Disc.Path())};
};

// ---- A new picture -----------------------------------------------------------------------------

TEST(tDibNew, IsASixteenBySixteenGreyRamp) {
  // A fresh picture is a 16 by 16 grey ramp with 256 colours. Its header says 40 bytes, 1 plane
  // and 8 bits. The six fields from offset 16 to 36 are all zero.
  tDib dib;
  EXPECT_EQ(dib.GetWidth(), 16);
  EXPECT_EQ(dib.GetHeight(), 16);
  EXPECT_EQ(dib.SourceRect(), (tRect{0, 0, 16, 16}));
  EXPECT_EQ(dib.DestRect(), (tRect{0, 0, 16, 16}));
  EXPECT_EQ(dib.ColorCount(), 256u);
  const uint8_t* header = dib.Block();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Field32(header), 40u);
  EXPECT_EQ(header[12] | (header[13] << 8), 1);  // planes
  EXPECT_EQ(header[14] | (header[15] << 8), 8);  // bits per pixel
  for (size_t field = 16; field < 40; field += 4) {
    EXPECT_EQ(Field32(header + field), 0u) << "field at " << field;
  }

  // The 20 by 20 surface is larger than the picture. Row y shows grey 16 y counted from the top,
  // so row 15 is grey 240. Pixels right of or below 16 keep the marker.
  tSurface surface = MarkedSurface(20, 20);
  dib.Draw(surface, 0, 0);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      uint8_t grey = static_cast<uint8_t>(16 * y);
      tColorRef expected = x < 16 && y < 16 ? MakeColorRef(grey, grey, grey) : kMarker;
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

// Create(3, 5) rounds the 3-byte row up to a stride of 4.
TEST(tDibNew, CreateRefusesSizesItCantHold) {
  tDib dib;
  EXPECT_TRUE(dib.Create(3, 5));
  EXPECT_EQ(dib.Stride(), 4);
  // ⌊256 y / 5⌋ from the top.
  for (int32_t y = 0; y < 5; ++y) {
    // Column 2 of rows 0 to 4 holds 0, 51, 102, 153 and 204.
    EXPECT_EQ(dib.PixelIndex(2, y), 256 * y / 5);
  }
  // Every refused size comes after a good Create, yet leaves a null block and width 0: a failed
  // Create drops the picture it had.
  for (auto [width, height] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {4, -1}, {65536, 65536}}) {
    EXPECT_FALSE(dib.Create(width, height)) << width << "x" << height;
    EXPECT_EQ(dib.Block(), nullptr);
    EXPECT_EQ(dib.GetWidth(), 0);
  }
}

// ---- Reading files -----------------------------------------------------------------------------

TEST_F(tDibFiles, RowsArePaddedToFourBytesAndStoredBottomFirst) {
  // Widths 1 to 4 share a stride of 4, and width 5 needs 8.
  for (int32_t width = 1; width <= 5; ++width) {
    SCOPED_TRACE(width);
    tBitmapFile file;
    file.m_Width = width;
    file.m_Height = 3;
    tDib dib;
    ASSERT_TRUE(dib.Load(m_Platform, Put("w.bmp", file.Bytes())));
    EXPECT_EQ(dib.GetWidth(), width);
    EXPECT_EQ(dib.GetHeight(), 3);
    int32_t stride = width <= 4 ? 4 : 8;
    EXPECT_EQ(dib.Stride(), stride);
    EXPECT_EQ(dib.SourceRect(), (tRect{0, 0, width, 3}));
    EXPECT_EQ(dib.DestRect(), (tRect{0, 0, width, 3}));
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // Pixels start 1064 bytes into the block, and rows are stored bottom first. So for width
        // 5, pixel (1, 0) sits at 1064 + 2 × 8 + 1 = 1081.
        EXPECT_EQ(dib.PixelAddress(x, y) - dib.Block(), 1064 + (3 - y - 1) * stride + x);
        EXPECT_EQ(dib.PixelIndex(x, y), FixturePixel(x, y));
        EXPECT_EQ(dib.GetPixelColor(x, y), FixtureColor(FixturePixel(x, y)));
      }
    }
    // The block holds exactly what the file's rows held, padding included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dib.Bits()), stride * 3), file.Rows());
  }
  // None of the five good reads raises a message.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// One refused file, and the messages it must raise in order, with kOpen for the path's open
// message.
struct tReadCase {
  const char* m_Name;
  tBitmapFile m_File;
  std::vector<std::string> m_Messages;
};

// Starts from the default 3 by 2, 8-bit fixture and applies one change, so each case states only
// how it differs.
tBitmapFile With(std::function<void(tBitmapFile&)> change) {
  tBitmapFile file;
  change(file);
  return file;
}

// 3 by 2 pixels: rows of 4 bytes, 8 bytes of pixels after 14 + 40 + 1024 bytes of headers.
const tReadCase kFailedReads[] = {
    {"24 bits",
     With([](tBitmapFile& f) {
       // Three 24-bit pixels take 9 bytes, padded to 12 per row. The length check passes, so the
       // bit-count message comes before the open message.
       f.m_BitCount = 24;
       f.m_TableEntries = 0;
       f.m_RawPixels = std::string(2 * 12, '\x10');
     }),
     {kOnly8Bit, kOpen}},
    {"24 bits, RLE too",
     With([](tBitmapFile& f) {
       // With both a wrong bit count and compression set, only the bit-count message appears, so
       // the bit count is checked first.
       f.m_BitCount = 24;
       f.m_Compression = 1;
       f.m_TableEntries = 0;
     }),
     {kOnly8Bit, kOpen}},
    {"24 bits, short pixels",
     With([](tBitmapFile& f) {
       f.m_BitCount = 24;
       f.m_TableEntries = 0;
       // 7 bytes are one short of the 8 that two 4-byte rows need. The read fails on length with
       // only the open message, before the bit count is looked at.
       f.m_RawPixels = std::string(7, '\x10');
     }),
     {kOpen}},
    {"1 bit, 32 wide",
     With([](tBitmapFile& f) {
       // At 8 bits, a 32-wide row would take 32 bytes, 64 for both rows, far more than the 8
       // given. The expected messages show it fails on length alone, before the bit count is
       // judged.
       f.m_Width = 32;
       f.m_BitCount = 1;
       f.m_TableEntries = 2;
       f.m_RawPixels = std::string(2 * 4, '\x55');
     }),
     {kOpen}},
    {"4 bits, 16 wide",
     With([](tBitmapFile& f) {
       // Likewise, 16 wide needs 32 bytes at 8 bits against the 16 given, so only the open message
       // appears.
       f.m_Width = 16;
       f.m_BitCount = 4;
       f.m_TableEntries = 16;
       f.m_RawPixels = std::string(2 * 8, '\x12');
     }),
     {kOpen}},
    // Four pixels of 4 bits fill a padded row as long as four of 8 bits do.
    {"4 bits, 4 wide",
     With([](tBitmapFile& f) {
       f.m_Width = 4;
       f.m_BitCount = 4;
       f.m_TableEntries = 16;
       f.m_RawPixels = std::string(2 * 4, '\x12');
     }),
     {kOnly8Bit, kOpen}},
    {"RLE, long enough", With([](tBitmapFile& f) { f.m_Compression = 1; }), {kRle, kOpen}},
    {"RLE, short",
     With([](tBitmapFile& f) {
       // Compressed with 4 bytes, short of the 8 needed, fails on length alone.
       f.m_Compression = 1;
       f.m_RawPixels = std::string("\x02\x01\x00\x01", 4);
     }),
     {kOpen}},
    {"file header cut", With([](tBitmapFile& f) { f.m_CutAt = 13; }), {kOpen}},
    {"empty file", With([](tBitmapFile& f) { f.m_CutAt = 0; }), {kOpen}},
    {"info header cut", With([](tBitmapFile& f) { f.m_CutAt = 14 + 39; }), {kOpen}},
    {"colour table cut", With([](tBitmapFile& f) { f.m_CutAt = 54 + 1024 - 1; }), {kOpen}},
    {"pixels cut", With([](tBitmapFile& f) { f.m_CutAt = 54 + 1024 + 8 - 1; }), {kOpen}},
    {"pixel offset past the end",
     With([](tBitmapFile& f) {
       // A gap of 100 moves the pixel offset past where the file is cut.
       f.m_Gap = 100;
       f.m_CutAt = 54 + 1024 + 8;
     }),
     {kOpen}},
    {"negative height (top-down)", With([](tBitmapFile& f) { f.m_Height = -2; }), {kOpen}},
    {"zero height", With([](tBitmapFile& f) { f.m_Height = 0; }), {kOpen}},
    {"zero width", With([](tBitmapFile& f) { f.m_Width = 0; }), {kOpen}},
    {"negative width",
     With([](tBitmapFile& f) {
       f.m_Width = -3;
       f.m_RawPixels = std::string(8, '\x01');
     }),
     {kOpen}},
    {"size product overflows",
     With([](tBitmapFile& f) {
       // 0x7FFFFFFF squared far exceeds 32 bits.
       f.m_Width = 0x7FFFFFFF;
       f.m_Height = 0x7FFFFFFF;
       f.m_RawPixels = std::string(8, '\x01');
     }),
     {kOpen}},
    {"stride overflows",
     With([](tBitmapFile& f) {
       // Rounding 0x7FFFFFFE up to a multiple of 4 gives 0x80000000, one past the largest 32-bit
       // signed value.
       f.m_Width = 0x7FFFFFFE;
       f.m_Height = 1;
       f.m_RawPixels = std::string(8, '\x01');
     }),
     {kOpen}},
    {"block of 4 GiB",
     With([](tBitmapFile& f) {
       // 65536 × 65536 is exactly 2^32 bytes, which wraps to 0 in 32 bits.
       f.m_Width = 65536;
       f.m_Height = 65536;
       f.m_RawPixels = std::string(8, '\x01');
     }),
     {kOpen}},
    {"257 colours used",
     With([](tBitmapFile& f) {
       // 257 colours are more than the 256-entry table holds.
       f.m_ColorsUsed = 257;
       f.m_TableEntries = 257;
     }),
     {kOpen}},
};

// Each case gets its own platform, so its messages don't mix with other rows'. Setting a source
// rectangle before the read shows that a failed read leaves the rectangles alone while emptying
// everything else.
TEST_F(tDibFiles, FailedReadsLeaveThePictureEmpty) {
  for (const tReadCase& read : kFailedReads) {
    SCOPED_TRACE(read.m_Name);
    tHeadlessPlatform platform(DiscAt(m_Disc.Path()));
    std::string path = Put("bad.bmp", read.m_File.Bytes());
    tDib dib;
    dib.SetSourceRect(1, 2, 3, 4);
    EXPECT_FALSE(dib.Load(platform, path));
    std::vector<std::string> messages;
    for (const auto& box : platform.MessageBoxes()) {
      EXPECT_EQ(box.m_Caption, g_AppTitle);
      messages.push_back(box.m_Text);
    }
    EXPECT_EQ(messages, Expected(read.m_Messages, path));
    EXPECT_EQ(dib.Block(), nullptr);
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.Stride(), 0);
    EXPECT_EQ(dib.ColorTable(), nullptr);
    EXPECT_EQ(dib.Bits(), nullptr);
    EXPECT_EQ(dib.ColorCount(), 0u);
    // An empty picture gives colour 0 for any pixel.
    EXPECT_EQ(dib.GetPixelColor(0, 0), 0u);
    // An empty picture draws nothing and keeps its rectangles.
    tSurface surface = MarkedSurface(8, 8);
    // All three draw forms, the natural one, the stretched one and the stored one, draw nothing
    // from an empty picture.
    dib.Draw(surface, 0, 0);
    dib.Draw(surface, tRect{0, 0, 8, 8});
    dib.DrawStored(surface);
    EXPECT_TRUE(AllMarked(surface));
    EXPECT_EQ(dib.SourceRect(), (tRect{1, 2, 3, 4}));
  }
}

// One accepted file, and how many colour table entries it supplied.
struct tGoodReadCase {
  const char* m_Name;
  tBitmapFile m_File;
  // Colour table entries the file gave; the rest are black.
  uint32_t m_Colors;
};

// A wrong type field still loads, so the signature is not checked. The gap case loads because the
// pixels are found through the file's offset field.
const tGoodReadCase kGoodReads[] = {
    {"plain", tBitmapFile{}, 256},
    {"wrong type field", With([](tBitmapFile& f) { f.m_Type = 0x5858; }), 256},
    {"16 colours used", With([](tBitmapFile& f) {
       f.m_ColorsUsed = 16;
       f.m_TableEntries = 16;
       // The pixels hold 0, 1, 8, 9, 16 and 17, so indices 16 and 17 point past the 16 given
       // colours and read as black.
       f.m_Pixel = [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 8 + y); };
     }),
     16},
    {"gap before the pixels", With([](tBitmapFile& f) { f.m_Gap = 37; }), 256},
    // A header size other than 40 counts its colours by the old core header's bit count, which
    // for a picture this small lies in the height's upper half: no colours.
    {"header size 12", With([](tBitmapFile& f) {
       f.m_HeaderSize = 12;
       f.m_TableEntries = 0;
     }),
     0},
};

// Whatever the file said, the block's header is the 40-byte one with 256 in the colours-used field
// at offset 32. The table is padded to 256 with black, and each reserved byte is zero.
TEST_F(tDibFiles, GoodReadsKeepTheirColoursAndPixels) {
  for (const tGoodReadCase& read : kGoodReads) {
    SCOPED_TRACE(read.m_Name);
    tDib dib;
    ASSERT_TRUE(dib.Load(m_Platform, Put("good.bmp", read.m_File.Bytes())));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The block's header is always the full one, saying 256 colours.
    EXPECT_EQ(Field32(dib.Block()), 40u);
    EXPECT_EQ(Field32(dib.Block() + 32), 256u);
    EXPECT_EQ(dib.ColorCount(), 256u);
    for (uint32_t i = 0; i < 256; ++i) {
      const tRgbQuad& entry = dib.ColorTable()[i];
      tColorRef expected = i < read.m_Colors ? FixtureColor(i) : 0;
      ASSERT_EQ(MakeColorRef(entry.red, entry.green, entry.blue), expected) << i;
      ASSERT_EQ(entry.reserved, 0);
    }
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 3; ++x) {
        uint8_t index = read.m_File.m_Pixel(x, y);
        EXPECT_EQ(dib.PixelIndex(x, y), index);
        // Each pixel's colour is its table entry, or black when the index lies past what the file
        // gave.
        EXPECT_EQ(dib.GetPixelColor(x, y), index < read.m_Colors ? FixtureColor(index) : 0);
      }
    }
  }
}

// Sparse pictures that each claim a quarter of a gigabyte, and are that long, share one budget
// with every other picture: the ones that would exceed it fail as reads do (the object empty,
// the open message), at once and without their memory; freed pictures give their room back.
TEST_F(tDibFiles, AllPicturesShareOneBudget) {
  // 65536 × 4095 bytes is just under a quarter gigabyte. The file holds only the header and is
  // then lengthened to that size, so its length matches its claim without writing the data.
  constexpr int32_t kWidth = 65536;
  constexpr int32_t kHeight = 4095;
  std::string header = With([](tBitmapFile& f) {
                         f.m_Width = kWidth;
                         f.m_Height = kHeight;
                         f.m_RawPixels = std::string();
                       }).Bytes();
  std::string giant = Put("giant.bmp", header);
  std::filesystem::resize_file(m_Disc / "_kd_data/giant.bmp",
                               header.size() + uint64_t{kWidth} * kHeight);
  // A picture as large as the design's background fits many times over.
  std::string screen = Put("screen.bmp", With([](tBitmapFile& f) {
                                           f.m_Width = 800;
                                           f.m_Height = 600;
                                         }).Bytes());
  // The baseline of bytes already held, which the test must return to at its end.
  size_t held = tDib::BytesHeld();
  std::vector<std::unique_ptr<tDib>> pictures;
  auto start = std::chrono::steady_clock::now();
  // All 16 loads of the giant fail. The one-second limit checks that they fail without reading a
  // quarter gigabyte each time.
  for (int i = 0; i < 16; ++i) {
    pictures.push_back(std::make_unique<tDib>());
    EXPECT_FALSE(pictures.back()->Load(m_Platform, giant));
    EXPECT_EQ(pictures.back()->GetWidth(), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(Messages(), std::vector<std::string>(16, "Failed to open file " + giant + "\n"));
  // screenBytes is 800 × 600 pixels, whose 800-byte rows need no padding, plus the header and
  // table. The test fills the remaining room with as many such pictures as fit, which must be at
  // least 20.
  size_t room = tDib::kAllPicturesBudget - tDib::BytesHeld();
  size_t screenBytes = 800 * 600 + tDib::kBitsOffset;
  size_t fitting = room / screenBytes;
  ASSERT_GE(fitting, 20u);
  for (size_t i = 0; i < fitting; ++i) {
    pictures.push_back(std::make_unique<tDib>());
    ASSERT_TRUE(pictures.back()->Load(m_Platform, screen)) << i;
  }
  // With the room used up, both Load and Create refuse. Popping one picture frees enough room for
  // Load to succeed.
  tDib over;
  EXPECT_FALSE(over.Load(m_Platform, screen));
  EXPECT_FALSE(over.Create(800, 600));
  pictures.pop_back();
  EXPECT_TRUE(over.Load(m_Platform, screen));
  over.Free();
  pictures.clear();
  // Once every picture is freed, the shared count is back at its baseline.
  EXPECT_EQ(tDib::BytesHeld(), held);
}

// The most memory this process has held, in kilobytes.
long PeakKilobytes(int who) {
  // On Linux, ru_maxrss is the peak resident size in kilobytes.
  rusage usage{};
  ::getrusage(who, &usage);
  return usage.ru_maxrss;
}

// A few broken header bytes claim a picture of hundreds of megabytes in a file of a few
// hundred bytes: the read fails on what the file holds, without taking the memory first. A child
// process reads it, so its peak shows what the read cost.
TEST_F(tDibFiles, HugeClaimInASmallFileFailsWithoutItsMemory) {
  // 16000 × 16000 claims 256,000,000 bytes of pixels, while the file holds 64.
  std::string path = Put("huge.bmp", With([](tBitmapFile& f) {
                                       f.m_Width = 16000;
                                       f.m_Height = 16000;
                                       f.m_RawPixels = std::string(64, '\x11');
                                     }).Bytes());
  // The parent's peak is taken before the fork. The child's peak must stay within 64 MiB of it,
  // far below the claim.
  long before = PeakKilobytes(RUSAGE_SELF);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child's exit status reports the read: 0 if it failed as it should, 1 if it loaded. _exit
  // skips static destructors and atexit handlers in the child.
  if (child == 0) {
    tDib dib;
    ::_exit(dib.Load(m_Platform, path) ? 1 : 0);
  }
  int status = 0;
  rusage usage{};
  // wait4 returns the child's status together with the child's own resource usage.
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_LT(usage.ru_maxrss, before + 64 * 1024) << "kilobytes at the peak";
}

TEST_F(tDibFiles, MissingFileKeepsThePreviousPicture) {
  tDib dib;
  // The fresh ramp is kept byte for byte when the file is missing.
  std::vector<uint8_t> ramp = BlockBytes(dib);
  EXPECT_FALSE(dib.Load(m_Platform, "_kd_data\\none.bmp"));
  EXPECT_EQ(BlockBytes(dib), ramp);

  std::string path = Put("good.bmp", tBitmapFile{}.Bytes());
  // After a good load, a missing file again leaves the loaded 3 by 2 picture in place.
  ASSERT_TRUE(dib.Load(m_Platform, path));
  EXPECT_FALSE(dib.Load(m_Platform, "_kd_data\\none.bmp"));
  EXPECT_EQ(dib.GetWidth(), 3);
  EXPECT_EQ(dib.PixelIndex(2, 1), FixturePixel(2, 1));

  // A file that can be opened but not read empties the picture; a good one fills it again.
  std::string bad = Put("bad.bmp", "BM");
  EXPECT_FALSE(dib.Load(m_Platform, bad));
  EXPECT_EQ(dib.GetWidth(), 0);
  EXPECT_TRUE(dib.Load(m_Platform, path));
  EXPECT_EQ(dib.GetWidth(), 3);
  // Each failed load raises exactly one open message, in order: both missing files, then the short
  // one.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to open file _kd_data\\none.bmp\n",
                                                  "Failed to open file _kd_data\\none.bmp\n",
                                                  "Failed to open file _kd_data\\bad.bmp\n"}));
}

// Load reads through the table, and the picture asks its size through the table too.
class tSmallerDib : public tDib {
 public:
  // Makes GetWidth report 2 on request, to show that the picture's own size checks call it
  // virtually.
  int32_t GetWidth() const override { return m_Shrink ? 2 : tDib::GetWidth(); }
  // Counts the reads that Load makes through the overridable Read.
  bool Read(tPlatform& platform, tFile& file) override {
    ++m_Reads;
    return tDib::Read(platform, file);
  }
  bool m_Shrink = false;
  int m_Reads = 0;
};

TEST_F(tDibFiles, SizeAndReadGoThroughTheTable) {
  tSmallerDib dib;
  ASSERT_TRUE(dib.Load(m_Platform, Put("good.bmp", tBitmapFile{}.Bytes())));
  // Load calls the overridden Read exactly once.
  EXPECT_EQ(dib.m_Reads, 1);
  dib.m_Shrink = true;
  // The width comes from the override while the height stays the file's 2. Column 2 is now
  // outside, so it has no address and is not drawn.
  EXPECT_EQ(dib.GetRect(), (tRect{0, 0, 2, 2}));
  EXPECT_EQ(dib.PixelAddress(2, 0), nullptr);
  tSurface surface = MarkedSurface(4, 4);
  dib.Draw(surface, 0, 0);
  EXPECT_EQ(surface.GetPixel(1, 0), FixtureColor(FixturePixel(1, 0)));
  EXPECT_EQ(surface.GetPixel(2, 0), kMarker);
  EXPECT_EQ(surface.GetPixel(1, 1), FixtureColor(FixturePixel(1, 1)));
  EXPECT_EQ(surface.GetPixel(2, 1), kMarker);
}

// ---- Drawing -----------------------------------------------------------------------------------

// A 4 by 4 picture whose pixel (x, y) holds 4 y + x, with the fixture colours.
class tDibDrawing : public tDibFiles {
 protected:
  void SetUp() override {
    tBitmapFile file;
    file.m_Width = 4;
    file.m_Height = 4;
    // Index 4 y + x gives each pixel its own fixture colour, so At names the colour a pixel must
    // show.
    file.m_Pixel = [](int32_t x, int32_t y) { return static_cast<uint8_t>(4 * y + x); };
    ASSERT_TRUE(m_Dib.Load(m_Platform, Put("grid.bmp", file.Bytes())));
  }
  static tColorRef At(int32_t x, int32_t y) { return FixtureColor(4 * y + x); }

  tDib m_Dib;
};

// Source rectangles partly outside the picture are clipped to it, and the clipped rectangle is
// what gets stored. The destination is twice the clipped size, so each source pixel covers 2 by 2:
// for source {2, 2, 6, 6}, clipped to {2, 2, 4, 4}, surface pixel (7, 5) shows At(2, 2).
TEST_F(tDibDrawing, SourcePastThePictureIsClippedAndStretchedOverTheWholeDestination) {
  struct tCase {
    tRect m_Source;
    tRect m_Clipped;
  } cases[] = {
      {{2, 2, 6, 6}, {2, 2, 4, 4}},
      {{-2, -2, 2, 2}, {0, 0, 2, 2}},
      {{1, -5, 3, 1}, {1, 0, 3, 1}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.m_Source.left);
    tSurface surface = MarkedSurface(16, 16);
    tRect dest{6, 4, 6 + 2 * c.m_Clipped.Width(), 4 + 2 * c.m_Clipped.Height()};
    m_Dib.DrawPart(surface, c.m_Source, dest);
    EXPECT_EQ(m_Dib.SourceRect(), c.m_Clipped);
    EXPECT_EQ(m_Dib.DestRect(), dest);
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        tColorRef expected = dest.Contains(x, y) ? At(c.m_Clipped.left + (x - dest.left) / 2,
                                                      c.m_Clipped.top + (y - dest.top) / 2)
                                                 : kMarker;
        ASSERT_EQ(surface.GetPixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(tDibDrawing, EmptyClipDrawsNothingAndKeepsTheStoredRectangles) {
  tSurface first = MarkedSurface(4, 4);
  // A good draw first stores {1, 1, 2, 2} and {0, 0, 1, 1}, the rectangles the failed draws must
  // keep.
  m_Dib.DrawPart(first, {1, 1, 2, 2}, {0, 0, 1, 1});
  // The sources lie right of, below and left of the picture, or are zero-wide or inverted; each
  // clips to nothing.
  for (tRect source : {tRect{4, 0, 8, 4}, tRect{0, 4, 4, 9}, tRect{-3, 0, 0, 4}, tRect{2, 2, 2, 3},
                       tRect{3, 1, 1, 3}}) {
    tSurface surface = MarkedSurface(8, 8);
    m_Dib.DrawPart(surface, source, {0, 0, 8, 8});
    EXPECT_TRUE(AllMarked(surface));
    EXPECT_EQ(m_Dib.SourceRect(), (tRect{1, 1, 2, 2}));
    EXPECT_EQ(m_Dib.DestRect(), (tRect{0, 0, 1, 1}));
  }
}

TEST_F(tDibDrawing, DrawFormsShowTheWholePicture) {
  tSurface stretched = MarkedSurface(10, 10);
  // The stretched form spreads the whole 4 by 4 over 8 by 8, so each pixel covers 2 by 2. The
  // other two forms draw at natural size, and the stored rectangles are those of the last draw.
  m_Dib.Draw(stretched, tRect{1, 1, 9, 9});
  tSurface natural = MarkedSurface(10, 10);
  m_Dib.Draw(natural, 3, 2);
  tSurface byPoint = MarkedSurface(10, 10);
  m_Dib.Draw(byPoint, tPoint{3, 2});
  EXPECT_EQ(m_Dib.SourceRect(), (tRect{0, 0, 4, 4}));
  EXPECT_EQ(m_Dib.DestRect(), (tRect{3, 2, 7, 6}));
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      bool inStretched = x >= 1 && x < 9 && y >= 1 && y < 9;
      EXPECT_EQ(stretched.GetPixel(x, y), inStretched ? At((x - 1) / 2, (y - 1) / 2) : kMarker);
      bool inNatural = x >= 3 && x < 7 && y >= 2 && y < 6;
      EXPECT_EQ(natural.GetPixel(x, y), inNatural ? At(x - 3, y - 2) : kMarker);
      EXPECT_EQ(byPoint.GetPixel(x, y), natural.GetPixel(x, y));
    }
  }
  // The stored rectangles draw the same again.
  tSurface again = MarkedSurface(10, 10);
  m_Dib.DrawStored(again);
  // All 100 pixels of the stored draw match the natural one.
  EXPECT_EQ(std::vector<uint32_t>(again.Pixels(), again.Pixels() + 100),
            std::vector<uint32_t>(natural.Pixels(), natural.Pixels() + 100));
  // Stored rectangles set without drawing are drawn by DrawStored.
  m_Dib.SetSourceRect(1, 1, 2, 2);
  m_Dib.SetDestRect(0, 0, 1, 1);
  m_Dib.DrawStored(again);
  EXPECT_EQ(again.GetPixel(0, 0), At(1, 1));
}

// ---- Strips ------------------------------------------------------------------------------------

// A strip 2 pixels wide whose row y holds index y, drawn at (3, 5) on a marked surface.
class tDibStrips : public tDibFiles {
 protected:
  // Two pixels wide, with row y holding index y, so the colour shown names the picture row it came
  // from.
  void Load(int32_t height, int32_t frames) {
    tBitmapFile file;
    file.m_Width = 2;
    file.m_Height = height;
    file.m_Pixel = [](int32_t, int32_t y) { return static_cast<uint8_t>(y); };
    ASSERT_TRUE(m_Strip.LoadStrip(m_Platform, Put("strip.bmp", file.Bytes()), frames));
    m_Strip.m_X = 3;
    m_Strip.m_Y = 5;
  }
  // Which picture row each surface row shows, -1 where nothing was drawn.
  std::vector<int> RowsShown(const tSurface& surface) {
    std::vector<int> rows;
    for (int32_t y = 0; y < surface.Height(); ++y) {
      int shown = -1;
      for (int row = 0; row < 256; ++row) {
        if (surface.GetPixel(3, y) == FixtureColor(row) &&
            surface.GetPixel(4, y) == FixtureColor(row)) {
          shown = row;
        }
      }
      EXPECT_EQ(surface.GetPixel(2, y), kMarker);
      EXPECT_EQ(surface.GetPixel(5, y), kMarker);
      rows.push_back(shown);
    }
    return rows;
  }
  // Five unmarked rows above y = 5, the frame's 24 rows from first on, then 3 unmarked rows to
  // fill 32.
  static std::vector<int> Frame(int first) {
    std::vector<int> rows(5, -1);
    for (int r = 0; r < 24; ++r) {
      rows.push_back(first + r);
    }
    rows.resize(5 + 24 + 3, -1);
    return rows;
  }

  tDibStrip m_Strip;
};

// 98 rows in 4 frames gives 24 rows each, rounded down, with frame n starting at row 24 n. Every
// frame's destination is 24 rows high at (3, 5).
TEST_F(tDibStrips, FramesAreEquallyTallFromTheTop) {
  Load(98, 4);
  EXPECT_EQ(m_Strip.m_FrameCount, 4);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    tSurface surface = MarkedSurface(8, 32);
    m_Strip.DrawFrame(surface, n);
    EXPECT_EQ(RowsShown(surface), Frame(24 * n));
    EXPECT_EQ(m_Strip.SourceRect(), (tRect{0, 24 * n, 2, 24 * n + 24}));
    EXPECT_EQ(m_Strip.DestRect(), (tRect{3, 5, 5, 29}));
  }
  // DrawCurrentFrame draws whichever frame m_CurrentFrame names.
  m_Strip.m_CurrentFrame = 2;
  tSurface surface = MarkedSurface(8, 32);
  m_Strip.DrawCurrentFrame(surface);
  EXPECT_EQ(RowsShown(surface), Frame(48));
}

// The 2 rows left after 4 frames, rows 96 and 97, are stretched over the full 24-row destination,
// 12 surface rows each.
TEST_F(tDibStrips, FrameAfterTheLastStretchesTheLeftoverRows) {
  Load(98, 4);
  tSurface surface = MarkedSurface(8, 32);
  m_Strip.DrawFrame(surface, 4);
  std::vector<int> rows(5, -1);
  rows.insert(rows.end(), 12, 96);
  rows.insert(rows.end(), 12, 97);
  rows.resize(32, -1);
  EXPECT_EQ(RowsShown(surface), rows);
  EXPECT_EQ(m_Strip.SourceRect(), (tRect{0, 96, 2, 98}));
  EXPECT_EQ(m_Strip.DestRect(), (tRect{3, 5, 5, 29}));
}

// 96 rows divide exactly. Frame 4 would start at row 96, past the last row, and neither far
// negative nor far positive numbers draw anything.
TEST_F(tDibStrips, FrameAfterTheLastOfAnExactStripDrawsNothing) {
  Load(96, 4);
  for (int n : {4, 5, -1, 0x7FFFFFFF, -0x7FFFFFFF}) {
    SCOPED_TRACE(n);
    tSurface surface = MarkedSurface(8, 32);
    m_Strip.DrawFrame(surface, n);
    EXPECT_TRUE(AllMarked(surface));
  }
  // The frame's rectangles were stored before the draw found nothing to show.
  tSurface surface = MarkedSurface(8, 32);
  m_Strip.DrawFrame(surface, 4);
  EXPECT_EQ(m_Strip.SourceRect(), (tRect{0, 96, 2, 120}));
  EXPECT_EQ(m_Strip.DestRect(), (tRect{3, 5, 5, 29}));
}

// Zero frames, or a negative frame count set afterwards, draw nothing.
TEST_F(tDibStrips, StripWithoutFramesDrawsNothing) {
  Load(96, 0);
  tSurface surface = MarkedSurface(8, 32);
  m_Strip.DrawFrame(surface, 0);
  m_Strip.m_FrameCount = -2;
  m_Strip.DrawFrame(surface, 1);
  EXPECT_TRUE(AllMarked(surface));
}

// The missing file keeps the 16-row ramp, but the count of 4 is taken, giving 4 rows per frame.
// Frame 1 shows rows 4 to 7, whose greys run from 64 to 112, drawn at the strip's default position
// at the top left.
TEST_F(tDibStrips, MissingStripKeepsItsPictureButTakesTheCount) {
  tDibStrip strip;
  EXPECT_FALSE(strip.LoadStrip(m_Platform, "_kd_data\\none.bmp", 4));
  EXPECT_EQ(strip.m_FrameCount, 4);
  EXPECT_EQ(strip.GetHeight(), 16);
  tSurface surface = MarkedSurface(16, 4);
  strip.DrawFrame(surface, 1);  // rows 4 to 7 of the ramp
  EXPECT_EQ(surface.GetPixel(0, 0), MakeColorRef(64, 64, 64));
  EXPECT_EQ(surface.GetPixel(15, 3), MakeColorRef(112, 112, 112));
}

// ---- Pixels ------------------------------------------------------------------------------------

TEST_F(tDibDrawing, PixelsOutsideArePixelZeroAndHaveNoAddress) {
  // Inside, the address is 1064 + (3 − y) × 4 + x. Outside, there is no address, the index is 0
  // and the colour is table entry 0.
  struct tCase {
    int32_t m_X;
    int32_t m_Y;
    bool m_Inside;
  } cases[] = {{0, 0, true},   {3, 3, true},  {3, 0, true},  {0, 3, true},  {-1, 0, false},
               {0, -1, false}, {4, 0, false}, {0, 4, false}, {4, 4, false}, {-1, -1, false}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_X) + "," + std::to_string(c.m_Y));
    const uint8_t* address = m_Dib.PixelAddress(c.m_X, c.m_Y);
    if (c.m_Inside) {
      ASSERT_NE(address, nullptr);
      EXPECT_EQ(address - m_Dib.Block(), 1064 + (3 - c.m_Y) * 4 + c.m_X);
      EXPECT_EQ(m_Dib.GetPixelColor(c.m_X, c.m_Y), At(c.m_X, c.m_Y));
    } else {
      EXPECT_EQ(address, nullptr);
      EXPECT_EQ(m_Dib.PixelIndex(c.m_X, c.m_Y), 0);
      EXPECT_EQ(m_Dib.GetPixelColor(c.m_X, c.m_Y), FixtureColor(0));
    }
  }
  // Entry 0 is not black, so the outside cases tell "entry 0" apart from "colour 0".
  EXPECT_NE(FixtureColor(0), 0u);
}

// m_Key −1 copies every pixel. Otherwise source pixels equal to the key's low byte are skipped.
struct tCopyCase {
  const char* m_Name;
  int32_t m_DestX, m_DestY, m_Width, m_Height, m_SrcX, m_SrcY, m_Key;
  // The 5 by 3 destination afterwards: the source's index in hex, '.' where it kept 0xEE.
  const char* m_Dest;
};

// Past the source, a start of (2, 2) clips to 2 by 2, giving a, b, e and f. A destination at (−1,
// −1) shifts the source by one, so (0, 0) gets source 5. A source at (−1, −1) puts only source 0
// at destination (1, 1).
const tCopyCase kCopies[] = {
    {"all", 0, 0, 4, 3, 0, 0, -1, "0123.4567.89ab."},
    {"key 5 shows through", 0, 0, 4, 3, 0, 0, 5, "0123.4.67.89ab."},
    {"key compared as one byte", 0, 0, 4, 3, 0, 0, 0x105, "0123.4.67.89ab."},
    {"key 0", 0, 0, 4, 3, 0, 0, 0, ".123.4567.89ab."},
    {"block inside", 1, 1, 2, 2, 2, 1, -1, "......67...ab.."},
    {"past the source", 0, 0, 4, 4, 2, 2, -1, "ab...ef........"},
    {"past the destination", 3, 1, 4, 4, 0, 0, -1, "........01...45"},
    {"destination before the left and top", -1, -1, 3, 3, 0, 0, -1, "56...9a........"},
    {"source before the left and top", 0, 0, 2, 2, -1, -1, -1, "......0........"},
    {"zero width", 0, 0, 0, 3, 0, 0, -1, "..............."},
    {"zero height", 0, 0, 4, 0, 0, 0, -1, "..............."},
    {"negative width", 2, 0, -2, 3, 0, 0, -1, "..............."},
    {"all outside", 5, 0, 4, 3, 0, 0, -1, "..............."},
    {"huge", -0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0, -1,
     "..............."},
};

// The source holds 4 y + x. The 5 by 3 destination, stride 8, is filled with 0xEE including its
// padding, so any byte written shows.
TEST(tDibCopy, CopiesIndexesClippedToBothPictures) {
  tDib source;
  ASSERT_TRUE(source.Create(4, 4));
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      *source.PixelAddress(x, y) = static_cast<uint8_t>(4 * y + x);
    }
  }
  for (const tCopyCase& copy : kCopies) {
    SCOPED_TRACE(copy.m_Name);
    tDib dest;
    ASSERT_TRUE(dest.Create(5, 3));
    std::memset(dest.Bits(), 0xEE, 8 * 3);
    source.CopyTo(dest, copy.m_DestX, copy.m_DestY, copy.m_Width, copy.m_Height, copy.m_SrcX,
                  copy.m_SrcY, copy.m_Key);
    std::string shown;
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 5; ++x) {
        uint8_t index = dest.PixelIndex(x, y);
        // The low four bits pick the hex digit, and untouched bytes show as '.'.
        shown += index == 0xEE ? '.' : "0123456789abcdef"[index & 0xF];
      }
    }
    EXPECT_EQ(shown, copy.m_Dest);
    // The padding of each row stays untouched.
    for (int32_t row = 0; row < 3; ++row) {
      // Bytes 5 to 7 of each 8-byte row are padding, which no copy may touch.
      for (int32_t pad = 5; pad < 8; ++pad) {
        EXPECT_EQ(dest.Bits()[row * 8 + pad], 0xEE);
      }
    }
  }
}

TEST(tDibCopy, CopyWithinOnePictureReadsTheRowsAsTheyWere) {
  tDib dib;
  ASSERT_TRUE(dib.Create(4, 2));
  for (int32_t x = 0; x < 4; ++x) {
    *dib.PixelAddress(x, 0) = static_cast<uint8_t>(x);
    *dib.PixelAddress(x, 1) = static_cast<uint8_t>(4 + x);
  }
  // Copying a row one pixel right within the same picture gives 0, 0, 1, 2. Each source pixel is
  // read as it was before the copy wrote over it.
  dib.CopyTo(dib, 1, 0, 3, 2, 0, 0, -1);
  std::vector<uint8_t> shown;
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      shown.push_back(dib.PixelIndex(x, y));
    }
  }
  EXPECT_EQ(shown, (std::vector<uint8_t>{0, 0, 1, 2, 4, 4, 5, 6}));
}

// After Free the picture has no block. Copying into it or out of it changes neither side.
TEST(tDibCopy, EmptyPicturesCopyNothing) {
  tDib empty;
  empty.Free();
  tDib dib;
  std::vector<uint8_t> before = BlockBytes(dib);
  empty.CopyTo(dib, 0, 0, 4, 4, 0, 0, -1);
  dib.CopyTo(empty, 0, 0, 4, 4, 0, 0, -1);
  EXPECT_EQ(BlockBytes(dib), before);
  EXPECT_EQ(empty.Block(), nullptr);
}

// ---- Palettes ----------------------------------------------------------------------------------

TEST(tDibPalettes, MapToPaletteTakesTheNearestEntryAndTheLowestOnATie) {
  // 3 wide means a stride of 4, so bits[3] is padding. Table entries list blue, green, red.
  tDib dib;
  ASSERT_TRUE(dib.Create(3, 1));
  tRgbQuad* table = dib.ColorTable();
  table[0] = {0, 0, 0, 7};
  table[1] = {200, 200, 200, 0};  // blue, green, red
  table[2] = {0, 0, 10, 0};       // red 10: as far from red 0 as from red 20
  table[3] = {250, 250, 250, 9};
  uint8_t* bits = dib.Bits();
  bits[0] = 1;
  bits[1] = 2;
  bits[2] = 3;
  bits[3] = 1;  // padding, translated too
  tPalette palette;
  // The palette has 4 entries, so only table entries 0 to 3 are replaced.
  ASSERT_TRUE(palette.Create({{0, 0, 0}, {20, 0, 0}, {255, 255, 255}, {190, 190, 190}}));

  // Grey 200 maps to entry 3 (190), and grey 250 to entry 2 (255). Red 10 lies as far from entry 0
  // as from entry 1 and takes the lower, 0. The padding byte, 1, becomes 3 as well.
  EXPECT_TRUE(dib.MapToPalette(&palette));
  EXPECT_EQ(std::vector<uint8_t>(bits, bits + 4), (std::vector<uint8_t>{3, 0, 2, 3}));
  EXPECT_EQ(dib.GetPixelColor(0, 0), MakeColorRef(190, 190, 190));
  EXPECT_EQ(dib.GetPixelColor(1, 0), MakeColorRef(0, 0, 0));
  EXPECT_EQ(dib.GetPixelColor(2, 0), MakeColorRef(255, 255, 255));
  // The table is the palette's; reserved bytes and the entries past it stay.
  EXPECT_EQ(MakeColorRef(table[1].red, table[1].green, table[1].blue), MakeColorRef(20, 0, 0));
  EXPECT_EQ(table[0].reserved, 7);
  EXPECT_EQ(table[3].reserved, 9);
  // Entry 4 keeps its ramp grey of 4.
  EXPECT_EQ(MakeColorRef(table[4].red, table[4].green, table[4].blue), MakeColorRef(4, 4, 4));
}

// A null palette or one without entries returns false and leaves the block as it was. A freed
// picture also returns false.
TEST(tDibPalettes, MapWithoutAPaletteChangesNothing) {
  tDib dib;
  std::vector<uint8_t> before = BlockBytes(dib);
  EXPECT_FALSE(dib.MapToPalette(nullptr));
  tPalette noEntries;
  EXPECT_FALSE(dib.MapToPalette(&noEntries));
  EXPECT_EQ(BlockBytes(dib), before);

  tPalette palette;
  ASSERT_TRUE(palette.Create({{1, 2, 3}}));
  dib.Free();
  EXPECT_FALSE(dib.MapToPalette(&palette));
}

TEST_F(tDibFiles, PaletteFromAPictureTakesItsWholeTable) {
  // The fresh ramp gives 256 entries, each grey i with kNoCollapse.
  tDibPalette ramp;
  EXPECT_TRUE(ramp.CreateFromDib(tDib()));
  ASSERT_EQ(ramp.EntryCount(), 256u);
  std::vector<tPaletteEntry> entries(256);
  ASSERT_EQ(ramp.GetPaletteEntries(0, 256, entries.data()), 256u);
  for (uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(entries[i].red, i);
    EXPECT_EQ(entries[i].green, i);
    EXPECT_EQ(entries[i].blue, i);
    EXPECT_EQ(entries[i].flags, kNoCollapse);
  }

  // Sixteen colours in the file still make 256 entries, the rest black.
  tBitmapFile file;
  file.m_ColorsUsed = 16;
  file.m_TableEntries = 16;
  tDib dib;
  ASSERT_TRUE(dib.Load(m_Platform, Put("sixteen.bmp", file.Bytes())));
  tDibPalette palette;
  EXPECT_TRUE(palette.CreateFromDib(dib));
  ASSERT_EQ(palette.GetPaletteEntries(0, 256, entries.data()), 256u);
  EXPECT_EQ(MakeColorRef(entries[15].red, entries[15].green, entries[15].blue), FixtureColor(15));
  EXPECT_EQ(MakeColorRef(entries[16].red, entries[16].green, entries[16].blue), 0u);

  // The picture maps onto its own palette without a change.
  std::vector<uint8_t> before = BlockBytes(dib);
  // Mapping onto its own palette leaves the block byte for byte the same.
  EXPECT_TRUE(dib.MapToPalette(&palette));
  EXPECT_EQ(BlockBytes(dib), before);

  // A freed picture makes no palette, and no handle is created.
  dib.Free();
  tDibPalette none;
  EXPECT_FALSE(none.CreateFromDib(dib));
  EXPECT_FALSE(none.HasHandle());
}

}  // namespace
