// Cast: the scene's background image, its offset, zoom and scroll, and the
// lock the cast holds on the registry's sheet it shows.
#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/scene/Image.h"
#include "framework/core/ImageResources.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/SWFHelper.h"

namespace {
// The scrolling background moves through a fixed area of this size.
constexpr int kScrollW = 800;
constexpr int kScrollH = 600;

// Answers 0 without an application or a game config, and 0 makes PaintBackground draw the
// background unscrolled.
int ScrollSetting() {
  Framework* app = Framework::GetApp();
  ConfigFileGame* game = app ? app->GetGameConfig() : nullptr;
  return game ? game->scrollbackground : 0;
}
}  // namespace

// The row advances by one every s ticks and returns to 0 after s * 600 ticks. With s = 20 the
// period is 12000, so tick 12500 leaves 500, and 500 * 600 / 12000 gives row 25. The 64-bit period
// keeps the multiplication from overflowing, and the modulo keeps the result within 0..599.
int Cast::BackgroundScrollRow(unsigned ticks, int s) {
  if (s <= 0) return 0;
  const unsigned long long period = static_cast<unsigned long long>(s) * kScrollH;
  return static_cast<int>((ticks % period) * kScrollH / period);
}

// The image must be one that delete can free, because the named overload and DeleteBackground
// delete whatever is held here. Null leaves the cast without a background.
void Cast::SetBackground(Image* image) {
  if (_background) RepaintAll();
  _background = image;
  if (image) RepaintAll();
}

void Cast::SetBackground(const std::wstring& name) {
  if (_background) {
    RepaintAll();
    delete _background;
    _background = nullptr;
  }
  // Done even when there was no image, since the pointer overload can leave a name behind with a
  // null background.
  ReleaseBackgroundLock();
  // The old background is already gone here, so an unknown name leaves the cast with no background
  // and no lock.
  ImageResource* sheet = ImageResources::Get(name);
  if (!sheet) {
    DebugVar2(0, L"Cast::SetBackground: no image \"%ls\"", name.c_str());
    return;
  }
  // The name is kept only with the lock, so only a lock taken is released.
  ImageResources::Lock(name);
  _backgroundName = name;
  _background = new Image(sheet, 0, 0, false, false);
  RepaintAll();
}

void Cast::SetBackground(const std::wstring& name, int frame) {
  if (!FlashPlayerAvailable()) {
    DebugVar2(0, L"Cast::SetBackground: Flash is not available for \"%ls\" (%d)", name.c_str(), frame);
    return;
  }
  // Without a current background there is nothing to combine the frame with; the rendered frame is
  // then just released below.
  if (RenderFlashBackground(name, frame) && _background && FlashBackgroundImage()) {
    _background->BlitInto(FlashBackgroundImage(), 0, 0);
  }
  ReleaseFlashBackground();
  RepaintAll();
}

bool Cast::StartFullScreenFlashMovie(const std::wstring& name, int level, bool keepLastFrame, int startFrame,
                                     int stopFrame) {
  // The running movie ends first, so it is stopped even when the new one cannot start.
  StopFullScreenFlashMovie();
  if (!FlashPlayerAvailable()) return false;
  _fullScreenMovie = PlayFullScreenFlashMovie(name, keepLastFrame, startFrame, stopFrame);
  _flashLevel = level;
  return _fullScreenMovie;
}

void Cast::StopFullScreenFlashMovie() {
  if (!_fullScreenMovie) return;
  CloseFullScreenFlashMovie();
  _fullScreenMovie = false;
  RepaintAll();
}

bool Cast::IsFullScreenFlashMoviePlaying() const { return _fullScreenMovie && FullScreenFlashMoviePlaying(); }

Image* Cast::GetFlashFrameImage() const { return FullScreenFlashFrameImage(); }

void Cast::AnimateFullScreenMovie() {
  if (!_fullScreenMovie) return;
  if (FullScreenFlashMoviePlaying()) {
    AnimateFullScreenFlashMovie();
    // PaintBackground shows the movie frame in place of the background, so each new frame needs
    // the whole scene repainted.
    RepaintAll();
    return;
  }
  // Stopped: the last frame may stay as the background.
  Image* frame = FullScreenFlashFrameImage();
  // The frame is copied before the movie is closed below. Without a background that has a canvas,
  // the last frame is not kept.
  if (FullScreenFlashKeepLastFrame() && frame && frame->GetCanvas() && _background && _background->GetCanvas()) {
    _background->GetCanvas()->Blit(*frame->GetCanvas(), 0, 0);
  }
  CloseFullScreenFlashMovie();
  _fullScreenMovie = false;
  RepaintAll();
}

// A non-empty name stands for one held lock. Clearing it pairs each Lock with a single Unlock,
// however often this is called.
void Cast::ReleaseBackgroundLock() {
  if (_backgroundName.empty()) return;
  ImageResources::Unlock(_backgroundName);
  _backgroundName.clear();
}

void Cast::DeleteBackground() {
  ReleaseBackgroundLock();
  if (!_background) return;
  RepaintAll();
  delete _background;
  _background = nullptr;
}

// Only stores the values; nothing becomes dirty here, so the new offset shows where the background
// is next painted.
void Cast::SetBackgroundOffset(int offset, Color& fill) {
  _backgroundOffset = offset;
  _backgroundFill = fill;
}

void Cast::FreeZoomedBackground() {
  if (_zoomedBackground) Canvas::FreeSurface(_zoomedBackground);
  _zoomedBackground = nullptr;
}

// A zoom of exactly 1 drops the copy and both offsets. Any other value takes a copy of the
// background as it is now, and PaintBackground prefers that copy, so call this again after
// changing the background.
void Cast::ZoomBackground(float zoom, int offsetX, int offsetY) {
  // A copy that is replaced or cleared is freed.
  FreeZoomedBackground();
  if (zoom != 1.0f) {
    Canvas* canvas = _background ? _background->GetCanvas() : nullptr;
    if (canvas) _zoomedBackground = canvas->SuperZoomSurface(0, zoom, zoom, true);
    _zoomOffsetX = offsetX;
    _zoomOffsetY = offsetY;
  } else {
    _zoomOffsetX = _zoomOffsetY = 0;
  }
  RepaintAll();
}

// Draws one source, in this order of preference: movie frame, zoomed copy, scrolled image, plain
// image. A null area keeps the canvas's clip and skips the fill.
void Cast::PaintBackground(Canvas* canvas, Fr::Rectangle* area) {
  if (!canvas) return;
  // The clip is put back on the last line, so a return added in between would leave the canvas
  // clipped to this area.
  const Fr::Rectangle saved = canvas->GetClipRect();
  if (area) canvas->SetClipRect(*area);
  Image* movieFrame = _fullScreenMovie ? FullScreenFlashFrameImage() : nullptr;
  if (movieFrame) {
    // A full-screen movie's latest frame stands in for the background.
    if (_backgroundOffset >= 1 && area) canvas->FillRect(*area, _backgroundFill);
    movieFrame->Blit(canvas, 0, _backgroundOffset);
  } else if (_zoomedBackground) {
    // The offsets pick the top left corner of a canvas-sized window in the zoomed copy.
    SDL_Rect src = {static_cast<Sint16>(_zoomOffsetX), static_cast<Sint16>(_zoomOffsetY),
                    static_cast<Uint16>(canvas->GetW()), static_cast<Uint16>(canvas->GetH())};
    SDL_Rect dst = {0, 0, src.w, src.h};
    SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_zoomedBackground, &src, canvas->GetSurface(), &dst);
  } else if (_background) {
    const int s = ScrollSetting();
    Canvas* image = _background->GetCanvas();
    if (s > 0 && image) {
      // With s = 20 at tick 3000, h is 150: image rows 0..449 land on 150..599 and rows 450..599
      // on 0..149. The background offset plays no part in this branch.
      const int h = BackgroundScrollRow(Debug::Ticks(), s);
      // Rows 0 .. 599 − h go to h .. 599; rows 600 − h .. 599 to 0 .. h − 1.
      Fr::Rectangle lowerSrc(0, 0, kScrollW, static_cast<short>(kScrollH - h));
      Fr::Rectangle lowerDst(0, static_cast<short>(h), kScrollW, static_cast<short>(kScrollH - h));
      canvas->Blit(lowerDst, *image, lowerSrc);
      // At h = 0 the first blit has already covered all 600 rows.
      if (h > 0) {
        Fr::Rectangle upperSrc(0, static_cast<short>(kScrollH - h), kScrollW, static_cast<short>(h));
        Fr::Rectangle upperDst(0, 0, kScrollW, static_cast<short>(h));
        canvas->Blit(upperDst, *image, upperSrc);
      }
    } else {
      // An image moved down leaves the rows above it uncovered, so the area is filled first; at
      // offset 0 no such strip exists.
      if (_backgroundOffset >= 1 && area) canvas->FillRect(*area, _backgroundFill);
      _background->Blit(canvas, 0, _backgroundOffset);
    }
  }
  canvas->SetClipRect(saved);
}
