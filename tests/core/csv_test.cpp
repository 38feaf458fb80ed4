#include "core/csv.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace brackivo {
namespace {

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<CsvRow> rows;
  } cases[] = {
      {"LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"CR LF, no line end at the end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"byte order mark", "\xEF\xBB\xBFName,x\r\n", {{"Name", "x"}}},
      {"empty cells", ",,\n", {{"", "", ""}}},
      {"quotes",
       "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n",
       {{"a,b", "say \"hi\"", "two\r\nlines"}}},
      {"text after a closing quote", "\"a\"b,c\n", {{"ab", "c"}}},
      {"a quote inside a cell", "a\"b,c\n", {{"a\"b", "c"}}},
      {"an empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    CsvTable t = parse_csv(c.text);
    EXPECT_FALSE(t.error) << c.what;
    EXPECT_EQ(t.rows, c.rows) << c.what;
  }
  CsvTable open = parse_csv("a,b\nc,\"d\ne\n");
  ASSERT_TRUE(open.error);
  EXPECT_EQ(open.error_row, 2);
  EXPECT_EQ(open.error_column, 1);
}

TEST(Csv, WritesCellsThatReadBackUnchanged) {
  const CsvRow cells = {"plain", "a,b", "\"q\"", " outer ", "line\r\nend", "", "Zoë"};
  std::string out;
  append_csv_row(out, cells);
  EXPECT_EQ(out.substr(0, 6), "plain,");
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
  CsvTable back = parse_csv(out);
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_EQ(back.rows[0], cells);
}

TEST(Csv, TextGoesBetweenUtf8AndCodePage437) {
  EXPECT_EQ(cp437_to_utf8("Ren\x82 \x01"), "René ☺");
  struct Case {
    std::string utf8;
    std::string bytes;  // empty: an error naming the reason
    std::string error;
  } cases[] = {
      {"Ann Lee", "Ann Lee", ""},
      {"René Müller", "Ren\x82 M\x81ller", ""},
      {"½ ░", "\xAB \xB0", ""},
      {"€uro", "", "\"€\" (U+20AC) is not in code page 437"},
      {"tab\there", "", "U+0009 is not in code page 437"},
      {"note ♪", "", "would end a line"},
      {"bad \xC3", "", "not UTF-8"},
      {"overlong \xC0\xAF", "", "not UTF-8"},
      {"surrogate \xED\xA0\x80", "", "not UTF-8"},
  };
  for (const Case& c : cases) {
    Cp437Text t = utf8_to_cp437(c.utf8);
    if (c.error.empty()) {
      EXPECT_EQ(t.error, "") << c.utf8;
      EXPECT_EQ(t.bytes, c.bytes) << c.utf8;
    } else {
      EXPECT_NE(t.error.find(c.error), std::string::npos) << c.utf8 << ": " << t.error;
    }
  }
}

}  // namespace
}  // namespace brackivo
