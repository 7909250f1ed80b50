// The cross-fade transition.  Depends on the transition base, Canvas (the
// fade canvas and blits), Image (the new picture) and AnimationManager
// (master alpha, paint and fade canvases).
#include "framework/scene/ScreenTransitionCrossFade.h"

#include <SDL.h>

#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/core/Color.h"
#include "framework/scene/Image.h"
#include "framework/core/Rectangle.h"

namespace {
// Blends the old picture into the new one through surface alphas that follow the manager's master
// alpha: the old picture gets that alpha, the new one 255 minus it. TransitionBegin saves the old
// picture in the fade canvas, DoIt blends both over black for each area, and TransitionEnded puts
// the shared canvases and the alphas back. Alphas are clamped to 0..255 before they reach SDL.
void CrossFadeSurfaceAlpha(Canvas* canvas, int alpha) {
  if (canvas && canvas->GetSurface()) {
    SDL_SetAlpha(canvas->GetSurface(), SDL_SRCALPHA, static_cast<Uint8>(std::clamp(alpha, 0, 255)));
  }
}
}  // namespace

ScreenTransitionCrossFade::ScreenTransitionCrossFade(AnimationManager* manager, Image* image, int time,
                                                     CueListener* listener)
    : ScreenTransition(manager, image, time, listener) {}

ScreenTransitionCrossFade::~ScreenTransitionCrossFade() = default;

void ScreenTransitionCrossFade::TransitionBegin() {
  if (_manager) {
    const int master = _manager->GetMasterAlpha();
    CrossFadeSurfaceAlpha(_image ? _image->GetCanvas() : nullptr, 255 - master);
    Canvas* paint = _manager->GetPaintCanvas();
    Canvas* fade = _manager->GetFadeCanvas();
    if (paint && fade) {
      Fr::Rectangle whole(0, 0, static_cast<short>(SceneW()), static_cast<short>(SceneH()));
      Fr::Rectangle at(whole);
      // The copy must come before SetBackgroundImage, which repaints the scene with the new
      // background; afterwards the old picture could be lost.
      fade->Blit(at, *paint, whole);
    }
    CrossFadeSurfaceAlpha(fade, master);
    SetBackgroundImage(GetImage());
  }
  ScreenTransition::TransitionBegin();
}

void ScreenTransitionCrossFade::DoIt(Canvas* canvas, Fr::Rectangle* area) {
  if (!canvas || !area || !_manager) return;
  const int master = _manager->GetMasterAlpha();
  Canvas* fade = _manager->GetFadeCanvas();
  Canvas* picture = _image ? _image->GetCanvas() : nullptr;
  CrossFadeSurfaceAlpha(fade, master);
  CrossFadeSurfaceAlpha(picture, 255 - master);
  const Fr::Rectangle saved = canvas->GetClipRect();
  // The black fill below spans the whole scene; the clip keeps it, and both blits, inside this
  // area.
  canvas->SetClipRect(*area);
  canvas->FillRect(Fr::Rectangle(0, 0, static_cast<short>(SceneW()), static_cast<short>(SceneH())),
                   Color(0, 0, 0, 255));
  Fr::Rectangle dst(*area);
  Fr::Rectangle src(*area);
  if (fade) canvas->Blit(dst, *fade, src);
  // The new picture is blended over the result of the first blit. At master alpha 128 the old
  // picture is first halved over black, then halved again, giving about 50% new, 25% old and 25%
  // black.
  if (picture) canvas->Blit(dst, *picture, src);
  canvas->SetClipRect(saved);
}

void ScreenTransitionCrossFade::TransitionEnded() {
  if (_manager) {
    _manager->SetMasterAlpha(255);
    Canvas* fade = _manager->GetFadeCanvas();
    if (fade) {
      fade->Clear(Color(0, 0, 0, 255));
      // Alpha 0 keeps the cleared fade canvas from showing if it is blitted again.
      CrossFadeSurfaceAlpha(fade, 0);
    }
    CrossFadeSurfaceAlpha(_manager->GetPaintCanvas(), 255);
    // The new background keeps the last frame's alpha otherwise, and would
    // be drawn a little dark for good.
    CrossFadeSurfaceAlpha(_image ? _image->GetCanvas() : nullptr, 255);
    // Repaints once the alphas are restored, so the scene is drawn at full strength before the
    // listener hears of the end.
    _manager->RepaintAll(false);
  }
  ScreenTransition::TransitionEnded();
}
