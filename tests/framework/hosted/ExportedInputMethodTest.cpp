// The built plug-in exports the input-method functions under their
// undecorated C names (read with nm from the library file).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm on the library's dynamic symbol table, gathers the names of its global functions in a
// set and looks up each expected name there. A pipe that cannot be opened gives an empty set,
// which the test reports before any look-up.
std::set<std::string> DefinedDynamicSymbols(const char* library) {
  std::set<std::string> names;
  const std::string command = std::string("nm -D --defined-only '") + library + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // Lines without three fields are skipped, and T marks a global symbol in the code section.
    // Names are not demangled, so a function exported with C++ linkage would not match its plain
    // name.
    if (fields >> address >> kind >> name && kind == "T") names.insert(name);
  }
  ::pclose(pipe);
  return names;
}

TEST(ExportedInputMethod, EveryFunctionUnderItsCName) {
  const std::set<std::string> names = DefinedDynamicSymbols(KX_PLUGIN_PATH);
  ASSERT_FALSE(names.empty()) << "nm read nothing from " << KX_PLUGIN_PATH;
  for (const char* expected :
       {"InputMethod_Init", "InputMethod_InitFromOther", "InputMethod_Quit", "InputMethod_Reset",
        "InputMethod_GetEventNumber", "InputMethod_MoveNextEvent", "InputMethod_GetCurrentMessage",
        "InputMethod_GetCurrentEditingString", "InputMethod_GetCurrentCursorPosition",
        "InputMethod_GetInputMethodName", "InputMethod_PostEvent"}) {
    // EXPECT lets the loop go on, so one run lists every absent name.
    EXPECT_EQ(names.count(expected), 1u) << expected;
  }
}

}  // namespace
