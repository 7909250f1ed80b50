// The sample game folder that the build puts beside the test executables
// (<build>/game): the tests that read shipped content find it from their
// own executable's place, or where the build names it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace match3test {

inline std::string SampleGameFolder() {
#ifdef KX_SAMPLE_GAME_DIR
  // A build without content of its own reads the one the normal build made.
  return KX_SAMPLE_GAME_DIR;
#endif
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  return path.substr(0, path.rfind('/')) + "/../../game";
}

// A fresh copy of a game folder's data (not its programs) at root, run
// from there, with the user's folders under root/home; Restore puts the
// working folder and the environment back.
class SampleGameCopy {
 public:
  void Make(const std::filesystem::path& game, const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(game)) {
      const std::string name = entry.path().filename().string();
      if (name == "KXN2" || name.ends_with(".so")) continue;
      fs::copy(entry.path(), root / name, fs::copy_options::recursive);
    }
    fs::create_directories(root / "home" / "run");
    for (const char* var : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "HOME"}) {
      const char* old = std::getenv(var);
      saved_.emplace_back(var, old ? old : "");
    }
    ::setenv("XDG_RUNTIME_DIR", (root / "home" / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    savedDir_ = fs::current_path();
    fs::current_path(root);
  }
  void Restore() {
    if (!savedDir_.empty()) std::filesystem::current_path(savedDir_);
    for (const auto& [var, value] : saved_) {
      if (value.empty()) {
        ::unsetenv(var.c_str());
      } else {
        ::setenv(var.c_str(), value.c_str(), 1);
      }
    }
    saved_.clear();
    savedDir_.clear();
  }

 private:
  std::filesystem::path savedDir_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace match3test
