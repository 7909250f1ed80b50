// JewelScript: the win celebration after the final level's gold quest
// (states 177 to 183): applause and crowd, the black closing screen with the
// newspaper, and the way back to the title.
#include <algorithm>
#include <vector>

#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/Image.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {

constexpr int kScreenTitle = 1, kScreenCelebration = 4, kScreenClosing = 5;
// The celebration's sound starts after these, its minimum time ends after
// the others; a replay is shorter.
constexpr unsigned kSoundMs = 2000, kReplaySoundMs = 1000;
constexpr unsigned kMinimumMs = 18000, kReplayMinimumMs = 17000;
constexpr int kWaitStepMs = 100;
constexpr int kCrowdFadeMs = 1000;
constexpr int kCrowdLoops = 9999999;
constexpr int kMusicLoops = 99999;
constexpr int kNewspaperMusicState = 8;
constexpr int kNewspaperState = 50;  // the newspaper's animation state
constexpr int kFadeAllMs = 2000;
constexpr int kLastFadeMs = 7000;
constexpr unsigned kLinkFadeMs = 1000;  // the host's link fades out as the celebration starts
constexpr int kMenuOpacity = 255;       // the engine's menu comes back whole after the celebration

}  // namespace

std::vector<CastMember*> JewelScript::EngineMenuMembers() const {
  std::vector<CastMember*> members(_menuAnimations.begin(), _menuAnimations.end());
  for (CastMemberButton* button :
       {_playerButton, _optionsButton, _rulesButton, _quitButton, _distributorButton, _updateButton})
    members.push_back(button);
  return members;
}

// The engine's menu buttons and pictures that stand outside the museum
// leave with the museum's own (none of them answers while the scene plays)
// and come back, on the dark screen, for the title after it.  Only members
// the menu still has come back.
void JewelScript::ShowCelebrationMenu(bool show) {
  const std::vector<CastMember*> members = EngineMenuMembers();
  if (show) {
    for (CastMember* member : _celebrationMenuHidden) {
      if (!member || std::find(members.begin(), members.end(), member) == members.end()) continue;
      member->Show();
      member->SetAlpha(kMenuOpacity);
      if (auto* button = dynamic_cast<CastMemberButton*>(member)) button->SetEnabled(true);
    }
    _celebrationMenuHidden.clear();
    return;
  }
  for (CastMember* member : members) {
    if (!member || !member->IsVisible()) continue;
    if (auto* button = dynamic_cast<CastMemberButton*>(member)) {
      if (!button->GetEnabled()) continue;  // one the menu keeps dimmed stays as it is
      button->SetEnabled(false);
    }
    _celebrationMenuHidden.push_back(member);
    member->FadeHide(kLinkFadeMs, nullptr);
  }
}

void JewelScript::CelebrationClicked() {
  if (GetState() == JewelState::kCelebrationWait && _screenKind == kScreenCelebration) _celebrationClicked = true;
}

bool JewelScript::DoCelebrationState(int state) {
  switch (state) {
    case JewelState::kCelebrate: {  // 177
      SetMuseumInputEnabled(false);
      // The scene stands alone: the host's link leaves the screen.
      if (_hostButton) _hostButton->FadeHide(kLinkFadeMs, nullptr);
      ShowCelebrationMenu(false);
      _celebrationShown = true;
      if (PlayerFile()) {
        PlayerFile()->Write(L"state", L"wincelebrationshowed", 1);
        PlayerFile()->Flush();
      }
      _screenKind = kScreenCelebration;
      _celebrationClicked = false;
      _celebrationMinimum = false;
      _celebrationSoundPlayed = false;
      _celebrationStart = _now;
      ShowWinBanner();
      ShowWinCelebration();
      // The first time, the museum's menu button and the room's ambience go
      // too; a replay from the banner has faded them away itself.
      if (!_celebrationReplay) {
        if (_museumMenuButton) _museumMenuButton->Hide();
        for (CastMember* member : _roomMembers) member->Hide();
      }
      if (Cast* menu = GetMenuCast(); menu && menu->GetAnimationManager()) {
        menu->GetAnimationManager()->SetMasterInput(true);
      }
      Sound::Play(L"AU_APPLAUSE", nullptr, 0, 0);
      _crowdChannel = Sound::FadeIn(L"AU_CROWD", kCrowdFadeMs, kCrowdLoops, nullptr, 0, 0);
      ChangeState(JewelState::kCelebrationWait);
      return true;
    }
    case JewelState::kCelebrationWait: {  // 178
      const unsigned elapsed = _now - _celebrationStart;
      if (!_celebrationSoundPlayed && elapsed >= (_celebrationReplay ? kReplaySoundMs : kSoundMs)) {
        _celebrationSoundPlayed = true;
        Sound::Play(L"AU_WIN_CELEBRATION", nullptr, 0, 0);
      }
      if (elapsed >= (_celebrationReplay ? kReplayMinimumMs : kMinimumMs)) _celebrationMinimum = true;
      if (_celebrationClicked && _celebrationMinimum) {
        ChangeState(JewelState::kCelebrationFade);
      } else {
        ChangeState(JewelState::kCelebrationWait, kWaitStepMs);
      }
      return true;
    }
    case JewelState::kCelebrationFade:  // 179
      Music::FadeOut(kFadeAllMs);
      Channel::FadeAll(kFadeAllMs);
      _crowdChannel = -1;
      FadeOutToState(kFadeAllMs, JewelState::kCelebrationNews);
      return true;
    case JewelState::kCelebrationNews:  // 180
      _screenKind = kScreenClosing;
      // The black closing picture takes the room's place as the script's
      // own menu background (a picture set on the cast by name would delete
      // the room's picture under the script, which still holds it).
      if (GetMenuCast()) ReplaceMenuBackground(new Image(std::wstring(L"img_win_black_background"), false));
      if (AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr) {
        manager->FadeIn(1, nullptr, false);
      }
      DeleteWinBanner();
      DeleteMuseumObjects();
      _celebrationMusic.reset(Music::LoadMusic(L"audio/musicreg6.ogg"));
      if (_celebrationMusic) Music::Play(_celebrationMusic.get(), kMusicLoops);
      _musicState = kNewspaperMusicState;
      // The newspaper spins in; its cue point brings its close button.
      if (_newspaper) {
        _newspaper->ContinueAnimation(ScreenSettings(L"cfg/animations/wincelebration.cfg"), this, kNewspaperState, 1);
      }
      return true;
    case JewelState::kShowNewspaperClose:  // 181
      if (_newspaperClose) _newspaperClose->Show();
      return true;
    case JewelState::kCelebrationLeave:  // 182
      FadeOutToState(kLastFadeMs, JewelState::kCelebrationDone);
      return true;
    case JewelState::kCelebrationDone:  // 183
      SetMuseumInputEnabled(true);
      DeleteNewspaper();
      ShowCelebrationMenu(true);
      _celebrationReplay = false;
      _celebrationEnded = true;
      _screenKind = kScreenTitle;
      _musicState = 0;
      ChangeState(JewelState::kEngineMenu);
      return true;
    default:
      return false;
  }
}
