// Feeds arbitrary "renderswf://" paths to the Flash frame loader over the
// tests' fake player: byte 0 is the frame count the movie reports (0 makes
// the query fail), the rest is the text after the prefix, a byte a
// character.  Every surface made is checked against the loader's bounds.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/scene/SWFHelper.h"
#include "tests/framework/fuzz/FuzzDebugNames.h"
#include "tests/framework/support/FakeFlashPlayer.h"

namespace {
flashtest::FakeFlashPlayer* gPlayer = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gPlayer = new flashtest::FakeFlashPlayer();
  RegisterFlashPlayerControl(gPlayer);
  BindFlashPlayerControl();
  kxtest::FillDebugNameSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  gPlayer->totalFrames = data[0] == 0 ? -1 : data[0];
  std::wstring path = L"renderswf://";
  for (size_t i = 1; i < size; ++i) path += static_cast<wchar_t>(data[i]);
  SDL_Surface* s = SWFHelperLoadAsSDLSurface(path);
  if (s) {
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    if (bytes > kMaxSwfSurfaceBytes || s->format->BytesPerPixel != 4) std::abort();
    SDL_FreeSurface(s);
  }
  if (!gPlayer->windows.empty()) std::abort();  // every window is destroyed
  gPlayer->sent.clear();
  gPlayer->requests.clear();
  return 0;
}
