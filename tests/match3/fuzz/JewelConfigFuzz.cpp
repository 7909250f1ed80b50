// Feeds arbitrary bytes to the level description reader ("cfg/jewel.cfg"),
// read from memory, and asks for every round by position, in range or not.
#include <cstdint>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigImageLoader.h"
#include "framework/core/File.h"
#include "match3/levels/JewelConfigFile.h"
#include "tests/framework/fuzz/FuzzDebugNames.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  File::SetVendor(L"KxFuzz");
  ConfigFile::_disableCfgBackupGeneration = true;
  ConfigFile::TurnEncryption(false);
  kxtest::FillDebugNameSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The sample game's description is under 20 KB; a larger one only costs
  // the reader more of the same lines.
  if (size > 64 * 1024) return 0;
  {
    JewelConfigFile file(L"cfg/jewel.cfg", std::string(reinterpret_cast<const char*>(data), size));
    for (int n = -1; n <= 12; ++n)
      for (int r = -1; r <= 3; ++r) file.GetRound(n, r);
  }
  // No board images are made here: the standing loader only notes what was
  // asked for, and those notes would pile up from input to input.
  ConfigImageLoader::ClearRequests();
  return 0;
}
