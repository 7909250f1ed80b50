// Feeds arbitrary bytes as the splash animation's description: the fixed
// sections and the keyframe sections become the script's table, and every
// frame of the table is applied to the described sprites.  The background
// is the fuzzer's own picture; inputs that name pictures or fonts, and the
// scene commands that load files (cross-fade, music, background, sound),
// are left out: they would read whatever path the input names.  The
// description is read from memory; only the picture lies on disk, written
// once at start.  Descriptions of more than kMaxSprites sprites are left out
// too: each further sprite runs the same code again (the reader's own limit
// of a thousand is a unit test's) and costs the run a picture lookup, a
// search of the folder for the missing file, which cost more than the rest
// of an input together at sixteen sprites.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "tests/framework/fuzz/FuzzDebugNames.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

const wchar_t kFuzzDescription[] = L"fuzz-splashanim.cfg";
constexpr double kMaxSprites = 4;

bool NamesAPicture(const std::string& bytes) {
  std::string lower(bytes);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"img", "font", "background", "file"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

void NoWait(unsigned) {}

class FuzzScript : public AnimatedAppScript {
 public:
  FuzzScript() : AnimatedAppScript(nullptr, nullptr) {}
  void ProcessSpriteCommand(CastMemberImage* sprite, int command, std::wstring argument) override {
    if (command == Command::kCrossFade || command == Command::kMusic || command == Command::kBackground ||
        command == Command::kSound) {
      return;
    }
    AnimatedAppScript::ProcessSpriteCommand(sprite, command, argument);
  }
  void ApplyEveryFrame() {
    std::vector<int> frames;
    for (const auto& entry : GetKeyframes()) frames.push_back(entry.first);
    for (int frame : frames) {
      _currentFrame = frame;
      ShowStuffAtFrame();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  char pattern[] = "/tmp/kx-splashfuzz-XXXXXX";
  if (const char* folder = ::mkdtemp(pattern)) {
    ::setenv("XDG_DATA_HOME", folder, 1);
    if (::chdir(folder) != 0) std::abort();
  }
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_SaveBMP(picture, "bg.bmp");
  SDL_FreeSurface(picture);
  File::SetVendor(L"KxFuzz");
  ConfigFile::_disableCfgBackupGeneration = true;
  AnimatedAppScript::SetDelay(&NoWait);
  kxtest::FillDebugNameSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The sample game's description is under 2 KB; a much larger one only
  // costs the reader more of the same lines.
  if (size > 16 * 1024) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (NamesAPicture(bytes)) return 0;
  const std::string description = "[main]\nbackground=bg.bmp\n" + bytes;
  {
    ConfigFile probe(kFuzzDescription, description, nullptr, false, false);
    if (!(static_cast<double>(probe.Value(L"animations", L"num", 0.0)) <= kMaxSprites)) return 0;
  }
  FuzzScript script;
  script.BeginAnimationFromBytes(kFuzzDescription, description, false);
  script.SetupSprites();
  script.ApplyEveryFrame();
  script.TotalFrames();
  script.CleanUpAnimation(0);
  return 0;
}
