#pragma once
// A part of the program that needs a big library of its own (the workbook reader, the integer
// solver) lives in a module beside the program, so that the full-screen program and the
// commands that never use it do not load that library at start-up. The module is loaded the
// first time a function of it is asked for and stays loaded.

#include <string>

namespace brackivo {

struct ModuleFunction {
  void* address = nullptr;  // null when the module or the function cannot be had
  std::string error;        // then what is wrong, in one line
};

struct ModuleFile {
  std::string path;   // empty when there is none
  std::string error;  // then what is wrong, in one line
};

// Where the file `name` of the program's own (a module, the commands' program) is: beside
// the running program (a build tree), else in the folder the modules are installed in.
ModuleFile module_file(const std::string& name);

// The function `function` of the module file `module` ("brackivo-workbooks.so"), looked for
// beside the running program (a build tree) and then in the folder the modules are installed
// in. Safe to call from several threads.
ModuleFunction module_function(const std::string& module, const char* function);

}  // namespace brackivo
