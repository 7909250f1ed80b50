// Framework: the engine's one software cursor, built from the cursor keys of
// the splash settings "cfg/splash.cfg" (sections "arrowcursor",
// "handcursor", "waitcursor"; "cursorsuseperpixelalpha" and "cursorshadow"
// of "background").
#include <string>

#include "framework/scene/CastMemberCursor.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/MultiType.h"

namespace {

constexpr int kDefaultCursorLoopMs = 32;
constexpr int kCursorShadowAlpha = 48;
// The arrow animates at this speed until the first SetCursor.
constexpr int kStartLoopSpeed = 32;

struct CursorKind {
  Image* image = nullptr;
  FrPoint hotSpot;
  int loopDelay = kDefaultCursorLoopMs;
  int loopSpeed = kDefaultCursorLoopMs;
};

int SettingInt(ConfigFile& cfg, const std::wstring& section, const std::wstring& key, double def) {
  return static_cast<int>(static_cast<double>(cfg.Value(section, key, def)));
}

// One sheet of "frames" columns and one row, deleted with its Image.
CursorKind ReadCursorKind(ConfigFile& cfg, const std::wstring& section, bool perPixel) {
  CursorKind kind;
  const std::wstring file = cfg.Value(section, L"img", L"NoDefault");
  const int frames = SettingInt(cfg, section, L"frames", 0);
  kind.hotSpot = cfg.ValueAsPoint(section, L"hotspot", FrPoint(0, 0));
  kind.loopDelay = SettingInt(cfg, section, L"loopdelay", kDefaultCursorLoopMs);
  kind.loopSpeed = SettingInt(cfg, section, L"loopspeed", kDefaultCursorLoopMs);
  auto* sheet = new ImageResource(file, frames, 1, perPixel ? Canvas::kPerPixelAlphaFormat : nullptr, true, false);
  sheet->AllowImageDelete(true);
  kind.image = new Image(sheet, 0, 0, false, false);
  return kind;
}

}  // namespace

// Until the splash settings class exists, the cursor keys are read from the
// splash file itself; the argument is not read.
void Framework::CreateCursors(ConfigFileSplash*, Cast* cast) {
  ConfigFile cfg(L"cfg/splash.cfg");
  const bool perPixel = SettingInt(cfg, L"background", L"cursorsuseperpixelalpha", 0) != 0;
  const FrPoint shadow = cfg.ValueAsPoint(L"background", L"cursorshadow", FrPoint(4, 4));
  const CursorKind arrow = ReadCursorKind(cfg, L"arrowcursor", perPixel);
  const CursorKind hand = ReadCursorKind(cfg, L"handcursor", perPixel);
  const CursorKind wait = ReadCursorKind(cfg, L"waitcursor", perPixel);
  auto* cursor = new CastMemberCursor(cast, arrow.image, arrow.hotSpot, hand.image, hand.hotSpot, wait.image,
                                      wait.hotSpot, arrow.loopDelay, hand.loopDelay, wait.loopDelay, arrow.loopSpeed,
                                      hand.loopSpeed, wait.loopSpeed);
  cursor->UseTransparentBackground();
  cursor->SetName(L"cursor");
  if (!perPixel) cursor->SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), kCursorShadowAlpha);
  cursor->Loop(kStartLoopSpeed, -1, 0, arrow.loopDelay);
  SetCursor(cursor);
}
