#include "sheets/workbook_sheet.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/test_pc.h"
#include "support/workbook_files.h"

namespace brackivo {
namespace {

using testing::SheetRows;
using testing::TempFolder;
using testing::ZipEntries;

std::string zip_of(const ZipEntries& entries, bool first_stored = false) {
  EXPECT_TRUE(testing::write_zip(pool_path("w.zip"), entries, first_stored));
  return testing::read_file_bytes("w.zip");
}

// Rows whose last cells are filled, as the reader gives them back.
const SheetRows kRows = {
    {"Name", "E-mail", "", "EAST R1 G1"},
    {"Ann & Bo <x>",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "",
     "AB"},
    {},
    {"R\xC3\xA9n\xC3\xA9", "12.5", "x", "x", "x", "A  B   C"},
};

TEST(WorkbookSheet, ReadsTheFirstSheetOfAnXlsxAndAnOds) {
  TempFolder folder;
  for (bool ods : {false, true}) {
    const std::string bytes =
        ods ? zip_of(testing::ods_entries(kRows), true) : zip_of(testing::xlsx_entries(kRows));
    ASSERT_EQ(file_kind(bytes), FileKind::zip);
    WorkbookSheet sheet = read_workbook_sheet(bytes);
    EXPECT_EQ(sheet.error, "") << sheet.kind;
    EXPECT_EQ(sheet.kind, ods ? "an .ods spreadsheet" : "an .xlsx workbook");
    EXPECT_EQ(sheet.rows, kRows) << sheet.kind;
  }
}

TEST(WorkbookSheet, ReadsCellsAsTheSpreadsheetShowsThem) {
  TempFolder folder;
  ZipEntries xlsx = testing::xlsx_entries({});
  for (auto& [name, content] : xlsx)
    if (name == "xl/worksheets/sheet2.xml")
      content =
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<sheetData><row r=\"2\"><c r=\"C2\" t=\"b\"><v>1</v></c><c t=\"str\"><f>A1&amp;B1</f>"
          "<v>a&amp;b</v></c><c r=\"ab2\"><v>-3</v></c></row><row><c r=\"A9\" t=\"e\"><v>#N/A</v>"
          "</c></row></sheetData></worksheet>";
  WorkbookSheet x = read_workbook_sheet(zip_of(xlsx));
  EXPECT_EQ(x.error, "");
  SheetRows expected_x(3);
  expected_x[1] = std::vector<std::string>(28);
  expected_x[1][2] = "TRUE";
  expected_x[1][3] = "a&b";  // no reference: the cell after the one before
  expected_x[1][27] = "-3";
  expected_x[2] = {"#N/A"};  // no row number: the row after the one before
  EXPECT_EQ(x.rows, expected_x);

  ZipEntries ods = testing::ods_entries({});
  ods[2].second =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
      "<office:spreadsheet><table:table><table:table-header-rows><table:table-row>"
      "<table:table-cell><t:p>two</t:p><t:p>lines<t:tab/>tab</t:p></table:table-cell>"
      "<table:covered-table-cell/><table:table-cell><t:p><t:span>sp</t:span>an</t:p>"
      "</table:table-cell></table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
      "table:number-columns-repeated=\"2\"><t:p>x</t:p></table:table-cell></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  WorkbookSheet o = read_workbook_sheet(zip_of(ods, true));
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.rows, (SheetRows{{"two\nlines\ttab", "", "span"}, {"x", "x"}, {"x", "x"}}));
}

TEST(WorkbookSheet, AZipThatIsNoSheetOrTooBigSaysWhy) {
  TempFolder folder;
  auto with = [](ZipEntries entries, const std::string& name, const std::string& content) {
    for (auto& [n, c] : entries)
      if (n == name) c = content;
    return entries;
  };
  const ZipEntries xlsx = testing::xlsx_entries({{"a", "b"}});
  const ZipEntries ods = testing::ods_entries({{"a", "b"}});
  const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
  auto ods_body = [&](const std::string& rows) {
    return "<d xmlns:table=\"" + ns +
           "\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:"
           "text:1.0\"><table:table>" +
           rows + "</table:table></d>";
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"cut short", zip_of(xlsx).substr(0, 300), "cannot be opened"},
      {"a plain zip", zip_of({{"notes.txt", "hello"}}),
       "a zip archive, but it holds no spreadsheet"},
      {"a document", zip_of({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}}),
       "no workbook"},
      {"an OpenDocument text",
       zip_of({{"mimetype", "application/vnd.oasis.opendocument.text"}}, true),
       "(application/vnd.oasis.opendocument.text), but it is no spreadsheet"},
      {"broken XML", zip_of(with(xlsx, "xl/worksheets/sheet2.xml", "<worksheet><row>")),
       "xl/worksheets/sheet2.xml in it is not well-formed XML (line 1"},
      {"a shared string it lacks",
       zip_of(with(xlsx, "xl/worksheets/sheet2.xml",
                   "<worksheet><sheetData><row><c t=\"s\"><v>7</v></c></row></sheetData>"
                   "</worksheet>")),
       "shared string \"7\", which it does not have"},
      {"no sheet", zip_of(with(xlsx, "xl/workbook.xml", "<workbook><sheets/></workbook>")),
       "lists no sheet"},
      {"a cell far out",
       zip_of(with(xlsx, "xl/worksheets/sheet2.xml",
                   "<worksheet><sheetData><row r=\"900000\"><c r=\"GR900000\"><v>1</v></c>"
                   "</row></sheetData></worksheet>")),
       "more than a form can"},
      {"a filled row a million times",
       zip_of(with(ods, "content.xml",
                   ods_body("<table:table-row table:number-rows-repeated=\"1000000\">"
                            "<table:table-cell><text:p>x</text:p></table:table-cell>"
                            "</table:table-row>")),
              true),
       "more than a form can"},
      {"a part that unpacks to 65 MiB",
       zip_of(with(ods, "content.xml", ods_body(std::string(size_t(65) << 20, ' '))), true),
       "content.xml in it unpacks to more than 64 MiB"},
  };
  for (const Case& c : cases) {
    WorkbookSheet sheet = read_workbook_sheet(c.bytes);
    EXPECT_NE((sheet.kind + ", but " + sheet.error).find(c.says), std::string::npos)
        << c.what << ": " << sheet.kind << ", but " << sheet.error;
    EXPECT_TRUE(sheet.rows.empty()) << c.what;
  }
  EXPECT_EQ(file_kind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest"), FileKind::legacy_office);
  EXPECT_EQ(file_kind("Name,x"), FileKind::text);
}

// Workbooks that unpack small into what a parser could spend gigabytes on, each refused
// with what it went past.
struct Bomb {
  const char* what;
  std::string bytes;
  std::string says;
};

std::vector<Bomb> make_workbook_bombs() {
  auto xlsx_sheet = [](const std::string& sheet) {
    ZipEntries entries = testing::xlsx_entries({{"a"}});
    for (auto& [name, content] : entries)
      if (name == "xl/worksheets/sheet2.xml") content = sheet;
    return zip_of(entries);
  };
  auto repeat = [](const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
      out += piece;
    return out;
  };
  ZipEntries ods = testing::ods_entries({{"a"}});
  ods[2].second =
      "<d xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><table:table>"
      "<table:table-row>" +
      repeat("<table:table-cell table:number-columns-repeated=\"16384\"><text:p>" +
                 std::string(1000, 'x') + "</text:p></table:table-cell>",
             2000) +
      "</table:table-row></table:table></d>";
  return {
      {"9.5 million elements, each inside the one before",
       xlsx_sheet("<worksheet><sheetData>" + repeat("<a>", 9'500'000)),
       "xl/worksheets/sheet2.xml in it nests elements more than 256 deep"},
      {"15 million empty elements",
       xlsx_sheet("<worksheet><sheetData>" + repeat("<a/>", 15'000'000) +
                  "</sheetData></worksheet>"),
       "xl/worksheets/sheet2.xml in it has more than 4000000 elements"},
      {"a tag name of 60 MB",
       xlsx_sheet("<worksheet><sheetData><" + std::string(60'000'000, 'a') + "/></sheetData>"),
       "xl/worksheets/sheet2.xml in it takes more than 8 MiB to read"},
      {"an attribute of 60 MB",
       xlsx_sheet("<worksheet><sheetData><row a=\"" + std::string(60'000'000, 'a') + "\"/>"),
       "xl/worksheets/sheet2.xml in it takes more than 8 MiB to read"},
      {"cells of 1000 bytes repeated across the row 2000 times", zip_of(ods, true),
       "its first sheet holds more than a form can"},
  };
}

const std::vector<Bomb>& workbook_bombs() {
  static const std::vector<Bomb> bombs = make_workbook_bombs();
  return bombs;
}

TEST(WorkbookSheet, ABombIsRefusedForWhatItGoesPast) {
  TempFolder folder;
  for (const Bomb& bomb : workbook_bombs()) {
    EXPECT_LT(bomb.bytes.size(), size_t(4) << 20) << bomb.what;
    WorkbookSheet sheet = read_workbook_sheet(bomb.bytes);
    EXPECT_NE(sheet.error.find(bomb.says), std::string::npos) << bomb.what << ": " << sheet.error;
    EXPECT_TRUE(sheet.rows.empty()) << bomb.what;
  }
}

// The memory a process has touched: now (VmRSS) or at its peak (VmHWM), in KiB.
size_t resident_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  return 0;
}

// Reading a bomb takes a few tens of MB at most: each is read in a child of its own, whose
// peak is measured from where it began.
TEST(WorkbookSheet, ABombTakesNoMoreThanTensOfMegabytes) {
  TempFolder folder;
  constexpr size_t kMostKib = 48 * 1024;
  for (const Bomb& bomb : workbook_bombs()) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const size_t before = resident_kib("VmRSS");
      (void)read_workbook_sheet(bomb.bytes);
      _exit(resident_kib("VmHWM") - before <= kMostKib ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << bomb.what << " took more than " << kMostKib / 1024 << " MiB";
  }
}

}  // namespace
}  // namespace brackivo
