// The "renderswf://" loader: the path grammar, the frame layout and the
// capture of each frame from a hidden player window.  Depends on the Flash
// binding, ConfigFile (a "cfg=" settings file) and Debug (log lines).
#include "framework/scene/SWFHelper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"

namespace {

constexpr size_t kSwfPrefixLength = 12;  // "renderswf://"
constexpr int kSwfDefaultWidth = 80;
constexpr int kSwfDefaultHeight = 60;
// At 4 bytes a pixel, 80-pixel frames take 320 bytes each: 204 make 65280 and stay side by side,
// 205 make 65600 and are stacked.
constexpr size_t kSwfSideBySideLimit = 65536;  // bytes of a row of frames

// The text after the first `key` up to the next "&" or the end; `found`
// tells whether the key was there.
std::wstring SwfKeyText(const std::wstring& text, const wchar_t* key, bool* found = nullptr) {
  const size_t at = text.find(key);
  if (found) *found = at != std::wstring::npos;
  if (at == std::wstring::npos) return std::wstring();
  const size_t from = at + std::wcslen(key);
  const size_t end = text.find(L'&', from);
  // In "width=120&height=90" the key "width=" gives "120"; the last key's text runs to the end.
  return text.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from);
}

// The integer after the first `key`, or `fallback` when absent or below 1.
int SwfKeyNumber(const std::wstring& text, const wchar_t* key, int fallback) {
  bool found = false;
  const std::wstring value = SwfKeyText(text, key, &found);
  if (!found) return fallback;
  const long n = std::wcstol(value.c_str(), nullptr, 10);
  // Text that is not a number parses as 0 and so gives the fallback: "width=abc" yields 80. The
  // upper cap keeps the value within int before the cast, and the caller applies the real size
  // limits.
  return n < 1 ? fallback : static_cast<int>(std::min<long>(n, 1L << 30));
}

bool SwfTooLong(Debug& log, const std::wstring& text, const wchar_t* what) {
  if (text.size() <= kMaxSwfText) return false;
  log.DebugVar2(0, L"SWFHelperLoadAsSDLSurface: the %ls is longer than %d characters; the path is refused.", what,
                static_cast<int>(kMaxSwfText));
  return true;
}

// Asks the player for the window's current frame and copies it to (x, y) on the surface. A
// missing, unreadable or wrongly sized bitmap leaves that area as it was, and the loader goes on
// with the next frame.
void SwfCopyFrame(FlashPlayerControl* player, FlashWindow window, SDL_Surface* surface, int x, int y, int w, int h,
                  Debug& log) {
  FlashBitmapRecord record;
  player->SendPlayerMessage(window, FlashMessages::kGetFrameBitmap, 0, &record);
  FlashBitmapInfo info;
  if (record.bitmap && player->DescribeBitmap(record.bitmap, &info) && info.bits) {
    // The bitmap must be the frame's size: its rows are read w x 4 bytes long.
    if (info.width != w || info.height != h) {
      log.DebugVar2(1, L"SWFHelperLoadAsSDLSurface: a %dx%d frame bitmap for a %dx%d frame is skipped.", info.width,
                    info.height, w, h);
    } else if (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0) {
      const auto* bits = static_cast<const unsigned char*>(info.bits);
      const size_t row = static_cast<size_t>(w) * 4;
      for (int r = 0; r < h; ++r) {
        unsigned char* to = static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y + r) * surface->pitch +
                            static_cast<size_t>(x) * 4;
        // The bitmap's rows run from bottom to top and the surface's from top to bottom: for h =
        // 60, surface row 0 takes bitmap row 59. The target steps by the surface's pitch, which
        // can be longer than a frame's row.
        std::memcpy(to, bits + static_cast<size_t>(h - 1 - r) * row, row);
      }
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
  }
  // Each bitmap received is deleted here, whether it was copied or skipped; otherwise one would
  // leak for every frame.
  if (record.bitmap) player->DeleteBitmap(record.bitmap);
}

}  // namespace

// Builds one surface holding the movie's frames in a row or a column; the caller owns it. Null
// means no player, a refused path, or a window or surface that could not be made. Player messages
// that fail are at most logged, and the capture goes on.
SDL_Surface* SWFHelperLoadAsSDLSurface(const std::wstring& path) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player) return nullptr;
  Debug log(L"SWFHelper");
  if (SwfTooLong(log, path, L"path") || path.size() < kSwfPrefixLength) return nullptr;
  const std::wstring rest = path.substr(kSwfPrefixLength);
  const size_t question = rest.find(L'?');
  const std::wstring movie = rest.substr(0, question);
  // A path without "?" is treated as if it named this settings file, so it goes through the cfg
  // branch below.
  std::wstring params = question == std::wstring::npos ? std::wstring(L"cfg=cfg/renderswf.cfg") : rest.substr(question + 1);

  bool hasCfg = false;
  const std::wstring cfgName = SwfKeyText(params, L"cfg=", &hasCfg);
  if (hasCfg) {
    bool hasSection = false;
    std::wstring section = SwfKeyText(params, L"section=", &hasSection);
    if (!hasSection) section = L"variables";
    ConfigFile settings(cfgName, nullptr, false, false, false, false, false);
    std::wstring replaced;
    for (const std::wstring& key : settings.GetKeysInSection(section)) {
      replaced += key + L"=" + static_cast<std::wstring>(settings.Value(section, key, L"NoDefault")) + L"&";
      // Stops a large section from growing the text without bound; the length check after the loop
      // then refuses the path.
      if (replaced.size() > kMaxSwfText) break;
    }
    if (SwfTooLong(log, replaced, L"parameter text of the settings section")) return nullptr;
    // The settings replace the path's parameters altogether, so a "width=" written beside "cfg="
    // has no effect. Keys width 120 and height 90 become "width=120&height=90&".
    params = replaced;
  }
  const int w = SwfKeyNumber(params, L"width=", kSwfDefaultWidth);
  const int h = SwfKeyNumber(params, L"height=", kSwfDefaultHeight);
  const std::wstring call = SwfKeyText(params, L"call=");
  // Checked before the window exists, so a refusal has nothing to release. Passing it also means
  // that at least one frame fits kMaxSwfSurfaceBytes, which keeps the byte quotient for maxFrames
  // at 1 or more.
  if (w > kMaxSwfFrameSide || h > kMaxSwfFrameSide ||
      static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kMaxSwfSurfaceBytes) {
    log.DebugVar2(0, L"SWFHelperLoadAsSDLSurface: a %dx%d frame is too large; the path is refused.", w, h);
    return nullptr;
  }

  // From here on, each return must destroy this window first.
  FlashWindow window = player->CreatePlayerWindow(FlashParentWindow(), w, h, false);
  if (!window) return nullptr;
  // The record holds only a pointer, so the narrow text needs a named string that lives through
  // the send; moviePath below is kept for the same reason.
  const std::string narrowParams = Debug::WS2S(params);
  FlashTextRecord variables;
  variables.text = narrowParams.c_str();
  if (!FlashSend(window, FlashMessages::kPutVariables, variables)) {
    log.DebugVar2(1, L"Failed to send parameters to the SWFHelperLoadAsSDLSurface - %ls", params.c_str());
  }
  FlashTextRecord mode;
  mode.text = "Transparent";
  if (!FlashSend(window, FlashMessages::kPutWindowMode, mode)) log.DebugVar2(1, L"FPCM_PUT_WMODE - failed?");
  const std::string moviePath = FlashMoviePath(movie);
  FlashTextRecord load;
  load.text = moviePath.c_str();
  FlashSend(window, FlashMessages::kLoadMovie, load);
  FlashIntRecord quality;
  quality.value = 1;
  FlashSend(window, FlashMessages::kQuality, quality);
  FlashTextRecord access;
  access.text = "always";
  if (!FlashSend(window, FlashMessages::kScriptAccess, access)) log.DebugVar2(1, L"FPCM_PUT_ALLOWSCRIPTACCESS - failed?");

  FlashIntRecord total;
  int n;
  // A total of 1, or no answer, leaves the count to "frames=": a one-frame movie with "frames=12"
  // is captured 12 times, each time with its own frame variables.
  if (FlashSend(window, FlashMessages::kTotalFrames, total) && total.value != 1) {
    n = total.value;
  } else {
    n = SwfKeyNumber(params, L"frames=", 1);
  }
  if (n < 1) n = 1;
  const bool stacked = static_cast<size_t>(n) * static_cast<size_t>(w) * 4 >= kSwfSideBySideLimit;
  // The movie's frame count is outside data: the surface stays bounded.
  const size_t frameBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // A row needs no side limit of its own, because staying below 65536 bytes already keeps it under
  // 16384 pixels; a column is limited by how many heights fit kMaxSwfSurfaceSide.
  const int maxFrames = std::min({kMaxSwfFrames, stacked ? kMaxSwfSurfaceSide / h : n,
                                  static_cast<int>(kMaxSwfSurfaceBytes / frameBytes)});
  if (n > maxFrames) {
    log.DebugVar2(0, L"SWFHelperLoadAsSDLSurface: %d frames asked for, %d captured.", n, maxFrames);
    n = maxFrames;
  }
  // Frames are copied as raw bytes without conversion, so these masks must match the bitmap's
  // 32-bit pixels, blue in the lowest bits and alpha in the highest.
  SDL_Surface* surface = stacked ? SDL_CreateRGBSurface(0, w, h * n, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
                                 : SDL_CreateRGBSurface(0, w * n, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  if (!surface) {
    player->DestroyPlayerWindow(window);
    return nullptr;
  }
  if (params.find(L"play=true") != std::wstring::npos) player->Play(window);
  for (int i = 0; i < n; ++i) {
    // With 80x60 frames, frame 2 lands at x 160 in a row or at y 120 in a column.
    const int x = stacked ? 0 : i * w, y = stacked ? i * h : 0;
    // Two ints of up to 11 characters and 14 of fixed text need 37 bytes with the terminator, so
    // 64 is enough.
    char frameVars[64];
    std::snprintf(frameVars, sizeof frameVars, "frame=%d&frames=%d", i, n);
    FlashTextRecord vars;
    vars.text = frameVars;
    if (!FlashSend(window, FlashMessages::kPutVariables, vars)) log.DebugVar2(1, L"FPCM_PUT_FLASHVARS - failed?");
    FlashIntRecord go;
    go.value = i;
    if (!FlashSend(window, FlashMessages::kGotoFrame, go)) log.DebugVar2(2, L"FPCM_GOTOFRAME - failed?");
    // The call comes after the frame's variables and the jump to it, and before the copy, so the
    // movie's function runs for this frame ahead of its capture.
    if (!call.empty()) FlashPlayerCallFunctionList(window, call, nullptr, 0);
    SwfCopyFrame(player, window, surface, x, y, w, h, log);
  }
  player->DestroyPlayerWindow(window);
  return surface;
}
