// Cast: painting a frame, the fade overlay, the low-detail fade and the
// cursor.
#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/ScreenTransition.h"

// Paints one frame's dirty areas by walking the members in list order, and puts the fade overlay
// between those at or above the fade priority and those below it. AdjustAlpha decides whether the
// overlay is active and how opaque it is; BlitFadeCanvas draws it, or the running transition in
// its place. In low detail FadeSpecial may replace the blend with coarse darkened blocks, and the
// flag it leaves in _fadeSpecialShown also silences the cursor methods, so they depend on the
// latest Paint.
void Cast::Paint(Canvas* canvas, bool force, int minPriority, int maxPriority) {
  if (!canvas) return;
  _fadeSpecialShown = FadeSpecial(canvas);
  std::list<Fr::Rectangle*>& areas = canvas->GetDirtyRects();
  bool overlayDrawn = false;
  // A paint hook may delete a member: the walk is over a copy of the list
  // that Forget keeps clean.
  Walk walk(this, _members, true);
  for (size_t i = 0; i < walk.members.size(); ++i) {
    CastMember* m = walk.members[i];
    // An entry becomes null when its member is deleted during the walk, so it is read again after
    // each hook.
    if (!m) continue;
    const int p = m->GetPriority();
    if (_fadeSpecialShown && p >= _fadePriority) continue;
    // Lower priorities lie in front, so the overlay goes in just before the first member below the
    // fade priority. This test precedes the range check, so even a member outside
    // minPriority..maxPriority triggers it.
    if (!overlayDrawn && _fadeActive && _fadeCanvas && p < _fadePriority) {
      for (Fr::Rectangle* area : areas) BlitFadeCanvas(canvas, area);
      overlayDrawn = true;
    }
    if (p < minPriority || p > maxPriority) continue;
    for (Fr::Rectangle* area : areas) {
      if (m->UpdateIfNeeded(canvas, area, force)) break;
      if (!walk.members[i]) break;  // the paint hook deleted the member
    }
    if (walk.members[i]) m->ResetDirty();
  }
  // A running transition draws here too: with no member in front of the
  // fade priority (the usual case) this is the only place it is drawn.
  if (!overlayDrawn && _fadeActive && _fadeCanvas) {
    for (Fr::Rectangle* area : areas) BlitFadeCanvas(canvas, area);
  }
}

bool Cast::TransitionRunning() const {
  return _animationManager && _animationManager->GetTransition() && !_animationManager->TransitionPending();
}

void Cast::BlitFadeCanvas(Canvas* canvas, Fr::Rectangle* area) {
  if (!area) return;
  // A transition takes the place of the plain overlay and works without the fade canvas.
  if (TransitionRunning()) {
    _animationManager->GetTransition()->DoIt(canvas, area);
    return;
  }
  if (!_fadeCanvas) return;
  const Fr::Rectangle saved = canvas->GetClipRect();
  canvas->SetClipRect(*area);
  // Blit gets its own copies, so the caller's area keeps its values; source and target share
  // coordinates because the overlay maps one to one onto the canvas.
  Fr::Rectangle dst(*area);
  Fr::Rectangle src(*area);
  canvas->Blit(dst, *_fadeCanvas, src);
  canvas->SetClipRect(saved);
}

bool Cast::FadeSpecial(Canvas* canvas) {
  if (HighDetail() || !_fadeActive || !_fadeCanvas || TransitionRunning() || !ManagerMasterFadeIsFull()) {
    return false;
  }
  FadeBlocks(canvas);
  return true;
}

void Cast::FadeBlocks(Canvas* canvas) {
  if (!canvas || !_fadeCanvas) return;
  // The block side shrinks as _fadeAlpha rises, while the brightness factor grows. At 156 the
  // blocks are 100 wide and the factor is 100 of 200, half brightness; at 0 they are 200 wide and
  // black.
  const int b = std::clamp(256 - _fadeAlpha, 10, 200);
  const int factor = 200 - b;
  const int W = _fadeCanvas->GetW();
  const int H = _fadeCanvas->GetH();
  // Limits the far corners to the last pixel that both canvases have.
  const int lastX = std::max(0, std::min(W, canvas->GetW()) - 1);
  const int lastY = std::max(0, std::min(H, canvas->GetH()) - 1);
  const Fr::Rectangle saved = canvas->GetClipRect();
  for (int y = 0; y < H; y += b) {
    for (int x = 0; x < W; x += b) {
      const int x2 = std::min(x + b, lastX);
      const int y2 = std::min(y + b, lastY);
      const Color c[4] = {canvas->GetPixel(x, y), canvas->GetPixel(x2, y), canvas->GetPixel(x, y2),
                          canvas->GetPixel(x2, y2)};
      auto mix = [&](unsigned char (Color::*channel)() const) {
        // Averages the four corners, then scales: corners 100, 120, 80 and 100 average 100, and a
        // factor of 100 gives 50.
        const int sum = ((c[0].*channel)() + (c[1].*channel)() + (c[2].*channel)() + (c[3].*channel)()) >> 2;
        return static_cast<unsigned char>(sum * factor / 200);
      };
      const Color block(mix(&Color::GetR), mix(&Color::GetG), mix(&Color::GetB), mix(&Color::GetA));
      const Fr::Rectangle square(static_cast<short>(x), static_cast<short>(y), static_cast<short>(b),
                                 static_cast<short>(b));
      canvas->SetClipRect(square);
      canvas->FillRect(square, block);
      canvas->SetClipRect(saved);
    }
  }
}

void Cast::AdjustAlpha(int a) {
  // 255 means no overlay. The value is stored even without a fade canvas, but then the active flag
  // stays as it was.
  _fadeAlpha = std::min(a, 255);
  if (!_fadeCanvas) return;
  const bool wasActive = _fadeActive;
  if (_fadeAlpha == 255) {
    _fadeActive = false;
  } else {
    SDL_Surface* s = _fadeCanvas->GetSurface();
    if (s && !TransitionRunning() && HighDetail()) {
      // SDL_SetAlpha takes the RLE flag anew on each call, so leaving it out would drop the
      // acceleration. The surface alpha is the inverse of the fade alpha: 55 gives 200.
      const Uint32 flags = SDL_SRCALPHA | (_fadeCanvas->HasRLE() ? SDL_RLEACCEL : 0);
      SDL_SetAlpha(s, flags, static_cast<Uint8>(std::clamp(255 - _fadeAlpha, 0, 255)));
    }
    _fadeActive = true;
  }
  // Only switching the overlay on or off repaints everything here; a mere change of strength does
  // not.
  if (wasActive != _fadeActive) RepaintAll();
}

void Cast::SetFadeColor(Color c) {
  if (_fadeCanvas) _fadeCanvas->Clear(c);
  if (_fadeActive) RepaintAll();
}

void Cast::SetFadePriority(int priority) {
  _fadePriority = priority;
  if (_fadeActive) RepaintAll();
}

void Cast::AddCursorDirty() {
  if (_fadeSpecialShown || !_cursor || !_cursor->IsVisible()) return;
  const Fr::Rectangle s = _cursor->GetScaledRect();
  if (s.w <= 0 || s.h <= 0 || !s.OnScreen()) return;
  auto* r = new Fr::Rectangle(s);
  // The rectangle passes to the dirty list only when it is accepted; a refused one is still ours
  // to delete.
  if (!AddDirtyRect(r, false)) delete r;
}

void Cast::PaintCursor(Canvas* canvas, bool) {
  if (_fadeSpecialShown || !_cursor || !_cursor->IsVisible() || !canvas) return;
  const Fr::Rectangle saved = canvas->GetClipRect();
  // Lifts the clip so the cursor is drawn whole, even outside the current area; the cast selects
  // the pointer overload.
  canvas->SetClipRect(static_cast<Fr::Rectangle*>(nullptr));
  _cursor->Paint(canvas, nullptr);
  // Marks the cursor's place dirty so that what lies beneath is painted again later.
  AddCursorDirty();
  canvas->SetClipRect(saved);
}
