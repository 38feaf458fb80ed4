#include "ui/message_box.h"

#include <cstdint>

#include "platform/keys.h"
#include "platform/text_helpers.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {
constexpr int kBoxAttr = 79;     // bright white on red
constexpr int kTextAttr = 78;    // yellow on red
constexpr int kPauseTicks = 55;  // three seconds
}  // namespace

void message_box(const Rect& box, const std::vector<MessageLine>& lines) {
  const auto [top, left, bottom, right] = box;
  ScopedWindow window(top, left, bottom, right, kBoxAttr);
  paint_rect(top, left, bottom, right, kBoxAttr);
  for (const MessageLine& line : lines) {
    locate(line.row, line.col);
    print_at_cursor(line.text, kTextAttr);
  }
  ring_bell();
  pause_ticks_or_key(kPauseTicks);
}

bool question_box(const Rect& box, const std::vector<MessageLine>& lines, std::string answer) {
  const auto [top, left, bottom, right] = box;
  const MessageLine& prompt = lines.back();
  const int answer_row = prompt.row;
  const int answer_col = prompt.col + int(prompt.text.size()) + 1;
  ring_bell();
  {
    ScopedWindow window(top, left, bottom, right, kBoxAttr);
    paint_rect(top, left, bottom, right, kBoxAttr);
    for (const MessageLine& line : lines) {
      locate(line.row, line.col);
      print_at_cursor(line.text, kTextAttr);
    }
    int16_t code = 0;
    do {
      ask_yes_no(answer, "", code, kTextAttr, kBoxAttr, answer_row, answer_col);
    } while (code != keys::kEnter);
  }
  return upper_case(answer) == "Y";
}

void message_box3(const std::string& line1, const std::string& line2, const std::string& line3,
                  int col) {
  message_box(kUsualBox, {{21, col, line1}, {23, col, line2}, {25, col, line3}});
}

}  // namespace brackivo
