// Feeds arbitrary bytes to the level description reader as "cfg/jewel.cfg".
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "match3/JewelConfigFile.h"

namespace {

std::string WorkFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/kx-jewelfuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    std::string f = made ? made : "/tmp";
    ::setenv("XDG_DATA_HOME", (f + "/data").c_str(), 1);
    File::SetVendor(L"KxFuzz");
    ConfigFile::_disableCfgBackupGeneration = true;
    ConfigFile::TurnEncryption(false);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WorkFolder() + "/jewel.cfg";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  JewelConfigFile file(std::wstring(path.begin(), path.end()), false);
  for (int n = -1; n <= 12; ++n)
    for (int r = -1; r <= 3; ++r) file.GetRound(n, r);
  return 0;
}
