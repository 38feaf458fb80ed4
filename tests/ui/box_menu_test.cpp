#include "ui/box_menu.h"

#include <gtest/gtest.h>

#include "platform/scripted_console.h"
#include "support/test_pc.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::PcTest;
namespace k = keys;

// Three framed boxes at rows 5-7, 9-11 and 13-15, columns 30-50; a press chooses an item
// inside its frame.
std::vector<BoxItem> three_boxes(std::vector<Attribute> normal = {56, 56, 56}) {
  std::vector<BoxItem> items;
  for (int i = 0; i < 3; ++i) {
    int top = 5 + 4 * i;
    items.push_back({{top, 30, top + 2, 50}, {top + 1, 31, top + 1, 49}, normal[size_t(i)], 63});
  }
  return items;
}

class BoxMenuTest : public PcTest {
 protected:
  BoxMenuTest() {
    mouse_reset();
    clear_rect(1, 1, 50, 80, 0x30, 255);
  }
  // The attribute of each box's centre cell.
  std::vector<int> box_attrs() { return {attr_at(6, 40), attr_at(10, 40), attr_at(14, 40)}; }
};

TEST_F(BoxMenuTest, UpAndDownWrapAndEnterChooses) {
  BoxMenu menu(three_boxes());
  menu.open();
  EXPECT_EQ(box_attrs(), (std::vector<int>{63, 0x30, 0x30}));
  EXPECT_EQ(attr_at(5, 30), 63);  // the whole box, frame included

  feed(Script().key(k::kUp));
  EXPECT_FALSE(menu.pass());
  EXPECT_EQ(menu.current(), 3);
  EXPECT_EQ(box_attrs(), (std::vector<int>{56, 0x30, 63}));
  feed(Script().key(k::kDown));
  EXPECT_FALSE(menu.pass());
  EXPECT_EQ(menu.current(), 1);
  EXPECT_EQ(box_attrs(), (std::vector<int>{63, 0x30, 56}));

  feed(Script().keys({'x', k::kF1, k::kDown, k::kDown, k::kEnter}));
  EXPECT_EQ(menu.run(), 3);
  EXPECT_EQ(box_attrs(), (std::vector<int>{56, 56, 63}));
  EXPECT_TRUE(pc().keyboard.empty());
}

TEST_F(BoxMenuTest, APressOnAFrameSelectsNothingAndOneInsideChoosesAtOnce) {
  BoxMenu ignoring(three_boxes(), {PressOutside::kIgnored, false});
  ignoring.open();
  feed(Script().click(9, 35).click(11, 50).click(12, 40).click(10, 31));
  EXPECT_TRUE(ignoring.pass());
  EXPECT_EQ(ignoring.current(), 2);
  EXPECT_EQ(box_attrs(), (std::vector<int>{56, 63, 0x30}));

  BoxMenu ending(three_boxes(), {PressOutside::kEndsPoll, false});
  ending.open(3);
  feed(Script().click(13, 40));
  EXPECT_FALSE(ending.pass());  // the poll ends; the current item is repainted
  EXPECT_EQ(ending.current(), 3);
  EXPECT_EQ(attr_at(14, 40), 63);
  feed(Script().click(6, 49));
  EXPECT_TRUE(ending.pass());
  EXPECT_EQ(ending.current(), 1);
}

TEST_F(BoxMenuTest, TheRightButtonUsesTheLastLeftPress) {
  BoxMenu menu(three_boxes());
  menu.open();
  feed(Script().click(14, 40));
  EXPECT_EQ(menu.run(), 3);
  feed(Script().click(6, 40, 2));
  EXPECT_EQ(menu.run(), 3);

  // Without a left press yet the position is the driver's start, outside every area.
  BoxMenu fresh(three_boxes(), {PressOutside::kIgnored, false});
  mouse_reset();
  fresh.open();
  feed(Script().click(10, 40, 2).key(k::kEnter));
  EXPECT_EQ(fresh.run(), 1);
}

TEST_F(BoxMenuTest, KeysAndPressesFromTheLastActionAreDropped) {
  BoxMenu menu(three_boxes());
  menu.open();
  feed(Script().key(k::kEnter));
  EXPECT_EQ(menu.run(), 1);
  // The action: a wait during which Down is typed and item 3 is clicked.
  feed(Script().type_ahead(k::kDown));
  wait_ticks(3);
  pc().mouse.button_event(0, true, 39, 13);
  pc().mouse.button_event(0, false, 39, 13);
  ASSERT_EQ(poll_key(), k::kDown);
  feed(Script().key(k::kEnter));
  EXPECT_EQ(menu.run(), 1);
}

TEST_F(BoxMenuTest, AHeldButtonDoesNotChooseAgain) {
  BoxMenu menu(three_boxes());
  menu.open();
  feed(Script().press(10, 40));
  EXPECT_EQ(menu.run(), 2);
  // The button is still down as the loop starts again; only the keys move the highlight.
  feed(Script().key(k::kDown).release(10, 40).key(k::kEnter));
  EXPECT_EQ(menu.run(), 3);
}

// A console that delivers a whole click, press and release, in one wait, as a terminal
// can when both reports arrive together.
class ClickConsole : public ScriptedConsole {
 public:
  void wait(Machine& m, uint64_t deadline_ns, WaitKind kind) override {
    if (kind == WaitKind::kIdle && !clicked_) {
      clicked_ = true;
      m.mouse.button_event(0, true, 39, 13);
      m.mouse.button_event(0, false, 39, 13);
      return;
    }
    ScriptedConsole::wait(m, deadline_ns, kind);
  }

 private:
  bool clicked_ = false;
};

TEST(BoxMenuClick, APressAndItsReleaseInOneWaitStillChoose) {
  ClickConsole console;
  Machine machine(console);
  machine.video.set_rows(50);
  MachineScope scope(machine);
  mouse_reset();
  BoxMenu menu(three_boxes());
  menu.open();
  EXPECT_EQ(menu.run(), 3);
}

TEST_F(BoxMenuTest, FirstMoveRepaintsFiftySixThenTheItemsOwnAttributes) {
  BoxMenu menu(three_boxes({0x1A, 0x2B, 0x3C}));
  menu.open();
  EXPECT_EQ(menu.unhighlight_attr(), 56);
  feed(Script().key(k::kDown));
  menu.pass();
  EXPECT_EQ(box_attrs(), (std::vector<int>{56, 63, 0x30}));
  EXPECT_EQ(menu.unhighlight_attr(), 0x2B);
  feed(Script().key(k::kUp));
  menu.pass();
  EXPECT_EQ(box_attrs(), (std::vector<int>{63, 0x2B, 0x30}));
  feed(Script().key(k::kDown));
  menu.pass();
  EXPECT_EQ(box_attrs(), (std::vector<int>{0x1A, 63, 0x30}));
}

TEST_F(BoxMenuTest, WithoutAMouseTheKeyboardWorksAndWaitingIdles) {
  pc().mouse.installed = false;
  mouse_reset();
  BoxMenu menu(three_boxes(), {PressOutside::kEndsPoll, true});
  menu.open(2);
  feed(Script().click(14, 40).pause(40).key(k::kEnter));
  uint64_t waits = console_.waits();
  EXPECT_EQ(menu.run(), 2);
  EXPECT_LE(console_.waits() - waits, 4u);  // one wait for each input, none while nothing comes

  // Redrawn by its owner, the menu paints its current box again.
  clear_rect(1, 1, 50, 80, 0x30, 255);
  menu.repaint_current();
  EXPECT_EQ(box_attrs(), (std::vector<int>{0x30, 63, 0x30}));
}

TEST_F(BoxMenuTest, DrainingMenusDropEveryEarlierPress) {
  BoxMenu menu(three_boxes(), {PressOutside::kIgnored, true});
  menu.open();
  for (int i = 0; i < 3; ++i) {
    pc().mouse.button_event(0, true, 39, 9);
    pc().mouse.button_event(0, false, 39, 9);
  }
  feed(Script().key(k::kEnter));
  EXPECT_EQ(menu.run(), 1);
  int16_t status, count, x, y;
  mouse_presses(1, status, count, x, y);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace brackivo
