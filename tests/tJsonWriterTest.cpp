#include "tools/kdtool/tJsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// Nesting, empty containers and every kind of value, laid out as an author reads it.
TEST(tJsonWriterTest, LaysTheDocumentOutTwoSpacesALevelInTheOrderGiven) {
  tJsonWriter writer;
  writer.BeginObject();
  writer.Key("zeta");
  writer.String("first");
  writer.Key("alpha");
  writer.BeginArray();
  writer.Number(-3);
  writer.Bool(true);
  writer.BeginObject();
  writer.EndObject();
  writer.BeginArray();
  writer.EndArray();
  writer.BeginObject();
  writer.Key("deep");
  writer.Bool(false);
  writer.EndObject();
  writer.EndArray();
  writer.Key("none");
  writer.BeginArray();
  writer.EndArray();
  writer.Key("large");
  writer.Number(4294967296);
  writer.EndObject();
  EXPECT_EQ(writer.Text(),
            "{\n"
            "  \"zeta\": \"first\",\n"
            "  \"alpha\": [\n"
            "    -3,\n"
            "    true,\n"
            "    {},\n"
            "    [],\n"
            "    {\n"
            "      \"deep\": false\n"
            "    }\n"
            "  ],\n"
            "  \"none\": [],\n"
            "  \"large\": 4294967296\n"
            "}\n");
}

struct tTextCase {
  std::string m_Utf8;
  // The string as written, quotes included.
  std::string m_Json;
};

// The controls below 0x20 are escaped, those without a short escape as \u with capital hex
// digits; everything else (DEL, the C1 controls, letters beyond ASCII) stands as its UTF-8.
TEST(tJsonWriterTest, EscapesQuotesBackslashesAndControlsOnly) {
  const tTextCase kCases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"say \"hi\" \\ a/b", R"("say \"hi\" \\ a/b")"},
      {"two\nlines\r\tand\b\f", R"("two\nlines\r\tand\b\f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x0B\x1A\x1F", R"("\u0001\u000B\u001A\u001F")"},
      {"\x7F \xC2\x81 caf\xC3\xA9 \xE2\x82\xAC", "\"\x7F \xC2\x81 caf\xC3\xA9 \xE2\x82\xAC\""},
      // A text that only looks like an escape keeps its letters as they are.
      {"\\u001a", R"("\\u001a")"},
      // Bytes that are no UTF-8 become U+FFFD, so that the document stays readable.
      {"caf\xE9!", "\"caf\xEF\xBF\xBD!\""},
      {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\""},
  };
  for (const tTextCase& row : kCases) {
    tJsonWriter writer;
    writer.BeginArray();
    writer.String(row.m_Utf8);
    writer.EndArray();
    EXPECT_EQ(writer.Text(), "[\n  " + row.m_Json + "\n]\n") << row.m_Utf8;
  }
}

TEST(tJsonWriterTest, KeysAreEscapedAsTextsAre) {
  tJsonWriter writer;
  writer.BeginObject();
  writer.Key("a\x1B\"b");
  writer.Number(1);
  writer.EndObject();
  EXPECT_EQ(writer.Text(), "{\n  \"a\\u001B\\\"b\": 1\n}\n");
}

struct tRealCase {
  double m_Value;
  const char* m_Json;
};

// The fewest digits that read back as the value, and no point when it is whole.
TEST(tJsonWriterTest, RealsAreWrittenShortAndWholeOnesWithoutAPoint) {
  const tRealCase kCases[] = {
      {10, "10"},
      {0, "0"},
      {-7, "-7"},
      {0.5, "0.5"},
      {12.5, "12.5"},
      {30000.0 / 1001, "29.97002997002997"},
      {25000.0 / 1001, "24.975024975024976"},
      {744.0 / 170, "4.376470588235295"},
      {1e6, "1e+06"},
      {0.0001, "1e-04"},
      {-0.0, "-0"},
      {1e20, "1e+20"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const tRealCase& row : kCases) {
    tJsonWriter writer;
    writer.BeginArray();
    writer.Real(row.m_Value);
    writer.EndArray();
    EXPECT_EQ(writer.Text(), std::string("[\n  ") + row.m_Json + "\n]\n") << row.m_Value;
  }
}

// What the writer writes, a JSON reader reads back as it was given.
TEST(tJsonWriterTest, ReadsBackAsWritten) {
  std::string every;
  for (int c = 1; c < 0x80; ++c) {
    every += static_cast<char>(c);
  }
  every += "\xC2\x80\xC2\x9F\xC3\xBF\xE2\x82\xAC";
  tJsonWriter writer;
  writer.BeginObject();
  writer.Key("text");
  writer.String(every);
  writer.Key("fps");
  writer.Real(30000.0 / 1001);
  writer.Key("list");
  writer.BeginArray();
  writer.Number(-1);
  writer.Bool(false);
  writer.EndArray();
  writer.EndObject();
  json read = json::parse(writer.Text());
  EXPECT_EQ(read["text"], every);
  EXPECT_EQ(read["fps"].get<double>(), 30000.0 / 1001);
  EXPECT_EQ(read["list"], json::parse("[-1, false]"));
}

}  // namespace
