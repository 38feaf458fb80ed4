// Pool folders and filled forms for the import's benchmark (tools/import-bench.sh).
//   import_forms DIR
//     DIR/field/PIKRATMS.DAT  a real field (catalogue names), no results
//     DIR/picks.csv           100 players' whole brackets on it, as `export --csv` writes them
//     DIR/picks.xlsx          the same rows as an .xlsx workbook
//     DIR/wide/PIKRATMS.DAT   a field of the widest teams: 10 characters of 3 bytes in UTF-8
//     DIR/widest.csv          the largest form the import takes: 100 players on that field,
//                             every name 21 such characters, a notes column filling the file
//                             up to the 4 MiB bound
//     DIR/widest-utf16.txt    the same rows with tabs in UTF-16, filled up to the bound too
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/team_catalogue.h"
#include "platform/cp437.h"
#include "platform/file_layer.h"
#include "sheets/csv.h"
#include "sheets/form_sheet.h"
#include "sheets/pick_import.h"
#include "sheets/text_encoding.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/utf16_text.h"
#include "support/workbook_files.h"

namespace {

using namespace brackivo;
namespace fs = std::filesystem;

std::vector<PlayerRecord> players_on(const BracketSlots& field,
                                     const std::vector<std::string>& names, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<PlayerRecord> players;
  for (const std::string& name : names) {
    std::vector<std::string> picks;
    Bracket chosen = field;
    for (const Game& g : games()) {
      value_at(chosen, g.place) = value_at(chosen, g.feeders[random() % 2]);
      picks.push_back(value_at(chosen, g.place));
    }
    players.push_back({name, bracket_for(name, field, picks)});
  }
  return players;
}

// Each folder is a pool of its own: what the file layer remembers of one pool's files (by
// their names in the folder) is not the next one's.
bool write_field(const fs::path& folder, const BracketSlots& field) {
  file_layer().forget_all();
  fs::create_directories(folder);
  file_layer().pool_folder = folder.string();
  BracketSlots results = field;
  const bool saved = bool(save_results(results));
  file_layer().pool_folder.clear();
  return saved;
}

void write(const fs::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The rows with a last column "Notes" filled with letters until the file, encoded by
// `encode`, is a few bytes under the bound.
std::string filled_up(CsvTable table, char separator, std::string (*encode)(const std::string&)) {
  auto text = [&] {
    std::string out;
    for (const CsvRow& row : table.rows) {
      for (size_t i = 0; i < row.size(); ++i)
        out += (i ? std::string(1, separator) : "") + row[i];
      out += "\r\n";
    }
    return encode(out);
  };
  table.rows[0].push_back("Notes");
  for (size_t r = 1; r < table.rows.size(); ++r)
    table.rows[r].push_back("");
  const size_t bare = text().size();
  std::fprintf(stderr, "import_forms: the form itself takes %zu bytes\n", bare);
  const size_t room = kFormFileLimit - 64 - bare;
  const size_t per_character = encode("xx").size() - encode("x").size();
  const size_t per_row = room / per_character / (table.rows.size() - 1);
  for (size_t r = 1; r < table.rows.size(); ++r)
    table.rows[r].back() = std::string(per_row, 'n');
  return text();
}

std::string as_is(const std::string& utf8) {
  return utf8;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: import_forms DIR\n");
    return 2;
  }
  const fs::path dir = argv[1];
  TeamCatalogue catalogue = make_team_catalogue();
  BracketSlots field;
  int next = 1;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8) value_at(field, {r, s, c}) = catalogue[size_t(next++)];
  });
  std::vector<std::string> names;
  for (int p = 1; p <= 100; ++p)
    names.push_back("Player " + std::to_string(p));
  if (!write_field(dir / "field", field)) return 1;
  const std::string csv = players_csv(field, players_on(field, names, 1));
  write(dir / "picks.csv", csv);
  if (!testing::write_zip((dir / "picks.xlsx").string(),
                          testing::xlsx_entries(parse_csv(csv).rows)))
    return 1;

  // Box-drawing characters (0xB0 to 0xDF) take 3 bytes each in UTF-8.
  auto widest = [](int number, size_t width) {
    std::string text;
    for (size_t k = 0; k < width; ++k, number /= 48)
      text += char(0xB0 + number % 48);
    return text;
  };
  BracketSlots wide;
  next = 0;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8) value_at(wide, {r, s, c}) = widest(next++, size_t(kTeamNameWidth));
  });
  std::vector<std::string> wide_names;
  for (int p = 0; p < 100; ++p)
    wide_names.push_back(widest(p, size_t(kNameWidth)));
  if (!write_field(dir / "wide", wide)) return 1;
  const CsvTable table = parse_csv(players_csv(wide, players_on(wide, wide_names, 2)));
  write(dir / "widest.csv", filled_up(table, ',', as_is));
  write(dir / "widest-utf16.txt", filled_up(table, '\t', testing::utf16le));
  return 0;
}
