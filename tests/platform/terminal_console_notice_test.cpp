#include "platform/terminal_console_notice.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(SizeNotice, AsksForWhatIsMissingAndWrapsToTheWidth) {
  struct Case {
    int rows_needed, cols, rows;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           // A terminal of 24 rows works: only the width is asked for.
           Case{3,
                70,
                24,
                {"Please make the terminal at least 80 columns wide.", "It is 70 x 24 now.",
                 "Press q to quit."}},
           Case{3,
                79,
                2,
                {"Please make the terminal at least 80 x 3 characters.", "It is 79 x 2 now.",
                 "Press q to quit."}},
           Case{3,
                20,
                10,
                {"Please make the", "terminal at least 80", "columns wide.", "It is 20 x 10 now.",
                 "Press q to quit."}},
       })
    EXPECT_EQ(size_notice_lines(c.rows_needed, c.cols, c.rows), c.lines) << c.cols;
}

}  // namespace
}  // namespace brackivo
