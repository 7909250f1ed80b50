// The sample game folder that the build puts beside the test executables
// (<build>/game): the tests that read shipped content find it from their
// own executable's place.
#pragma once

#include <unistd.h>

#include <string>

namespace match3test {

inline std::string SampleGameFolder() {
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  return path.substr(0, path.rfind('/')) + "/../../game";
}

}  // namespace match3test
