/*
 * Checks the tick clock's conversions, the keyboard ring, and a Machine driven by a scripted
 * console. The scripted tests first feed a Script and then take the machine from pc(); each idle
 * or sleep lets the script deliver input, which the tests read from the keyboard ring and mouse
 * state.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::PcTest;

TEST(TickClock, ConvertsBothWaysAtEighteenPointTwoTicksASecond) {
  EXPECT_EQ(ns_to_ticks(1000000000ULL), 18u);
  // The way to nanoseconds must not round down, or the way back would give 999. One nanosecond
  // less does give 999, so the result is the first nanosecond of tick 1000.
  EXPECT_EQ(ns_to_ticks(ticks_to_ns(1000)), 1000u);
  EXPECT_EQ(ns_to_ticks(ticks_to_ns(1000) - 1), 999u);
  // Ten years of ticks neither overflow nor drift.
  uint64_t ten_years = 10ULL * 365 * 24 * 3600 * 1000000000ULL;
  EXPECT_NEAR(double(ns_to_ticks(ten_years)), 10.0 * 365 * 24 * 3600 * 1193182.0 / 65536.0, 1.0);
}

TEST(KeyboardRing, HoldsFifteenKeystrokesAndFlushesAtOnce) {
  KeyboardRing ring;
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(ring.push(KeyStroke::from_code(int16_t('a' + i))));
  // The sixteenth key is refused and the ring stays as it was, with 'a' still the oldest.
  EXPECT_FALSE(ring.push(KeyStroke::from_code('z')));
  EXPECT_EQ(ring.peek()->code(), 'a');
  EXPECT_EQ(ring.pop()->code(), 'a');
  EXPECT_TRUE(ring.push(KeyStroke::from_code(keys::kUp)));
  ring.flush();
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(KeyStroke::from_code(keys::kUp).code(), keys::kUp);
}

class ScriptedConsoleTest : public PcTest {};

TEST_F(ScriptedConsoleTest, DeliversKeysWhenIdleAndTypeAheadDuringSleeps) {
  feed(Script().type_ahead('x').key('a').pause(18).key('b'));
  Machine& m = pc();
  uint32_t t0 = m.ticks();
  m.sleep_until_tick(t0 + 2);  // the typed-ahead key arrives; 'a' waits for an idle
  EXPECT_EQ(m.keyboard.size(), 1);
  EXPECT_EQ(m.keyboard.pop()->code(), 'x');
  m.idle();
  EXPECT_EQ(m.keyboard.pop()->code(), 'a');
  uint32_t t1 = m.ticks();
  while (m.keyboard.empty())
    m.idle();
  EXPECT_GE(m.ticks() - t1, 18u);
  EXPECT_EQ(m.keyboard.pop()->code(), 'b');
  EXPECT_THROW(
      {
        for (;;)
          m.idle();
      },
      ScriptExhausted);
}

TEST_F(ScriptedConsoleTest, MousePressesAreCountedAtTheirCell) {
  feed(Script().press(12, 40).move(13, 41).release(13, 41));
  Machine& m = pc();
  m.idle();
  EXPECT_EQ(m.mouse.buttons, 1);
  // Script cells are row, column from 1, and the log holds pixels: column 40 is (40 - 1) * 8 =
  // 312.
  EXPECT_EQ(m.mouse.log[0].press_x, 39 * 8);
  EXPECT_EQ(m.mouse.log[0].press_y, 11 * 8);
  m.idle();
  m.idle();
  EXPECT_EQ(m.mouse.buttons, 0);
  EXPECT_EQ(m.mouse.log[0].presses, 1);
  EXPECT_EQ(m.mouse.log[0].release_x, 40 * 8);
}

}  // namespace
}  // namespace brackivo
