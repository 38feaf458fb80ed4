#pragma once
// A pool folder and the pool for the score list and print menu dialogs, with
// small pools of players whose scores are known.

#include <string>
#include <vector>

#include "bracket/screen_state.h"
#include "platform/printer.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/pool.h"
#include "support/test_pc.h"
#include "ui/box_menu.h"

namespace brackivo::testing {

// The upper team of every first-round game wins; the starting field is "E01".."E16",
// "W01".., "S01".., "M01".. by region.
inline BracketSlots first_round_results() {
  BracketSlots t;
  const char* letter = " EWSM";
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c) {
        int n = (s - 1) * 2 + c;
        value_at(t, {r, s, c}) =
            std::string(1, letter[r]) + (n < 10 ? "0" : "") + std::to_string(n);
      }
  for (int r = 1; r <= 4; ++r)
    for (int g = 1; g <= 8; ++g)
      value_at(t, {r, 9 + (g - 1) / 2, 1 + (g - 1) % 2}) = value_at(t, {r, g, 1});
  return t;
}

// A player's bracket on that field with the first `right` of the 32 first-round places
// (file order) picked right and the others wrong, so the player scores `right`; the
// champion pick is `champion`.
inline PlayerBracket bracket_scoring(const BracketSlots& results, const std::string& name,
                                     int right, const std::string& champion = "") {
  PlayerBracket b;
  int place = 0;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8) value_at(b, {r, s, c}) = value_at(results, {r, s, c});
    if (s >= 9 && s <= 12) {
      int game = (s - 9) * 2 + c;
      value_at(b, {r, s, c}) =
          place++ < right ? value_at(results, {r, game, 1}) : value_at(results, {r, game, 2});
    }
  });
  value_at(b, {1, 18, 1}) = champion;
  value_at(b, {1, 18, 2}) = name;
  return b;
}

// One record of PIKRAPLY.DAT as the program writes it.
inline std::string player_record(const std::string& name, const PlayerBracket& b) {
  std::string out = name + "\r\n";
  for_each_place([&](int r, int s, int c) { out += value_at(b, {r, s, c}) + "\r\n"; });
  return out;
}

inline std::string score_line(const std::string& name, int total) {
  std::string s = name;
  if (s.size() < 21) s.append(21 - s.size(), ' ');
  return s + "  " + std::to_string(total);
}

class ResultsDialogTest : public PcTest {
 protected:
  // Writes PIKRAPLY.DAT with these records, in this order.
  void write_players(const std::vector<std::pair<std::string, PlayerBracket>>& players) {
    std::string file;
    for (const auto& [name, b] : players)
      file += player_record(name, b);
    write_file_bytes("PIKRAPLY.DAT", file);
  }

  MemoryPrinter& printer() { return static_cast<MemoryPrinter&>(machine_->printer()); }

  // The text of the job split into what came before the screen copy, its 50 rows (each
  // checked to be 80 characters and CR LF) and what came after. `head` is the expected
  // length of the part before.
  struct SplitJob {
    std::string head;
    std::vector<std::string> rows;
    std::string tail;
  };
  static SplitJob split_job(const std::string& job, size_t head, int rows = 50) {
    SplitJob s;
    s.head = job.substr(0, head);
    size_t at = head;
    for (int r = 0; r < rows && at + 82 <= job.size(); ++r, at += 82) {
      EXPECT_EQ(job.substr(at + 80, 2), "\r\n") << "row " << r + 1;
      s.rows.push_back(job.substr(at, 80));
    }
    EXPECT_EQ(int(s.rows.size()), rows);
    s.tail = at <= job.size() ? job.substr(at) : "";
    return s;
  }

  Pool pool_ = make_pool();
  ScreenState screens_ = [] {
    ScreenState s;
    s.library = BRACKIVO_BUILD_DIR "/NCAA.QSL";
    return s;
  }();
  BracketSlots& results_ = pool_.results;
  PlayerBracket& player_ = screens_.player;
  BracketLayout& layout_ = screens_.layout;
  MenuList& menu_ = screens_.menu;
  ColourScheme& colours_ = screens_.colours;
  // The main menu's first box, highlighted when the score list is chosen with Enter.
  const Rect main_menu_highlight_{10, 29, 14, 52};
};

}  // namespace brackivo::testing
