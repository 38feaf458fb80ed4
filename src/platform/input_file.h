#pragma once
// A file a command reads as its input: only a regular file (a folder, a device, a pipe or a
// socket is refused before a byte is read), and only up to a bound, read piece by piece so
// that a file growing meanwhile is stopped at the bound too.

#include <cstddef>
#include <string>

namespace brackivo {

struct InputFile {
  std::string bytes;
  std::string error;  // set, bytes empty, when the file was not read: "PATH is a folder"
};

// `what_limit` says the bound in words for the message ("a form has at most 4 MiB"). A
// relative path is taken in the pool folder (platform/file_layer.h), as if the command ran
// there; the message names the path as given.
InputFile read_input_file(const std::string& path, size_t limit, const std::string& what_limit);

}  // namespace brackivo
