// brackivo history: the earlier versions of the data files that the saves kept, newest
// first, each with the time it was written and what the save that replaced it changed.
#include <cstdio>
#include <ctime>

#include "app/command_line.h"
#include "app/command_list.h"
#include "core/history.h"
#include "core/local_time.h"
#include "platform/cp437.h"

namespace brackivo {

int run_history_command(int argc, char** argv) {
  CLI::App app{
      "Lists the earlier versions of the data files that the pool keeps in its history/\n"
      "folder, newest first: the version's name (what `brackivo restore` takes), the time\n"
      "it was written, and what the save that replaced it changed (players added or\n"
      "removed, brackets changed, places of the results filled or cleared). Only reads.",
      "brackivo history"};
  std::string only;
  app.add_option("--file", only, "only the versions of this data file (e.g. PIKRAPLY.DAT)");
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  // Saves that keep no version say so each time; this says it for the pool as it stands.
  for (const std::string& problem : history_problems())
    std::fprintf(stderr, "brackivo history: %s\n", problem.c_str());
  std::vector<HistoryVersion> versions = list_history();
  if (versions.empty()) {
    std::fputs("brackivo history: no earlier versions are kept in this folder\n", stderr);
    return 0;
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < versions.size(); ++i) {
    const HistoryVersion& v = versions[i];
    if (!only.empty() && v.file != only) continue;
    // The next newer version of the same file, or the file as it stands now.
    const std::string newer = i + 1 < versions.size() && versions[i + 1].file == v.file
                                  ? history_path(versions[i + 1].name)
                                  : v.file;
    lines.push_back(v.name + "  " + local_time_text(std::time_t(v.written_ns / 1000000000)) + "  " +
                    cp437_to_utf8(describe_change(v.file, history_path(v.name), newer)));
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    std::printf("%s\n", it->c_str());
  return 0;
}

}  // namespace brackivo
