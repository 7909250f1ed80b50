// The slide transition: the style table, the eased offsets and the capture
// of the old picture for a push.  Depends on the transition base, Canvas
// (capture and blits), Image (the new picture) and AnimationManager (scene
// size, paint canvas, fade percentage, master alpha).
#include "framework/scene/ScreenTransitionSlide.h"

#include <SDL.h>

#include <cmath>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMember.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Image.h"
#include "framework/core/Rectangle.h"

namespace {
// A picture's part drawn at a place of the canvas.
struct SlidePart {
  int x, y;            // where it is drawn
  int sx, sy, sw, sh;  // the part of the picture
};

// The new picture of a cover slide, and of a push slide of styles 0 to 3.
SlidePart SlideNewPart(int style, int x, int y, int W, int H) {
  switch (style) {
    case 1: return {0, 0, x, 0, W - x, H};
    case 2: return {0, y, 0, 0, W, H - y};
    case 3: return {0, 0, 0, y, W, H - y};
    case 4: return {x, y, 0, 0, W - x, H - y};
    case 5: return {0, y, x, 0, W - x, H - y};
    case 6: return {x, 0, 0, y, W - x, H - y};
    case 7: return {0, 0, x, y, W - x, H - y};
    default: return {x, 0, 0, 0, W - x, H};
  }
}

// The old picture of a push slide: it leaves on the side opposite the new one.
SlidePart SlideOldPart(int style, int x, int y, int W, int H) {
  switch (style) {
    case 1: return {W - x, 0, 0, 0, x, H};
    case 2: return {0, 0, 0, H - y, W, y};
    case 3: return {0, H - y, 0, 0, W, y};
    default: return {0, 0, W - x, 0, x, H};
  }
}

void SlideDraw(Canvas* canvas, Canvas* picture, const SlidePart& part) {
  // A part with no area (offsets past the ends of an overshooting curve)
  // draws nothing.
  if (!picture || part.sw <= 0 || part.sh <= 0) return;
  Fr::Rectangle dst(static_cast<short>(part.x), static_cast<short>(part.y), static_cast<short>(part.sw),
                    static_cast<short>(part.sh));
  Fr::Rectangle src(static_cast<short>(part.sx), static_cast<short>(part.sy), static_cast<short>(part.sw),
                    static_cast<short>(part.sh));
  canvas->Blit(dst, *picture, src);
}
}  // namespace

ScreenTransitionSlide::ScreenTransitionSlide(AnimationManager* manager, Image* image, int time,
                                             CueListener* listener, SlideStyle style, bool push)
    : ScreenTransition(manager, image, time, listener), _style(style), _push(push) {}

ScreenTransitionSlide::~ScreenTransitionSlide() { FreeCaptured(); }

void ScreenTransitionSlide::FreeCaptured() {
  delete _captured;
  _captured = nullptr;
}

void ScreenTransitionSlide::TransitionBegin() {
  FreeCaptured();
  if (_push && _manager) {
    SDL_Surface* own = _manager->GetSurface();
    Canvas* paint = _manager->GetPaintCanvas();
    const int W = SceneW(), H = SceneH();
    if (own && own->format && paint && W > 0 && H > 0) {
      const SDL_PixelFormat* f = own->format;
      SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                            f->Amask);
      if (s) {
        _captured = new Canvas(s);
        _captured->SetName(L"ScreenTransitionSlide");
        Fr::Rectangle whole(0, 0, static_cast<short>(W), static_cast<short>(H));
        Fr::Rectangle at(whole);
        _captured->Blit(at, *paint, whole);
      }
    }
  }
  ScreenTransition::TransitionBegin();
}

void ScreenTransitionSlide::StartAnimationCycle() {
  if (!_manager) return;
  const double p = CastMember::GetTimeTransformValue(_manager->GetFadePercentage(), _timeTransform, _curveTable,
                                                     _overshoot, _curveLength);
  _progress = p;
  const int W = SceneW(), H = SceneH();
  _offsetX = static_cast<int>(std::trunc(W - p * W));
  _offsetY = static_cast<int>(std::trunc(H - p * H));
  if (_listener && p >= 0) _listener->ScreenTransitionDoit(static_cast<float>(p), _offsetX, _offsetY);
}

void ScreenTransitionSlide::DoIt(Canvas* canvas, Fr::Rectangle* area) {
  if (!canvas || !area) return;
  Canvas* picture = _image ? _image->GetCanvas() : nullptr;
  const int W = SceneW(), H = SceneH();
  const int style = _style >= 0 && _style <= 7 ? static_cast<int>(_style) : 0;
  const Fr::Rectangle saved = canvas->GetClipRect();
  canvas->SetClipRect(*area);
  if (_push) {
    if (_captured) {
      // Corner styles push as style 0.
      const int pushStyle = style <= 3 ? style : 0;
      SlideDraw(canvas, _captured, SlideOldPart(pushStyle, _offsetX, _offsetY, W, H));
      SlideDraw(canvas, picture, SlideNewPart(pushStyle, _offsetX, _offsetY, W, H));
    }
  } else {
    SlideDraw(canvas, picture, SlideNewPart(style, _offsetX, _offsetY, W, H));
  }
  canvas->SetClipRect(saved);
}

void ScreenTransitionSlide::TransitionEnded() {
  SetBackgroundImage(GetImage());
  if (_manager) {
    _manager->SetMasterAlpha(255);
    _manager->RepaintAll(false);
  }
  FreeCaptured();
  ScreenTransition::TransitionEnded();
}
