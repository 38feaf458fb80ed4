// The workbook reader proper: the zip through libzip, its XML through expat.
#include "sheets/workbook_reader.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace brackivo {

namespace {

constexpr size_t kMaxPartBytes = size_t(64) << 20;  // one part of the zip, unpacked
constexpr size_t kMaxCellBytes = 32767;             // a spreadsheet's own longest cell
constexpr size_t kMaxTextBytes = size_t(16) << 20;  // the text of all cells together
constexpr size_t kMaxRows = 1'048'576;              // a sheet's rows and columns, as the
constexpr size_t kMaxColumns = 16'384;              // spreadsheets have them at most
// What reading one part's XML may take, whatever the part holds: elements open at once,
// elements in all (twenty for each cell a form's sheet may hold) and the parser's own
// memory (its buffer, the open elements' names, a tag's attributes).
constexpr size_t kMaxDepth = 256;
constexpr size_t kMaxElements = 20 * kSheetCells;
constexpr size_t kMaxParserBytes = size_t(8) << 20;

constexpr std::string_view kOdsTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0|";
constexpr std::string_view kOdsText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0|";
constexpr std::string_view kOdsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0|";

std::string_view local_name(std::string_view name) {
  const size_t bar = name.rfind('|');
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

bool named(std::string_view name, std::string_view space, std::string_view local) {
  return name.size() == space.size() + local.size() && name.substr(0, space.size()) == space &&
         name.substr(space.size()) == local;
}

// An attribute by its whole name ("r", or "namespace|local").
const char* attribute(const char** attributes, std::string_view name) {
  for (; *attributes; attributes += 2)
    if (name == attributes[0]) return attributes[1];
  return nullptr;
}

// An attribute in a namespace by its local name, whichever namespace it is.
const char* namespaced_attribute(const char** attributes, std::string_view local) {
  for (; *attributes; attributes += 2) {
    std::string_view name = attributes[0];
    if (name.find('|') != std::string_view::npos && local_name(name) == local) return attributes[1];
  }
  return nullptr;
}

// A count attribute ("3"), at least 1, at most `most`.
size_t count_attribute(const char* value, size_t most) {
  if (!value) return 1;
  size_t n = 0;
  for (const char* c = value; *c >= '0' && *c <= '9'; ++c) {
    n = n * 10 + size_t(*c - '0');
    if (n > most) return most;
  }
  return std::max<size_t>(n, 1);
}

void append_capped(std::string& cell, std::string_view text) {
  if (cell.size() < kMaxCellBytes) cell.append(text.substr(0, kMaxCellBytes - cell.size()));
}

// The rows as cells arrive, within the budget of cells and text.
class SheetBuilder {
 public:
  // Puts a non-empty value at (row, column), both 0-based; false after the budget is spent.
  bool put(size_t row, size_t column, std::string value) {
    if (value.empty()) return true;
    if (row >= kMaxRows || column >= kMaxColumns) return fail();
    size_t cost = row >= rows_.size() ? row + 1 - rows_.size() : 0;
    const size_t width = row < rows_.size() ? rows_[row].size() : 0;
    if (column >= width) cost += column + 1 - width;
    if (cells_ + cost > kSheetCells || text_ + value.size() > kMaxTextBytes) return fail();
    cells_ += cost;
    text_ += value.size();
    if (row >= rows_.size()) rows_.resize(row + 1);
    if (column >= rows_[row].size()) rows_[row].resize(column + 1);
    rows_[row][column] = std::move(value);
    return true;
  }
  std::vector<std::vector<std::string>> take() { return std::move(rows_); }
  std::string error;

  // Refuses what would go past the budget before it is even gathered.
  bool fail() {
    error = "its first sheet holds more than a form can (" + std::to_string(kSheetCells) +
            " cells up to the last filled cell of each row)";
    return false;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
  size_t cells_ = 0, text_ = 0;
};

// Receives a part's XML as expat reads it. Element and attribute names in a namespace are
// "namespace|local".
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void start(std::string_view name, const char** attributes) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view) {}
  bool done = false;  // seen all it needs: the rest of the part is not read
  std::string error;  // seen what it cannot take: the reading stops
};

// The parser's memory, counted against kMaxParserBytes: a block it asks for beyond that is
// refused, and expat stops with "out of memory". Each block carries its size before it.
class ParserMemory {
 public:
  static const XML_Memory_Handling_Suite* suite() {
    static const XML_Memory_Handling_Suite functions{allocate, reallocate, release};
    return &functions;
  }
  // The bytes the parsers of this thread hold now.
  static size_t& in_use() {
    thread_local size_t bytes = 0;
    return bytes;
  }

 private:
  static constexpr size_t kHeader = alignof(std::max_align_t);
  static size_t size_of(void* block) {
    return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader);
  }
  static void* place(void* raw, size_t size) {
    *static_cast<size_t*>(raw) = size;
    in_use() += size;
    return static_cast<char*>(raw) + kHeader;
  }
  static bool affordable(size_t more) {
    return more <= kMaxParserBytes && in_use() <= kMaxParserBytes - more;
  }
  static void* allocate(size_t size) {
    if (!affordable(size)) return nullptr;
    void* raw = std::malloc(size + kHeader);
    return raw ? place(raw, size) : nullptr;
  }
  static void* reallocate(void* block, size_t size) {
    if (!block) return allocate(size);
    const size_t old = size_of(block);
    if (size > old && !affordable(size - old)) return nullptr;
    void* raw = std::realloc(static_cast<char*>(block) - kHeader, size + kHeader);
    if (!raw) return nullptr;
    in_use() -= old;
    return place(raw, size);
  }
  static void release(void* block) {
    if (!block) return;
    in_use() -= size_of(block);
    std::free(static_cast<char*>(block) - kHeader);
  }
};

class ZipArchive {
 public:
  // The archive reads `bytes` in place: they must outlive it.
  explicit ZipArchive(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error)) {
      archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (!archive_) zip_source_free(source);
    }
    zip_error_fini(&error);
  }
  ~ZipArchive() {
    if (archive_) zip_discard(archive_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool is_open() const { return archive_ != nullptr; }
  bool has(const std::string& name) const {
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
  }

  // Unpacks the entry piece by piece into `consume` (which returns false to stop); the
  // reason when it is not there, cannot be unpacked or unpacks to more than `limit` bytes.
  std::string read(const std::string& name, size_t limit,
                   const std::function<bool(const char*, size_t)>& consume) {
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return "it has no " + name;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(archive_, zip_uint64_t(index), 0), zip_fclose);
    if (!file) return name + " in it cannot be unpacked (" + zip_strerror(archive_) + ")";
    std::vector<char> buffer(64 * 1024);
    size_t total = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
      if (n < 0) return name + " in it cannot be unpacked (" + zip_file_strerror(file.get()) + ")";
      if (n == 0) return {};
      total += size_t(n);
      if (total > limit)
        return name + " in it unpacks to more than " + std::to_string(limit >> 20) + " MiB";
      if (!consume(buffer.data(), size_t(n))) return {};
    }
  }

  // A small entry whole; nullopt when it is not there or not small.
  std::optional<std::string> small(const std::string& name, size_t limit) {
    if (!has(name)) return std::nullopt;
    std::string content;
    std::string error = read(name, limit, [&](const char* data, size_t n) {
      content.append(data, n);
      return true;
    });
    if (!error.empty()) return std::nullopt;
    return content;
  }

  // Parses an XML entry into the handler; the reason when it could not be read whole.
  std::string parse(const std::string& name, XmlHandler& handler) {
    struct Context {
      XML_Parser parser;
      XmlHandler* handler;
      const std::string& name;
      size_t depth = 0, elements = 0;
      std::string bound;  // the bound the part went past
      void check() {
        if (handler->done || !handler->error.empty() || !bound.empty())
          XML_StopParser(parser, XML_FALSE);
      }
    };
    static const XML_Char kSeparator[] = {'|', 0};
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(
        XML_ParserCreate_MM(nullptr, ParserMemory::suite(), kSeparator), XML_ParserFree);
    if (!parser) return "no memory to read " + name;
    Context context{parser.get(), &handler, name, 0, 0, {}};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* element, const XML_Char** attributes) {
          auto* c = static_cast<Context*>(data);
          if (++c->depth > kMaxDepth)
            c->bound =
                c->name + " in it nests elements more than " + std::to_string(kMaxDepth) + " deep";
          else if (++c->elements > kMaxElements)
            c->bound =
                c->name + " in it has more than " + std::to_string(kMaxElements) + " elements";
          else
            c->handler->start(element, attributes);
          c->check();
        },
        [](void* data, const XML_Char* element) {
          auto* c = static_cast<Context*>(data);
          --c->depth;
          c->handler->end(element);
          c->check();
        });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
      auto* c = static_cast<Context*>(data);
      c->handler->text(std::string_view(text, size_t(length)));
      c->check();
    });
    bool broken = false;
    std::string error = read(name, kMaxPartBytes, [&](const char* data, size_t n) {
      broken = XML_Parse(parser.get(), data, int(n), XML_FALSE) == XML_STATUS_ERROR;
      return !broken;
    });
    if (!error.empty()) return error;
    if (!context.bound.empty()) return context.bound;
    if (!handler.error.empty()) return handler.error;
    if (handler.done) return {};
    if (!broken) broken = XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_ERROR;
    if (broken && XML_GetErrorCode(parser.get()) == XML_ERROR_NO_MEMORY)
      return name + " in it takes more than " + std::to_string(kMaxParserBytes >> 20) +
             " MiB to read (a tag or a name that long?)";
    if (broken)
      return name + " in it is not well-formed XML (line " +
             std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
             XML_ErrorString(XML_GetErrorCode(parser.get())) + ")";
    return {};
  }

 private:
  zip_t* archive_ = nullptr;
};

// ---- Office Open XML ------------------------------------------------------------------

struct Relationship {
  std::string id, type, target;
};

class RelationshipsHandler : public XmlHandler {
 public:
  void start(std::string_view name, const char** attributes) override {
    if (local_name(name) != "Relationship") return;
    const char* id = attribute(attributes, "Id");
    const char* type = attribute(attributes, "Type");
    const char* target = attribute(attributes, "Target");
    if (id && type && target) found.push_back({id, type, target});
  }
  void end(std::string_view) override {}
  std::vector<Relationship> found;
};

// The relationship id of the workbook's first sheet, in the workbook's order.
class WorkbookHandler : public XmlHandler {
 public:
  void start(std::string_view name, const char** attributes) override {
    if (local_name(name) != "sheet") return;
    if (const char* id = namespaced_attribute(attributes, "id")) first_sheet = id;
    done = true;
  }
  void end(std::string_view) override {}
  std::string first_sheet;
};

// Each <si>'s text: its <t>, or its runs' <t>s; the phonetic guides (<rPh>) left out.
class SharedStringsHandler : public XmlHandler {
 public:
  void start(std::string_view name, const char**) override {
    const std::string_view local = local_name(name);
    if (local == "si") {
      in_item_ = true;
      current_.clear();
    } else if (local == "rPh") {
      ++phonetic_;
    } else if (local == "t" && in_item_ && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void end(std::string_view name) override {
    const std::string_view local = local_name(name);
    if (local == "t") {
      in_text_ = false;
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "si" && in_item_) {
      in_item_ = false;
      total_ += current_.size();
      if (strings.size() >= kSheetCells || total_ > kMaxTextBytes)
        error = "its shared strings are more than a form can have";
      strings.push_back(std::move(current_));
      current_.clear();
    }
  }
  void text(std::string_view text) override {
    if (in_text_) append_capped(current_, text);
  }
  std::vector<std::string> strings;

 private:
  bool in_item_ = false, in_text_ = false;
  int phonetic_ = 0;
  std::string current_;
  size_t total_ = 0;
};

// The 0-based column of a cell reference ("A1" 0, "AB12" 27); nullopt for no reference.
std::optional<size_t> reference_column(const char* reference) {
  if (!reference) return std::nullopt;
  size_t column = 0, letters = 0;
  for (const char* c = reference; *c; ++c) {
    char up = char(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    if (up < 'A' || up > 'Z') break;
    column = column * 26 + size_t(up - 'A' + 1);
    if (++letters > 3) return std::nullopt;
  }
  if (letters == 0) return std::nullopt;
  return column - 1;
}

class XlsxSheetHandler : public XmlHandler {
 public:
  explicit XlsxSheetHandler(const std::vector<std::string>& shared) : shared_(shared) {}

  void start(std::string_view name, const char** attributes) override {
    const std::string_view local = local_name(name);
    if (local == "row") {
      const char* r = attribute(attributes, "r");
      row_ = r ? count_attribute(r, kMaxRows) - 1 : next_row_;
      next_row_ = row_ + 1;
      next_column_ = 0;
    } else if (local == "c") {
      in_cell_ = true;
      column_ = reference_column(attribute(attributes, "r")).value_or(next_column_);
      next_column_ = column_ + 1;
      const char* type = attribute(attributes, "t");
      type_ = type ? type : "n";
      value_.clear();
      inline_.clear();
    } else if (in_cell_ && local == "v") {
      in_value_ = true;
    } else if (in_cell_ && local == "rPh") {
      ++phonetic_;
    } else if (in_cell_ && local == "t" && phonetic_ == 0) {
      in_inline_ = true;
    }
  }

  void end(std::string_view name) override {
    const std::string_view local = local_name(name);
    if (local == "v") {
      in_value_ = false;
    } else if (local == "t") {
      in_inline_ = false;
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "c" && in_cell_) {
      in_cell_ = false;
      std::string cell;
      if (type_ == "s") {
        cell = shared_string();
        if (!error.empty()) return;
      } else if (type_ == "inlineStr") {
        cell = std::move(inline_);
      } else if (type_ == "b") {
        cell = value_ == "1" ? "TRUE" : value_ == "0" ? "FALSE" : value_;
      } else {
        cell = std::move(value_);
      }
      if (!sheet.put(row_, column_, std::move(cell))) error = sheet.error;
    }
  }

  void text(std::string_view text) override {
    if (in_value_) append_capped(value_, text);
    if (in_inline_) append_capped(inline_, text);
  }

  SheetBuilder sheet;

 private:
  std::string shared_string() {
    size_t index = 0;
    bool digits = !value_.empty();
    for (char c : value_) {
      if (c < '0' || c > '9' || index > shared_.size()) {
        digits = false;
        break;
      }
      index = index * 10 + size_t(c - '0');
    }
    if (!digits || index >= shared_.size()) {
      error = "a cell of its first sheet names shared string \"" + value_.substr(0, 12) +
              "\", which it does not have";
      return {};
    }
    return shared_[index];
  }

  const std::vector<std::string>& shared_;
  size_t row_ = 0, next_row_ = 0, column_ = 0, next_column_ = 0;
  bool in_cell_ = false, in_value_ = false, in_inline_ = false;
  int phonetic_ = 0;
  std::string type_, value_, inline_;
};

// A part's path from a relationship's target, relative to the folder of the part whose
// relationship it is ("xl/"), or absolute ("/xl/...").
std::string part_path(const std::string& folder, const std::string& target) {
  std::string path = target.empty() || target[0] != '/' ? folder + target : target.substr(1);
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string joined;
  for (const std::string& p : parts)
    joined += (joined.empty() ? "" : "/") + p;
  return joined;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string relationships_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder_of(path) + "_rels/" + name + ".rels";
}

bool type_is(const Relationship& r, std::string_view kind) {
  return r.type.size() > kind.size() && r.type.substr(r.type.size() - kind.size()) == kind &&
         r.type[r.type.size() - kind.size() - 1] == '/';
}

WorkbookSheet read_xlsx(ZipArchive& zip) {
  WorkbookSheet sheet{"an .xlsx workbook", {}, {}};
  std::string workbook = "xl/workbook.xml";
  RelationshipsHandler package;
  if (zip.has("_rels/.rels") && zip.parse("_rels/.rels", package).empty())
    for (const Relationship& r : package.found)
      if (type_is(r, "officeDocument")) workbook = part_path("", r.target);
  if (!zip.has(workbook)) {
    sheet.kind = "an Office Open XML file";
    sheet.error = "it is no workbook (a document or a presentation?)";
    return sheet;
  }
  WorkbookHandler book;
  if (std::string e = zip.parse(workbook, book); !e.empty()) return sheet.error = e, sheet;
  if (book.first_sheet.empty()) return sheet.error = "its workbook lists no sheet", sheet;
  RelationshipsHandler links;
  if (std::string e = zip.parse(relationships_of(workbook), links); !e.empty())
    return sheet.error = e, sheet;
  std::string first, shared;
  for (const Relationship& r : links.found) {
    if (r.id == book.first_sheet) first = part_path(folder_of(workbook), r.target);
    if (type_is(r, "sharedStrings")) shared = part_path(folder_of(workbook), r.target);
  }
  if (first.empty())
    return sheet.error = "its workbook's first sheet is not in the workbook's parts", sheet;
  SharedStringsHandler strings;
  if (!shared.empty() && zip.has(shared))
    if (std::string e = zip.parse(shared, strings); !e.empty()) return sheet.error = e, sheet;
  XlsxSheetHandler cells(strings.strings);
  if (std::string e = zip.parse(first, cells); !e.empty()) {
    sheet.error = e == "it has no " + first ? "its first sheet is not a worksheet (a chart?)" : e;
    return sheet;
  }
  sheet.rows = cells.sheet.take();
  return sheet;
}

// ---- OpenDocument -----------------------------------------------------------------------

// The first table of the spreadsheet: its rows and cells with their repeat counts, each
// cell's paragraphs joined by line ends, annotations left out.
class OdsContentHandler : public XmlHandler {
 public:
  void start(std::string_view name, const char** attributes) override {
    if (named(name, kOdsTable, "table")) {
      if (depth_ > 0 || !seen_table_) ++depth_;
      seen_table_ = true;
      return;
    }
    if (depth_ != 1) return;
    if (named(name, kOdsOffice, "annotation")) {
      ++skipped_;
    } else if (skipped_) {
      return;
    } else if (named(name, kOdsTable, "table-row")) {
      row_repeat_ = count_attribute(attribute(attributes,
                                              "urn:oasis:names:tc:opendocument:xmlns:table:1.0|"
                                              "number-rows-repeated"),
                                    kMaxRows);
      cells_.clear();
      column_ = 0;
      row_text_ = 0;
    } else if (named(name, kOdsTable, "table-cell") ||
               named(name, kOdsTable, "covered-table-cell")) {
      in_cell_ = true;
      paragraphs_ = 0;
      text_.clear();
      cell_repeat_ = count_attribute(attribute(attributes,
                                               "urn:oasis:names:tc:opendocument:xmlns:table:1.0|"
                                               "number-columns-repeated"),
                                     kMaxColumns);
    } else if (in_cell_ && named(name, kOdsText, "p")) {
      if (paragraphs_++ > 0) append_capped(text_, "\n");
      in_paragraph_ = true;
    } else if (in_paragraph_ && named(name, kOdsText, "s")) {
      const size_t spaces = count_attribute(
          attribute(attributes, "urn:oasis:names:tc:opendocument:xmlns:text:1.0|c"), kMaxCellBytes);
      append_capped(text_, std::string(spaces, ' '));
    } else if (in_paragraph_ && named(name, kOdsText, "tab")) {
      append_capped(text_, "\t");
    } else if (in_paragraph_ && named(name, kOdsText, "line-break")) {
      append_capped(text_, "\n");
    }
  }

  void end(std::string_view name) override {
    if (named(name, kOdsTable, "table")) {
      if (depth_ > 0 && --depth_ == 0) done = true;
      return;
    }
    if (depth_ != 1) return;
    if (named(name, kOdsOffice, "annotation")) {
      --skipped_;
    } else if (skipped_) {
      return;
    } else if (named(name, kOdsText, "p")) {
      in_paragraph_ = false;
    } else if (in_cell_ && (named(name, kOdsTable, "table-cell") ||
                            named(name, kOdsTable, "covered-table-cell"))) {
      in_cell_ = false;
      if (text_.empty()) {
        column_ = std::min(column_ + cell_repeat_, kMaxColumns);
        return;
      }
      // A row's repeated cells are copies: what the sheet could never take is refused
      // before they are made.
      row_text_ += text_.size() * cell_repeat_;
      if (cells_.size() + cell_repeat_ > kSheetCells || column_ + cell_repeat_ > kMaxColumns ||
          row_text_ > kMaxTextBytes) {
        sheet.fail();
        error = sheet.error;
        return;
      }
      for (size_t k = 0; k < cell_repeat_; ++k)
        cells_.emplace_back(column_ + k, text_);
      column_ = std::min(column_ + cell_repeat_, kMaxColumns);
    } else if (named(name, kOdsTable, "table-row")) {
      if (!cells_.empty())
        for (size_t k = 0; k < row_repeat_ && error.empty(); ++k)
          for (const auto& [column, text] : cells_)
            if (!sheet.put(row_ + k, column, text)) {
              error = sheet.error;
              break;
            }
      row_ = std::min(row_ + row_repeat_, kMaxRows);
    }
  }

  void text(std::string_view text) override {
    if (in_paragraph_ && !skipped_) append_capped(text_, text);
  }

  SheetBuilder sheet;

 private:
  bool seen_table_ = false, in_cell_ = false, in_paragraph_ = false;
  int depth_ = 0, skipped_ = 0;
  size_t row_ = 0, row_repeat_ = 1, column_ = 0, cell_repeat_ = 1, paragraphs_ = 0, row_text_ = 0;
  std::vector<std::pair<size_t, std::string>> cells_;
  std::string text_;
};

WorkbookSheet read_ods(ZipArchive& zip) {
  WorkbookSheet sheet{"an .ods spreadsheet", {}, {}};
  OdsContentHandler content;
  if (std::string e = zip.parse("content.xml", content); !e.empty()) return sheet.error = e, sheet;
  sheet.rows = content.sheet.take();
  return sheet;
}

WorkbookSheet read_zip_sheet(const std::string& zip_bytes) {
  ZipArchive zip(zip_bytes);
  if (!zip.is_open()) return {"a zip file", {}, "it cannot be opened (is it cut short?)"};
  if (std::optional<std::string> mime = zip.small("mimetype", 256)) {
    if (mime->rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0) return read_ods(zip);
    return {"an OpenDocument file (" + mime->substr(0, 60) + ")", {}, "it is no spreadsheet"};
  }
  if (zip.has("[Content_Types].xml")) return read_xlsx(zip);
  return {"a zip archive", {}, "it holds no spreadsheet"};
}

}  // namespace

}  // namespace brackivo

void brackivo_read_workbook_sheet(const std::string* zip_bytes, brackivo::WorkbookSheet* sheet) {
  *sheet = brackivo::read_zip_sheet(*zip_bytes);
}
