// What the hosted-board tests compare a shown board picture with: the
// board's picture with its decorations drawn into it at once, as state 127
// draws it in place when nothing was made ahead.
#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/flow/JewelScript.h"

namespace hostedrun {

inline std::unique_ptr<ImageResource> PictureDrawnAtOnce(JewelScript* script, const std::wstring& key) {
  CastMemberImage stamp(nullptr, key, 0, 0, 0, false);
  stamp.UseTransparency(false);
  stamp.SetAlpha(255);
  Image* back = stamp.GetImage();
  if (!back || !back->GetCanvas()) return nullptr;
  auto picture = std::make_unique<ImageResource>(1, 1, back->GetW(), back->GetH(), Canvas::kPerPixelAlphaFormat, false);
  back->RawBlit(picture.get(), 0, 0);
  script->DrawBoardDecorations(picture.get(), 0, 0, false);
  return picture;
}

// The first differing row, or -1 when the two pictures hold the same pixels
// (0 when they differ in size or one has no pixels).
inline int FirstDifferentRow(ImageResource& a, ImageResource& b) {
  SDL_Surface* sa = a.GetSurface();
  SDL_Surface* sb = b.GetSurface();
  if (!sa || !sb || sa->w != sb->w || sa->h != sb->h) return 0;
  const size_t row = static_cast<size_t>(sa->w) * sa->format->BytesPerPixel;
  for (int y = 0; y < sa->h; ++y) {
    if (std::memcmp(static_cast<const char*>(sa->pixels) + static_cast<size_t>(y) * sa->pitch,
                    static_cast<const char*>(sb->pixels) + static_cast<size_t>(y) * sb->pitch, row) != 0)
      return y;
  }
  return -1;
}

}  // namespace hostedrun
