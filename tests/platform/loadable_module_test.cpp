#include "platform/loadable_module.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

// The test program stands beside the modules in the build tree, as the program does.
TEST(LoadableModule, FindsAFunctionBesideTheProgramOrSaysWhatIsMissing) {
  struct Case {
    const char* module;
    const char* function;
    const char* says;  // empty when the function is found
  } cases[] = {
      {"brackivo-workbooks.so", "brackivo_read_workbook_sheet", ""},
      {"brackivo-integer-solver.so", "brackivo_solve_binary_programme", ""},
      {"brackivo-workbooks.so", "no_such_function",
       "brackivo-workbooks.so has no no_such_function"},
      {"brackivo-nothing.so", "brackivo_read_workbook_sheet",
       "brackivo-nothing.so is not installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + c.function);
    const ModuleFunction found = module_function(c.module, c.function);
    if (*c.says == 0) {
      EXPECT_NE(found.address, nullptr);
      EXPECT_EQ(found.error, "");
    } else {
      EXPECT_EQ(found.address, nullptr);
      EXPECT_EQ(found.error.rfind(c.says, 0), 0u) << found.error;
    }
    // Asked again, the same answer: the module stays loaded, or stays missing.
    EXPECT_EQ(module_function(c.module, c.function).address, found.address);
  }
}

}  // namespace
}  // namespace brackivo
