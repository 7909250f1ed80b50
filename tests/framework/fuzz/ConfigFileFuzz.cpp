// Feeds arbitrary bytes to the settings-file reader and its look-ups, with
// and without the global settings file's rules and in scrambled form.  The
// bytes are read from memory: an input costs no file written or looked up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

const std::wstring kName = L"fuzz.cfg";

void Exercise(ConfigFile& cfg) {
  // The list names a section once for each of its keys, in order: each
  // section's keys are read once, not once per key.
  const std::vector<std::wstring> sections = cfg.GetSectionsThatStartWith(L"");
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0 && sections[i] == sections[i - 1]) continue;
    const std::wstring& section = sections[i];
    for (const std::wstring& key : cfg.GetKeysInSection(section)) {
      cfg.Value(section, key, L"NoDefault");
      cfg.ValueAsPoint(section, key, FrPoint());
      cfg.ValueAsColor(section, key, Color());
    }
  }
}

}  // namespace

// Runs once, outside the inputs, so its allocations are no suspected leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  char pattern[] = "/tmp/kx-cfgfuzz-XXXXXX";
  if (const char* folder = ::mkdtemp(pattern)) ::setenv("XDG_DATA_HOME", folder, 1);
  File::SetVendor(L"KxFuzz");
  ConfigFile::_disableCfgBackupGeneration = true;
  // Every debug object keeps its name in a table slot, and a slot used for
  // the first time allocates.  Use every slot once here, so an input's
  // objects reuse slots and the fuzzer's leak check runs only on real leaks
  // (each suspected leak costs it a scan of the whole heap).
  for (int i = 0; i <= Debug::kMaxId; ++i) Debug slot(kName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Odd first byte: the bytes are a scrambled copy.
  const bool scrambled = size > 0 && (data[0] & 1);
  const bool bareLines = size > 1 && (data[1] & 1);
  ConfigFile cfg(kName, bytes, nullptr, scrambled, bareLines);
  Exercise(cfg);
  // The same text as define, parent and string table of another file.
  ConfigFile child(kName, bytes, &cfg, scrambled, false);
  child.Value(L"s", L"k", L"x");
  Exercise(child);
  return 0;
}
