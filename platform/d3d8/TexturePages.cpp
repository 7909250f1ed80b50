/*
 * Packs small textures into shared GL textures by cutting each page into horizontal shelves that
 * fill from left to right. Allocate tries the existing pages of the same format in order and makes
 * a new one only when none has room; Upload then writes the texels and their border into the slot,
 * and Free gives it back. A slot names its page by index, which stays valid because pages are
 * dropped only all at once, by Forget. Freed slots are reused whole, without splitting or merging.
 */
#include "platform/d3d8/TexturePages.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Formats.h"

bool TexturePages::AllocateIn(Page& page, UINT w, UINT h, Rect* rect) {
  // A slot given back that is big enough (first fit).
  for (size_t i = 0; i < page.freed.size(); ++i) {
    if (page.freed[i].w >= w && page.freed[i].h >= h) {
      *rect = page.freed[i];
      // The order of the freed list carries no meaning, so the last entry fills the gap. The slot
      // keeps its old full size, so none of it is lost when it is freed again.
      page.freed[i] = page.freed.back();
      page.freed.pop_back();
      return true;
    }
  }
  // A shelf of about the same height with room left; else a new shelf.
  for (Shelf& shelf : page.shelves) {
    // A block 20 high takes a shelf 20 to 29 high (20 + 5 + 4), which limits the rows wasted. The
    // slot records the shelf's height, not h.
    if (shelf.height >= h && shelf.height <= h + h / 4 + 4 && shelf.x + w <= kPageSide) {
      *rect = Rect{static_cast<uint16_t>(shelf.x), static_cast<uint16_t>(shelf.y), static_cast<uint16_t>(w),
                   static_cast<uint16_t>(shelf.height)};
      shelf.x += w;
      return true;
    }
  }
  // Width needs no check: Fits caps it at 254 + 2 texels, a quarter of a page.
  if (page.nextY + h > kPageSide) return false;
  page.shelves.push_back(Shelf{page.nextY, h, w});
  *rect = Rect{0, static_cast<uint16_t>(page.nextY), static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  page.nextY += h;
  return true;
}

bool TexturePages::Allocate(D3DFORMAT format, UINT width, UINT height, PageSlot* slot) {
  if (!Fits(width, height)) return false;
  UINT w = width + 2 * kBorder, h = height + 2 * kBorder;
  Rect rect{};
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->format == format && AllocateIn(*pages_[i], w, h, &rect)) {
      ++pages_[i]->live;
      *slot = PageSlot{static_cast<int>(i), rect.x, rect.y, rect.w, rect.h};
      return true;
    }
  }
  if (pages_.size() >= kMaxPages) return false;
  GlPixelFormat f = D3D8GlFormat(format);
  if (!f.internalFormat) return false;
  auto page = std::make_unique<Page>();
  page->format = format;
  glGenTextures(1, &page->name);
  if (!page->name) return false;
  glBindTexture(GL_TEXTURE_2D, page->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internalFormat), kPageSide, kPageSide, 0, f.format, f.type,
               nullptr);
  if (!AllocateIn(*page, w, h, &rect)) {
    glDeleteTextures(1, &page->name);
    return false;
  }
  page->live = 1;
  pages_.push_back(std::move(page));
  *slot = PageSlot{static_cast<int>(pages_.size() - 1), rect.x, rect.y, rect.w, rect.h};
  return true;
}

void TexturePages::Free(const PageSlot& slot) {
  if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages_.size()) return;
  Page& page = *pages_[static_cast<size_t>(slot.page)];
  // Keeps the unsigned count from wrapping below zero.
  if (page.live == 0) return;
  if (--page.live == 0) {
    // Empty: the whole page is free again.
    page.shelves.clear();
    // Old slots must go together with the shelves, or they would overlap those laid out anew from
    // y 0.
    page.freed.clear();
    page.nextY = 0;
    return;
  }
  page.freed.push_back(Rect{slot.x, slot.y, slot.w, slot.h});
}

void TexturePages::Upload(const PageSlot& slot, UINT width, UINT height, const uint8_t* bytes, int pitch) {
  if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages_.size() || width == 0 || height == 0) return;
  Page& page = *pages_[static_cast<size_t>(slot.page)];
  GlPixelFormat f = D3D8GlFormat(page.format);
  size_t bpp = static_cast<size_t>(D3D8BytesPerPixel(page.format));
  // The block: each row is the texture's row with its first and last texel
  // repeated; the first and last rows repeat the texture's edge rows.
  UINT w = width + 2 * kBorder, h = height + 2 * kBorder;
  size_t rowBytes = w * bpp;
  scratch_.resize(rowBytes * h);
  for (UINT row = 0; row < h; ++row) {
    // For height 4, rows 0 to 5 read texture rows 0, 0, 1, 2, 3, 3.
    UINT from = std::min(row > kBorder ? row - kBorder : 0u, height - 1);
    const uint8_t* in = bytes + static_cast<size_t>(from) * static_cast<size_t>(pitch);
    uint8_t* out = scratch_.data() + row * rowBytes;
    for (UINT b = 0; b < kBorder; ++b) {
      std::memcpy(out + b * bpp, in, bpp);
      std::memcpy(out + (kBorder + width + b) * bpp, in + (width - 1) * bpp, bpp);
    }
    std::memcpy(out + kBorder * bpp, in, width * bpp);
  }
  glBindTexture(GL_TEXTURE_2D, page.name);
  // Scratch rows are packed tight; GL's default alignment of 4 would misread rows whose byte count
  // is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, static_cast<GLsizei>(w), static_cast<GLsizei>(h), f.format,
                  f.type, scratch_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
