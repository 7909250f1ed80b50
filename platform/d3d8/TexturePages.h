// Shared GL textures ("pages") that hold many small managed textures side
// by side, so that consecutive sprites from different textures can be drawn
// with one GL texture and one draw call.  Each texture sits in a slot with
// a one-texel border that repeats its edge texels: sampled with clamped
// coordinates in 0..1, point or linear filtering reads exactly what the
// texture's own clamped GL texture would.
//
// Device thread only.  Slots of textures released on other threads come
// back through DeviceShared (FreePageSlotLater) and are freed here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/DeviceShared.h"
#include "platform/d3d8/GlFunctions.h"

class TexturePages {
 public:
  // A page is this many texels on a side (a power of two, so coordinates
  // scale into it without rounding).
  static constexpr UINT kPageSide = 1024;
  // Textures larger than this on either side keep their own GL texture.
  static constexpr UINT kMaxTextureSide = 254;
  // At most this many pages (32 MB at 4 bytes a texel); beyond them
  // textures keep their own GL texture.
  static constexpr size_t kMaxPages = 8;
  static constexpr UINT kBorder = 1;

  TexturePages() = default;
  TexturePages(const TexturePages&) = delete;
  TexturePages& operator=(const TexturePages&) = delete;

  static bool Fits(UINT width, UINT height) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
  }

  // Finds room for a width x height texture of the format, making a page
  // when none has room; false when every page is full or GL refused one.
  bool Allocate(D3DFORMAT format, UINT width, UINT height, PageSlot* slot);
  void Free(const PageSlot& slot);
  // Uploads a width x height texture's texels (rows of pitch bytes) into
  // its slot with the repeated border; binds the page to the active unit.
  void Upload(const PageSlot& slot, UINT width, UINT height, const uint8_t* bytes, int pitch);

  GLuint Name(int page) const { return pages_[static_cast<size_t>(page)]->name; }
  // Stays at its address while the page exists (a waiting batch holds it).
  GlSampling& AppliedSampling(int page) { return pages_[static_cast<size_t>(page)]->sampling; }
  size_t PageCount() const { return pages_.size(); }
  // The context is gone (with every GL name): forgets every page.
  void Forget() { pages_.clear(); }

 private:
  struct Rect {
    uint16_t x, y, w, h;
  };
  struct Shelf {
    UINT y = 0, height = 0, x = 0;
  };
  struct Page {
    GLuint name = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::vector<Shelf> shelves;
    UINT nextY = 0;
    size_t live = 0;
    std::vector<Rect> freed;  // slots given back, reused by textures that fit them
    GlSampling sampling;
  };

  bool AllocateIn(Page& page, UINT w, UINT h, Rect* rect);

  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<uint8_t> scratch_;  // the bordered block of one upload
};
