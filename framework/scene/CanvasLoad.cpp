// Canvas statics: pixel formats, surface creation under the canvas lock,
// image loading under the image-decode lock, and the hosted-surface rules
// for freeing and updating surfaces.
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "framework/scene/Canvas.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/core/InputFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/SWFHelper.h"
#include "framework/core/StringUtils.h"

// Borrowed, not copied: the format must live as long as it is set here. While it is null,
// CreateRGBCompatible uses the screen's format.
SDL_PixelFormat* Canvas::_defaultPixelFormat = nullptr;
// All zero until SetDefaultPixelFormat is first given a format, yet Get32PixelFormat hands out its
// address at any time, so that call has to come first.
SDL_PixelFormat Canvas::_pixelFormat32{};
bool Canvas::_pixelFormat32Taken = false;

namespace {

// Both locks are made on first use; the guard makes that safe when a
// loading thread and the main thread ask first at the same time.
std::mutex gLockGuard;
SDL_mutex* gCanvasLock = nullptr;
// Recursive, so a thread that already holds the lock can enter another DecodeScope without
// blocking itself.
std::recursive_mutex* gDecodeLock = nullptr;

SDL_mutex* CanvasLock() {
  std::lock_guard<std::mutex> guard(gLockGuard);
  if (!gCanvasLock) gCanvasLock = SDL_CreateMutex();
  return gCanvasLock;
}

// The guard covers only the making and reading of the pointer and is released on return, before
// the caller waits for the lock itself. Waiting under the guard would deadlock, because
// UnlockDecode passes through here too.
std::recursive_mutex& DecodeLock() {
  std::lock_guard<std::mutex> guard(gLockGuard);
  if (!gDecodeLock) gDecodeLock = new std::recursive_mutex;
  return *gDecodeLock;
}

// Holds the image-decode lock for a scope.
class DecodeScope {
 public:
  DecodeScope() { Canvas::LockDecode(); }
  ~DecodeScope() { Canvas::UnlockDecode(); }
  DecodeScope(const DecodeScope&) = delete;
  DecodeScope& operator=(const DecodeScope&) = delete;
};

// The scrambled twin read whole and decoded from memory.
SDL_Surface* DecodeScrambled(const std::wstring& twin, const std::wstring& path) {
  InputFile in(twin, ENCRYPTION_ON, OPENMODE_BINARY);
  if (!in.Open()) return nullptr;
  const unsigned char* data = in.GetData();
  const int size = in.GetDataSize();
  if (!data || size <= 0) return nullptr;
  // SDL_RWFromMem does not copy its memory, so this buffer has to outlive the decoding call at the
  // end.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  std::memcpy(bytes.get(), data, static_cast<size_t>(size));
  std::string type;
  size_t dot = path.rfind(L'.');
  // The type is taken from the plain path, as the twin's extension has an extra letter: for a.tga
  // and its twin a.tgae it is "tga". SDL_image needs this hint for TGA, which has no signature to
  // recognise.
  if (dot != std::wstring::npos) type = NativePath::Narrow(path.substr(dot + 1));
  SDL_RWops* rw = SDL_RWFromMem(bytes.get(), size);
  if (!rw) return nullptr;
  // The decoder closes the source; the buffer goes after decoding.
  return IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : const_cast<char*>(type.c_str()));
}

}  // namespace

SDL_Surface* Canvas::InBlitOrder(SDL_Surface* s) {
  constexpr Uint32 kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kAlpha = 0xFF000000;
  // A null surface and any other layout pass straight through, so callers need not test the result
  // of a load first.
  if (!s || !s->format || s->format->BytesPerPixel != 4 || s->format->Rmask != kRed || s->format->Gmask != kGreen ||
      s->format->Bmask != kBlue || s->format->Amask != kAlpha || s->w <= 0 || s->h <= 0)
    return s;
  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, kBlue, kGreen, kRed, kAlpha);
  if (!out) return s;
  const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
  // If the pixels cannot be locked, the new surface is dropped and the old one answered unchanged.
  if (SDL_MUSTLOCK(s) && !locked) {
    SDL_FreeSurface(out);
    return s;
  }
  // Red and blue change places; green and alpha stay.
  auto swap = [](Uint32 p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); };
  for (int y = 0; y < s->h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + ptrdiff_t(y) * s->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + ptrdiff_t(y) * out->pitch);
    for (int x = 0; x < s->w; ++x) to[x] = swap(from[x]);
  }
  if (locked) SDL_UnlockSurface(s);
  // The surface's own alpha and colour key, as they were set.
  SDL_SetAlpha(out, s->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), s->format->alpha);
  // The key is stored as a pixel value in the old byte order, so it is swapped like the pixels:
  // 0x000000FF becomes 0x00FF0000.
  if (s->flags & SDL_SRCCOLORKEY)
    SDL_SetColorKey(out, s->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), swap(s->format->colorkey));
  // The old surface goes last, since its flags, alpha and key are read just above. From here the
  // caller may use only the returned pointer.
  FreeSurface(s);
  return out;
}

void Canvas::LockDecode() { DecodeLock().lock(); }

void Canvas::UnlockDecode() { DecodeLock().unlock(); }

// The null lets a later LockDecode make a fresh lock. Nobody may hold the old one at this point:
// the holder's UnlockDecode would then unlock a new mutex it had not locked.
void Canvas::DeleteDecodeLock() {
  std::lock_guard<std::mutex> guard(gLockGuard);
  delete gDecodeLock;
  gDecodeLock = nullptr;
}

void Canvas::LockAll() { SDL_mutexP(CanvasLock()); }

void Canvas::UnlockAll() { SDL_mutexV(CanvasLock()); }

void Canvas::FreeSurface(SDL_Surface* s) {
  if (!s) return;
  // CreateRGBCompatible reads the format of the stored surface, so a pointer left behind after the
  // free would dangle.
  if (s == SDL_VideoWrapper::_stored_LastVideoSurface) SDL_VideoWrapper::_stored_LastVideoSurface = nullptr;
  SDL_FreeSurface(s);
}

// The count and the screen update are separate tests, so a hosted surface is counted even when it
// is not SDL's video surface. SDL takes a rectangle of all zeros as the whole screen.
void Canvas::UpdateRect(SDL_Surface* s, int x, int y, int w, int h) {
  if (!s) return;
  if (s == SDL_VideoWrapper::_stored_LastVideoSurface) ++SDL_VideoWrapper::_updateRectCount;
  // SDL shows only its video surface; for any other surface the call would
  // do nothing (and needs the video layer up to find that out).
  if (s == SDL_GetVideoSurface()) SDL_UpdateRect(s, x, y, static_cast<Uint32>(w), static_cast<Uint32>(h));
}

// The first format given is also copied by value as the 32-bit format, and later calls do not
// change that copy. Passing null clears only the default.
void Canvas::SetDefaultPixelFormat(SDL_PixelFormat* format) {
  _defaultPixelFormat = nullptr;
  if (format && !_pixelFormat32Taken) {
    _pixelFormat32 = *format;
    _pixelFormat32.palette = nullptr;  // the copy must not share a palette it does not own
    _pixelFormat32Taken = true;
  }
  _defaultPixelFormat = format;
}

// False means either that no lock was needed or that locking failed, so it is not an error by
// itself. GetPixel and SetPixel use the answer to decide whether to unlock.
bool Canvas::Lock(SDL_Surface* s) {
  if (!s || !SDL_MUSTLOCK(s)) return false;
  return SDL_LockSurface(s) == 0;
}

void Canvas::Unlock(SDL_Surface* s) {
  if (s && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void Canvas::TouchPages(SDL_Surface* s) {
  if (!s || s->h <= 0 || s->pitch <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  // Through a volatile pointer the compiler may not drop the assignments of a byte to itself, and
  // it is the write that makes the system supply the page.
  if (auto* bytes = static_cast<volatile Uint8*>(s->pixels)) {
    const size_t size = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    constexpr size_t kPage = 4096;
    // The page of the first byte, each page after it, and the last byte's.
    for (size_t at = 0; at < size; at += kPage) bytes[at] = bytes[at];
    // The pixels need not start on a page boundary, so the steps can miss the last page. With 4200
    // bytes starting 4000 bytes into a page, they touch offsets 0 and 4096, while the end lies in
    // a third page.
    bytes[size - 1] = bytes[size - 1];
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// A null surface gives all zeros. A point outside gives whatever pixel value 0 means in the
// format, which is opaque black for an RGB surface without an alpha mask.
Color Canvas::GetPixel(SDL_Surface* s, int x, int y) {
  Color c(0, 0, 0, 0);
  if (!s) return c;
  Uint32 value = 0;
  // Outside the surface the zeroed value stands for the pixel.
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
    bool locked = Lock(s);
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * bpp;
    // Copying just the pixel's own bytes serves depths of 1 to 4 bytes and needs no alignment; on
    // a little-endian machine they land in the low end of the value.
    std::memcpy(&value, p, static_cast<size_t>(bpp));
    if (locked) Unlock(s);
  }
  SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Stores the mapped colour directly: no blending, and the clip rectangle is not consulted. Points
// outside the surface are ignored.
void Canvas::SetPixel(SDL_Surface* s, int x, int y, Color& c) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  Uint32 value = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
  bool locked = Lock(s);
  const int bpp = s->format->BytesPerPixel;
  Uint8* p = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * bpp;
  std::memcpy(p, &value, static_cast<size_t>(bpp));
  if (locked) Unlock(s);
}

Canvas* Canvas::CreateRGB(unsigned flags, int w, int h, int bpp, unsigned r, unsigned g, unsigned b, unsigned a) {
  auto* c = new Canvas(static_cast<SDL_Surface*>(nullptr));
  c->SetName(L"Canvas::CreateRGB");
  // SDL's answer is passed on unchecked, so the canvas is not null even when no surface could be
  // made; callers have to test its surface.
  c->SetSurface(SDL_CreateRGBSurface(flags, w, h, bpp, r, g, b, a));
  return c;
}

// The canvas lock is held from reading the default format until the surface exists. Null is
// returned when there is neither a default format nor a screen to take one from.
Canvas* Canvas::CreateRGBCompatible(unsigned flags, int w, int h) {
  LockAll();
  SDL_PixelFormat* f = _defaultPixelFormat;
  if (!f) {
    Framework* app = Framework::GetApp();
    SDL_Surface* screen = app && app->IsEmbeddedInKXN2Host() ? SDL_VideoWrapper::_stored_LastVideoSurface
                                                              : SDL_GetVideoSurface();
    if (screen) f = screen->format;
  }
  Canvas* c = nullptr;
  if (f) c = CreateRGB(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  UnlockAll();
  return c;
}

Canvas* Canvas::LoadImg(const std::wstring& path) {
  SDL_Surface* s;
  {
    // The lock covers only the decoding and is released before the canvas is built. This route
    // neither trims the path, looks for a twin nor reorders the pixels, as LoadImgToSurface does.
    DecodeScope decode;
    s = IMG_Load(NativePath::ForReading(path).c_str());
  }
  if (!s) return nullptr;
  auto* c = new Canvas(s);
  c->SetName(L"Canvas::LoadImg");
  return c;
}

// Tries the SWF renderer, then the application's own URIs, then the file system. A null from
// either of the first two falls through to the file, and the decode lock is held throughout.
SDL_Surface* Canvas::LoadImgToSurface(const std::wstring& path) {
  DecodeScope decode;
  SDL_Surface* s = nullptr;
  if (path.find(L"renderswf://") != std::wstring::npos) {
    s = SWFHelperLoadAsSDLSurface(path);
  } else if (Framework* app = Framework::GetApp(); app && app->IsValidForLoadURI(path)) {
    s = app->LoadURIAsSDLSurface(path);
  }
  if (!s) {
    const std::wstring trimmed = StringUtils::Trim(path);
    // For a.png the twin is a.pnge. An existing twin takes precedence, and the plain file is not
    // tried if the twin fails to decode.
    const std::wstring twin = trimmed + L"e";
    if (File::Exists(twin))
      s = DecodeScrambled(twin, trimmed);
    else
      s = IMG_Load(NativePath::ForReading(trimmed).c_str());
    // Only pictures read from files are reordered; surfaces from the SWF renderer or the
    // application are returned as they came.
    s = InBlitOrder(s);
  }
  return s;
}

Canvas* Canvas::LoadImgCompatible(const std::wstring& path, SDL_PixelFormat* format) {
  SDL_Surface* s = LoadImgCompatibleToSurface(path, format);
  if (!s) return nullptr;
  auto* c = new Canvas(s);
  c->SetName(L"Canvas::LoadImgCompatible");
  return c;
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const std::wstring& path, SDL_PixelFormat* format) {
  SDL_Surface* loaded = LoadImgToSurface(path);
  // A missing format is refused just like a failed load, with the same log line, and the picture
  // already loaded is freed first.
  if (!loaded || !format) {
    if (loaded) FreeSurface(loaded);
    Debug log(L"Canvas");
    log.DebugVar2(-1, L"Surface is null!! %ls", path.c_str());
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, format->BitsPerPixel, format->Rmask,
                                        format->Gmask, format->Bmask, format->Amask);
  if (s) {
    SDL_Rect whole{0, 0, static_cast<Uint16>(loaded->w), static_cast<Uint16>(loaded->h)};
    SDL_UpperBlit(loaded, nullptr, s, &whole);
    UpdateRect(s, 0, 0, loaded->w, loaded->h);
  }
  // The loaded picture is freed whether or not the converted surface could be made, so the result
  // can be null here as well.
  FreeSurface(loaded);
  return s;
}
