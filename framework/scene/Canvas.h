// Canvas: the engine's wrapper around one SDL 1.2 surface, with the list of
// dirty rectangles pushed to the screen at the end of a frame and the
// drawing primitives of the scene layer (pixels, fills, outlines, blits,
// colour keys, surface alpha, drop shadows, mirrored frame copies, zoom).
//
//   Canvas.cpp         surface, dirty list, pixels, fills, blits, colour keys
//   CanvasEffects.cpp  raw blits, drop shadows, alpha, frame copies, zoom
//   CanvasLoad.cpp     the statics: formats, creation, loading, the locks
//   CanvasUnfaded.h    the fade of the per-pixel alpha and the zoom of a
//                      faded canvas (TransformPerPixelAlpha, SuperZoomSurface)
//
// Main thread, except the statics of CanvasLoad.cpp: loading threads create
// surfaces under the canvas lock and decode under the image-decode lock.
// Pixel loops walk rows by the surface pitch and stay inside the surfaces.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"
#include "framework/scene/CanvasUnfaded.h"

class Canvas : public Debug {
 public:
  // The pixel-format value that asks for 32 bits with per-pixel alpha.
  static SDL_PixelFormat* const kPerPixelAlphaFormat;

  explicit Canvas(SDL_Surface* surface = nullptr);
  Canvas(int w, int h, SDL_PixelFormat* format);
  Canvas(const std::wstring& path, SDL_PixelFormat* format);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  virtual void Init(SDL_Surface* surface);
  virtual void DeleteDropShadow();
  virtual void SetDropShadowSourceSurface(SDL_Surface* surface) { _dropShadowSource = surface; }
  virtual SDL_Surface* GetSurface() { return _surface; }
  virtual SDL_Surface* Get32Surface();
  // Installs the surface and empties the dirty list; the old surface stays
  // the caller's.
  virtual void SetSurface(SDL_Surface* surface);
  virtual bool Lock();
  virtual void Unlock();
  virtual Color GetPixel(int x, int y);
  virtual void SetPixel(int x, int y, Color& c);
  virtual Color MatchColor(Color& c);
  virtual int GetW();
  virtual int GetH();
  // True when the rectangle was stored (the list owns it now); false when it
  // was refused or merged into the last entry (the caller keeps it).
  virtual bool AddDirtyRect(Fr::Rectangle* r, bool force);
  virtual bool AddDirtyRect(short x, short y, short w, short h, bool force);
  virtual void ClearDirtyRects();
  virtual void ClearDirtyRect(Fr::Rectangle* r, bool del);
  virtual int DirtyRectCount();
  virtual void UpdateRects();
  virtual bool Flip();
  virtual bool HasColorKey();
  virtual bool SetColorKey(Color& c, bool rle);
  virtual Color GetColorKey();
  virtual bool ClearColorKey();
  virtual void SetClipRect(const Fr::Rectangle& r);
  virtual void SetClipRect(Fr::Rectangle* r);
  virtual Fr::Rectangle GetClipRect();
  virtual bool FillRect(const Fr::Rectangle& r, const Color& c);
  virtual void DrawRect(const Fr::Rectangle& r, const Color& c);
  virtual bool Clear(const Color& c);
  virtual bool Blit(SDL_Surface* src, int x, int y);
  virtual bool Blit(Canvas& src, int x, int y);
  virtual bool Blit(const Fr::Rectangle& dst, SDL_Surface* src, const Fr::Rectangle& srcRect);
  virtual bool Blit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect);
  virtual bool RawBlit(SDL_Surface* src, SDL_Surface* dst, int x, int y);
  virtual bool RawBlit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect);
  virtual SDL_Surface* CreateDropShadow(Color& c, int alpha);
  virtual SDL_Surface* CreateDropShadow16(Color& c, int alpha);
  virtual SDL_Surface* GetDropShadow() { return _dropShadow; }
  virtual int GetDropShadowAlpha() { return _dropShadowAlpha; }
  virtual void SetAlpha(int a);
  virtual void CopyFrame(SDL_Rect* rect, Canvas* dst, bool mirrorX, bool mirrorY);
  virtual std::list<Fr::Rectangle*>& GetDirtyRects() { return _dirtyRects; }
  // A new surface (the caller's) zoomed and rotated with SDL_gfx, by the
  // rule of CanvasUnfaded: a canvas still holding what its last fade made
  // is turned from its picture before that fade.
  virtual SDL_Surface* SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth);
  virtual bool HasRLE();
  virtual void SetRLE(bool on, SDL_Surface* s);
  virtual bool OffscreenDirtyRectsEnabled() { return _offscreenDirtyRects; }
  virtual void EnableOffscreenDirtyRects(bool on) { _offscreenDirtyRects = on; }

  void SetPerPixelAlpha(int a) { _perPixelAlpha = a; }
  int GetPerPixelAlpha() const { return _perPixelAlpha; }
  int GetAlpha() const { return _alpha; }
  bool HasSurface() const { return _hasSurface; }
  Canvas* GetFrameCanvas() const { return _frameCanvas; }
  void SetFrameCanvas(Canvas* c) { _frameCanvas = c; }
  void UseTransparency(bool on, bool rle);
  void UseTransparency(Color& c, bool rle);
  // Fades c's pixels' alpha by its per-pixel alpha (CanvasUnfaded::Fade).
  void TransformPerPixelAlpha(Canvas* c);
  void CopyFrameInto(SDL_Rect* rect, Canvas* dst, int x, int y);
  void DumpSurface(SDL_Rect* rect, SDL_Surface* s);
  Canvas* CreateRGBCompatible(unsigned flags, int w, int h, SDL_PixelFormat* format);
  // Trace of the frame copies (needs the debug flag as well).
  void SetTrace(bool on) { _trace = on; }

  // ---- statics (CanvasLoad.cpp) -------------------------------------------
  static Canvas* CreateRGBCompatible(unsigned flags, int w, int h);
  static Canvas* CreateRGB(unsigned flags, int w, int h, int bpp, unsigned r, unsigned g, unsigned b, unsigned a);
  static Canvas* LoadImg(const std::wstring& path);
  static SDL_Surface* LoadImgToSurface(const std::wstring& path);
  static Canvas* LoadImgCompatible(const std::wstring& path, SDL_PixelFormat* format);
  static SDL_Surface* LoadImgCompatibleToSurface(const std::wstring& path, SDL_PixelFormat* format);
  static void SetDefaultPixelFormat(SDL_PixelFormat* format);
  static SDL_PixelFormat* GetDefaultPixelFormat() { return _defaultPixelFormat; }
  static SDL_PixelFormat* Get32PixelFormat() { return &_pixelFormat32; }
  static bool Lock(SDL_Surface* s);
  static void Unlock(SDL_Surface* s);
  static Color GetPixel(SDL_Surface* s, int x, int y);
  static void SetPixel(SDL_Surface* s, int x, int y, Color& c);
  static void LockAll();
  static void UnlockAll();
  static void DumpSurfaceInfo(SDL_Surface*, const std::wstring&) {}
  // Frees a surface, first forgetting it when it is the stored hosted one.
  static void FreeSurface(SDL_Surface* s);
  // SDL_UpdateRect, counted when s is the stored hosted surface.
  static void UpdateRect(SDL_Surface* s, int x, int y, int w, int h);
  // A decoded picture with its own alpha in the decoder's byte order (red
  // first: masks 0xFF, 0xFF00, 0xFF0000, 0xFF000000) is answered in the
  // screen's order (blue first), pixel for pixel and alpha for alpha, with
  // the surface's own alpha and colour key: the blitter then blends it
  // onto the screen by its fast path instead of its general one, which is
  // several times slower.  `s` is freed when a new surface is answered;
  // any other surface is answered as it is.
  static SDL_Surface* InBlitOrder(SDL_Surface* s);
  // Touches every memory page of the surface's pixels, each byte left as
  // it was, so that the first drawing into a new surface does not fault
  // its pages in (some 500 faults for a screen of 800 x 600).
  static void TouchPages(SDL_Surface* s);
  // The image-decode lock, made on first use; the Framework deletes it at
  // its end, after every loading thread has finished.
  static void LockDecode();
  static void UnlockDecode();
  static void DeleteDecodeLock();

 protected:
  virtual void CopyFrameNoMirror(SDL_Rect* rect, Canvas* dst);

 private:
  void CopyRows(SDL_Rect* rect, Canvas* dst, bool mirrorX, bool mirrorY);

  std::list<Fr::Rectangle*> _dirtyRects;
  SDL_Surface* _surface = nullptr;
  SDL_Surface* _dropShadowSource = nullptr;  // not owned
  Canvas* _copy32 = nullptr;
  SDL_Surface* _dropShadow = nullptr;
  int _dropShadowAlpha = 0;
  uint32_t _shadowKeyColor = 0;
  int _perPixelAlpha = 255;
  // The last fade of the surface and the pixels before it, for the zoom.
  CanvasUnfaded _unfaded;
  int _alpha = 255;
  bool _offscreenDirtyRects = false;
  uint32_t _colorKey = 0;
  bool _hasColorKey = false;
  bool _hasSurface = false;
  Canvas* _frameCanvas = nullptr;  // not owned
  bool _trace = false;

  static SDL_PixelFormat* _defaultPixelFormat;
  static SDL_PixelFormat _pixelFormat32;
  static bool _pixelFormat32Taken;
};
