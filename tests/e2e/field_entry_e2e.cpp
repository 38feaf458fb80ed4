// A new pool administrator enters the starting field: brackivo starts in an empty folder,
// the 64 teams go in through the team picker (two regions by keyboard, two by mouse), the
// field is saved, the program left and started again, and the field is back on NCAA1 and
// in PIKRATMS.DAT, byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "e2e/pty_harness.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The teams of each region, in place order, and the letter that opens each one's list.
// Within a letter they are the first eight names of the catalogue, in its order.
struct RegionPlan {
  const char* name;
  char letters[2];
  const char* teams[16];
  bool by_mouse;
};
const RegionPlan kPlan[4] = {
    {"EAST",
     {'a', 'b'},
     {"Air Force", "Akron", "Al-Birm", "Alabama", "Alabama St", "Alcorn St", "American",
      "Applcn St", "B-Cookman", "Ball St", "Baptist SC", "Baylor", "Boise St", "Boston Col",
      "Boston U", "Bradley"},
     false},
    {"WEST",
     {'c', 'd'},
     {"C Carolina", "Ca-St Barb", "Cal-Irvine", "California", "Campbell", "Canisius", "Cent Conn",
      "Cent Fl", "Dartmouth", "Davidson", "Dayton", "Del St", "Delaware", "DePaul", "Detriot",
      "Drake"},
     true},
    {"SOUTH",
     {'m', 's'},
     {"Maine", "Manhattan", "Marist", "Marquette", "Marshall", "Maryland", "Mass", "McNeese St",
      "S Alabama", "S Carolina", "S Diego St", "S Florida", "S Houston", "S Illinois", "Samford",
      "San Diego"},
     false},
    {"MID",
     {'n', 't'},
     {"N Arizona", "N Carolina", "N Illinois", "N Iowa", "N Texas St", "N'Eastern", "N'Western",
      "Navy", "TCU", "Temple", "Tenn St", "Tenn Tech", "Tenn-Chatt", "Tennessee", "Texas",
      "Texas A&M"},
     true},
};

// Screen places: column 2 (left half) or 70, two rows a game, one blank row between.
int place_row(int region, int place) {
  int game = ((region - 1) % 2) * 8 + place / 2 + 1;
  return 3 * game - (region <= 2 ? 0 : 1) + place % 2;
}
int place_col(int region) {
  return region <= 2 ? 2 : 70;
}
// Where the team picker opens its list (the frame's top-left corner).
int list_row(int region) {
  return region % 2 == 1 ? 11 : 32;
}
int list_col(int region) {
  return region <= 2 ? 24 : 43;
}

class Folder {
 public:
  Folder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("brackivo-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FieldEntryE2e : public ::testing::Test {
 protected:
  LaunchOptions options() const {
    LaunchOptions o;
    o.path = BRACKIVO_BINARY;
    o.working_dir = folder_.path().string();
    return o;
  }

  static std::string text(const PtyProcess& p, int row, int col, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c)
      s += p.cell(row, c).utf8.empty() ? std::string(" ") : p.cell(row, c).utf8;
    return s;
  }
  static std::string padded(const std::string& name) {
    return name + std::string(10 - name.size(), ' ');
  }
  // Bright white on cyan: a highlighted box of the main and set-up menus.
  static bool lit(const PtyProcess& p, int row, int col) {
    Cell c = p.cell(row, col);
    return c.fg == 15 && c.bg == 6;
  }
  // A box menu empties the keyboard before it waits: give it the moment to get there.
  static void settle(PtyProcess& p) { p.settle(milliseconds(250), milliseconds(3000)); }

  // A press held as a hand holds it, so that the menu's poll sees the button down.
  static void click(PtyProcess& p, int row, int col) {
    p.mouse_press(row, col);
    p.pump(milliseconds(120), milliseconds(60));
    p.mouse_release(row, col);
    p.pump(milliseconds(60), milliseconds(30));
  }
  static void double_click(PtyProcess& p, int row, int col) {
    for (int i = 0; i < 2; ++i) {
      p.mouse_press(row, col);
      p.pump(milliseconds(40), milliseconds(20));
      p.mouse_release(row, col);
      p.pump(milliseconds(40), milliseconds(20));
    }
  }

  // Starts the program and waits for the main menu, its first item lit.
  void start(PtyProcess& p) {
    ASSERT_TRUE(p.wait_until([&] { return lit(p, 12, 40); }, milliseconds(8000)))
        << p.screen_dump();
    settle(p);
  }
  // Main-menu item 1, then set-up item 1: the field on NCAA1 and the region menu.
  void open_field_entry(PtyProcess& p) {
    p.enter();
    ASSERT_TRUE(p.wait_until([&] { return lit(p, 17, 60); })) << p.screen_dump();
    settle(p);
    p.enter();
    ASSERT_TRUE(p.wait_until([&] { return lit(p, 11, 40) && !lit(p, 17, 60); })) << p.screen_dump();
    settle(p);
  }

  // Fills one region through the team picker.
  void enter_region(PtyProcess& p, int region) {
    const RegionPlan& plan = kPlan[region - 1];
    if (plan.by_mouse) {
      click(p, 10 + 7 * (region - 1), 40);  // inside the region's box
    } else {
      for (int i = 1; i < region; ++i) {
        p.down();
        settle(p);
      }
      p.enter();
    }
    ASSERT_TRUE(p.wait_for_text("DIVISION")) << p.screen_dump();
    p.settle(milliseconds(100));

    const int lr = list_row(region), lc = list_col(region);
    for (int place = 0; place < 16; ++place) {
      const std::string team = plan.teams[place];
      const int row = place_row(region, place), col = place_col(region);
      p.send(std::string(1, plan.letters[place / 8]));
      ASSERT_TRUE(p.wait_until([&] { return p.cell(lr, lc).cp437 == 0xC9; })) << team << "\n"
                                                                              << p.screen_dump();
      // The list remembers its last position: Home goes back to its first name.
      p.key(VTERM_KEY_HOME);
      const int first_item_row = lr + 1;
      if (plan.by_mouse) {
        // Wait for the bar on the first name, then double-click the team's row.
        ASSERT_TRUE(p.wait_until([&] {
          return text(p, first_item_row, lc + 2, 10) == padded(plan.teams[(place / 8) * 8]);
        })) << p.screen_dump();
        p.settle(milliseconds(60));
        double_click(p, first_item_row + place % 8, lc + 4);
      } else {
        for (int i = 0; i < place % 8; ++i)
          p.down();
        p.enter();
      }
      ASSERT_TRUE(p.wait_until([&] {
        return text(p, row, col, 10) == padded(team) && p.cell(lr, lc).cp437 != 0xC9;
      })) << team
          << "\n"
          << p.screen_dump();
    }
    p.esc();
    ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("DIVISION"); })) << p.screen_dump();
    settle(p);
  }

  void expect_field_on_screen(const PtyProcess& p) {
    for (int r = 1; r <= 4; ++r)
      for (int place = 0; place < 16; ++place)
        EXPECT_EQ(text(p, place_row(r, place), place_col(r), 10), padded(kPlan[r - 1].teams[place]))
            << kPlan[r - 1].name << " place " << place + 1;
  }

  // PIKRATMS.DAT of this field and no results: 144 lines, CR LF, a blank for each empty place.
  static std::string expected_file() {
    std::string out;
    for (int r = 0; r < 4; ++r) {
      for (int i = 0; i < 16; ++i)
        out += std::string(kPlan[r].teams[i]) + "\r\n";
      for (int i = 0; i < 20; ++i)
        out += " \r\n";
    }
    return out;
  }

  Folder folder_;
};

TEST_F(FieldEntryE2e, NewUserEntersTheWholeFieldSavesAndFindsItAgain) {
  {
    PtyProcess p(options());
    start(p);
    open_field_entry(p);
    for (int region = 1; region <= 4; ++region) {
      SCOPED_TRACE(kPlan[region - 1].name);
      enter_region(p, region);
      if (HasFatalFailure()) return;
    }
    expect_field_on_screen(p);
    EXPECT_FALSE(fs::exists(folder_.path() / "PIKRATMS.DAT"));  // nothing stored yet

    click(p, 39, 33);  // the save box
    ASSERT_TRUE(p.wait_until([&] { return lit(p, 17, 60); })) << p.screen_dump();
    EXPECT_EQ(read_bytes(folder_.path() / "PIKRATMS.DAT"), expected_file());
    settle(p);

    // Set-up item 3, then main-menu item 5: the program ends and gives the terminal back.
    p.up();
    settle(p);
    p.enter();
    ASSERT_TRUE(p.wait_until([&] { return lit(p, 12, 40); })) << p.screen_dump();
    settle(p);
    p.up();
    settle(p);
    p.enter();
    std::optional<int> status = p.wait_exit(milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << p.screen_dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(p.alt_screen());
    EXPECT_TRUE(p.cursor_visible());
  }
  {
    PtyProcess p(options());
    start(p);
    open_field_entry(p);
    expect_field_on_screen(p);
    EXPECT_EQ(read_bytes(folder_.path() / "PIKRATMS.DAT"), expected_file());
  }
}

}  // namespace
}  // namespace brackivo::e2e
