#include "platform/file_layer.h"

#include <unistd.h>

namespace brackivo {

namespace {
FileLayer* g_installed = nullptr;
}

FileLayer::FileLayer() : sync([](int fd) { return ::fsync(fd); }) {}

int FileLayer::injected_fault(FileStep step, const std::string& path) const {
  return fault_hook ? fault_hook(step, path) : 0;
}

void FileLayer::remember(const std::string& path, const FileIdentity& identity) {
  seen_[path] = identity;
}

std::optional<FileIdentity> FileLayer::remembered(const std::string& path) const {
  auto it = seen_.find(path);
  if (it == seen_.end()) return std::nullopt;
  return it->second;
}

FileLayer& file_layer() {
  static FileLayer process_layer;
  return g_installed ? *g_installed : process_layer;
}

std::string pool_path(const std::string& name) {
  const std::string& folder = file_layer().pool_folder;
  if (folder.empty() || name.empty() || name.front() == '/') return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileLayerScope::FileLayerScope(FileLayer& layer) : previous_(g_installed) {
  g_installed = &layer;
}
FileLayerScope::~FileLayerScope() {
  g_installed = previous_;
}

}  // namespace brackivo
