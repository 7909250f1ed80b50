// Framework: the engine's one software cursor, built from the cursor keys of
// the splash settings "cfg/splash.cfg" (sections "arrowcursor",
// "handcursor", "waitcursor"; "cursorsuseperpixelalpha" and "cursorshadow"
// of "background").
#include <string>

#include "framework/scene/CastMemberCursor.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/core/Framework.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"

namespace {

constexpr int kCursorShadowAlpha = 48;
// The arrow animates at this speed until the first SetCursor.
constexpr int kStartLoopSpeed = 32;

// One sheet of "frames" columns and one row, deleted with its Image.
Image* CursorImage(const ConfigFileSplash::Cursor& c, bool perPixel) {
  auto* sheet = new ImageResource(c.image, c.frames, 1, perPixel ? Canvas::kPerPixelAlphaFormat : nullptr, true, false);
  sheet->AllowImageDelete(true);
  return new Image(sheet, 0, 0, false, false);
}

}  // namespace

void Framework::FreeCursorImagesAhead() {
  for (Image*& image : _cursorImagesAhead) {
    delete image;
    image = nullptr;
  }
  _cursorImagesAheadFor = nullptr;
}

void Framework::MakeCursorImagesAhead(ConfigFileSplash* splash) {
  FreeCursorImagesAhead();
  if (!splash) return;
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  _cursorImagesAhead[0] = CursorImage(splash->arrow, perPixel);
  _cursorImagesAhead[1] = CursorImage(splash->hand, perPixel);
  _cursorImagesAhead[2] = CursorImage(splash->wait, perPixel);
  _cursorImagesAheadFor = splash;
}

void Framework::CreateCursors(ConfigFileSplash* splash, Cast* cast) {
  if (!splash) return;
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  const ConfigFileSplash::Cursor& arrow = splash->arrow;
  const ConfigFileSplash::Cursor& hand = splash->hand;
  const ConfigFileSplash::Cursor& wait = splash->wait;
  // The pictures made ahead from these settings, else made now.
  Image* images[3] = {nullptr, nullptr, nullptr};
  if (_cursorImagesAheadFor == splash) {
    for (int i = 0; i < 3; ++i) {
      images[i] = _cursorImagesAhead[i];
      _cursorImagesAhead[i] = nullptr;
    }
    _cursorImagesAheadFor = nullptr;
  } else {
    FreeCursorImagesAhead();
    images[0] = CursorImage(arrow, perPixel);
    images[1] = CursorImage(hand, perPixel);
    images[2] = CursorImage(wait, perPixel);
  }
  auto* cursor = new CastMemberCursor(cast, images[0], arrow.hotSpot, images[1],
                                      hand.hotSpot, images[2], wait.hotSpot, arrow.loopDelay,
                                      hand.loopDelay, wait.loopDelay, arrow.loopSpeed, hand.loopSpeed, wait.loopSpeed);
  cursor->UseTransparentBackground();
  cursor->SetName(L"cursor");
  if (!perPixel) {
    cursor->SetDropShadow(splash->cursorShadow.x, splash->cursorShadow.y, Color(0, 0, 0, 255), kCursorShadowAlpha);
  }
  cursor->Loop(kStartLoopSpeed, -1, 0, arrow.loopDelay);
  SetCursor(cursor);
}
