#include "net/pool_keys.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/secrets.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "platform/text_helpers.h"
#include "store/data_files.h"

namespace brackivo {

namespace {

// A key file's lines; its size is bounded, since the pool holds at most 100 players.
constexpr size_t kKeyFileLines = 4096;

SaveStatus write_private(const std::string& name, const std::string& temp,
                         const std::string& bytes) {
  const std::string path = pool_path(name);
  SaveStatus status = write_file_atomically(path, bytes, temp);
  if (status) ::chmod(path.c_str(), 0600);
  return status;
}

}  // namespace

KeysLock::KeysLock() {
  fd_ = ::open(pool_path(kKeysLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

KeysLock::~KeysLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> read_join_code() {
  auto lines = read_values(kJoinCodeFile, 1);
  if (!lines || lines->empty() || (*lines)[0].size() != 32) return std::nullopt;
  return (*lines)[0];
}

std::optional<std::string> make_join_code(SaveStatus& status) {
  std::string code = random_secret();
  std::string bytes;
  append_value(bytes, code);
  status = write_private(kJoinCodeFile, kJoinCodeTempFile, bytes);
  if (!status) return std::nullopt;
  return code;
}

std::vector<PlayerKey> read_player_keys() {
  std::vector<PlayerKey> keys;
  auto lines = read_values(kPlayerKeysFile, kKeyFileLines);
  if (!lines) return keys;
  for (size_t i = 0; i + 1 < lines->size(); i += 2)
    keys.push_back({(*lines)[i], (*lines)[i + 1]});
  return keys;
}

SaveStatus write_player_keys(const std::vector<PlayerKey>& keys) {
  std::string bytes;
  for (const PlayerKey& key : keys) {
    append_value(bytes, key.name);
    append_value(bytes, key.hash);
  }
  return write_private(kPlayerKeysFile, kPlayerKeysTempFile, bytes);
}

std::optional<std::string> player_of_secret(const std::vector<PlayerKey>& keys,
                                            const std::string& secret) {
  if (secret.size() != 32) return std::nullopt;
  const std::string hash = sha256_hex(secret);
  for (const PlayerKey& key : keys)
    if (same_secret(key.hash, hash)) return key.name;
  return std::nullopt;
}

std::optional<std::string> issue_player_secret(const std::string& name, SaveStatus& status) {
  KeysLock lock;
  if (!lock.held()) {
    status = SaveStatus::failure(std::string("cannot lock ") + kKeysLockFile);
    return std::nullopt;
  }
  std::vector<PlayerKey> keys = read_player_keys();
  const std::string secret = random_secret();
  const std::string wanted = trim_blanks(name);
  bool found = false;
  for (PlayerKey& key : keys)
    if (key.name == wanted) {
      key.hash = sha256_hex(secret);
      found = true;
    }
  if (!found) keys.push_back({wanted, sha256_hex(secret)});
  status = write_player_keys(keys);
  if (!status) return std::nullopt;
  return secret;
}

}  // namespace brackivo
