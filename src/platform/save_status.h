#pragma once
// The outcome of a write to the data files: either done, or a short message for the user
// (and the older file left exactly as it was).

#include <string>

namespace brackivo {

struct SaveStatus {
  bool ok = true;
  std::string message;  // e.g. "Disk full" or "Folder is read-only"; fits a 27-cell line
  explicit operator bool() const { return ok; }
  static SaveStatus failure(std::string m) { return {false, std::move(m)}; }
};

}  // namespace brackivo
