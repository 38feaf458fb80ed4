#include "setup/player_roster.h"

#include <cerrno>
#include <filesystem>

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "rounds/round_fixture.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;

class PlayerRosterTest : public RoundTest {
 protected:
  PlayerRosterTest() { fill_field(results); }

  // True when the roster returned by itself (item 4).
  bool roster(const Script& script) {
    feed(script);
    return !run_until_exhausted([&] { player_roster(pool, screens, saved); });
  }
  // From the roster's item 1: a new player whose first round is opened and saved at once.
  static Script add(const std::string& name) {
    return Script()
        .key(keys::kEnter)
        .text(name)
        .key(keys::kEnter)
        .then(enter_first_round_and_save())
        .then(leave_round_menu());
  }
  static Script enter_first_round_and_save() {
    return Script().keys(
        {keys::kEnter, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  }
  static Script leave_round_menu() { return Script().keys({keys::kUp, keys::kEnter}); }
  static Script back_from(int item) {
    Script s;
    for (int i = item; i < 4; ++i)
      s.key(keys::kDown);
    return s.key(keys::kEnter);
  }
  // What a new player's record holds after the first round was opened and saved.
  Bracket new_player(const std::string& name) {
    Bracket b;
    fill_field(b);
    for (int r = 1; r <= kRegions; ++r)
      for (int s = 9; s <= 12; ++s)
        value_at(b, {r, s, 1}) = value_at(b, {r, s, 2}) = " ";
    value_at(b, {1, 18, 2}) = name;
    return b;
  }
  Bracket marked(const std::string& name, const std::string& marker) {
    Bracket b = new_player(name);
    value_at(b, {1, 9, 1}) = marker;
    return b;
  }

  BracketSlots& results = pool.results;
  PlayerBracket& player = screens.player;
  CellBuffer saved = CellBuffer(992, 0xFFFF);
};

std::string field21(const std::string& name) {
  return name + std::string(21 - name.size(), ' ');
}

TEST_F(PlayerRosterTest, AddingIsRefusedWhileAnyStartingPlaceIsEmpty) {
  value_at(results, {4, 8, 2}) = " ";
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().key(keys::kEnter)));
  EXPECT_EQ(text_at(21, 30, 21), "Please Enter Starting");
  EXPECT_EQ(text_at(25, 30, 21), " Entering Any Players");
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
}

TEST_F(PlayerRosterTest, TheNameWindowAndTheListWindowsStandWhereTheyBelong) {
  EXPECT_FALSE(roster(Script().key(keys::kEnter)));
  EXPECT_EQ(text_at(21, 43, 20), "ENTER PLAYER'S NAME:");
  EXPECT_EQ(attr_at(21, 43), 127);
  EXPECT_EQ(attr_at(20, 41), 121);
  EXPECT_EQ(char_at(22, 43), char(0xDA));  // the single-line frame of the field
  EXPECT_EQ(char_at(24, 65), char(0xD9));
  EXPECT_EQ(attr_at(22, 43), 31);
  EXPECT_EQ(attr_at(23, 44), 31);
  EXPECT_EQ(attr_at(23, 64), 31);

  write_file_bytes(kPlayersFile, player_record("Ann", new_player("Ann")));
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter})));
  EXPECT_EQ(text_at(20, 45, 16), "PLAYER TO DELETE");
  EXPECT_EQ(attr_at(20, 45), 127);
  EXPECT_EQ(attr_at(19, 40), 113);
  EXPECT_EQ(colours.menu_box_attr, 113);
  EXPECT_EQ(colours.menu_item_attr, 127);
  EXPECT_EQ(text_at(23, 42, 3), "Ann");  // the list's frame at row 22, column 40
}

TEST_F(PlayerRosterTest, NamesWithBlanksCommasAndQuotesAddListLoadAndDelete) {
  const std::string names[] = {"  Al Smith", "Lee, Jr", "\"Doc\" Jones"};
  Script script;
  for (const auto& n : names)
    script.then(add(n));
  // Select the third, leave its round menu; delete the second; back.
  script.keys({keys::kDown, keys::kEnter, keys::kDown, keys::kDown, keys::kEnter})
      .then(leave_round_menu())
      .keys({keys::kDown, keys::kEnter, keys::kUp, keys::kEnter})
      .then(back_from(3));
  EXPECT_TRUE(roster(script));

  EXPECT_EQ(value_at(player, {1, 18, 2}), "\"Doc\" Jones");
  EXPECT_EQ(screens.memory.roster_list_position, 2);
  // The delete copied the records it kept, line for line.
  EXPECT_EQ(read_file_bytes(kPlayersFile),
            player_record(field21(names[0]), new_player(field21(names[0]))) +
                player_record(field21(names[2]), new_player(field21(names[2]))));
  // The set-up menu's buffer was taken again from the main-menu screen.
  EXPECT_EQ(saved.size(), 992u);
  EXPECT_NE(saved, CellBuffer(992, 0xFFFF));
}

TEST_F(PlayerRosterTest, DeletingTheOnlyPlayerRemovesTheFile) {
  write_file_bytes(kPlayersFile, player_record("Solo", new_player("Solo")));
  console_.set_patience_ticks(20);
  // Delete Solo; then select finds no players.
  EXPECT_FALSE(roster(Script().keys(
      {keys::kDown, keys::kDown, keys::kEnter, keys::kEnter, keys::kUp, keys::kEnter})));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
  EXPECT_EQ(text_at(22, 43, 24), "No Current Players Found");
  EXPECT_EQ(text_at(23, 45, 19), "Input Players First");
  EXPECT_EQ(attr_at(22, 43), 78);
}

TEST_F(PlayerRosterTest, DeletingTakesThePlayerAtTheFirstEnterWithNoQuestion) {
  const std::string file =
      player_record("Cy", marked("Cy", "c")) + player_record("Ann", marked("Ann", "a"));
  write_file_bytes(kPlayersFile, file);
  show_library_screen(screens.library, "PLAYER");
  const CellBuffer player_screen = save_area({19, 40, 27, 68});
  console_.set_patience_ticks(20);
  // Item 3, then Enter on Cy: the file is rewritten at once, and the screen under the list
  // is the PLAYER screen again, with item 3 still highlighted.
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})));
  EXPECT_EQ(read_file_bytes(kPlayersFile), player_record("Ann", marked("Ann", "a")));
  EXPECT_EQ(save_area({19, 40, 27, 68}), player_screen);
  EXPECT_EQ(attr_at(29, 48), 63);
  EXPECT_EQ(console_.bells(), 0);
}

TEST_F(PlayerRosterTest, AnEmptyPlayersFileIsNoPlayersFile) {
  write_file_bytes(kPlayersFile, "");
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter})));
  EXPECT_EQ(text_at(22, 43, 24), "No Current Players Found");
  EXPECT_EQ(text_at(23, 44, 21), "Cannot Delete Players");
}

TEST_F(PlayerRosterTest, TwoRecordsOfOneNameLoadTheFirstAndDeleteTogether) {
  write_file_bytes(kPlayersFile, player_record("Cy", marked("Cy", "first")) +
                                     player_record("Dee", marked("Dee", "dee")) +
                                     player_record("  Cy ", marked("  Cy ", "second")));
  // Select Cy (first in the list), leave; delete Cy; back.
  EXPECT_TRUE(roster(Script()
                         .keys({keys::kDown, keys::kEnter, keys::kEnter})
                         .then(leave_round_menu())
                         .keys({keys::kDown, keys::kEnter, keys::kEnter})
                         .then(back_from(3))));
  EXPECT_EQ(value_at(player, {1, 9, 1}), "first");
  EXPECT_EQ(read_file_bytes(kPlayersFile), player_record("Dee", marked("Dee", "dee")));
}

TEST_F(PlayerRosterTest, TheListOpensOnTheLastPositionOrOnTheFirstWhenTheListIsShorter) {
  write_file_bytes(kPlayersFile, player_record("P1", marked("P1", "1")) +
                                     player_record("P2", marked("P2", "2")) +
                                     player_record("P3", marked("P3", "3")));
  // Select P3; delete (the list opens on P3); select again (opens on P1).
  EXPECT_TRUE(roster(Script()
                         .keys({keys::kDown, keys::kEnter, keys::kDown, keys::kDown, keys::kEnter})
                         .then(leave_round_menu())
                         .keys({keys::kDown, keys::kEnter, keys::kEnter})
                         .keys({keys::kUp, keys::kEnter, keys::kEnter})
                         .then(leave_round_menu())
                         .then(back_from(2))));
  EXPECT_EQ(read_file_bytes(kPlayersFile),
            player_record("P1", marked("P1", "1")) + player_record("P2", marked("P2", "2")));
  EXPECT_EQ(value_at(player, {1, 18, 2}), "P1");
  EXPECT_EQ(screens.memory.roster_list_position, 1);
}

TEST_F(PlayerRosterTest, ABlankNameOrEscAddsNothing) {
  EXPECT_TRUE(roster(Script()
                         .keys({keys::kEnter, ' ', ' ', keys::kEnter})
                         .keys({keys::kEnter, 'Z', 'o', keys::kEsc})
                         .then(back_from(1))));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
  EXPECT_EQ(player, Bracket());
}

TEST_F(PlayerRosterTest, ANameOnFileIsReplacedOnlyAfterYes) {
  const std::string old = player_record("Ann", marked("Ann", "old"));
  write_file_bytes(kPlayersFile, old + player_record("Bea", marked("Bea", "b")));
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().key(keys::kEnter).text(" Ann").key(keys::kEnter)));
  EXPECT_EQ(text_at(21, 44, 20), "Name Already On File");
  EXPECT_EQ(text_at(24, 45, 15), "Continue (Y/N)?");
  EXPECT_EQ(char_at(24, 61), 'N');

  // N (Enter alone keeps it) adds nothing.
  console_.set_patience_ticks(600);
  EXPECT_TRUE(roster(Script()
                         .key(keys::kEnter)
                         .text("Ann")
                         .keys({keys::kEnter, keys::kEnter})
                         .then(back_from(1))));
  EXPECT_EQ(read_file_bytes(kPlayersFile), old + player_record("Bea", marked("Bea", "b")));

  // Y starts a fresh bracket that takes the old record's place when saved.
  EXPECT_TRUE(roster(Script()
                         .key(keys::kEnter)
                         .text("Ann")
                         .keys({keys::kEnter, 'y', keys::kEnter})
                         .then(enter_first_round_and_save())
                         .then(leave_round_menu())
                         .then(back_from(1))));
  EXPECT_EQ(read_file_bytes(kPlayersFile),
            player_record(field21("Ann"), new_player(field21("Ann"))) +
                player_record("Bea", marked("Bea", "b")));
}

TEST_F(PlayerRosterTest, AHundredAndFirstPlayerIsRefused) {
  std::string file;
  for (int i = 1; i <= kMaxPlayers; ++i)
    file += player_record("N" + std::to_string(i), new_player("N" + std::to_string(i)));
  write_file_bytes(kPlayersFile, file);
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().key(keys::kEnter).text("New").key(keys::kEnter)));
  EXPECT_EQ(text_at(22, 44, 20), "Players File Is Full");
  EXPECT_EQ(read_file_bytes(kPlayersFile), file);

  // A player already on file may still be replaced.
  console_.set_patience_ticks(600);
  EXPECT_TRUE(roster(Script()
                         .key(keys::kEnter)
                         .text("N7")
                         .keys({keys::kEnter, 'y', keys::kEnter})
                         .then(enter_first_round_and_save())
                         .then(leave_round_menu())
                         .then(back_from(1))));
  auto records = read_players();
  ASSERT_TRUE(records);
  EXPECT_EQ(records->size(), size_t(kMaxPlayers));
  EXPECT_EQ((*records)[6].name, "N7");
}

TEST_F(PlayerRosterTest, APlayerOnAnOverfullFileCanStillBeSaved) {
  // A file that holds more records than allowed (written by another hand): replacing a
  // record does not add one, so the save goes through.
  Bracket unpicked;
  fill_field(unpicked);
  value_at(unpicked, {1, 18, 2}) = "N1";
  std::string rest;
  for (int i = 2; i <= kMaxPlayers + 1; ++i)
    rest += player_record("N" + std::to_string(i), new_player("N" + std::to_string(i)));
  write_file_bytes(kPlayersFile, player_record("N1", unpicked) + rest);
  // The list says what it leaves out, for its three seconds.
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kEnter})));
  EXPECT_EQ(text_at(21, 45, 19), "101 Players On File");
  EXPECT_EQ(text_at(23, 42, 25), "Only The First 100 Listed");
  EXPECT_EQ(text_at(25, 44, 21), "The Rest Stay On File");
  // Select N1 (the first name), open and save its first round, leave, back.
  console_.set_patience_ticks(600);
  EXPECT_TRUE(roster(Script()
                         .keys({keys::kDown, keys::kEnter})
                         .pause(80)
                         .key(keys::kEnter)
                         .then(enter_first_round_and_save())
                         .then(leave_round_menu())
                         .then(back_from(2))));
  // The painted first round put " " into slots 9-12, and the record went back in place.
  EXPECT_TRUE(read_file_bytes(kPlayersFile) == player_record("N1", new_player("N1")) + rest);
}

TEST_F(PlayerRosterTest, FailedSavesAndDeletesAreReportedAndKeepTheFile) {
  const std::string file =
      player_record("Ann", marked("Ann", "a")) + player_record("Cy", marked("Cy", "c"));
  write_file_bytes(kPlayersFile, file);
  set_file_fault_hook(
      [](FileStep step, const std::string&) { return step == FileStep::kWrite ? ENOSPC : 0; });
  console_.set_patience_ticks(20);  // ends the run while the box is up
  // A new player's first round saved: refused by the disk.
  EXPECT_FALSE(roster(
      Script().key(keys::kEnter).text("Bo").key(keys::kEnter).then(enter_first_round_and_save())));
  EXPECT_EQ(text_at(21, 30, 21), "Bracket Was Not Saved");
  EXPECT_EQ(read_file_bytes(kPlayersFile), file);
  EXPECT_EQ(value_at(player, {1, 18, 2}), field21("Bo"));  // the picks stay in memory

  // Deleting Ann: refused as well.
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})));
  set_file_fault_hook(nullptr);
  EXPECT_EQ(text_at(21, 44, 22), "Player Was Not Deleted");
  EXPECT_EQ(read_file_bytes(kPlayersFile), file);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
}

// A name with a carriage return typed into the file by hand reads as two lines: the file is
// no longer whole records, and writing back what it seems to hold would lose a player.
TEST_F(PlayerRosterTest, APlayersFileThatIsNoWholeRecordsIsNeverRewritten) {
  const std::string file = player_record("Ann", marked("Ann", "a")) +
                           player_record("Play\rer01", marked("Play\rer01", "p"));
  write_file_bytes(kPlayersFile, file);
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})));
  EXPECT_EQ(text_at(21, 44, 22), "Player Was Not Deleted");
  EXPECT_EQ(text_at(23, 42, 25), "Bad PIKRAPLY.DAT line 146");
  // The way out: a kept version of the file put back.
  EXPECT_EQ(text_at(25, 41, 26), "Kept: use brackivo restore");
  EXPECT_EQ(read_file_bytes(kPlayersFile), file);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
}

// history/ a file: the delete goes through as ever, and its box says that no earlier
// version was kept, and why.
TEST_F(PlayerRosterTest, ADeleteThatKeepsNoVersionSaysSo) {
  write_file_bytes(kPlayersFile, player_record("Ann", marked("Ann", "a")) +
                                     player_record("Cy", marked("Cy", "c")));
  write_file_bytes("history", "not a folder\r\n");
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})));
  EXPECT_EQ(text_at(21, 44, 20), "Saved, But The Older");
  EXPECT_EQ(text_at(23, 44, 21), "Version Was Not Kept:");
  EXPECT_EQ(text_at(25, 43, 23), "history is not a folder");
  EXPECT_EQ(attr_at(21, 44), 78);
  EXPECT_EQ(read_file_bytes(kPlayersFile), player_record("Cy", marked("Cy", "c")));
}

TEST_F(PlayerRosterTest, AFailedRemovalOfTheLastPlayerKeepsTheFile) {
  const std::string file = player_record("Solo", new_player("Solo"));
  write_file_bytes(kPlayersFile, file);
  set_file_fault_hook(
      [](FileStep step, const std::string&) { return step == FileStep::kDelete ? EACCES : 0; });
  console_.set_patience_ticks(20);
  EXPECT_FALSE(roster(Script().keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})));
  set_file_fault_hook(nullptr);
  EXPECT_EQ(text_at(21, 44, 22), "Player Was Not Deleted");
  EXPECT_EQ(read_file_bytes(kPlayersFile), file);
}

}  // namespace
}  // namespace brackivo::testing
