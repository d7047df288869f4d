// The web site's texts: the catalogue's Windows-1252 bytes as escaped UTF-8, plain ASCII names
// for the site's files, and paths for addresses.

#include <gtest/gtest.h>

#include "tools/kdtool/tHtmlText.h"

namespace {

TEST(tHtmlTextTest, EscapesMarkupAndMapsTheCodePage) {
  struct tCase {
    const char* m_Ansi;
    const char* m_Html;
  };
  const tCase kCases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\" onclick='x' & y", "&quot; onclick=&#39;x&#39; &amp; y"},
      {"&amp;", "&amp;amp;"},
      // The euro sign, U with diaeresis, e acute and the curly quotes of Windows-1252.
      {"\x80 \xDC\xE9 \x91q\x92", "\xE2\x82\xAC \xC3\x9C\xC3\xA9 \xE2\x80\x98q\xE2\x80\x99"},
      // Controls but tab and line feed show as the replacement character, as does 0x81, which
      // the code page leaves unassigned.
      {"a\tb\nc\x01\x7F\x81", "a\tb\nc\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const tCase& text : kCases) {
    EXPECT_EQ(tHtmlText::Escape(text.m_Ansi), text.m_Html) << text.m_Ansi;
  }
}

TEST(tHtmlTextTest, EscapesUtf8AndReplacesWhatIsNotUtf8) {
  EXPECT_EQ(tHtmlText::EscapeUtf8("disc <\xC3\xA9>"), "disc &lt;\xC3\xA9&gt;");
  // A lone continuation byte, an overlong slash and a cut sequence.
  EXPECT_EQ(tHtmlText::EscapeUtf8("\x80/\xC0\xAF/\xE2\x82"),
            "\xEF\xBF\xBD/\xEF\xBF\xBD\xEF\xBF\xBD/\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(tHtmlTextTest, SlugsAreShortPlainAscii) {
  EXPECT_EQ(tHtmlText::Slug("Main", 40), "main");
  EXPECT_EQ(tHtmlText::Slug("../../etc/passwd\"><script>", 40), "etc-passwd-script");
  EXPECT_EQ(tHtmlText::Slug("\xE9\xE9n twee", 40), "n-twee");
  EXPECT_EQ(tHtmlText::Slug("abcdefgh", 5), "abcde");
  EXPECT_EQ(tHtmlText::Slug("ab cd", 3), "ab");
  EXPECT_EQ(tHtmlText::Slug("<>\"'", 40), "");
}

TEST(tHtmlTextTest, UrlPathsKeepOnlyUnreservedBytesAndSlashes) {
  EXPECT_EQ(tHtmlText::UrlPath("spellen/racer/setup.exe"), "spellen/racer/setup.exe");
  EXPECT_EQ(tHtmlText::UrlPath("a b/\"<x>#?%\xE9"), "a%20b/%22%3Cx%3E%23%3F%25%E9");
}

}  // namespace
