#include "platform/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace brackivo {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> module_folders() {
  std::vector<fs::path> folders;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(self.parent_path());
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
  // A module is built and installed with the program, so its calls into the libraries are
  // bound as they are first made: a run pays only for those of the code it runs.
  if (void* handle = dlopen(file.path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return {handle, {}};
  const char* why = dlerror();
  return {nullptr, why ? why : "cannot load " + file.path};
}

}  // namespace

ModuleFile module_file(const std::string& name) {
  std::string tried;
  for (const fs::path& folder : module_folders()) {
    const fs::path path = folder / name;
    std::error_code ec;
    if (fs::exists(path, ec)) return {path.string(), {}};
    tried += (tried.empty() ? "" : ", ") + folder.string();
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
