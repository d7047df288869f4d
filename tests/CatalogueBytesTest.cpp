// The catalogue reader on long lines and large files: the stored form is made plain several
// bytes at a time, the file is read in one go, and keys are folded to lower case once; each must
// give what the plain text says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "tests/TestSupport.h"

namespace {

// Every byte a plain text may hold in a value: all but LF, CR, NUL, 0x1A and the three whose
// complements are LF, CR and 0x1A, nor 0xFF (stored as a NUL).
std::string EveryStorableByte() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != '\n' && b != '\r' && b != 0x1A && b != 0xF5 && b != 0xF2 && b != 0xE5 && b != 0xFF &&
        b != ' ' && b != '\t') {
      bytes += static_cast<char>(b);
    }
  }
  return bytes;
}

std::vector<std::string> Infos(const std::vector<std::unique_ptr<tPage>>& pages) {
  std::vector<std::string> infos;
  for (const auto& page : pages) {
    infos.push_back(page->m_Info);
  }
  return infos;
}

TEST(CatalogueBytesTest, EveryByteAtEveryPlaceOfAWordReadsAlikeInBothForms) {
  // A value starting at each of eight places, so that every byte falls at every place of a word,
  // with CR, LF and CR LF line ends and a CR in the middle of a line.
  const std::string bytes = EveryStorableByte();
  const char* ends[] = {"\n", "\r\n", "\r\r\n"};
  std::string plain;
  std::vector<std::string> expected;
  for (int shift = 0; shift < 8; ++shift) {
    for (const char* end : ends) {
      std::string value = std::string(static_cast<size_t>(shift), 'x') + bytes + "\rmid" + end;
      plain += "##\npage_info=" + value;
      // One CR before the LF goes with the line end; one before that stays.
      std::string kept = value.substr(0, value.size() - std::string(end).size());
      if (std::string(end) == "\r\r\n") {
        kept += '\r';
      }
      expected.push_back(kept);
    }
  }
  std::vector<std::unique_ptr<tPage>> fromPlain;
  ReadPages(plain, false, fromPlain);
  EXPECT_EQ(Infos(fromPlain), expected);

  std::string stored = plain;
  ScrambleBytes(stored);
  std::vector<std::unique_ptr<tPage>> fromStored;
  ReadPages(stored, true, fromStored);
  EXPECT_EQ(Infos(fromStored), expected);
}

TEST(CatalogueBytesTest, StoredNulAndPlainNulCutALongLineWhereverTheyStand) {
  // A stored NUL is a plain 0xFF; a plain NUL is a stored 0xFF: both cut the line there.
  for (char cut : {'\xFF', '\0'}) {
    for (size_t at = 0; at < 20; ++at) {
      SCOPED_TRACE(testing::Message()
                   << "cut " << int(static_cast<unsigned char>(cut)) << " at " << at);
      std::string value = "abcdefghijklmnopqrstuvwxyz";
      std::string line = value;
      line[at] = cut;
      std::string plain = "##\npage_info=" + line + "\npage_id=after\n";
      std::string stored = plain;
      ScrambleBytes(stored);
      std::vector<std::unique_ptr<tPage>> pages;
      ReadPages(stored, true, pages);
      ASSERT_EQ(pages.size(), 1u);
      EXPECT_EQ(pages[0]->m_Info, value.substr(0, at));
      EXPECT_EQ(pages[0]->m_Id, "after");
    }
  }
}

TEST(CatalogueBytesTest, KeysAreFoldedWhateverTheirLength) {
  const struct {
    const char* m_Line;
    const char* m_Target;
  } cases[] = {
      {"PAGE_NAVIGATION_TARGET = a", "a"},      // the longest key, in capitals
      {"Page_Navigation_Target\t=b", "b"},      // mixed case, a tab
      {"page_navigation_targetx = c", ""},      // one letter more is no key
      {"page_navigation_target_long = d", ""},  // longer still
      {"= e", ""},                              // no key at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Line);
    std::vector<std::unique_ptr<tPage>> pages;
    ReadPages(std::string("##\n") + c.m_Line + "\n", false, pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->m_NavigationTarget, c.m_Target);
  }
}

TEST(CatalogueBytesTest, LargeStoredFileLoadsAsItsBytesRead) {
  // Far larger than any buffer the reader fills at a time, with a last line without its LF.
  std::string plain;
  for (int page = 0; page < 3000; ++page) {
    plain += "##\npage_id=p" + std::to_string(page) + "\npage_info=" + std::string(200, 'i') +
             std::to_string(page) + "\n#\nitem_name=n" + std::to_string(page) + "\n";
  }
  plain += "##\npage_id=last";
  std::string stored = plain;
  ScrambleBytes(stored);
  tTempDir disc;
  WriteFile(disc / "_kd_data/pages.dat", stored);
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = disc.Path();
  tHeadlessPlatform platform(std::move(options));

  FreePages();
  ASSERT_TRUE(LoadPages(platform, "_kd_data\\pages.dat"));
  std::vector<std::unique_ptr<tPage>> expected;
  ReadPages(plain, false, expected);
  ASSERT_EQ(g_Pages.size(), expected.size());
  ASSERT_EQ(g_Pages.size(), 3001u);
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(g_Pages[i]->m_Id, expected[i]->m_Id);
    ASSERT_EQ(g_Pages[i]->m_Info, expected[i]->m_Info);
    ASSERT_EQ(g_Pages[i]->m_Items.size(), expected[i]->m_Items.size());
  }
  EXPECT_EQ(g_Pages.back()->m_Id, "last");
  EXPECT_TRUE(platform.MessageBoxes().empty());
  FreePages();
}

}  // namespace
