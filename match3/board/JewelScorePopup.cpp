// JewelScorePopup: the two rises of the points text and its one deletion.
#include "match3/board/JewelScorePopup.h"

#include "match3/levels/JewelConfigFile.h"

namespace {
// Over the board's cells and items, under its dialogs and hints (priority
// 10; a lower priority is drawn on top): points won while a hint is up
// rise beneath it rather than over its text.
constexpr int kPointsPopupPriority = 11;
}  // namespace

JewelScorePopup::JewelScorePopup(JewelConfigFile* config, Cast* cast, const std::wstring& text, Font* font,
                                 Color color, int x, int y)
    : CastMemberText(cast, text, font, color, color, Color(0, 0, 0, 255), config ? config->popupPointsWidth : 0, x,
                     y, kPointsPopupPriority),
      _time(config ? config->popupPointsTime : 0),
      _distance(config ? config->popupPointsDistance : 0) {
  SetName(L"Score Popup");
  SetExtraShadow(true);
  AllowDragging(false);
  AllowInput(false);
  Justify(config ? config->popupPointsJustify : 1, true);
  Move(x, y, true);
  const FrPoint shadow = config ? config->popupPointsShadow : FrPoint(0, 0);
  SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), 64);
  Show();
  ChangeState(1, kStartDelayMs);
}

JewelScorePopup::~JewelScorePopup() = default;

void JewelScorePopup::DoState(int state) {
  if (state == 1) MoveTo(GetX(), GetY() - _distance / 2, static_cast<unsigned>(_time / 2), false, 0.0f);
}

void JewelScorePopup::MoveEnded() {
  CastMemberText::MoveEnded();
  if (GetState() == 1) {
    SetState(2);
    MoveTo(GetX(), GetY() - _distance / 2, static_cast<unsigned>(_time / 2), false, 0.0f);
    FadeOut(0, static_cast<unsigned>(_time / 2), nullptr);
  } else if (GetCast()) {
    SetCast(nullptr);
  }
}

// The removal completes here; the member goes exactly once, whoever
// removed it (a cast's SafeDelete sets the same flag).
void JewelScorePopup::RemovedFromCast() {
  DeleteOnRemovedFromCast(true);
  CastMemberText::RemovedFromCast();
}
