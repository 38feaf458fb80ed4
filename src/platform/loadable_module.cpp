#include "platform/loadable_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

namespace brackivo {

namespace {

// The running program's folder, then the installed modules' (plain calls: a command looks
// here before anything else it does).
std::vector<std::string> module_folders() {
  std::vector<std::string> folders;
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  if (length > 0 && size_t(length) < sizeof self) {
    const std::string program(self, size_t(length));
    const size_t slash = program.rfind('/');
    if (slash != std::string::npos) folders.push_back(slash == 0 ? "/" : program.substr(0, slash));
  }
#ifdef BRACKIVO_MODULEDIR
  folders.push_back(BRACKIVO_MODULEDIR);
#endif
  return folders;
}

struct LoadedModule {
  void* handle = nullptr;
  std::string error;
};

LoadedModule load(const std::string& module) {
  const ModuleFile file = module_file(module);
  if (file.path.empty()) return {nullptr, file.error};
  // Every call is bound at load, though that costs a command some 100,000 instructions: a
  // module whose libraries have changed under it (a system upgrade of one of them) is then
  // refused here in one line, not stopped by the loader half way through the command.
  if (void* handle = dlopen(file.path.c_str(), RTLD_NOW | RTLD_LOCAL)) return {handle, {}};
  const char* why = dlerror();
  return {nullptr, why ? why : "cannot load " + file.path};
}

}  // namespace

ModuleFile module_file(const std::string& name) {
  std::string tried;
  for (const std::string& folder : module_folders()) {
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) return {path, {}};
    tried += (tried.empty() ? "" : ", ") + folder;
  }
  return {{}, name + " is not installed (looked in " + tried + ")"};
}

ModuleFunction module_function(const std::string& module, const char* function) {
  static std::mutex guard;
  static std::map<std::string, LoadedModule> loaded;
  std::lock_guard lock(guard);
  auto at = loaded.find(module);
  if (at == loaded.end()) at = loaded.emplace(module, load(module)).first;
  if (!at->second.handle) return {nullptr, at->second.error};
  dlerror();
  void* address = dlsym(at->second.handle, function);
  if (!address) return {nullptr, module + " has no " + function};
  return {address, {}};
}

}  // namespace brackivo
