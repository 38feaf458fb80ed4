#include "platform/line_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace brackivo {
namespace {

struct Line {
  size_t end, next;
  bool operator==(const Line&) const = default;
};

// The rule byte by byte: CR LF, a bare LF or a bare CR ends a line.
std::vector<Line> reference(std::string_view text, size_t from) {
  std::vector<Line> lines;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\n') lines.push_back({i, i + 1});
    if (text[i] != '\r') continue;
    const bool lf = i + 1 < text.size() && text[i + 1] == '\n';
    lines.push_back({i, i + 1 + lf});
    i += lf;
  }
  return lines;
}

std::vector<Line> found(std::string_view text, size_t from) {
  std::vector<Line> lines;
  LineEnds ends(text, from);
  Line line{};
  while (ends.next(line.end, line.next))
    lines.push_back(line);
  return lines;
}

// Texts of every length around the 64-byte blocks, dense in line ends of each kind, so that
// a CR LF falls across every block boundary and a CR ends a text; each walked from every line
// start.
TEST(LineEnds, FindsEveryLineEndAsTheByteByByteRuleDoes) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', ' ', '\r', '\n', '\0', '\xe9'};
  for (int round = 0; round < 400; ++round) {
    const size_t size = size_t(round) % 260;
    std::string text;
    for (size_t i = 0; i < size; ++i)
      text += alphabet[random() % (round % 3 == 0 ? 6 : 4)];
    if (round % 5 == 0 && !text.empty()) text.back() = '\r';
    const std::vector<Line> all = reference(text, 0);
    ASSERT_EQ(found(text, 0), all) << round;
    for (const Line& start : all)
      ASSERT_EQ(found(text, start.next), reference(text, start.next)) << round;
  }
  // Passing over n ends at once lands where n calls of next() do, or stops where the text
  // runs out.
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (size_t i = 0; i < size_t(round) * 3; ++i)
      text += alphabet[random() % 4];
    const std::vector<Line> all = reference(text, 0);
    for (size_t n : {size_t(1), size_t(2), size_t(7), size_t(144), all.size(), all.size() + 1}) {
      if (n == 0) continue;
      LineEnds ends(text);
      size_t next = 0;
      const size_t passed = ends.skip(n, next);
      ASSERT_EQ(passed, std::min(n, all.size())) << round;
      ASSERT_EQ(next, passed ? all[passed - 1].next : 0) << round << " " << n;
      // And the walk goes on from there.
      Line line{};
      if (passed < all.size()) {
        ASSERT_TRUE(ends.next(line.end, line.next));
        ASSERT_EQ(line, all[passed]) << round;
      } else {
        ASSERT_FALSE(ends.next(line.end, line.next));
      }
    }
  }
  EXPECT_TRUE(found("", 0).empty());
  EXPECT_TRUE(found("no end", 0).empty());
  EXPECT_EQ(found(std::string(63, 'a') + "\r\n", 0), (std::vector<Line>{{63, 65}}));
  EXPECT_EQ(found(std::string(63, 'a') + "\r", 0), (std::vector<Line>{{63, 64}}));
  EXPECT_EQ(found(std::string(64, 'a') + "\r\nb\r", 0), (std::vector<Line>{{64, 66}, {67, 68}}));
}

}  // namespace
}  // namespace brackivo
