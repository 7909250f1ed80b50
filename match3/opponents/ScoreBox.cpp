/*
 * Builds and updates a small counter box that carries a side's name. Fill puts the texts and two
 * digit images into the inner cast, then shows 0 through BumpScore. From then on BumpScore changes
 * the count: it picks the digit frames, hides or shows the tens and, in high detail, starts the
 * bump animation. The bump sound hangs on a flag held by the script, not by the box.
 */
#include "match3/opponents/ScoreBox.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "match3/board/JewelBoardHost.h"

namespace {
const Color kBoxShadow(25, 16, 4, 255);
constexpr int kBoxShadowStrength = 128;
constexpr int kBoxCentred = 2;
}  // namespace

ScoreBox::ScoreBox(ConfigFile* description, bool player, const std::wstring& name, JewelBoardHost* script,
                   Cast* cast, const std::wstring& imageName, int x, int y, int priority)
    : CastMemberAnimationManager(script ? script->GetApplication() : nullptr, cast, imageName, x, y, priority, true),
      _script(script),
      _holder(cast),
      _player(player),
      _description(description) {
  SetName(L"ScoreBox");
  Fill(name);
}

Cast* ScoreBox::GetInnerCast() { return GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr; }

void ScoreBox::Fill(const std::wstring& name) {
  Cast* inner = GetInnerCast();
  // 1. The texts' colour.
  const Color colour =
      _description ? _description->ValueAsColor(L"Defines", L"fontCol", Color(0, 0, 0, 255)) : Color(0, 0, 0, 255);
  // 2. The name, smaller when it is too wide for the box.
  Font* font = ConfigFile::GetRegisteredFont(L"FONT20");
  int x = 25, y = 16;
  // A name that just fits keeps the large font: in a box 200 wide, a text 150 wide stays and one
  // of 151 drops to FONT16, with its own start point.
  if (font && font->TextDim(name).w > GetW() - kNameMargin) {
    font = ConfigFile::GetRegisteredFont(L"FONT16");
    x = 22;
    y = 20;
  }
  _nameText = new CastMemberTextImage(inner, name, font, colour, x, y, kNamePriority, kNameWidth, 0);
  _nameText->Justify(kBoxCentred, true);
  _nameText->SetDropShadow(1, 1, kBoxShadow, kBoxShadowStrength);
  _nameText->Show();
  // 3. The player's caption.
  if (_player && _description) {
    const std::wstring text = _description->Value(L"HelpingOsgood", L"Text", L"").Text();
    Font* captionFont =
        ConfigFile::GetRegisteredFont(_description->Value(L"HelpingOsgood", L"RegisteredFont", L"").Text());
    const FrPoint pos = _description->ValueAsPoint(L"HelpingOsgood", L"Pos", FrPoint(0, 0));
    const int width = static_cast<int>(static_cast<double>(_description->Value(L"HelpingOsgood", L"Width", 0.0)));
    _captionText = new CastMemberTextImage(inner, text, captionFont, colour, pos.x, pos.y, kNamePriority, width, 0);
    _captionText->Justify(kBoxCentred, true);
    _captionText->SetDropShadow(1, 1, kBoxShadow, kBoxShadowStrength);
    _captionText->Show();
  }
  // 4. The digits.
  auto digit = [&](int dx) {
    auto* d = new CastMemberImage(inner, std::wstring(L"img_bigtext_bignums"), dx, kDigitsY, kDigitPriority, false);
    d->SetScale(kDigitScale, kDigitScale);
    d->SetFrame(0, 0);
    return d;
  };
  _units = digit(kUnitsX);
  _units->Show();
  _tens = digit(kTensX);
  // The tens stay hidden until BumpScore gets 10 or more, so a single digit has no leading zero.
  _tens->Hide();
  // 5.
  BumpScore(0);
}

void ScoreBox::BumpScore(int value) {
  // The clamp keeps value / 10 a single digit, as each image shows one: 120 is shown as 99 and -3
  // as 0.
  value = std::clamp(value, 0, kMaxShown);
  // 1. One bump sound until the script clears the flag.
  if (value > 0 && _script && !_script->GetBumpSoundFlag()) {
    // The 0 shown by Fill does not get here, so building the box neither sounds nor sets the flag.
    _script->PlaySound(_player ? L"AU_YOUR_SCORE_BUMPED" : L"AU_OPPONENT_SCORE_BUMPED");
    _script->SetBumpSoundFlag(true);
  }
  if (!_units || !_tens) return;
  const bool high = _script && _script->IsHighDetail();
  if (value < 10) {
    // 2.
    _tens->Hide();
    _units->SetFrame(value, 0);
    _units->Move(kUnitsX, kDigitsY, true);
  } else {
    // 3.
    _units->SetFrame(value % 10, 0);
    // For 47 the units take frame 7 at x 80 and the tens frame 4 at x 25; below 10 the units
    // return to x 50.
    _units->Move(kUnitsWideX, kDigitsY, true);
    _tens->SetFrame(value / 10, 0);
    _tens->Show();
    if (high) _tens->ContinueAnimation(_description, nullptr, kBumpState, 1);
  }
  // 4.
  if (high) _units->ContinueAnimation(_description, nullptr, kBumpState, 1);
}
