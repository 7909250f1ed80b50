// The jewel game's tests on a copy of the sample game folder: what the
// engine needs set before the game is made (SDL 1.2's dummy drivers, the
// tests' clock, the copy to run from, no settings loaded, a command line),
// put back once the game is gone; and the copy's settings pointed at a
// local service.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/match3/SampleGameFolder.h"

namespace match3test {

class SampleJewelSession {
 public:
  void Begin(const std::filesystem::path& root, const wchar_t* program = L"game") {
    enginetest::UseSdl12DummyDrivers();
    Debug::SetClock(&enginetest::FakeTicks);
    folder.Make(KX_SAMPLE_GAME_DIR, root);
    ConfigFile::DeleteGlobalConfigs();
    Framework::UseArguments({program}, false);
  }
  // After the game went; `exitChecks` as the program's end makes them.
  void End(bool exitChecks = true) {
    Debug::SetClock(nullptr);
    if (exitChecks) Framework::ExitChecks();
    Framework::UseProcessCommandLine();
    ConfigFile::DeleteGlobalConfigs();
    folder.Restore();
    enginetest::UseSdl12DummyDrivers();
  }

  // The copy's distributor settings name the game's own service at `port`
  // (the sample names a fixed one, as the run script rewrites it); the
  // number of addresses changed.
  static int UseServicePort(const std::filesystem::path& root, int port) {
    const std::filesystem::path distributor = root / "cfg" / "distributor.cfg";
    std::string text;
    {
      std::ifstream in(distributor, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string now = "port=" + std::to_string(port);
    int replaced = 0;
    for (size_t at; (at = text.find("port=8080")) != std::string::npos; ++replaced) text.replace(at, 9, now);
    std::ofstream(distributor, std::ios::binary | std::ios::trunc) << text;
    return replaced;
  }

  SampleGameCopy folder;
};

}  // namespace match3test
