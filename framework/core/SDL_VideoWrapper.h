// SDL_VideoWrapper: the engine's one way to the screen and to SDL's events.
// It adds two things to SDL 1.2:
//
//  * full-screen fitting: when the display does not have the game's aspect
//    the mode is set at the display's size, the game area centred with
//    black borders, and screen-sized blits and fills shifted by the border
//    offsets;
//  * the hosted display: inside a host program there is no window; the video
//    surface is an off-screen 32-bit surface (pixels 0x00RRGGBB) that the
//    host copies out, an update count tells the host that it changed, and
//    events come from a queue that the host fills.
//
// Everything else forwards to SDL.  All state is process-wide and belongs
// to the main thread (hosted: the host's thread inside the entry points).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

class SDL_VideoWrapper {
 public:
  SDL_VideoWrapper() = default;
  ~SDL_VideoWrapper() = default;

  // Hosted mode, set by the Framework from IsEmbeddedInKXN2Host() when it
  // starts and cleared when it goes.
  static void SetHosted(bool on) { _hosted = on; }
  static bool IsHosted() { return _hosted; }

  static SDL_Surface* SDL_SetVideoModeWrapper(bool fullScreen, int w, int h, int bpp, unsigned flags);
  static SDL_Surface* SDL_GetVideoSurface();
  // Black bands around the game area of a wide-screen mode.
  static void RenderBorders(SDL_Surface* surface);
  // SDL_UpperBlit / SDL_FillRect after the wide-screen shift of the
  // destination rectangle (changed in place).
  static int SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);
  static int SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour);
  // Updates of the stored (hosted) surface are counted: one per rectangle,
  // one per SDL_UpdateRect, one per SDL_Flip.
  static void SDL_UpdateRects(SDL_Surface* surface, int n, SDL_Rect* rects);
  static void SDL_UpdateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
  static int SDL_Flip(SDL_Surface* surface);
  static uint32_t GetUpdateCount(bool reset);
  // Clears the stored surface when it is this one, then frees it.
  static void SDL_FreeSurface(SDL_Surface* surface);
  // Hosted: the oldest queued event (1), or 0 with the event untouched.
  static int SDL_PollEvent(SDL_Event* event);
  // Hosted: a copy of the whole native record is queued; 1.
  static int SDL_PushEvent(SDL_Event* event);
  static size_t QueuedEvents() { return Queue().size(); }
  static void ClearQueue() { Queue().clear(); }

  static bool IsWideScreen() { return _isWideScreenFormat; }
  static void ForceStretch(int on) { _forceStretch = on; }
  static int GetOffsetX() { return _wideScreenXOffset; }
  static int GetOffsetY() { return _wideScreenYOffset; }
  // The display's size: read from SDL_GetVideoInfo before the first mode
  // is set (the desktop's size then), or given here.
  static void SetDisplaySize(int w, int h);
  static void DisplaySize(int& w, int& h);

  // Pass-throughs.
  static SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                           Uint32 a) {
    return ::SDL_CreateRGBSurface(flags, w, h, depth, r, g, b, a);
  }
  static SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch, Uint32 r, Uint32 g,
                                               Uint32 b, Uint32 a) {
    return ::SDL_CreateRGBSurfaceFrom(pixels, w, h, depth, pitch, r, g, b, a);
  }
  static void SDL_GetClipRect(SDL_Surface* s, SDL_Rect* r) { ::SDL_GetClipRect(s, r); }
  static SDL_bool SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* r) { return ::SDL_SetClipRect(s, r); }
  static int SDL_LockSurface(SDL_Surface* s) { return ::SDL_LockSurface(s); }
  static void SDL_UnlockSurface(SDL_Surface* s) { ::SDL_UnlockSurface(s); }
  static Uint32 SDL_GetTicks() { return ::SDL_GetTicks(); }
  static void SDL_Delay(Uint32 ms) { ::SDL_Delay(ms); }
  static const SDL_VideoInfo* SDL_GetVideoInfo() { return ::SDL_GetVideoInfo(); }
  static int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key) { return ::SDL_SetColorKey(s, flag, key); }
  static int SDL_SetAlpha(SDL_Surface* s, Uint32 flag, Uint8 alpha) { return ::SDL_SetAlpha(s, flag, alpha); }
  static Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
    return ::SDL_MapRGB(const_cast<SDL_PixelFormat*>(f), r, g, b);
  }
  static Uint32 SDL_MapRGBA(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return ::SDL_MapRGBA(const_cast<SDL_PixelFormat*>(f), r, g, b, a);
  }
  static void SDL_GetRGB(Uint32 p, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b) {
    ::SDL_GetRGB(p, const_cast<SDL_PixelFormat*>(f), r, g, b);
  }
  static void SDL_GetRGBA(Uint32 p, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b, Uint8* a) {
    ::SDL_GetRGBA(p, const_cast<SDL_PixelFormat*>(f), r, g, b, a);
  }
  static int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* sr, SDL_Surface* dst, SDL_Rect* dr) {
    return ::SDL_UpperBlit(src, sr, dst, dr);
  }
  static int SDL_SoftStretch(SDL_Surface* src, SDL_Rect* sr, SDL_Surface* dst, SDL_Rect* dr) {
    return ::SDL_SoftStretch(src, sr, dst, dr);
  }
  static int SDL_FillRect(SDL_Surface* dst, SDL_Rect* r, Uint32 colour) { return ::SDL_FillRect(dst, r, colour); }
  static SDL_Surface* SDL_ConvertSurface(SDL_Surface* s, SDL_PixelFormat* f, Uint32 flags) {
    return ::SDL_ConvertSurface(s, f, flags);
  }
  static void SDL_Quit() { ::SDL_Quit(); }

  static int32_t _desiredScreenX;
  static int32_t _desiredScreenY;
  static int32_t _wideScreenX;
  static int32_t _wideScreenY;
  static int32_t _wideScreenXOffset;
  static int32_t _wideScreenYOffset;
  static bool _isWideScreenFormat;
  static bool _isDoubleBuffered;
  static int32_t _forceStretch;
  static SDL_Surface* _stored_LastVideoSurface;
  static uint32_t _updateRectCount;

 private:
  static void ResetStatics(int w, int h);
  static void ComputeOffsets(int w, int h);
  static void Shift(SDL_Surface* dst, SDL_Rect* rect);
  static std::deque<SDL_Event>& Queue();

  static bool _hosted;
  static int _displayW;
  static int _displayH;
};
