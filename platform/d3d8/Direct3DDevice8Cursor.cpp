// The hardware cursor, shown through an SDL colour cursor.
#include <SDL2/SDL.h>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"

namespace {

bool IsPowerOfTwo(UINT n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

HRESULT Direct3DDevice8::SetCursorProperties(UINT hotSpotX, UINT hotSpotY, Direct3DSurface8* image) {
  if (!image || !image->InMemory() || image->Format() != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
  UINT w = image->Width(), h = image->Height();
  if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h) || hotSpotX >= w || hotSpotY >= h) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> argb;
  if (!image->ReadArgb(argb)) return D3DERR_INVALIDCALL;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), static_cast<int>(w), static_cast<int>(h),
                                                            32, static_cast<int>(w * 4), SDL_PIXELFORMAT_ARGB8888);
  SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, static_cast<int>(hotSpotX),
                                                       static_cast<int>(hotSpotY))
                               : nullptr;
  if (surface) SDL_FreeSurface(surface);
  // A video driver without colour cursors (the offscreen one) keeps the
  // system cursor; the image is still accepted, as the platform does.
  if (!cursor) return D3D_OK;
  if (cursorShown_) SDL_SetCursor(cursor);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  return D3D_OK;
}

void Direct3DDevice8::SetCursorPosition(int x, int y, DWORD) {
  // SDL's cursor follows the mouse itself; the position is only remembered.
  cursorX_ = x;
  cursorY_ = y;
}

BOOL Direct3DDevice8::ShowCursor(BOOL show) {
  BOOL previous = cursorShown_ ? TRUE : FALSE;
  cursorShown_ = show != FALSE;
  if (cursorShown_ && cursor_) SDL_SetCursor(cursor_);
  SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  return previous;
}
