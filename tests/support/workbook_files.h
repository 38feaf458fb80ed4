#pragma once
// Workbooks laid out as spreadsheets save them, made with libzip, for the import's tests
// and benchmark: an .xlsx and an .ods of given rows of UTF-8 cells.

#include <zip.h>

#include <cstdio>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace brackivo::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;
using SheetRows = std::vector<std::vector<std::string>>;

// Writes the entries, deflated (the first stored when `first_stored`, as an .ods keeps its
// mimetype), to a zip at `path`; false where libzip fails.
inline bool write_zip(const std::string& path, const ZipEntries& entries,
                      bool first_stored = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [name, content] = entries[i];
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(index),
                             i == 0 && first_stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  return zip_close(archive) == 0;
}

inline std::string xml_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

inline std::string cell_reference(size_t row, size_t column) {
  std::string letters;
  for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

inline bool looks_numeric(const std::string& cell) {
  if (cell.empty()) return false;
  for (char c : cell)
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

// An .xlsx as a spreadsheet saves it: the sheet with the rows is the workbook's first, though
// its part is sheet2.xml and another sheet's part comes first; empty cells are left out,
// each cell has its reference; strings are shared (some of them in rich-text runs with a
// phonetic guide) or inline, a number stays a number.
inline ZipEntries xlsx_entries(const SheetRows& rows) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  std::string shared, sheet;
  size_t strings = 0;
  sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" +
          main + "\" xmlns:r=\"" + rel + "\"><dimension ref=\"A1\"/><sheetData>";
  for (size_t r = 0; r < rows.size(); ++r) {
    sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& cell = rows[r][c];
      if (cell.empty()) continue;
      const std::string ref = cell_reference(r, c);
      if (looks_numeric(cell)) {
        sheet += "<c r=\"" + ref + "\" s=\"1\"><v>" + cell + "</v></c>";
      } else if ((r + c) % 3 == 0) {
        sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                 xml_text(cell) + "</t></is></c>";
      } else {
        if (strings % 5 == 1 && cell.size() > 1)
          shared += "<si><r><t>" + xml_text(cell.substr(0, 1)) +
                    "</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">" +
                    xml_text(cell.substr(1)) +
                    "</t></r><rPh sb=\"0\" eb=\"1\"><t>ふり</t></rPh></si>";
        else
          shared += "<si><t xml:space=\"preserve\">" + xml_text(cell) + "</t></si>";
        sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings++) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  return {
      {"[Content_Types].xml",
       head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", head + "<Relationships xmlns=\"" + pkg +
                          "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                              "\"><bookViews/><sheets><sheet name=\"Picks\" sheetId=\"2\" "
                              "r:id=\"rId2\"/><sheet name=\"Notes\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       head + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           rel +
           "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" "
           "Type=\"" +
           rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       head + "<worksheet xmlns=\"" + main +
           "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Not the "
           "picks</t></is></c></row></sheetData></worksheet>"},
      {"xl/worksheets/sheet2.xml", sheet},
      {"xl/sharedStrings.xml", head + "<sst xmlns=\"" + main + "\" count=\"" +
                                   std::to_string(strings) + "\" uniqueCount=\"" +
                                   std::to_string(strings) + "\">" + shared + "</sst>"},
  };
}

// An .ods as a spreadsheet saves it: runs of empty cells and of equal cells as one repeated
// cell, a run of blanks as <text:s/>, a comment on the first cell, the rest of the sheet's
// million rows as one repeated empty row, and a second table after the first.
inline ZipEntries ods_entries(const SheetRows& rows) {
  auto paragraph = [](const std::string& cell) {
    std::string out = "<text:p>";
    for (size_t i = 0; i < cell.size(); ++i) {
      size_t blanks = 0;
      while (i + blanks < cell.size() && cell[i + blanks] == ' ')
        ++blanks;
      if (blanks >= 2) {
        out += " <text:s text:c=\"" + std::to_string(blanks - 1) + "\"/>";
        i += blanks - 1;
      } else {
        out += xml_text(std::string(1, cell[i]));
      }
    }
    return out + "</text:p>";
  };
  std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\"><office:body>"
      "<office:spreadsheet><table:table table:name=\"Picks\"><table:table-column "
      "table:number-columns-repeated=\"1024\"/>";
  for (size_t r = 0; r < rows.size(); ++r) {
    content += "<table:table-row>";
    const auto& row = rows[r];
    for (size_t c = 0; c < row.size();) {
      size_t run = 1;
      while (c + run < row.size() && row[c + run] == row[c])
        ++run;
      const std::string repeat =
          run > 1 ? " table:number-columns-repeated=\"" + std::to_string(run) + "\"" : "";
      if (row[c].empty()) {
        content += "<table:table-cell" + repeat + "/>";
      } else {
        content += "<table:table-cell" + repeat + " office:value-type=\"string\">";
        if (r == 0 && c == 0)
          content +=
              "<office:annotation><dc:creator>Office</dc:creator><text:p>Fill in a row a "
              "player</text:p></office:annotation>";
        content += paragraph(row[c]) + "</table:table-cell>";
      }
      c += run;
    }
    content += "<table:table-cell table:number-columns-repeated=\"" +
               std::to_string(1024 - row.size()) + "\"/></table:table-row>";
  }
  content += "<table:table-row table:number-rows-repeated=\"" +
             std::to_string(1048576 - rows.size()) +
             "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
             "</table:table><table:table table:name=\"Other\"><table:table-row><table:table-cell "
             "office:value-type=\"string\"><text:p>Not the picks</text:p></table:table-cell>"
             "</table:table-row></table:table></office:spreadsheet></office:body>"
             "</office:document-content>";
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"META-INF/manifest.xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"},
          {"content.xml", content}};
}

}  // namespace brackivo::testing
