// The screens of the built NCAA.QSL: every screen the program asks for is there, each menu's
// boxes lie where its menu paints them, and every cell a dialog writes into is blank.
#include <map>
#include <set>

#include "screen_source.h"
#include "support/test_pc.h"
#include "ui/screen_display.h"
#include "ui/screen_library.h"

namespace brackivo {
namespace {

struct Area {
  int top, left, bottom, right;
};

const std::map<std::string, qsl::Screen>& library() {
  static const std::map<std::string, qsl::Screen> screens = [] {
    std::map<std::string, qsl::Screen> out;
    std::vector<qsl::Screen> list;
    std::string error;
    std::string bytes = testing::read_file_bytes(BRACKIVO_BUILD_DIR "/NCAA.QSL");
    EXPECT_TRUE(qsl::read_library(bytes, list, error)) << error;
    for (auto& s : list)
      out.emplace(s.name, s);  // the first of a name is the one shown
    return out;
  }();
  return screens;
}

const qsl::Screen& screen(const std::string& name) {
  auto it = library().find(name);
  if (it == library().end()) {
    ADD_FAILURE() << name << " is not in NCAA.QSL";
    static const qsl::Screen none;
    return none;
  }
  return it->second;
}

bool inside(const qsl::Screen& s, int r, int c) {
  return r >= s.top && r <= s.bottom && c >= s.left && c <= s.right;
}
uint8_t ch(const qsl::Screen& s, int r, int c) {
  return uint8_t(s.at(r, c) & 0xFF);
}
uint8_t attr(const qsl::Screen& s, int r, int c) {
  return uint8_t(s.at(r, c) >> 8);
}
bool blank(const qsl::Screen& s, int r, int c) {
  return ch(s, r, c) == ' ' || ch(s, r, c) == 0;
}
bool in_rect(const Area& q, int r, int c) {
  return r >= q.top && r <= q.bottom && c >= q.left && c <= q.right;
}
std::string text(const qsl::Screen& s, int r, int c0, int c1) {
  std::string out;
  for (int c = c0; c <= c1; ++c)
    out += char(ch(s, r, c));
  return out;
}
bool holds(const qsl::Screen& s, const std::string& word) {
  for (int r = s.top; r <= s.bottom; ++r)
    if (text(s, r, s.left, s.right).find(word) != std::string::npos) return true;
  return false;
}

const char* const kAllScreens[] = {"TITLE", "MAINMENU", "CALC",   "MSHEET", "PRTMENU", "SETMENU",
                                   "NCAA1", "SETTMS",   "PLAYER", "UPDATE", "NCAA2",   "NCAA3",
                                   "NCAA4", "NCAA5",    "NCAA6",  "NCAA7"};

TEST(ScreenDesigns, EveryScreenIsThereAsA50RowScreenWithAQuickEffect) {
  for (const char* name : kAllScreens) {
    const qsl::Screen& s = screen(name);
    EXPECT_EQ(s.display_word / 256, 50) << name;
    EXPECT_LE(s.bottom, 50) << name;
    int effect = s.display_word % 256;
    // Screens other than the title appear within about 150 ms.
    if (std::string(name) == "TITLE") continue;
    EXPECT_TRUE(std::set<int>({0, 1, 3, 6, 7, 11}).count(effect)) << name;
  }
  EXPECT_EQ(library().size(), std::size(kAllScreens));
}

// A box as a menu paints it: a single frame on its border, a caption inside, and the whole
// box in the attribute that un-highlights it.
void expect_box(const qsl::Screen& s, Area b, int normal, const std::string& caption) {
  SCOPED_TRACE(s.name + " box at row " + std::to_string(b.top) + ", column " +
               std::to_string(b.left) + " (" + caption + ")");
  ASSERT_TRUE(inside(s, b.top, b.left) && inside(s, b.bottom, b.right));
  EXPECT_EQ(ch(s, b.top, b.left), 0xDA);
  EXPECT_EQ(ch(s, b.top, b.right), 0xBF);
  EXPECT_EQ(ch(s, b.bottom, b.left), 0xC0);
  EXPECT_EQ(ch(s, b.bottom, b.right), 0xD9);
  for (int c = b.left + 1; c < b.right; ++c) {
    EXPECT_EQ(ch(s, b.top, c), 0xC4) << c;
    EXPECT_EQ(ch(s, b.bottom, c), 0xC4) << c;
  }
  std::string inner;
  for (int r = b.top + 1; r < b.bottom; ++r) {
    EXPECT_EQ(ch(s, r, b.left), 0xB3) << r;
    EXPECT_EQ(ch(s, r, b.right), 0xB3) << r;
    inner += text(s, r, b.left + 1, b.right - 1) + "\n";
  }
  EXPECT_NE(inner.find(caption), std::string::npos) << inner;
  for (int r = b.top; r <= b.bottom; ++r)
    for (int c = b.left; c <= b.right; ++c)
      ASSERT_EQ(attr(s, r, c), normal) << r << "," << c;
  // Just outside the box nothing looks like a part of it.
  if (inside(s, b.top, b.right + 1)) {
    EXPECT_NE(attr(s, b.top, b.right + 1), normal);
  }
}

struct MenuBoxes {
  const char* screen;
  std::vector<std::pair<Area, std::string>> boxes;
  std::vector<int> normal;  // one per box; empty: 56 for all
};

std::vector<MenuBoxes> menus() {
  std::vector<MenuBoxes> m;
  m.push_back({"MAINMENU",
               {{{10, 29, 14, 52}, "Set Up"},
                {{18, 29, 22, 52}, "Results"},
                {{26, 29, 30, 52}, "Scores"},
                {{34, 29, 38, 52}, "Print"},
                {{42, 29, 46, 52}, "Exit"}},
               {}});
  m.push_back({"PRTMENU",
               {{{9, 29, 13, 52}, "Blank Master"},
                {{16, 29, 20, 52}, "Results Master"},
                {{23, 29, 27, 52}, "Pool Scores"},
                {{30, 29, 34, 52}, "Player"},
                {{37, 29, 41, 52}, "Main Menu"}},
               {}});
  m.push_back({"SETMENU",
               {{{15, 48, 19, 71}, "Starting Field"},
                {{22, 48, 26, 71}, "Players"},
                {{29, 48, 33, 71}, "Main Menu"}},
               {}});
  m.push_back({"PLAYER",
               {{{15, 48, 19, 71}, "Add"},
                {{22, 48, 26, 71}, "Change"},
                {{29, 48, 33, 71}, "Delete"},
                {{36, 48, 40, 71}, "Back"}},
               {}});
  m.push_back({"UPDATE",
               {{{2, 30, 6, 53}, "First Round"},
                {{9, 30, 13, 53}, "Second Round"},
                {{16, 30, 20, 53}, "Regional Semi"},
                {{23, 30, 27, 53}, "Regional Final"},
                {{30, 30, 34, 53}, "National Semi"},
                {{37, 30, 41, 53}, "Championship"},
                {{44, 30, 48, 53}, "Done"}},
               {}});
  m.push_back({"SETTMS",
               {{{9, 29, 13, 52}, "EAST"},
                {{16, 29, 20, 52}, "WEST"},
                {{23, 29, 27, 52}, "SOUTH"},
                {{30, 29, 34, 52}, "MID"},
                {{37, 29, 41, 39}, "Save"},
                {{37, 43, 41, 52}, "Cancel"}},
               {48, 80, 96, 32, 32, 64}});
  return m;
}

TEST(ScreenDesigns, MenuBoxesLieWhereTheirMenusPaintThem) {
  for (const MenuBoxes& m : menus()) {
    const qsl::Screen& s = screen(m.screen);
    for (size_t i = 0; i < m.boxes.size(); ++i)
      expect_box(s, m.boxes[i].first, m.normal.empty() ? 56 : m.normal[i], m.boxes[i].second);
  }
}

TEST(ScreenDesigns, OverlaysCoverExactlyTheAreasTheirMenusSaveAndRestore) {
  struct Case {
    const char* name;
    Area area;  // the image; its shadow takes two columns and one row more
  } cases[] = {{"PRTMENU", {6, 27, 44, 55}},
               {"SETTMS", {6, 27, 44, 55}},
               {"SETMENU", {13, 46, 43, 74}},
               {"PLAYER", {13, 46, 43, 74}}};
  for (const Case& c : cases) {
    const qsl::Screen& s = screen(c.name);
    EXPECT_EQ(s.top, c.area.top) << c.name;
    EXPECT_EQ(s.left, c.area.left) << c.name;
    EXPECT_EQ(s.bottom, c.area.bottom) << c.name;
    EXPECT_EQ(s.right, c.area.right) << c.name;
  }
  for (const char* name : {"TITLE", "MAINMENU", "CALC", "UPDATE", "MSHEET", "NCAA1", "NCAA2",
                           "NCAA3", "NCAA4", "NCAA5", "NCAA6", "NCAA7"}) {
    const qsl::Screen& s = screen(name);
    EXPECT_TRUE(s.top == 1 && s.left == 1 && s.bottom == 50 && s.right == 80) << name;
  }
}

// Areas a dialog writes into, or opens a window or list over: blank in the design, apart from
// the menu boxes that a message box covers for a moment.
void expect_free(const qsl::Screen& s, Area area, const std::vector<Area>& allowed,
                 const std::string& what) {
  for (int r = area.top; r <= area.bottom; ++r)
    for (int c = area.left; c <= area.right; ++c) {
      if (!inside(s, r, c)) continue;
      bool boxed = false;
      for (const Area& b : allowed)
        boxed = boxed || in_rect(b, r, c);
      if (boxed) continue;
      ASSERT_TRUE(blank(s, r, c)) << s.name << " " << what << " row " << r << " col " << c;
    }
}

TEST(ScreenDesigns, WindowsAndListsOpenOverBlankCells) {
  auto boxes_of = [](const char* name) {
    std::vector<Area> out;
    for (const MenuBoxes& m : menus())
      if (std::string(m.screen) == name)
        for (auto& b : m.boxes)
          out.push_back(b.first);
    return out;
  };
  const Area message = {19, 26, 27, 54};
  for (const char* name : {"MAINMENU", "PRTMENU", "UPDATE", "PLAYER"})
    expect_free(screen(name), message, boxes_of(name), "message box");
  expect_free(screen("PLAYER"), {19, 40, 26, 68}, boxes_of("PLAYER"), "name entry");
  expect_free(screen("PLAYER"), {19, 40, 41, 66}, boxes_of("PLAYER"), "players list");
  expect_free(screen("CALC"), {19, 24, 37, 57}, {}, "score list");
  expect_free(screen("MSHEET"), {1, 25, 4, 57}, {}, "exit hint window and its shadow");
  // Whose bracket is open: a name of up to 24 cells on the round menu, of up to 34 under the
  // title of each round's form.
  expect_free(screen("UPDATE"), {33, 4, 33, 27}, {}, "bracket owner");
  for (const char* name : {"NCAA2", "NCAA3", "NCAA4", "NCAA5", "NCAA6", "NCAA7"})
    expect_free(screen(name), {4, 24, 4, 57}, {}, "bracket owner");
}

int place_column(int region, int slot) {
  bool left = region <= 2;
  if (slot <= 8) return left ? 2 : 70;
  if (slot <= 12) return left ? 13 : 59;
  if (slot <= 15) return left ? 24 : 48;
  return 36;
}

// The rows of BracketLayout (column 1, column 2; 0: not painted).
int layout_row(int region, int slot, int column) {
  static const int east[16][2] = {{3, 4},   {6, 7},   {9, 10},  {12, 13}, {15, 16}, {18, 19},
                                  {21, 22}, {24, 25}, {4, 6},   {10, 12}, {16, 18}, {22, 24},
                                  {7, 9},   {19, 21}, {13, 15}, {15, 0}};
  static const int south[16][2] = {{2, 3},   {5, 6},   {8, 9},   {11, 12}, {14, 15}, {17, 18},
                                   {20, 21}, {23, 24}, {3, 5},   {9, 11},  {15, 17}, {21, 23},
                                   {6, 8},   {18, 20}, {12, 14}, {13, 0}};
  int row = (region == 1 || region == 2 ? east : south)[slot - 1][column - 1];
  return row == 0 ? 0 : row + (region == 2 || region == 4 ? 24 : 0);
}

const char* const kBracketForms[] = {"MSHEET", "NCAA2", "NCAA3", "NCAA4",
                                     "NCAA5",  "NCAA6", "NCAA7"};

TEST(ScreenDesigns, BracketPlacesAreBlankAndJoinedToTheNextRound) {
  std::vector<std::pair<std::string, int>> forms = {{"NCAA1", 8}};
  for (const char* f : kBracketForms)
    forms.push_back({f, 16});
  for (auto& [name, last_slot] : forms) {
    const qsl::Screen& s = screen(name);
    for (int region = 1; region <= 4; ++region)
      for (int slot = 1; slot <= last_slot; ++slot)
        for (int column = 1; column <= 2; ++column) {
          int row = layout_row(region, slot, column), col = place_column(region, slot);
          if (row == 0) continue;
          SCOPED_TRACE(name + " region " + std::to_string(region) + " slot " +
                       std::to_string(slot) + "." + std::to_string(column));
          for (int c = col; c < col + 10; ++c)
            ASSERT_TRUE(blank(s, row, c)) << "column " << c;
          // A line leaves every place towards the middle of the sheet (into the middle
          // itself for the regional champions).
          int joint = slot == 16 ? (region <= 2 ? 35 : 46) : region <= 2 ? col + 10 : col - 1;
          uint8_t line = ch(s, row, joint);
          EXPECT_TRUE(line >= 0xB3 && line <= 0xDA) << "joint column " << joint;
        }
    for (const char* region : {"EAST", "WEST", "SOUTH", "MID"})
      EXPECT_TRUE(holds(s, region)) << name << " names " << region;
  }
  for (const char* name : kBracketForms)
    for (int row : {22, 26, 30})
      for (int c = 36; c <= 45; ++c)
        ASSERT_TRUE(blank(screen(name), row, c)) << name << " final four row " << row;
}

TEST(ScreenDesigns, StartingFieldLeavesTheMiddleToTheTeamPicker) {
  const qsl::Screen& s = screen("NCAA1");
  const Area areas[] = {
      {6, 27, 44, 55},                                                          // region menu
      {5, 15, 10, 46},  {26, 15, 31, 46}, {5, 33, 10, 64},  {26, 33, 31, 64},   // help boxes
      {11, 24, 26, 39}, {32, 24, 47, 39}, {11, 43, 26, 58}, {32, 43, 47, 58}};  // lists
  for (const Area& a : areas)
    expect_free(s, a, {}, "picker area");
}

// The dump tool's source form packs back to the very same library.
TEST(ScreenSources, DumpedSourcesPackBackToTheSameLibrary) {
  std::vector<qsl::Screen> again;
  for (const char* name : kAllScreens) {
    qsl::Screen s;
    std::string error;
    ASSERT_TRUE(qsl::parse_source(qsl::write_source(screen(name)), s, error)) << name << error;
    again.push_back(s);
  }
  std::string bytes, error;
  ASSERT_TRUE(qsl::write_library(again, bytes, error)) << error;
  EXPECT_EQ(bytes, testing::read_file_bytes(BRACKIVO_BUILD_DIR "/NCAA.QSL"));
}

TEST(ScreenSources, PackingKeepsBellCellsAndLongRuns) {
  qsl::Screen s;
  s.name = "X";
  s.top = 1, s.left = 1, s.bottom = 10, s.right = 80;
  s.cells.assign(800, 0x1F20);
  s.cells[5] = 0x1F07;  // character 7 must not read as a run marker
  s.cells[6] = 0x1F41;
  std::vector<uint8_t> packed = qsl::pack_image(s);
  EXPECT_LT(packed.size(), 40u);
  qsl::Screen back;
  std::string error;
  ASSERT_TRUE(qsl::unpack_image(packed, back, error)) << error;
  EXPECT_EQ(back.cells, s.cells);
}

TEST(ScreenSources, FaultsNameTheirLine) {
  struct Case {
    const char* source;
    const char* says;
  } cases[] = {
      {"screen A\nrows 50\neffect 0\narea 1 1 1 3\ncolour . 7\npicture\nabcd\nend\ncolours\n"
       "\nend\n",
       "line 7: the picture row is wider"},
      {"screen A\nrows 50\neffect 0\narea 1 1 1 3\ncolour . 7\npicture\nabc\nend\ncolours\n"
       "..x\nend\n",
       "line 10: the colours row uses undeclared letter 'x'"},
      {"screen A\nrows 44\n", "line 2"},
      {"screen A\nrows 50\neffect 0\narea 1 1 2 3\ncolour . 7\npicture\nabc\nend\n",
       "line 6: picture needs 2 lines"},
      {"screen A\nrows 50\neffect 0\narea 0 1 1 3\n", "line 4"},
  };
  for (const Case& c : cases) {
    qsl::Screen s;
    std::string error;
    EXPECT_FALSE(qsl::parse_source(c.source, s, error)) << c.source;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The real reader shows every screen of the built library as designed.
class BuiltLibraryTest : public testing::PcTest {};

TEST_F(BuiltLibraryTest, EveryScreenDisplaysAsDesigned) {
  machine_->adapter_code = 7;
  machine_->video.set_rows(25);
  std::string lib = BRACKIVO_BUILD_DIR "/NCAA.QSL";
  for (const char* name : kAllScreens) {
    int16_t word = 0, error = 0;
    display_screen(lib, name, 0, word, error);
    ASSERT_EQ(error, -1) << name;
    EXPECT_EQ(machine_->video.rows, 50);
    const qsl::Screen& s = screen(name);
    EXPECT_EQ(word, s.display_word);
    for (int r = s.top; r <= s.bottom; ++r)
      for (int c = s.left; c <= s.right; ++c)
        ASSERT_EQ(machine_->video.at(r, c), s.at(r, c)) << name << " " << r << "," << c;
  }
}

}  // namespace
}  // namespace brackivo
