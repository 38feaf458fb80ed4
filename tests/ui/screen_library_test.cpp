// The screen library reader: finding a screen, the line switch, the effects, the shadow,
// and libraries that are damaged or larger than 32 KB.
#include "ui/screen_library.h"

#include <filesystem>
#include <functional>

#include "screen_source.h"
#include "support/test_pc.h"
#include "ui/screen_display.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::PcTest;
using testing::write_file_bytes;

// A screen image filled with one character and attribute, at a rectangle.
qsl::Screen solid(const std::string& name, int16_t display_word, int top, int left, int bottom,
                  int right, char ch, uint8_t attr) {
  qsl::Screen s;
  s.name = name;
  s.display_word = display_word;
  s.top = top, s.left = left, s.bottom = bottom, s.right = right;
  s.cells.assign(size_t(s.width() * s.height()), uint16_t(uint8_t(ch) | (attr << 8)));
  return s;
}

std::string library_of(const std::vector<qsl::Screen>& screens) {
  std::string bytes, error;
  EXPECT_TRUE(qsl::write_library(screens, bytes, error)) << error;
  return bytes;
}

constexpr int16_t kWord50 = 50 * 256;  // 50 rows, effect 0

class ScreenLibraryTest : public PcTest {
 protected:
  ScreenLibraryTest() {
    machine_->adapter_code = 7;
    reset();
  }
  // A recognisable background, so that what was drawn and what was kept both show.
  void reset() {
    for (int r = 1; r <= kMaxRows; ++r)
      for (int c = 1; c <= kColumns; ++c)
        machine_->video.at(r, c) = make_cell('.', 0x07);
  }
  void write(const std::string& name, const std::string& bytes) {
    write_file_bytes(folder_.path() / name, bytes);
  }
  // Displays and returns the error; the display word starts at a marker value.
  int16_t show(const std::string& screen, std::string library = "LIB.QSL", int mode = 0) {
    word_ = 12345;
    int16_t error = 99;
    display_screen(library, screen, mode, word_, error);
    return error;
  }
  bool untouched() const {
    for (int r = 1; r <= kMaxRows; ++r)
      for (int c = 1; c <= kColumns; ++c)
        if (machine_->video.at(r, c) != make_cell('.', 0x07)) return false;
    return true;
  }
  int16_t word_ = 0;
};

TEST_F(ScreenLibraryTest, LibraryNameGetsTheSuffixOnlyWithoutADot) {
  write("NCAA.QSL", library_of({solid("A", kWord50, 1, 1, 1, 1, 'x', 0x1F)}));
  std::string name = "NCAA";
  int16_t word = 0, error = 0;
  display_screen(name, "A", 0, word, error);
  EXPECT_EQ(name, "NCAA.QSL");
  EXPECT_EQ(error, -1);
  EXPECT_EQ(char_at(1, 1), 'x');

  write("SCREENS.DAT", library_of({solid("A", kWord50, 1, 1, 1, 1, 'y', 0x1F)}));
  name = "SCREENS.DAT";
  display_screen(name, "A", 0, word, error);
  EXPECT_EQ(name, "SCREENS.DAT");
  EXPECT_EQ(char_at(1, 1), 'y');
}

TEST_F(ScreenLibraryTest, MissingFileOrWrongTagDrawsNothingAndReportsNothing) {
  EXPECT_EQ(show("MAINMENU"), -1);
  EXPECT_EQ(word_, 12345);
  std::string bytes = library_of({solid("MAINMENU", kWord50, 1, 1, 50, 80, 'x', 0x1F)});
  bytes[9] = 27;
  write("LIB.QSL", bytes);
  EXPECT_EQ(show("MAINMENU"), -1);
  EXPECT_EQ(word_, 12345);
  EXPECT_TRUE(untouched());
  write("LIB.QSL", "");
  EXPECT_EQ(show("MAINMENU"), -1);
  EXPECT_TRUE(untouched());
}

TEST_F(ScreenLibraryTest, TypedFrontEndNamesEachOutcome) {
  write("LIB.QSL", library_of({solid("TALL", kWord50, 1, 1, 50, 80, 'x', 0x1F),
                               solid("SHORT", 25 * 256, 1, 1, 25, 80, 's', 0x1F)}));
  machine_->video.set_rows(25);
  machine_->adapter_code = 1;  // 25 lines at most
  std::string library = "LIB";
  EXPECT_EQ(display_library_screen(library, "SHORT", kColourStored), ScreenError::kNone);
  EXPECT_EQ(char_at(25, 80), 's');
  EXPECT_EQ(display_library_screen(library, "TALL", kColourStored), ScreenError::kTooTall);
  EXPECT_EQ(display_library_screen(library, "NONE", kColourStored), ScreenError::kNotFound);
  std::string missing = "MISSING";
  EXPECT_EQ(display_library_screen(missing, "SHORT", kColourStored), ScreenError::kNone);
}

TEST_F(ScreenLibraryTest, SearchKeyIsTrimmedUpperCasedAndEightCharactersLong) {
  write("LIB.QSL", library_of({solid("TITLE", kWord50 + 1, 1, 1, 1, 1, 't', 0x1F),
                               solid("MAINMENU", kWord50 + 0, 1, 2, 1, 2, 'm', 0x1F),
                               solid("ABCDEFGH", kWord50 + 0, 1, 3, 1, 3, 'a', 0x1F),
                               solid("MAINMENU", kWord50 + 3, 1, 4, 1, 4, 'z', 0x1F)}));
  struct Case {
    const char* asked;
    int16_t error;
    int col;
    char drawn;
  } cases[] = {
      {"  mainmenu  ", -1, 2, 'm'},  // the first of two entries of one name
      {"MainMenu", -1, 2, 'm'},
      {"abcdefghij", -1, 3, 'a'},  // ten characters match the entry
                                   // of their first eight
      {"ABCDEFG", 1, 3, '.'},
      {"MAIN MENU", 1, 2, '.'},
      {"", 1, 1, '.'},
  };
  for (const Case& c : cases) {
    for (int col = 1; col <= 4; ++col)
      machine_->video.at(1, col) = make_cell('.', 0x07);
    EXPECT_EQ(show(c.asked), c.error) << c.asked;
    EXPECT_EQ(char_at(1, c.col), c.drawn) << c.asked;
    EXPECT_EQ(word_, c.error == -1 ? kWord50 : 12345) << c.asked;
  }
}

TEST_F(ScreenLibraryTest, LineSwitchFollowsTheAdapter) {
  write("LIB.QSL", library_of({solid("TALL", kWord50, 1, 1, 50, 80, 'x', 0x1F),
                               solid("SHORT", 25 * 256, 1, 1, 25, 80, 's', 0x1F)}));
  machine_->video.set_rows(25);
  machine_->adapter_code = 7;
  EXPECT_EQ(show("TALL"), -1);
  EXPECT_EQ(machine_->video.rows, 50);
  EXPECT_EQ(char_at(50, 80), 'x');
  EXPECT_EQ(word_, kWord50);

  for (int code : {4, 5, 1, 3}) {  // 43 lines at most, then 25
    machine_->video.set_rows(25);
    machine_->video.at(1, 1) = make_cell('.', 0x07);
    machine_->adapter_code = code;
    EXPECT_EQ(show("TALL"), 2) << code;
    EXPECT_EQ(char_at(1, 1), '.') << code;
    EXPECT_EQ(machine_->video.rows, 25) << code;
    EXPECT_EQ(word_, kWord50) << code;

    // A 25-line screen on a 25-line display: drawn at once, no switch.
    EXPECT_EQ(show("SHORT"), -1) << code;
    EXPECT_EQ(machine_->video.rows, 25);
    EXPECT_EQ(char_at(25, 80), 's');
  }
}

TEST_F(ScreenLibraryTest, ShadowRules) {
  write("LIB.QSL", library_of({solid("MID", kWord50, 10, 10, 20, 40, 'm', 0x1F),
                               solid("RIGHT79", kWord50, 10, 10, 20, 79, 'r', 0x1F),
                               solid("LAST", kWord50, 41, 10, 50, 40, 'l', 0x1F),
                               solid("NOSHADOW", -2, 5, 10, 10, 40, 'n', 0x1F)}));
  EXPECT_EQ(show("MID"), -1);
  EXPECT_EQ(attr_at(10, 41), 0x07);  // the top row casts no shadow
  for (int r = 11; r <= 21; ++r) {
    EXPECT_EQ(attr_at(r, 41), 8) << r;
    EXPECT_EQ(attr_at(r, 42), 8) << r;
    EXPECT_EQ(attr_at(r, 43), 0x07) << r;
  }
  EXPECT_EQ(attr_at(21, 11), 0x07);
  for (int c = 12; c <= 40; ++c)
    EXPECT_EQ(attr_at(21, c), 8) << c;
  EXPECT_EQ(char_at(21, 20), '.');  // characters stay under the shadow

  machine_->video.at(21, 20) = make_cell('.', 0x07);
  EXPECT_EQ(show("RIGHT79"), -1);
  EXPECT_EQ(attr_at(15, 80), 0x07);
  EXPECT_EQ(attr_at(21, 20), 8);

  EXPECT_EQ(show("LAST"), -1);
  EXPECT_EQ(attr_at(50, 41), 8);
  EXPECT_EQ(attr_at(42, 41), 8);

  // A display word of -2 asks for no rows, so it passes only on a 25-line adapter.
  reset();
  machine_->video.set_rows(25);
  machine_->adapter_code = 1;
  EXPECT_EQ(show("NOSHADOW"), -1);
  EXPECT_EQ(word_, -2);
  EXPECT_EQ(char_at(5, 10), 'n');
  EXPECT_EQ(attr_at(6, 41), 0x07);
  EXPECT_EQ(attr_at(11, 12), 0x07);
  machine_->adapter_code = 7;
  EXPECT_EQ(show("NOSHADOW"), 2);
}

TEST_F(ScreenLibraryTest, NegativeDisplayWordsOnA25LineAdapter) {
  write("LIB.QSL", library_of({solid("MINUS1", -1, 5, 10, 10, 40, 'a', 0x1F),
                               solid("MINUS5", -5, 5, 10, 10, 40, 'b', 0x1F)}));
  machine_->adapter_code = 1;
  // -1 switches the display to 25 lines even from 50, and keeps its shadow.
  EXPECT_EQ(show("MINUS1"), -1);
  EXPECT_EQ(machine_->video.rows, 25);
  EXPECT_EQ(char_at(5, 10), 'a');
  EXPECT_EQ(attr_at(6, 41), 8);
  uint64_t start = machine_->now_ns();
  EXPECT_EQ(show("MINUS5"), -1);
  EXPECT_EQ(machine_->now_ns(), start);  // a negative effect draws at once
  EXPECT_EQ(char_at(5, 10), 'b');
}

TEST_F(ScreenLibraryTest, ShadowUsesTheLineCountFromBeforeTheSwitch) {
  write("LIB.QSL", library_of({solid("BOX", kWord50, 20, 10, 30, 40, 'b', 0x1F)}));
  machine_->video.set_rows(25);
  EXPECT_EQ(show("BOX"), -1);
  EXPECT_EQ(machine_->video.rows, 50);
  EXPECT_EQ(attr_at(25, 41), 8);
  EXPECT_EQ(attr_at(26, 41), 0x07);
  EXPECT_EQ(attr_at(31, 12), 0x07);
}

TEST_F(ScreenLibraryTest, ColourModeAppliesWhileDecoding) {
  write("LIB.QSL", library_of({solid("A", kWord50, 1, 1, 1, 1, 'x', 0x1F),
                               solid("B", kWord50 + 3, 2, 1, 2, 1, 'x', 0x1F)}));
  EXPECT_EQ(show("A", "LIB.QSL", kColourInverse), -1);
  EXPECT_EQ(attr_at(1, 1), 0x78);
  EXPECT_EQ(show("B", "LIB.QSL", kColourGrey), -1);
  EXPECT_EQ(attr_at(2, 1), 0x0F);
}

// Every effect ends with the same picture: the image over what the screen held (or over a
// cleared screen for effects 1 and 12), and takes about the time it is paced for; on a
// display that cannot keep up with its frames, at most a step and a calibration.
TEST_F(ScreenLibraryTest, EveryEffectEndsWithThePicture) {
  for (bool dropping : {false, true}) {
    console_.set_dropping_frames(dropping);
    qsl::Screen image = solid("E", 0, 5, 11, 30, 60, ' ', 0x1F);
    for (int r = 5; r <= 30; ++r)
      for (int c = 11; c <= 60; ++c)
        image.at(r, c) = uint16_t(('A' + (r * 7 + c) % 26) | (0x1F << 8));
    struct Case {
      int effect;
      double min_ms, max_ms;
    } cases[] = {{0, 0, 1},       {1, 0, 1},     {2, 900, 1200}, {3, 50, 150},    {4, 0, 200},
                 {5, 1500, 1700}, {6, 50, 150},  {7, 50, 150},   {8, 1500, 1700}, {9, 800, 1000},
                 {10, 450, 600},  {11, 50, 150}, {12, 0, 1}};
    for (const Case& c : cases) {
      image.display_word = int16_t(kWord50 + c.effect);
      write("LIB.QSL", library_of({image}));
      reset();
      uint64_t start = machine_->now_ns();
      EXPECT_EQ(show("E"), -1) << c.effect;
      double ms = double(machine_->now_ns() - start) / 1e6;
      // Effect 4 and the first use of 2 and 9 wait for a tick boundary to calibrate.
      if (dropping) {
        EXPECT_LE(ms, std::min(c.max_ms, 60.0) + 60) << "cut short: effect " << c.effect;
      } else {
        EXPECT_GE(ms, c.min_ms) << c.effect;
        EXPECT_LE(ms, c.max_ms + 60) << c.effect;
      }
      bool cleared = c.effect == 1 || c.effect == 12;
      for (int r = 1; r <= 50; ++r)
        for (int col = 1; col <= 80; ++col) {
          bool inside = r >= 5 && r <= 30 && col >= 11 && col <= 60;
          bool shadow =
              (col >= 61 && col <= 62 && r >= 6 && r <= 31) || (r == 31 && col >= 13 && col <= 60);
          uint16_t want =
              inside ? image.at(r, col) : make_cell(cleared ? ' ' : '.', shadow ? 8 : 0x07);
          ASSERT_EQ(machine_->video.at(r, col), want)
              << "effect " << c.effect << " row " << r << " col " << col
              << (dropping ? ", cut short" : "");
        }
    }
  }
  EXPECT_NE(machine_->memory.door_calibration, 0u);
  EXPECT_NE(machine_->memory.wipe_calibration, 0u);
}

TEST_F(ScreenLibraryTest, LibraryLargerThan64KilobytesReadsCorrectly) {
  // Screens that do not pack, so that the later images lie far beyond 32 and 64 KB.
  std::vector<qsl::Screen> screens;
  for (int i = 0; i < 15; ++i) {
    qsl::Screen s = solid("S" + std::to_string(i), kWord50, 1, 1, 50, 80, ' ', 0);
    for (size_t k = 0; k < s.cells.size(); ++k)
      s.cells[k] = uint16_t(('a' + (k + i) % 26) | (uint8_t(k * 31 + i) << 8));
    screens.push_back(s);
  }
  std::string bytes = library_of(screens);
  ASSERT_GT(bytes.size(), 110000u);
  write("LIB.QSL", bytes);
  for (int i : {0, 5, 14}) {
    EXPECT_EQ(show("S" + std::to_string(i)), -1);
    for (int r : {1, 50})
      for (int c : {1, 80})
        EXPECT_EQ(machine_->video.at(r, c), screens[i].at(r, c)) << i;
  }
}

// Damaged libraries: the screen is reported as missing, nothing is drawn, nothing is read
// outside the file.
TEST_F(ScreenLibraryTest, DamagedLibrariesAreRefused) {
  const std::string good = library_of({solid("A", kWord50, 2, 2, 4, 10, 'x', 0x1F)});
  auto word_at = [](std::string& b, size_t at, unsigned v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
  };
  const size_t entry = 7 + 14,
               image = 7 + 2 * (uint8_t(good[entry]) | uint8_t(good[entry + 1]) << 8);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"count past the file", [&](std::string& b) { word_at(b, 7, 60000); }},
      {"image past the end", [&](std::string& b) { word_at(b, entry, 65535); }},
      {"length past the end", [&](std::string& b) { word_at(b, entry + 2, 65535); }},
      {"empty image", [&](std::string& b) { word_at(b, entry + 2, 0); }},
      {"bottom below the screen", [&](std::string& b) { b[image + 2] = 51; }},
      {"right past the screen", [&](std::string& b) { b[image + 3] = char(81); }},
      {"top row 0", [&](std::string& b) { b[image] = 0; }},
      {"reversed rows", [&](std::string& b) { b[image] = 5; }},
      {"reversed columns", [&](std::string& b) { b[image + 1] = 11; }},
      {"run overflows", [&](std::string& b) { b[image + 5] = char(200); }},
      {"image cut short", [&](std::string& b) { b.resize(b.size() - 2); }},
      {"directory cut", [&](std::string& b) { b.resize(entry + 10); }},
  };
  for (const Case& c : cases) {
    reset();
    std::string bytes = good;
    c.damage(bytes);
    write("LIB.QSL", bytes);
    int16_t error = show("A");
    if (std::string(c.what) == "count past the file") {
      // The directory ends with the file; the real entry is still found.
      EXPECT_EQ(error, -1) << c.what;
      EXPECT_EQ(show("B"), 1) << c.what;
      continue;
    }
    EXPECT_EQ(error, 1) << c.what;
    EXPECT_EQ(word_, 12345) << c.what;
    EXPECT_TRUE(untouched()) << c.what;
  }
}

TEST_F(ScreenLibraryTest, FindsTheLibraryHereThenBesideTheProgram) {
  namespace fs = std::filesystem;
  fs::create_directories(folder_.path() / "bin");
  std::string program = (folder_.path() / "bin" / "brackivo").string();
  bool installed = fs::exists(fs::path(BRACKIVO_DATADIR) / "NOSUCH.QSL");
  EXPECT_EQ(find_screen_library("NOSUCH.QSL", program),
            installed ? (fs::path(BRACKIVO_DATADIR) / "NOSUCH.QSL").string() : "");
  write("bin/NCAA.QSL", "x");
  EXPECT_EQ(find_screen_library("NCAA.QSL", program),
            (folder_.path() / "bin" / "NCAA.QSL").string());
  write("NCAA.QSL", "x");
  EXPECT_EQ(find_screen_library("NCAA.QSL", program), "NCAA.QSL");
}

}  // namespace
}  // namespace brackivo
