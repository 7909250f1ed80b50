// Feeds arbitrary bytes to the settings-file reader and its look-ups, with
// and without the global settings file's rules and in scrambled form.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/ConfigFile.h"
#include "framework/File.h"

namespace {

std::string WorkFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/kx-cfgfuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    std::string f = made ? made : "/tmp";
    ::setenv("XDG_DATA_HOME", (f + "/data").c_str(), 1);
    File::SetVendor(L"KxFuzz");
    ConfigFile::_disableCfgBackupGeneration = true;
    return f;
  }();
  return folder;
}

void Exercise(ConfigFile& cfg) {
  for (const std::wstring& section : cfg.GetSectionsThatStartWith(L"")) {
    for (const std::wstring& key : cfg.GetKeysInSection(section)) {
      cfg.Value(section, key, L"NoDefault");
      cfg.ValueAsPoint(section, key, FrPoint());
      cfg.ValueAsColor(section, key, Color());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = WorkFolder();
  const std::string path = folder + "/fuzz.cfg";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const std::wstring name(path.begin(), path.end());
  const bool scrambled = size > 0 && (data[0] & 1);
  ConfigFile::TurnEncryption(false);
  if (scrambled) {
    // Read the bytes as a scrambled copy.
    std::rename(path.c_str(), (path + "e").c_str());
    ConfigFile::TurnEncryption(true);
  }
  {
    ConfigFile cfg(name, false, false, scrambled, true, size > 1 && (data[1] & 1));
    Exercise(cfg);
    // The same text as define, parent and string table of another file.
    ConfigFile child(name, &cfg, false, false, scrambled, true, false);
    child.Value(L"s", L"k", L"x");
    Exercise(child);
  }
  ConfigFile::TurnEncryption(true);
  return 0;
}
