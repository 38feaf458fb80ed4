#include "rounds/bracket_saver.h"

#include <string>

#include "bracket/screen_places.h"
#include "bracket/version_notice.h"
#include "platform/text_helpers.h"
#include "rounds/round_mode.h"
#include "store/data_files.h"
#include "ui/message_box.h"

namespace brackivo {

namespace {

// The why of a failed save, centred on the middle line of the usual box (27 inner cells).
void show_save_failure(const SaveStatus& status) {
  std::string why = status.message.empty() ? "The Disk Refused It" : status.message;
  if (why.size() > 27) why.resize(27);
  int col = 27 + int(27 - why.size()) / 2;
  const std::string kept = kept_file_line(status, "Older File Is Kept");
  const int kept_col = kept.size() == 18 ? 30 : 27 + int(27 - kept.size()) / 2;
  message_box(kUsualBox, {{21, 30, "Bracket Was Not Saved"}, {23, col, why}, {25, kept_col, kept}});
}

}  // namespace

bool players_file_full_for(const std::string& name) {
  auto records = read_players();
  if (!records) return false;
  const std::string wanted = trim_blanks(name);
  int others = 0;
  for (const auto& record : *records) {
    // A player on file is replaced in place: the file does not grow, however full it is.
    if (trim_blanks(record.name) == wanted) return false;
    ++others;
  }
  return others >= kMaxPlayers;
}

void show_players_file_full() {
  message_box(kRosterBox, {{22, 44, "Players File Is Full"}, {23, 42, "100 Players At The Most"}});
}

bool save_bracket(Bracket& bracket, int mode) {
  if (mode == kPlayerMode) {
    // The roster refuses a 101st player before the picks are entered; this keeps the
    // promise for every other way a save could get here.
    if (players_file_full_for(bracket.player_name)) {
      show_players_file_full();
      return false;
    }
    SaveStatus status = save_player_bracket(bracket);
    if (!status) show_save_failure(status);
    tell_version_not_kept(status, kUsualBox);
    return bool(status);
  }
  SaveStatus status = save_results(bracket);
  if (!status) show_save_failure(status);
  tell_version_not_kept(status, kUsualBox);
  return bool(status);
}

}  // namespace brackivo
