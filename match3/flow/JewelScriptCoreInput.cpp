// JewelScript's own input: a click on the title skips it and slides to the
// outside museum; during the win celebration a click, a key or a pad button
// counts as the player's go-ahead.  Other input is left to the members.
#include "framework/core/Channel.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
constexpr int kInputTitleScreen = 0;        // the first title screen (1 is kScreenTitle)
constexpr int kInputCelebrationScreen = 4;  // the win celebration
constexpr int kInputTitleMusicFadeMs = 2000;
}  // namespace

void JewelScript::MouseDown(int x, int y, int button, bool handled) {
  if (_screenKind == kInputTitleScreen || _screenKind == kScreenTitle) {
    _skipSplash = true;
    if (!_titleShowing || !_titleLogo) return;
    for (CastMemberImage* member : {_titleLogo, _titleShine}) {
      if (!member) continue;
      member->Hide();
      member->StopAnimation();
    }
    if (_titleChannel >= 0) Channel::FadeOutChannel(_titleChannel, kInputTitleMusicFadeMs);
    ChangeState(JewelState::kTitleSlide);
    return;
  }
  if (_screenKind == kInputCelebrationScreen && GetState() == JewelState::kCelebrationWait) CelebrationClicked();
}

void JewelScript::JoystickButtonDown(int which, int code, int value, bool handled) {
  if (_screenKind == kInputCelebrationScreen && GetState() == JewelState::kCelebrationWait && !_celebrationClicked)
    CelebrationClicked();
}

bool JewelScript::KeyDown(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  AnimatedAppScript::KeyDown(key, mod, character, alphanumeric);
  if (_screenKind == kInputCelebrationScreen && GetState() == JewelState::kCelebrationWait && !_celebrationClicked)
    CelebrationClicked();
  return false;
}
