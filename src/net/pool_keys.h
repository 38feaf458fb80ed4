#pragma once
// The server's own files in the pool folder, beside the data files:
//   JOINCODE.KEY  the pool's join code, one line: made once, replaced by `serve --new-code`
//   PLAYERS.KEY   per player who has a private link, two lines: the name (code page 437,
//                 outer blanks removed) and the SHA-256 of the link's secret; the secret
//                 itself is kept nowhere
//   KEYS.LCK      held for a moment by whoever changes one of them (serve, invite)
// Both go through a temporary file that is flushed and renamed over the old one, and are
// readable by their owner alone.

#include <optional>
#include <string>
#include <vector>

#include "platform/save_status.h"
#include "store/server_files.h"

namespace brackivo {

struct PlayerKey {
  std::string name;  // code page 437, trimmed
  std::string hash;  // sha256_hex of the secret
};

// Held while the key files are read and changed: the other processes of the pool wait.
class KeysLock {
 public:
  KeysLock();
  ~KeysLock();
  KeysLock(const KeysLock&) = delete;
  KeysLock& operator=(const KeysLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The join code on file, if there is a readable one.
std::optional<std::string> read_join_code();
// Makes a new join code and writes it; nullopt after a failure, said in `status`.
std::optional<std::string> make_join_code(SaveStatus& status);

// Every player's key on file (none when there is no file).
std::vector<PlayerKey> read_player_keys();
SaveStatus write_player_keys(const std::vector<PlayerKey>& keys);
// The name whose key is the secret's hash; nullopt for none.
std::optional<std::string> player_of_secret(const std::vector<PlayerKey>& keys,
                                            const std::string& secret);
// Gives the player a new secret (the old link stops working) and writes the keys; the
// secret, or nullopt with the failure in `status`. Takes the keys' lock itself.
std::optional<std::string> issue_player_secret(const std::string& name, SaveStatus& status);

}  // namespace brackivo
