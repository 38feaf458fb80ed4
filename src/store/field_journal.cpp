// The journal of a change of several data files: a header line, then for each file a line
// "FILE NAME SIZE" (or "FILE NAME -" for a file that was not there) and its bytes, then a
// line "END". It is written whole or not at all, so a journal that does not read to its end
// is no journal of this program's.
#include "store/field_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "store/data_files.h"

namespace brackivo {

namespace {

constexpr const char* kHeader = "BRACKIVO JOURNAL 1\n";
// More than the files of one change can hold when they read as their kinds (the field's
// results, own teams, region names and ratings are some tens of kilobytes; a players file of
// the most players the pool takes some hundreds).
constexpr size_t kJournalLimit = 4 * 1024 * 1024;

struct KeptFile {
  std::string name;
  std::optional<std::string> bytes;  // nullopt: the file was not there
};

enum class Slurp { kMissing, kRead, kUnreadable, kTooBig };

// Whether this process is making a save of its own change (save_jointly).
bool saving_own_change = false;

Slurp slurp(const std::string& path, std::string& out, size_t limit) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? Slurp::kMissing : Slurp::kUnreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > limit) {
    const bool big = S_ISREG(st.st_mode) && size_t(st.st_size) > limit;
    ::close(fd);
    return big ? Slurp::kTooBig : Slurp::kUnreadable;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + size_t(std::max<ssize_t>(n, 0)) > limit) {
      ::close(fd);
      return Slurp::kUnreadable;
    }
    if (n == 0) break;
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  return Slurp::kRead;
}

std::optional<std::vector<KeptFile>> parse(const std::string& text) {
  std::vector<KeptFile> files;
  size_t at = std::string_view(kHeader).size();
  if (text.compare(0, at, kHeader) != 0) return std::nullopt;
  for (;;) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line == "END") return at == text.size() ? std::optional(files) : std::nullopt;
    if (line.rfind("FILE ", 0) != 0) return std::nullopt;
    const size_t blank = line.rfind(' ');
    if (blank <= 5) return std::nullopt;
    KeptFile kept{line.substr(5, blank - 5), std::nullopt};
    const std::string size = line.substr(blank + 1);
    if (size != "-") {
      if (size.empty() || size.size() > 9 || size.find_first_not_of("0123456789") != size.npos)
        return std::nullopt;
      const size_t n = std::stoul(size);
      if (at + n + 1 > text.size() || text[at + n] != '\n') return std::nullopt;
      kept.bytes = text.substr(at, n);
      at += n + 1;
    }
    files.push_back(std::move(kept));
  }
}

// The journal's files; nullopt when there is none. `damaged` when one is there that does not
// read as a journal.
std::optional<std::vector<KeptFile>> read_journal(bool* damaged = nullptr) {
  if (damaged) *damaged = false;
  std::string text;
  const Slurp read = slurp(pool_path(kFieldJournalFile), text, kJournalLimit);
  if (read == Slurp::kMissing) return std::nullopt;
  auto files = read == Slurp::kRead ? parse(text) : std::nullopt;
  if (!files && damaged) *damaged = true;
  return files;
}

void flush_folder() {
  int fd = ::open(pool_path(".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)file_layer().sync(fd);
  ::close(fd);
}

std::string listing(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

}  // namespace

JointSave joint_write(std::string file, std::optional<std::string> bytes) {
  JointSave save{file, nullptr};
  save.save = [file = std::move(file), bytes = std::move(bytes)] {
    return bytes ? write_data_file(file, *bytes) : remove_data_file(file);
  };
  return save;
}

JointOutcome save_jointly(const std::vector<JointSave>& saves) {
  JointOutcome outcome;
  if (saves.empty()) return outcome;
  auto failed = [&](std::string why) {
    outcome.ok = false;
    outcome.failure = std::move(why);
    return outcome;
  };
  std::vector<std::string> files;
  for (const JointSave& save : saves)
    files.push_back(save.file);
  if (SaveStatus begun = begin_joint_change(files); !begun)
    return failed(std::string(kFieldJournalFile) + " was not saved: " + begun.full_message() +
                  "; nothing was written");
  std::vector<std::string> saved;
  for (const JointSave& save : saves) {
    // A save that rewrites its file from the one it replaces (the players file, record by
    // record) reads that file, not the journal's copy of it, whose identity is no file's.
    saving_own_change = true;
    SaveStatus status = save.save();
    saving_own_change = false;
    if (status) {
      saved.push_back(save.file);
      outcome.saved.emplace_back(save.file, status);
      continue;
    }
    const std::string why = save.file + " was not saved: " + status.full_message();
    outcome.saved.clear();
    if (saved.empty()) {
      end_joint_change();
      return failed(why + "; nothing was written");
    }
    const bool one = saved.size() == 1;
    if (SaveStatus undone = undo_joint_change(); !undone)
      return failed(why + "; " + listing(saved) + (one ? " was" : " were") +
                    " saved and cannot be put back yet (" + undone.full_message() +
                    "): the pool reads as it was, and the next command that writes puts " +
                    (one ? "it" : "them") + " back");
    return failed(why + "; " + listing(saved) + ", saved before, " + (one ? "is" : "are") +
                  " put back: the pool is as it was");
  }
  if (SaveStatus done = end_joint_change(); !done) {
    undo_joint_change();
    outcome.saved.clear();
    return failed(std::string(kFieldJournalFile) + " cannot be removed: " + done.full_message() +
                  "; the pool reads as it was");
  }
  return outcome;
}

SaveStatus begin_joint_change(const std::vector<std::string>& files) {
  struct stat st;
  if (::lstat(pool_path(kFieldJournalFile).c_str(), &st) == 0)
    return SaveStatus::failure(std::string(kFieldJournalFile) + " is there already");
  std::string journal = kHeader;
  for (const std::string& name : files) {
    std::string bytes;
    switch (slurp(pool_path(name), bytes, kJournalLimit)) {
      case Slurp::kMissing:
        journal += "FILE " + name + " -\n";
        break;
      case Slurp::kRead:
        journal += "FILE " + name + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
        break;
      case Slurp::kUnreadable:
        return SaveStatus::failure("Cannot read " + name);
      case Slurp::kTooBig:
        return SaveStatus::failure(name + " is too big to keep in the journal (over 4 MiB)");
    }
  }
  journal += "END\n";
  // A journal that could not be read back whole would be taken for a damaged one.
  if (journal.size() > kJournalLimit)
    return SaveStatus::failure("the files are too big to keep in the journal (over 4 MiB)");
  return write_file_atomically(pool_path(kFieldJournalFile), journal, kFieldJournalTempFile);
}

SaveStatus end_joint_change() {
  if (!delete_file(pool_path(kFieldJournalFile)) && errno != ENOENT)
    return SaveStatus::failure(describe_file_error(errno));
  flush_folder();
  return {};
}

SaveStatus undo_joint_change(std::vector<std::string>* put_back) {
  bool damaged = false;
  auto files = read_journal(&damaged);
  if (damaged)
    return SaveStatus::failure(std::string(kFieldJournalFile) +
                               " is damaged: a change of several files was left unfinished");
  if (!files) return {};
  for (const KeptFile& kept : *files) {
    std::string now;
    const Slurp read = slurp(pool_path(kept.name), now, kJournalLimit);
    if (kept.bytes && read == Slurp::kRead && now == *kept.bytes) continue;
    if (!kept.bytes && read == Slurp::kMissing) continue;
    SaveStatus status =
        kept.bytes ? write_data_file(kept.name, *kept.bytes) : remove_data_file(kept.name);
    if (!status) return status;
    if (put_back) put_back->push_back(kept.name);
  }
  return end_joint_change();
}

std::optional<std::optional<std::string>> journal_view(const std::string& path) {
  if (saving_own_change) return std::nullopt;
  struct stat st;
  if (::lstat(pool_path(kFieldJournalFile).c_str(), &st) != 0) return std::nullopt;
  auto files = read_journal();
  if (!files) return std::nullopt;
  for (const KeptFile& kept : *files)
    if (pool_path(kept.name) == path)
      return std::optional<std::optional<std::string>>(std::in_place, kept.bytes);
  return std::nullopt;
}

}  // namespace brackivo
