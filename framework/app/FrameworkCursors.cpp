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

void Framework::CreateCursors(ConfigFileSplash* splash, Cast* cast) {
  if (!splash) return;
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  const ConfigFileSplash::Cursor& arrow = splash->arrow;
  const ConfigFileSplash::Cursor& hand = splash->hand;
  const ConfigFileSplash::Cursor& wait = splash->wait;
  auto* cursor = new CastMemberCursor(cast, CursorImage(arrow, perPixel), arrow.hotSpot, CursorImage(hand, perPixel),
                                      hand.hotSpot, CursorImage(wait, perPixel), wait.hotSpot, arrow.loopDelay,
                                      hand.loopDelay, wait.loopDelay, arrow.loopSpeed, hand.loopSpeed, wait.loopSpeed);
  cursor->UseTransparentBackground();
  cursor->SetName(L"cursor");
  if (!perPixel) {
    cursor->SetDropShadow(splash->cursorShadow.x, splash->cursorShadow.y, Color(0, 0, 0, 255), kCursorShadowAlpha);
  }
  cursor->Loop(kStartLoopSpeed, -1, 0, arrow.loopDelay);
  SetCursor(cursor);
}
