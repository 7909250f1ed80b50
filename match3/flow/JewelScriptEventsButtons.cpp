// The game script's clicks: the museum's and the rooms' buttons, the room
// dialogs' own ids, the round's menu and free-gold buttons, then the
// contest's look at every click it may own.
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberCursor.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "host/FrameworkGameAbi.h"

using namespace JewelEvents;

namespace {

constexpr int kCarDrivesOn = 39;  // the title animation's state that drives the car off
constexpr int kCarStopsAt = 800;

bool IsRoomDialogButton(int id) {
  return (id >= 601 && id <= 603) || id == 701 || id == 801 || id == 1101 || id == 1201 || id == 901 || id == 902 ||
         id == 1001 || id == 1002;
}

// The brochure image set of each brochure button, 104 to 107.
int BrochureSet(int id) {
  static constexpr int kSets[] = {3, 4, 1, 2};
  return kSets[id - Button::kInfoKiosk];
}

}  // namespace

void JewelScript::ButtonClicked(int id, int value) {
  AnimatedAppScript::ButtonClicked(id, value);
  if (id == Button::kWinBanner) {
    BlockWinBanner(true);
    _celebrationDue = _celebrationReplay = true;
    ShowWinCelebration();
    if (_museumMenuButton) {
      _museumMenuButton->SetEnabled(false);
      _museumMenuButton->FadeHide(Wait::kBannerFade, nullptr);
    }
    SetEntrywayDoorClickable(false);
    for (CastMember* member : _roomMembers) {
      if (member) member->FadeHide(Wait::kBannerFade, nullptr);
    }
    if (_car && _car->GetX() >= kCarStopsAt)
      _car->ContinueAnimation(_settings[kTitleSettings].get(), this, kCarDrivesOn, 0);
    SetContestButtonEnabled(false);
    ChangeState(JewelState::kCelebrate);
    return;
  }
  if (id == Button::kNewspaperClose) {
    Channel::StopAll();
    Sound::Play(L"AU_NEWSPAPER_CLOSE", nullptr, 0, 0);
    if (_newspaperClose) _newspaperClose->Hide();
    Music::FadeOut(Wait::kNewspaperMusicFade);
    _musicState = 0;
    ChangeState(JewelState::kCelebrationLeave);
    return;
  }
  if (id == Button::kGuestBook || id == Button::kGuestBookToo) {
    if (OpenGuestbook()) {
      SetMuseumInputEnabled(false);
      Sound::Play(L"AU_SELECT", nullptr, 0, 0);
    }
    return;
  }
  if (id >= Button::kFirstJewel && id <= Button::kLastJewel) return ShowJewelPage(id);
  if (id >= Button::kFirstArtifact && id <= Button::kLastArtifact) return ShowArtifactPage(id);
  if (id >= Button::kFirstTrophy && id <= Button::kLastTrophy) return ShowTrophyPage(id);
  if (PassToBrochure(id)) return;
  if (IsRoomDialogButton(id)) {
    PassToRoomDialog(id);
    return;
  }
  const bool roomButton = id == Button::kStatistics || (id >= Button::kInfoKiosk && id <= Button::kTournamentInfo) ||
                          id == Button::kEntryDoor || id == Button::kReturnToMap || id == Button::kPlayTournament;
  if (roomButton) {
    // A dialog over the room takes the clicks meant for the room.
    if (IsRoomDialogShown()) return;
    if (id == Button::kStatistics) {
      OpenStatisticsDialog();
    } else if (id >= Button::kInfoKiosk && id <= Button::kTournamentInfo) {
      LoadBrochureImages(BrochureSet(id), false);
      OpenBrochure(id);
    } else if (id == Button::kEntryDoor) {
      BlockWinBanner(true);
      _pendingRoom = _screenKind = Screen::kEntryway;
      SetMuseumInputEnabled(false);
      // Without a door to open the room change goes on at once.
      if (!OpenEntrywayDoor(true, false)) FadeOutThen(Wait::kRoomFade, JewelState::kBuildMuseumRoom);
    } else if (id == Button::kReturnToMap) {
      SetTournamentRoomInputEnabled(false);
      // The return button stays over the statistics button while the room fades.
      if (_returnButton && _tournamentButtons[kStatsButtonSlot])
        _returnButton->SetPriority(_tournamentButtons[kStatsButtonSlot]->GetPriority() + 1);
      _pendingRoom = _screenKind = Screen::kMapRoom;
      FadeOutThen(Wait::kRoomFade, JewelState::kMapRoom);
    } else if (GetTournamentPlayerName(false).empty()) {
      OpenRegistrationDialog();
    } else {
      Sound::Play(L"AU_ENTER_LOCATION", nullptr, 0, 0);
      ChangeState(JewelState::kStartTournament, Wait::kPlayTournament);
    }
    return;
  }
  if (IsRoomDialogShown() && (id == Button::kMenu || id == Button::kFreeGold)) return;
  if (id == Button::kMenu) {
    SetFreeGoldMode(Cursor::kArrow);
    ShowRoomMenuDialog();
  } else if (id == Button::kFreeGold) {
    OnFreeGoldButton();
  }
  OpenContestQuestionDialog(id, value);
}

void JewelScript::OnFreeGoldButton() {
  CastMemberCursor* cursor = _framework ? _framework->GetCursor() : nullptr;
  if (cursor && cursor->GetCursor() == Cursor::kWand) {
    // This press is not applied; putting the unspent wand away answers for
    // the press that took it out: the host gives back one hint for each.
    if (_framework) _framework->SendKXN2HostEvent(kHostEventFreeGoldNotApplied, kHostValueA, kHostValueB);
    SetFreeGoldMode(Cursor::kArrow);
    return;
  }
  Sound::Play(L"AU_FREE_GOLD_BUTTON", nullptr, 0, 0);
  SetFreeGoldMode(Cursor::kWand);
  if (cursor) cursor->Loop(Cursor::kWandLoopSpeed, -1, 0, 0);
  // The spent hint shows a swap as well.
  MarkHintSwap();
}
