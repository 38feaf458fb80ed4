#pragma once
// The outcome of a write to the data files: either done, or a short message for the user
// (and the older file left exactly as it was).

#include <string>

namespace brackivo {

struct SaveStatus {
  bool ok = true;
  std::string message;  // e.g. "Disk full" or "Folder is read-only"; fits a 27-cell line
  // The whole story where the short message leaves something out (which line of which file),
  // for the command front ends; empty when the message says it all.
  std::string detail;
  // A save that went through but kept no earlier version: why not (fits a 27-cell line).
  std::string version_not_kept;
  explicit operator bool() const { return ok; }
  // The detail when there is one, else the message.
  const std::string& full_message() const { return detail.empty() ? message : detail; }
  static SaveStatus failure(std::string m, std::string detail = {}) {
    return {false, std::move(m), std::move(detail), {}};
  }
};

}  // namespace brackivo
