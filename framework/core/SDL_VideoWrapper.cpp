/*
 * Stands between the program and SDL's video and event calls and runs in one of two ways. When
 * hosted, the screen is a plain memory surface and events come from a private queue; otherwise the
 * calls go on to SDL. Setting a mode also decides whether the picture sits centred in a larger
 * screen, and the offsets found there steer later drawing and the black borders. All state is
 * static, so the mode has to be set before drawing, and any code using the wrapper shares it.
 */
#include "framework/core/SDL_VideoWrapper.h"

int32_t SDL_VideoWrapper::_desiredScreenX = 0;
int32_t SDL_VideoWrapper::_desiredScreenY = 0;
int32_t SDL_VideoWrapper::_wideScreenX = 0;
int32_t SDL_VideoWrapper::_wideScreenY = 0;
int32_t SDL_VideoWrapper::_wideScreenXOffset = 0;
int32_t SDL_VideoWrapper::_wideScreenYOffset = 0;
bool SDL_VideoWrapper::_isWideScreenFormat = false;
bool SDL_VideoWrapper::_isDoubleBuffered = false;
// Any non-zero value makes a full-screen request set exactly the size asked for, without centring.
int32_t SDL_VideoWrapper::_forceStretch = 1;
SDL_Surface* SDL_VideoWrapper::_stored_LastVideoSurface = nullptr;
uint32_t SDL_VideoWrapper::_updateRectCount = 0;
bool SDL_VideoWrapper::_hosted = false;
int SDL_VideoWrapper::_displayW = 0;
int SDL_VideoWrapper::_displayH = 0;

namespace {
// The hosted display's pixels read 0x00RRGGBB.
constexpr Uint32 kRedMask = 0x00FF0000;
constexpr Uint32 kGreenMask = 0x0000FF00;
constexpr Uint32 kBlueMask = 0x000000FF;
}  // namespace

std::deque<SDL_Event>& SDL_VideoWrapper::Queue() {
  // Whole native records: user events carry two pointer-sized words.
  static std::deque<SDL_Event> queue;
  return queue;
}

void SDL_VideoWrapper::SetDisplaySize(int w, int h) {
  _displayW = w;
  _displayH = h;
}

void SDL_VideoWrapper::DisplaySize(int& w, int& h) {
  // A known size is kept and SDL is not asked again. If SDL cannot tell either, the caller gets
  // the stored non-positive size and has to check for it.
  if (_displayW <= 0 || _displayH <= 0) {
    // Before the first mode SDL reports the desktop's own size.
    const SDL_VideoInfo* info = ::SDL_GetVideoInfo();
    if (info && info->current_w > 0 && info->current_h > 0) {
      _displayW = info->current_w;
      _displayH = info->current_h;
    }
  }
  w = _displayW;
  h = _displayH;
}

void SDL_VideoWrapper::ResetStatics(int w, int h) {
  _desiredScreenX = w;
  _desiredScreenY = h;
  _wideScreenX = w;
  _wideScreenY = h;
  _wideScreenXOffset = 0;
  _wideScreenYOffset = 0;
  _isWideScreenFormat = false;
}

// Needs the wide screen size to be set first. A 640 x 480 picture on 1920 x 1080 gets offsets of
// 640 and 300.
void SDL_VideoWrapper::ComputeOffsets(int w, int h) {
  _wideScreenXOffset = (_wideScreenX - w) / 2;
  _wideScreenYOffset = (_wideScreenY - h) / 2;
}

SDL_Surface* SDL_VideoWrapper::SDL_SetVideoModeWrapper(bool fullScreen, int w, int h, int bpp, unsigned flags) {
  if (_hosted) {
    SDL_Surface* s = _stored_LastVideoSurface;
    // The same size gives back the same surface with its pixels, so pointers to it stay valid; the
    // depth is not compared.
    if (s && s->w == w && s->h == h) return s;
    // This is the class's own function, which also clears the stored pointer, so an early return
    // for a bad size leaves no stale surface behind.
    if (s) SDL_FreeSurface(s);
    ResetStatics(w, h);
    if (w <= 0 || h <= 0) return nullptr;
    _stored_LastVideoSurface = ::SDL_CreateRGBSurface(0, w, h, bpp, kRedMask, kGreenMask, kBlueMask, 0);
    return _stored_LastVideoSurface;
  }
  ResetStatics(w, h);
  if (!fullScreen || _forceStretch != 0) return ::SDL_SetVideoMode(w, h, bpp, flags);

  int cx = 0;
  int cy = 0;
  DisplaySize(cx, cy);
  if (cx <= 0 || cy <= 0) return ::SDL_SetVideoMode(w, h, bpp, flags);  // no display size known: plain mode
  const float ratio = static_cast<float>(cx) / static_cast<float>(cy);
  int modeW = w;
  int modeH = h;
  // The exact comparison works because every true 4:3 size, such as 1024 x 768, rounds to the same
  // float. Any other shape uses the display's own size and centres the picture.
  if (ratio != 4.0f / 3.0f) {
    modeW = cx;
    modeH = cy;
    _isWideScreenFormat = true;
  }
  _wideScreenX = modeW;
  _wideScreenY = modeH;
  SDL_Surface* s = ::SDL_SetVideoMode(modeW, modeH, bpp, flags);
  // Whether the display took the mode: the size SDL reports now.
  const SDL_VideoInfo* info = ::SDL_GetVideoInfo();
  if (s && info && info->current_w == modeW && info->current_h == modeH) {
    if (_isWideScreenFormat) ComputeOffsets(w, h);
    return s;
  }
  // The requested mode was not taken, so the display's size is used and the picture is centred
  // even on a 4:3 screen: 640 x 480 on 1024 x 768 gets offsets of 192 and 144.
  s = ::SDL_SetVideoMode(cx, cy, bpp, flags);
  _isWideScreenFormat = true;
  _wideScreenX = cx;
  _wideScreenY = cy;
  ComputeOffsets(w, h);
  return s;
}

SDL_Surface* SDL_VideoWrapper::SDL_GetVideoSurface() {
  return _hosted ? _stored_LastVideoSurface : ::SDL_GetVideoSurface();
}

void SDL_VideoWrapper::RenderBorders(SDL_Surface* s) {
  if (!_isWideScreenFormat || !s) return;
  // Fills obey the clip rectangle, which could cut off the borders, so it is lifted while they are
  // drawn and then restored.
  SDL_Rect clip;
  ::SDL_GetClipRect(s, &clip);
  ::SDL_SetClipRect(s, nullptr);
  const Uint32 black = ::SDL_MapRGB(s->format, 0, 0, 0);
  auto fill = [&](int x, int y, int w, int h) {
    // An offset of 0 means there is no border on that side.
    if (w <= 0 || h <= 0) return;
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    ::SDL_FillRect(s, &r, black);
  };
  fill(0, 0, _wideScreenX, _wideScreenYOffset);
  fill(0, 0, _wideScreenXOffset, _wideScreenY);
  fill(_wideScreenX - _wideScreenXOffset, 0, _wideScreenXOffset, _wideScreenY);
  fill(0, _wideScreenY - _wideScreenYOffset, _wideScreenX, _wideScreenYOffset);
  ::SDL_SetClipRect(s, &clip);
}

// Moves the caller's own rectangle, so using it for a second call would shift it twice. A null
// rectangle, meaning the whole surface, stays null.
void SDL_VideoWrapper::Shift(SDL_Surface* dst, SDL_Rect* rect) {
  if (!_isWideScreenFormat || !rect || _isDoubleBuffered || !dst) return;
  // The screen is recognised by its size; drawing into smaller off-screen surfaces keeps its
  // coordinates.
  if (dst->w != _wideScreenX || dst->h != _wideScreenY) return;
  rect->x = static_cast<Sint16>(rect->x + _wideScreenXOffset);
  rect->y = static_cast<Sint16>(rect->y + _wideScreenYOffset);
}

int SDL_VideoWrapper::SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
  Shift(dst, dstRect);
  return ::SDL_UpperBlit(src, srcRect, dst, dstRect);
}

int SDL_VideoWrapper::SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour) {
  Shift(dst, rect);
  return ::SDL_FillRect(dst, rect, colour);
}

void SDL_VideoWrapper::SDL_UpdateRects(SDL_Surface* s, int n, SDL_Rect* rects) {
  // An off-screen surface has no screen to update: SDL's call is for the
  // display surface only.
  if (s && s == ::SDL_GetVideoSurface()) ::SDL_UpdateRects(s, n, rects);
  // Only the hosted surface is counted, by the number of rectangles; SDL_Flip adds 1.
  if (s && s == _stored_LastVideoSurface && n > 0) _updateRectCount += static_cast<uint32_t>(n);
}

void SDL_VideoWrapper::SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  if (s && s == ::SDL_GetVideoSurface()) ::SDL_UpdateRect(s, x, y, w, h);
  if (s && s == _stored_LastVideoSurface) ++_updateRectCount;
}

int SDL_VideoWrapper::SDL_Flip(SDL_Surface* s) {
  if (s && s == _stored_LastVideoSurface) ++_updateRectCount;
  if (s && s == ::SDL_GetVideoSurface()) return ::SDL_Flip(s);
  return 0;
}

uint32_t SDL_VideoWrapper::GetUpdateCount(bool reset) {
  const uint32_t n = _updateRectCount;
  if (reset) _updateRectCount = 0;
  return n;
}

void SDL_VideoWrapper::SDL_FreeSurface(SDL_Surface* s) {
  if (!s) return;
  // Cleared before any return, so the pointer cannot outlive the surface.
  if (s == _stored_LastVideoSurface) _stored_LastVideoSurface = nullptr;
  // SDL owns its display surface and frees it with the next mode or SDL_Quit.
  if (s == ::SDL_GetVideoSurface()) return;
  ::SDL_FreeSurface(s);
}

int SDL_VideoWrapper::SDL_PollEvent(SDL_Event* event) {
  if (!_hosted) return ::SDL_PollEvent(event);
  auto& queue = Queue();
  if (queue.empty()) return 0;
  // In hosted mode a null event still removes the oldest record.
  if (event) *event = queue.front();
  queue.pop_front();
  return 1;
}

int SDL_VideoWrapper::SDL_PushEvent(SDL_Event* event) {
  if (!_hosted) return ::SDL_PushEvent(event);
  // The record is copied, so the caller may reuse its event at once. Null queues nothing, yet the
  // result is still 1.
  if (event) Queue().push_back(*event);
  return 1;
}
