#include "platform/terminal_console_notice.h"

#include "platform/keys.h"

namespace brackivo {

std::vector<std::string> size_notice_lines(int rows_needed, int cols, int rows) {
  const std::string texts[] = {
      rows >= rows_needed ? std::string("Please make the terminal at least 80 columns wide.")
                          : "Please make the terminal at least 80 x " +
                                std::to_string(rows_needed) + " characters.",
      "It is " + std::to_string(cols) + " x " + std::to_string(rows) + " now.",
      "Press q to quit.",
  };
  std::vector<std::string> out;
  for (const std::string& text : texts) {
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find(' ', pos);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && int(line.size() + 1 + word.size()) > cols) {
        out.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
  }
  for (std::string& s : out)
    if (int(s.size()) > cols) s.resize(size_t(cols > 0 ? cols : 0));
  return out;
}

bool is_notice_quit_key(const KeyStroke& key) {
  constexpr int16_t kCtrlC = 3;
  const int16_t code = key.code();
  return code == 'q' || code == 'Q' || code == keys::kEsc || code == kCtrlC;
}

}  // namespace brackivo
