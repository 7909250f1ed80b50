// Feeds arbitrary bytes as a sprite's animation script: the start settings
// (plain and numbered), then every state a script can name, once each, with
// the cues a running script receives.  Keys that name files or fonts are
// left out: they would read whatever path the input names.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

const std::wstring kScriptName = L"fuzz-anim.cfg";

bool NamesAPathOrFont(const std::string& bytes) {
  std::string lower(bytes);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("file") != std::string::npos || lower.find("font") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  char pattern[] = "/tmp/kx-animfuzz-XXXXXX";
  if (const char* folder = ::mkdtemp(pattern)) ::setenv("XDG_DATA_HOME", folder, 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  File::SetVendor(L"KxFuzz");
  ConfigFile::_disableCfgBackupGeneration = true;
  for (int i = 0; i <= Debug::kMaxId; ++i) Debug slot(kScriptName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (NamesAPathOrFont(bytes)) return 0;
  ConfigFile script(kScriptName, bytes, nullptr, false, false);
  CastMemberImage sprite(L"", &script, nullptr, nullptr);
  const int init = size > 0 ? data[0] % 4 : 0;
  sprite.StartAnimation(init, size > 1 && (data[1] & 1));
  // The look-up names a section once for each of its keys: each state runs once.
  const std::vector<std::wstring> named = script.GetSectionsThatStartWith(L"State");
  for (const std::wstring& section : std::set<std::wstring>(named.begin(), named.end())) {
    const int state = std::wcstol(section.c_str() + 5, nullptr, 10);
    sprite.DoState(state);
    sprite.Cue(&sprite, 11, std::wstring());
    sprite.Cue(&sprite, 1, 0);
  }
  sprite.StopAnimation();
  sprite.DoState(999);
  return 0;
}
