// brackivo history: the earlier versions of the data files that the saves kept, newest
// first, each with the time it was written, what it holds and what restoring it undoes.
#include <cstdio>
#include <ctime>

#include "app/command_line.h"
#include "app/command_list.h"
#include "model/local_time.h"
#include "platform/cp437.h"
#include "store/history.h"
#include "store/history_description.h"

namespace brackivo {

int run_history_command(int argc, char** argv) {
  CLI::App app{
      "Lists the earlier versions of the data files that the pool keeps in its history/\n"
      "folder, newest first: the version's name (what `brackivo restore` takes), the time\n"
      "it was written, what it holds, and what restoring it undoes: the save that\n"
      "replaced it (players added or removed, brackets changed, places of the results\n"
      "filled or cleared) and every later save of that file. Only reads.",
      "brackivo history"};
  std::string only;
  app.add_option("--file", only, "only the versions of this data file (e.g. PIKRAPLY.DAT)");
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  // Saves that keep no version say so each time; this says it for the pool as it stands.
  for (const std::string& problem : history_problems())
    tell("history", problem);
  std::vector<HistoryVersion> versions = list_history();
  if (versions.empty()) {
    tell("history", "no earlier versions are kept in this folder");
    return 0;
  }
  std::vector<std::string> lines;
  // The versions come file by file, oldest first within each file.
  for (size_t first = 0, end = 0; first < versions.size(); first = end) {
    const std::string& file = versions[first].file;
    while (end < versions.size() && versions[end].file == file)
      ++end;
    if (!only.empty() && file != only) continue;
    const std::vector<HistoryVersion> of_file(versions.begin() + long(first),
                                              versions.begin() + long(end));
    const std::vector<std::string> texts = describe_versions(file, of_file);
    for (size_t i = 0; i < of_file.size(); ++i)
      lines.push_back(of_file[i].name + "  " +
                      local_time_text(std::time_t(of_file[i].written_ns / 1000000000)) + "  " +
                      cp437_to_utf8(texts[i]));
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    std::printf("%s\n", it->c_str());
  return 0;
}

}  // namespace brackivo
