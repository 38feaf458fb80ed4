// Fuzz target for the readers of the pool folder's data files, and the writers that follow
// them. The first byte of an input picks the file the rest becomes:
//   0 PIKRATMS.DAT  read, saved and read again: the table must come back value for value;
//   1 PIKRAPLY.DAT  every reader of the players (the fast ones judge it and read it as the
//                   line-by-line reading does), the score calculation, a save and a delete
//                   of the first name: the save keeps its records, the delete leaves none;
//                   a file that is no whole records is refused by both and stays as it is;
//   2 BRACKIVO.CNF  the configuration;
//   3 SCORES.DAT    the score lines, loaded and ranked.
// The files live in a scratch folder of the fuzzer's own (tools/run-fuzzers.sh passes
// absolute corpus paths, so the change of directory is harmless).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/scoring.h"
#include "platform/file_layer.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/history.h"
#include "store/pool_lock.h"
#include "store/score_file.h"

namespace {

using namespace brackivo;

void check(bool condition) {
  if (!condition) std::abort();
}

void write_bytes(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(pool_path(name).c_str(), "wb");
  check(f != nullptr);
  if (size) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

void remove_data_files() {
  for (const char* name : {kConfigFile, kResultsFile, kPlayersFile, kPlayersTempFile, kScoresFile,
                           kResultsTempFile, kScoresTempFile, kLockFile})
    std::remove(pool_path(name).c_str());
  std::error_code ignored;
  std::filesystem::remove_all(pool_path(kHistoryFolder), ignored);
}

std::string file_bytes(const char* name) {
  std::string bytes;
  FILE* f = std::fopen(pool_path(name).c_str(), "rb");
  check(f != nullptr);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

// Missing places read back as "" whichever form they were saved in.
Bracket normalised(Bracket b) {
  for_each_place([&](int r, int s, int c) {
    if (is_missing(value_at(b, {r, s, c}))) value_at(b, {r, s, c}).clear();
  });
  return b;
}

void fuzz_results(const uint8_t* data, size_t size) {
  write_bytes(kResultsFile, data, size);
  BracketSlots table;
  load_results(table);
  check(bool(save_results(table)));
  BracketSlots again;
  load_results(again);
  check(normalised(again) == normalised(table));
  auto values = read_values(kResultsFile);
  check(values && values->size() == size_t(kBracketValues));
}

int count_named(const std::string& name) {
  int n = 0;
  scan_players([&](PlayerRecord& r) {
    if (trim_blanks(r.name) == name) ++n;
    return true;
  });
  return n;
}

// The readings at the speed of the bytes judge the file as the line-by-line reading does, and
// the picks are its records' values.
void check_fast_readings() {
  std::vector<PlayerRecord> records;
  const CheckedRead lines = scan_players_checked([&](PlayerRecord& record) {
    records.push_back(record);
    return true;
  });
  const CheckedRead checked = check_players_file();
  check(checked.problem == lines.problem && checked.result == lines.result);
  size_t at = 0;
  bool same = true;
  const CheckedRead picks = scan_player_picks([&](const PlayerPicks& record) {
    same = same && at < records.size() && record.name == records[at].name;
    for (size_t g = 0; same && g < record.winner.size(); ++g)
      same = record.winner[g] == records[at].bracket.winner[g];
    ++at;
    return true;
  });
  check(picks.problem == lines.problem && picks.result == lines.result);
  check(!lines.problem.empty() || (same && at == records.size()));
}

void fuzz_players(const uint8_t* data, size_t size) {
  write_bytes(kPlayersFile, data, size);
  check_fast_readings();
  auto records = read_players();
  const bool any = players_exist();
  check(any == (records.has_value() && !records->empty()));
  std::vector<std::string> names = read_player_names();
  check(names.size() <= size_t(kMaxPlayers));

  BracketSlots results;
  load_results(results);
  PlayerBracket buffer;
  if (any) {
    check(bool(score_players(results, buffer)));
    const std::vector<RankedScore> ranked = load_ranked_scores();
    check(ranked.size() <= size_t(kMaxPlayers));
  }
  if (names.empty()) return;

  const std::string name = names.front();
  PlayerBracket bracket;
  check(load_player(name, bracket));
  value_at(bracket, {1, 18, 2}) = name;
  const int before = count_named(name);
  check(before >= 1);
  // A file that is no whole records is never rewritten: the save and the delete are both
  // refused, naming a line, and the file stays byte for byte. Otherwise every record of the
  // name is replaced in place, so their number stays.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const SaveStatus saved = save_player_bracket(bracket);
  if (!saved) {
    check(saved.message.rfind("Bad PIKRAPLY.DAT line ", 0) == 0);
    check(!bool(delete_player(name)));
    check(file_bytes(kPlayersFile) == bytes);
    return;
  }
  check(count_named(name) == before);
  check(bool(delete_player(name)));
  check(count_named(name) == 0);
}

void fuzz_configuration(const uint8_t* data, size_t size) {
  write_bytes(kConfigFile, data, size);
  const std::string suffix = load_configuration();
  check(suffix.empty() || suffix == "\r\n");
}

void fuzz_scores(const uint8_t* data, size_t size) {
  write_bytes(kScoresFile, data, size);
  // Every line, however many, ranked with its place in the file.
  const std::vector<RankedScore> ranked = load_ranked_scores();
  std::vector<bool> seen(ranked.size());
  for (const RankedScore& r : ranked) {
    check(r.position >= 1 && size_t(r.position) <= ranked.size() && !seen[size_t(r.position - 1)]);
    seen[size_t(r.position - 1)] = true;
  }
}

}  // namespace

// Every save is flushed to disk: a folder in memory keeps that from setting the pace.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char in_memory[] = "/dev/shm/brackivo-fuzz-XXXXXX";
  char on_disk[] = "/tmp/brackivo-fuzz-XXXXXX";
  char* folder = mkdtemp(in_memory);
  if (!folder) folder = mkdtemp(on_disk);
  if (!folder) std::abort();
  file_layer().pool_folder = folder;
  static std::string scratch = folder;
  std::atexit([] {
    remove_data_files();
    rmdir(scratch.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  remove_data_files();
  const uint8_t mode = data[0] % 4;
  ++data;
  --size;
  switch (mode) {
    case 0:
      fuzz_results(data, size);
      break;
    case 1:
      fuzz_players(data, size);
      break;
    case 2:
      fuzz_configuration(data, size);
      break;
    default:
      fuzz_scores(data, size);
      break;
  }
  return 0;
}
