// Feeds arbitrary "renderswf://" paths to the Flash frame loader over the
// tests' fake player: byte 0 is the frame count the movie reports, 0 to 15
// (its low four bits; 0 makes the query fail, and with 0 or 1 the path's own
// "frames=" counts), the rest is the text after the prefix, a byte a
// character.  A movie of 200 default-sized frames made a 4 MB surface for
// nearly every input the fuzzer tried, and an input's time goes with the
// surface's size; large surfaces are still reached through the path's
// sizes and frame count.  Every surface made is checked against the loader's bounds.
// The player hands out one kept bitmap for every frame (its pixels drawn
// once, grown when a larger frame is asked for): drawing each frame's pixels
// anew took nearly all of an input's time at the larger frame sizes, and the
// loader's copying and bounds are what is searched here, not the picture.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/scene/SWFHelper.h"
#include "tests/framework/fuzz/FuzzDebugNames.h"
#include "tests/framework/support/FakeFlashPlayer.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

class KeptBitmapPlayer : public flashtest::FakeFlashPlayer {
 public:
  intptr_t SendPlayerMessage(FlashWindow window, unsigned message, uintptr_t wParam, void* lParam) override {
    auto it = windows.find(window);
    if (message != FlashMessages::kGetFrameBitmap || it == windows.end())
      return FakeFlashPlayer::SendPlayerMessage(window, message, wParam, lParam);
    const int w = it->second.width > 0 ? it->second.width : 0;
    const int h = it->second.height > 0 ? it->second.height : 0;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pixels_.size() < count) pixels_.resize(count, 0x80FF8000u);
    info_ = FlashBitmapInfo{w, h, w * 4, pixels_.data()};
    static_cast<FlashBitmapRecord*>(lParam)->bitmap = Handle();
    ++handedOut;
    return 0;
  }
  bool DescribeBitmap(void* bitmap, FlashBitmapInfo* info) override {
    if (bitmap != Handle()) return FakeFlashPlayer::DescribeBitmap(bitmap, info);
    *info = info_;
    return true;
  }
  void DeleteBitmap(void* bitmap) override {
    if (bitmap != Handle()) return FakeFlashPlayer::DeleteBitmap(bitmap);
    --handedOut;
  }
  int handedOut = 0;  // bitmaps not yet given back

 private:
  void* Handle() { return &info_; }
  std::vector<uint32_t> pixels_;
  FlashBitmapInfo info_{};
};

KeptBitmapPlayer* gPlayer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  gPlayer = new KeptBitmapPlayer();
  RegisterFlashPlayerControl(gPlayer);
  BindFlashPlayerControl();
  kxtest::FillDebugNameSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int frames = data[0] & 15;
  gPlayer->totalFrames = frames == 0 ? -1 : frames;
  std::wstring path = L"renderswf://";
  for (size_t i = 1; i < size; ++i) path += static_cast<wchar_t>(data[i]);
  SDL_Surface* s = SWFHelperLoadAsSDLSurface(path);
  if (s) {
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    if (bytes > kMaxSwfSurfaceBytes || s->format->BytesPerPixel != 4) std::abort();
    SDL_FreeSurface(s);
  }
  if (!gPlayer->windows.empty()) std::abort();  // every window is destroyed
  if (gPlayer->handedOut != 0) std::abort();   // every frame's bitmap is given back
  gPlayer->sent.clear();
  gPlayer->requests.clear();
  return 0;
}
