#include "platform/terminal_console_terminfo.h"

#include <gtest/gtest.h>

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace brackivo {
namespace {

// Every colour's sequence is the one terminfo's interpreter makes of the capability, whether
// formatted directly (the 256-colour descriptions' forms) or interpreted (any other form).
TEST(ColourSequence, IsWhatTerminfoMakesOfTheCapabilityForEveryColour) {
  ASSERT_EQ(terminal_unusable_reason("xterm-256color"), "");
  const std::string forms[] = {
      terminfo_string("setaf"), terminfo_string("setab"), "\033[3%p1%dm",
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;",  // no final m
  };
  ASSERT_FALSE(forms[0].empty());
  for (const std::string& form : forms)
    for (int n = 0; n < 256; ++n) {
      const char* expected = tiparm(form.c_str(), n);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(colour_sequence(form, n), expected) << "colour " << n << " of " << form.substr(1);
    }
  EXPECT_EQ(colour_sequence("", 3), "");
}

}  // namespace
}  // namespace brackivo
