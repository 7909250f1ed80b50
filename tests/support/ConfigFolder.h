// A game folder of the test's own for the settings-file tests, made the
// working folder with no settings files loaded.
#pragma once

#include <filesystem>
#include <string>

#include "framework/core/ConfigFile.h"

namespace kxtest {

// Makes KX_TEST_BINARY_DIR/<group>/<name> afresh with an empty "cfg" folder,
// keeps the working folder in `saved` and moves into the new one, then drops
// the loaded settings files and turns encryption off.  Answers the folder.
inline std::filesystem::path EnterConfigFolder(const std::string& group, const std::string& name,
                                               std::filesystem::path& saved) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KX_TEST_BINARY_DIR) / group / name;
  fs::remove_all(root);
  fs::create_directories(root / "cfg");
  saved = fs::current_path();
  fs::current_path(root);
  ConfigFile::DeleteGlobalConfigs();
  ConfigFile::TurnEncryption(false);
  return root;
}

}  // namespace kxtest
