// SIGINT, SIGTERM and SIGHUP reach the real program in each of its dialogs: it ends by
// that signal, the terminal is restored (main screen, cursor, no mouse reports) and the
// pool folder is exactly as it was. The runs go side by side, each in a pool of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/dialog_tour.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::map<std::string, std::string> folder_files(const fs::path& pool) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(pool))
    files[e.path().filename().string()] = file_bytes(e.path());
  return files;
}

// One dialog and one signal; "" when all went well, else what did not.
std::string signal_in_dialog(const Dialog& dialog, int sig, int index) {
  const std::string what = std::string(dialog.name) + " / " + strsignal(sig) + ": ";
  const fs::path pool = fresh_pool("signal-" + std::to_string(index));
  put_file(pool / "PIKRATMS.DAT", field_results_lf());
  if (dialog.players) put_file(pool / "PIKRAPLY.DAT", players_lf(3));
  put_file(pool / "SCORES.DAT", "Player 1                 0\r\n");
  LaunchOptions options;
  options.path = BRACKIVO_BINARY;
  options.working_dir = pool.string();
  options.env.push_back({"BRACKIVO_PRINTER", "/dev/null"});
  PtyProcess p(options);
  if (std::string(dialog.name) != "title") p.up();  // ends the title's pause at once
  if (!dialog.reach(p)) return what + "the dialog was not reached\n" + p.screen_dump();
  const auto before = folder_files(pool);
  p.kill(sig);
  auto status = p.wait_exit(milliseconds(5000));
  if (!status) return what + "the program did not end\n" + p.screen_dump();
  std::string why;
  if (!WIFSIGNALED(*status) || WTERMSIG(*status) != sig)
    why += " ended with status " + std::to_string(*status) + ";";
  why += terminal_left_unrestored(p);
  if (folder_files(pool) != before) why += " the pool folder changed;";
  return why.empty() ? "" : what + why;
}

TEST(SignalE2e, EveryDialogEndsCleanlyOnSigintSigtermAndSighup) {
  struct Run {
    const Dialog* dialog;
    int sig;
  };
  const std::vector<Dialog> all = dialogs();
  std::vector<Run> runs;
  for (const Dialog& d : all)
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
      runs.push_back({&d, sig});

  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  std::vector<std::thread> workers;
  for (int w = 0; w < 10; ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < runs.size();) {
        std::string failure = signal_in_dialog(*runs[i].dialog, runs[i].sig, int(i));
        if (!failure.empty()) {
          std::lock_guard<std::mutex> g(lock);
          failures.push_back(failure);
        }
      }
    });
  for (auto& t : workers)
    t.join();
  for (const std::string& f : failures)
    ADD_FAILURE() << f;
  std::printf("signals: %zu runs (%zu dialogs x 3 signals), %zu failed\n", runs.size(), all.size(),
              failures.size());
}

}  // namespace
}  // namespace brackivo::e2e
