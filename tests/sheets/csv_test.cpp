#include "sheets/csv.h"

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

TEST(Csv, FindsTheSeparatorInTheHeaderRow) {
  struct Case {
    std::string text;
    char separator;
  } cases[] = {
      {"Name,EAST R1 G1,EAST R1 G2\r\nAnn;x;y\r\n", ','},
      {"Name;EAST R1 G1;EAST R1 G2\r\nAnn,x,y\r\n", ';'},
      {"Name\tEAST R1 G1\tEAST R1 G2\r\n", '\t'},
      {"\"a;b;c\";d,e\n", ','},  // quoted separators do not count
      {"\"say \"\"x;y\"\"\",z\n", ','},
      {"Name\n", ','},
      {"", ','},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detect_separator(c.text), c.separator) << c.text;
  CsvTable t = parse_csv("a;\"b;c\";\nd;e\n", ';');
  EXPECT_EQ(t.rows, (std::vector<CsvRow>{{"a", "b;c", ""}, {"d", "e"}}));

  // A bound on the cells, empty ones and blank lines counted.
  CsvTable capped = parse_csv("a,b\n\n\nc\n", ',', 4);
  ASSERT_TRUE(capped.error);
  EXPECT_EQ(capped.error_row, 4);
  EXPECT_EQ(parse_csv("a,b\nc,d\n", ',', 4).rows.size(), 2u);
}

// A cell a spreadsheet would run goes out with an apostrophe before it and comes back as it
// was; so does a cell that only looks as if it had one.
TEST(Csv, FormulaLikeCellsAreDefusedAndComeBackUnchanged) {
  struct Case {
    std::string cell, out;
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+1+1", "'+1+1"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"'=x", "''=x"},
      {"''+x", "'''+x"},
      {"O'Brien", "O'Brien"},
      {"'quoted'", "'quoted'"},
      {"'", "'"},
      {"Ann-Marie", "Ann-Marie"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defused(c.cell), c.out) << c.cell;
    EXPECT_EQ(undefused(defused(c.cell)), c.cell) << c.cell;
  }
  // What a spreadsheet saves of a cell typed with the apostrophe is the text itself.
  EXPECT_EQ(undefused("=x"), "=x");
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
      // What word processors put in for plain characters.
      {"N\xC2\xA0"
       "Carolina",
       "N Carolina", ""},  // no-break space
      {"\xE2\x80\xAFN\xE2\x80\x83"
       "C\xE3\x80\x80",
       " N C ", ""},  // narrow, em, ideographic
      {"O\xE2\x80\x99"
       "Brien",
       "O'Brien", ""},
      {"\xE2\x80\x9C"
       "Ace\xE2\x80\x9D \xE2\x80\x98"
       "A\xE2\x80\x99",
       "\"Ace\" 'A'", ""},
      {"Ann\xE2\x80\x93Lee\xE2\x80\x94"
       "B\xE2\x88\x92"
       "1",
       "Ann-Lee-B-1", ""},  // en, em, minus
      {"Zero\xE2\x80\x8Bwidth\xEF\xBB\xBF", "Zerowidth", ""},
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
