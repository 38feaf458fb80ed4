// The same picks saved every way a spreadsheet saves the form import as the same players
// file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_list.h"
#include "model/game_table.h"
#include "platform/cp437.h"
#include "sheets/csv.h"
#include "sheets/text_encoding.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/command_run.h"
#include "support/test_pc.h"
#include "support/utf16_text.h"
#include "support/workbook_files.h"

namespace brackivo {
namespace {

using testing::CommandRun;
using testing::read_file_bytes;
using testing::SheetRows;
using testing::TempFolder;
using testing::utf16le;
using testing::write_file_bytes;

// A field whose teams have blanks in their names: "N Duke 1" to "N Duke 16" and so on.
BracketSlots make_field() {
  const char* prefix[5] = {"", "N Duke", "S Iona", "E Yale", "W Rice"};
  BracketSlots field;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8)
      value_at(field, {r, s, c}) = std::string(prefix[r]) + " " + std::to_string((s - 1) * 2 + c);
  });
  return field;
}

void write_field(const BracketSlots& field) {
  std::string bytes;
  for_each_place([&](int r, int s, int c) {
    append_value(bytes, s <= 8 ? value_at(field, {r, s, c}) : " ");
  });
  write_file_bytes(kResultsFile, bytes);
}

// The form as the template writes it, with a row per player (in UTF-8, the cells not yet
// defused): a whole bracket, one of the first round only, and names a spreadsheet writes
// with typographic quotes, accents or as a formula.
SheetRows filled_form(const BracketSlots& field) {
  write_field(field);
  CommandRun form = testing::run_command(run_template_command, {"template"});
  EXPECT_EQ(form.status, 0) << form.err;
  SheetRows rows;
  for (CsvRow& row : parse_csv(form.out).rows)
    rows.push_back(row);
  const std::vector<std::pair<std::string, int>> players = {{"Ann", 6},
                                                            {"O\xE2\x80\x99"
                                                             "Brien",
                                                             6},
                                                            {"Ren\xC3\xA9 \"Ace\"", 1},
                                                            {"=1+1", 6}};
  int taste = 0;
  for (const auto& [name, rounds] : players) {
    Bracket chosen = field;
    std::vector<std::string> row{name};
    for (const Game& g : games()) {
      const std::string team = value_at(chosen, g.feeders[size_t((g.index + taste) % 2)]);
      value_at(chosen, g.place) = team;
      row.push_back(g.round <= rounds ? team : "");
    }
    ++taste;
    rows.push_back(row);
  }
  return rows;
}

std::string joined(const SheetRows& rows, char separator) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += separator;
      const std::string cell = defused(row[i]);
      if (cell.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) {
        out += cell;
        continue;
      }
      out += '"';
      for (char c : cell)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

std::string windows_1252(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto [cp, length] = decode_utf8(utf8, i);
    i += length;
    EXPECT_TRUE(cp < 0x80 || (cp >= 0xA0 && cp < 0x100) || cp == 0x2019) << unsigned(cp);
    out += cp == 0x2019 ? '\x92' : char(cp);
  }
  return out;
}

std::string zip_file(const testing::ZipEntries& entries, bool first_stored) {
  EXPECT_TRUE(testing::write_zip(pool_path("made.zip"), entries, first_stored));
  std::string bytes = read_file_bytes("made.zip");
  std::filesystem::remove(pool_path("made.zip"));
  return bytes;
}

TEST(FormKinds, EveryWayOfSavingTheFormGivesTheSamePlayersFile) {
  TempFolder folder;
  const BracketSlots field = make_field();
  const SheetRows rows = filled_form(field);

  // Columns the other way round, an e-mail address in front.
  SheetRows reversed;
  for (const auto& row : rows) {
    std::vector<std::string> r{row[0] == "Name" ? "E-mail" : row[0] == "(teams)" ? "" : "x@y.org"};
    r.insert(r.end(), row.rbegin(), row.rend());
    reversed.push_back(r);
  }
  // Every blank in the players' rows a no-break space.
  SheetRows no_break = rows;
  for (size_t r = 2; r < no_break.size(); ++r)
    for (std::string& cell : no_break[r])
      for (size_t at; (at = cell.find(' ')) != std::string::npos;)
        cell.replace(at, 1, "\xC2\xA0");

  struct Kind {
    const char* what;
    std::string file, bytes, says;
  };
  const std::vector<Kind> kinds = {
      {"the plain form", "plain.csv", joined(rows, ','), ""},
      {"columns reversed, an e-mail column", "reversed.csv", joined(reversed, ','),
       "left out a column the form does not have: \"E-mail\" (A)"},
      {"semicolons and a byte order mark", "semi.csv", "\xEF\xBB\xBF" + joined(rows, ';'), ""},
      {"tabs", "tabs.txt", joined(rows, '\t'), ""},
      {"UTF-16 \"Unicode text\"", "unicode.txt", utf16le(joined(rows, '\t')), ""},
      {"Windows-1252", "windows.csv", windows_1252(joined(rows, ',')), "read as Windows-1252"},
      {"no-break spaces in the team names", "nbsp.csv", joined(no_break, ','), ""},
      {"an .xlsx workbook", "picks.xlsx", zip_file(testing::xlsx_entries(rows), false), ""},
      {"an .ods spreadsheet", "picks.ods", zip_file(testing::ods_entries(rows), true), ""},
  };
  std::string first;
  for (const Kind& kind : kinds) {
    std::filesystem::remove(pool_path(kPlayersFile));
    write_file_bytes(kind.file, kind.bytes);
    CommandRun run = testing::run_command(run_import_command, {"import", kind.file});
    ASSERT_EQ(run.status, 0) << kind.what << "\n" << run.err;
    EXPECT_NE(run.err.find("4 players added"), std::string::npos) << kind.what << run.err;
    if (!kind.says.empty())
      EXPECT_NE(run.err.find(kind.says), std::string::npos) << kind.what << "\n" << run.err;
    else
      // The count, and the one player whose bracket stops after the first round.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << kind.what << run.err;
    const std::string players = read_file_bytes(kPlayersFile);
    if (first.empty()) {
      first = players;
      // The names as the pick screens would hold them: the apostrophe plain, the formula
      // as its text.
      EXPECT_NE(players.find("O'Brien              \r\n"), std::string::npos);
      EXPECT_NE(players.find("Ren\x82 \"Ace\"           \r\n"), std::string::npos);
      EXPECT_NE(players.find("=1+1                 \r\n"), std::string::npos);
      EXPECT_NE(players.find("N Duke 3\r\n"), std::string::npos);
    }
    EXPECT_EQ(players, first) << kind.what;
  }
}

// The guesses of a Tie-breaker column read the same from a CSV file and from workbooks, where
// a spreadsheet keeps them as numbers.
TEST(FormKinds, TheTiebreakersColumnReadsTheSameInEveryKind) {
  TempFolder folder;
  SheetRows rows = filled_form(make_field());
  const std::vector<std::string> column = {"Tie-breaker", "", "140", "", "131", "0"};
  for (size_t r = 0; r < rows.size(); ++r)
    rows[r].insert(rows[r].begin() + 1, column[r]);
  struct Kind {
    const char* what;
    std::string file, bytes;
  };
  const std::vector<Kind> kinds = {
      {"the plain form", "plain.csv", joined(rows, ',')},
      {"an .xlsx workbook", "picks.xlsx", zip_file(testing::xlsx_entries(rows), false)},
      {"an .ods spreadsheet", "picks.ods", zip_file(testing::ods_entries(rows), true)},
  };
  for (const Kind& kind : kinds) {
    std::filesystem::remove(pool_path(kPlayersFile));
    std::filesystem::remove(pool_path("TIEBREAK.DAT"));
    write_file_bytes(kind.file, kind.bytes);
    CommandRun run = testing::run_command(run_import_command, {"import", kind.file});
    ASSERT_EQ(run.status, 0) << kind.what << "\n" << run.err;
    EXPECT_EQ(read_file_bytes("TIEBREAK.DAT"), "Ann\t140\r\nRen\x82 \"Ace\"\t131\r\n=1+1\t0\r\n")
        << kind.what;
  }
}

}  // namespace
}  // namespace brackivo
