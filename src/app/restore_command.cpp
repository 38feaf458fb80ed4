// brackivo restore VERSION: puts an earlier version of a data file back. It is a save like
// the program's own: it takes the pool's lock, and the file it replaces goes into history/,
// so that the restore can be undone in turn.
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/command_list.h"
#include "platform/file_layer.h"
#include "store/history.h"
#include "store/pool_lock.h"

namespace brackivo {

int run_restore_command(int argc, char** argv) {
  CLI::App app{
      "Puts VERSION (a name that `brackivo history` lists, e.g.\n"
      "PIKRAPLY.DAT.20261223T214007.123456Z) back in place of its data file. The file it\n"
      "replaces is kept in history/ in turn. Refused while another copy of the program\n"
      "has the pool open.",
      "brackivo restore"};
  std::string name;
  app.add_option("VERSION", name, "the version to put back")->required();
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  auto version = find_history_version(name);
  struct stat st;
  if (!version && name.find('/') == std::string::npos &&
      ::lstat(pool_path(history_path(name)).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return command_failure("restore",
                           history_path(name) + " is no version the saves kept (not a plain file)");
  if (!version)
    return command_failure("restore", "no version " + name + " in history/ (see brackivo history)");
  auto lock = take_pool_lock("restore");
  if (!lock) return 1;
  SaveStatus status = restore_version(*version);
  if (!status)
    return command_failure("restore",
                           version->file + " was not restored: " + status.full_message());
  tell_version_not_kept("restore", version->file, status);
  tell("restore", version->name + " is back as " + version->file);
  return 0;
}

}  // namespace brackivo
