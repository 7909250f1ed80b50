// JewelScript: the states and operations of the game's versus.
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/RecentLog.h"
#include "match3/flow/JewelStates.h"

namespace {

// The avatar description's animations of the turn display.
constexpr int kSilhouetteActive = 100, kSilhouetteResting = 105;
constexpr int kGlowOn = 110, kGlowOff = 120;

// A chance of `percent` in a hundred: a fresh draw of 1 to 100 below it.
bool VersusDrawBelow(int percent) { return Framework::RandInt(1, 100) < percent; }

void VersusAnimate(CastMemberImage* member, ConfigFile* settings, int number) {
  if (member) member->ContinueAnimation(settings, nullptr, number, 1);
}

// A member goes with its cast; one in no cast is deleted here.
void VersusDelete(CastMember* member) {
  if (!member) return;
  if (!member->GetCast()) {
    delete member;
    return;
  }
  member->DeleteOnRemovedFromCast(true);
  member->SetCast(nullptr);
}

}  // namespace

ConfigFile* JewelScript::AvatarSettings() const {
  for (int i = 0; i < kSettingsFiles; ++i)
    if (std::wcscmp(kSettingsFileNames[i], L"cfg/animations/avatars.cfg") == 0) return _settings[i].get();
  return nullptr;
}

int JewelScript::CountVersusRaceCells() const {
  if (!_logic) return 0;
  // A catcher takes a stone and a trap a monkey; neither ever turns gold,
  // so neither side can win it.
  int n = _logic->CountCells();
  for (int c = 0; c < JewelGameLogic::kColumns; ++c)
    for (int r = 0; r < JewelGameLogic::kRows; ++r) {
      const int space = _logic->GetSpace(c, r);
      if (_logic->GetItem(c, r) != JewelGameLogic::kNoCell &&
          (space == JewelGameLogic::kCatcher || space == JewelGameLogic::kTrap))
        --n;
    }
  return n;
}

bool JewelScript::IsVersusRaceDecided() const {
  if (!_versusRival) return false;
  const int cells = CountVersusRaceCells(), half = cells / 2;
  const int player = _versusRival->GetPlayerGoldCount(), rival = _versusRival->GetRivalGoldCount();
  // Once every cell that can turn has turned, the counts decide, even at
  // an even split: the board would otherwise stand until its clock ran out.
  return player > half || rival > half || (cells > 0 && player + rival >= cells);
}

void JewelScript::ShowTurn(int side, bool checkMajority) {
  if (_gameMode != JewelBoardHost::kGameModeVersus) return;
  bool sound = true;
  if (checkMajority && _logic && _versusRival) {
    const int half = CountVersusRaceCells() / 2;
    sound = _versusRival->GetRivalGoldCount() <= half && _versusRival->GetPlayerGoldCount() <= half;
  }
  const bool playersTurn = side == 1;
  const wchar_t* group = nullptr;
  if (playersTurn) {
    group = L"AU_OSGOOD_TURN";
  } else if (_rivalName == L"lydia") {
    group = L"AU_LYDIA_TURN";
  } else if (_rivalName == L"talia") {
    group = L"AU_TALIA_TURN";
  } else if (_rivalName == L"corwin") {
    group = L"AU_CORWIN_TURN";
  }
  SetFreeGoldMode(playersTurn ? 1 : 3);
  if (sound && group) {
    AppendRecent(_turnSounds, group, kRecentLogLimit);
    Sound::PlayInOrder(group, nullptr, -1, 1, false, true);
  }
  VersusSide& mover = playersTurn ? _playerSide : _rivalSide;
  VersusSide& waiting = playersTurn ? _rivalSide : _playerSide;
  ConfigFile* settings = AvatarSettings();
  VersusAnimate(waiting.silhouette, settings, kSilhouetteActive);
  VersusAnimate(mover.silhouette, settings, kSilhouetteResting);
  if (_framework && _framework->GetHighDetail()) {
    VersusAnimate(mover.glow, settings, kGlowOn);
    VersusAnimate(waiting.glow, settings, kGlowOff);
    return;
  }
  if (mover.glow) {
    mover.glow->SetAlpha(255);
    mover.glow->Show();
  }
  if (waiting.glow) {
    waiting.glow->SetAlpha(0);
    waiting.glow->Hide();
  }
}

void JewelScript::ResetTurnDisplay() {
  if (_gameMode != JewelBoardHost::kGameModeVersus) return;
  SendOffRivalReactions();
}

void JewelScript::SendOffRivalReactions() {
  // The silhouettes and the glows settle whatever the game mode.
  ConfigFile* settings = AvatarSettings();
  for (VersusSide* side : {&_rivalSide, &_playerSide}) {
    VersusAnimate(side->silhouette, settings, kSilhouetteResting);
    VersusAnimate(side->glow, settings, kGlowOff);
  }
}

void JewelScript::AnimateRivalReactions() {
  VersusAI* rival = _versusRival.get();
  if (!rival) return;
  // The counts after the previous switch live in this round's rival, made
  // anew with every round: a round never reacts to an earlier one's.
  const int playerCellsBefore = rival->GetLastPlayerReactionCount();
  const int rivalCellsBefore = rival->GetLastRivalReactionCount();
  const int playerCells = rival->GetPlayerGoldCount(), rivalCells = rival->GetRivalGoldCount();
  KX3Avatar* rivalAvatar = _rivalSide.avatar;
  KX3Avatar* playerAvatar = _playerSide.avatar;
  const bool rivalsTurn = _board && _board->IsOpponentsTurn();
  if (rivalsTurn && playerCells > playerCellsBefore) {
    // The player has just moved and won cells.
    const int d = playerCells - playerCellsBefore;
    if (VersusDrawBelow(15 * d)) {
      if (rivalAvatar) {
        const bool c = VersusDrawBelow(_rivalName == L"lydia" ? 2 * d : 10 * d);
        if (c)
          rivalAvatar->PlayReactionC();
        else
          rivalAvatar->PlayReactionD();
      } else {
        VersusDrawBelow(_rivalName == L"lydia" ? 2 * d : 10 * d);  // the draw is made all the same
      }
      if (VersusDrawBelow(20 * d)) {
        const bool a = _rivalName != L"corwin" || Framework::RandInt(1, 4) >= 2;
        if (playerAvatar) {
          if (a)
            playerAvatar->PlayReactionA();
          else
            playerAvatar->PlayReactionB();
        }
      }
    }
  } else if (!rivalsTurn && rivalCells > rivalCellsBefore) {
    // The rival has just moved and won cells.
    const int d = rivalCells - rivalCellsBefore;
    if (VersusDrawBelow(15 * d)) {
      const bool b = VersusDrawBelow(_rivalName == L"lydia" ? 5 * d : 10 * d);
      if (rivalAvatar) {
        if (b)
          rivalAvatar->PlayReactionB();
        else
          rivalAvatar->PlayReactionA();
      }
    }
    if (rivalCells > playerCells && VersusDrawBelow(15 * (rivalCells - playerCells)) && playerAvatar)
      playerAvatar->PlayReactionD();
  }
  rival->SetReactionCounts(rivalCells, playerCells);
}

void JewelScript::RemoveVersusSide(VersusSide& side) {
  if (!side.avatar) return;  // a side without its avatar is left alone
  side.avatar->ForgetParts();
  CastMember* members[] = {side.avatar, side.eyes,          side.face,       side.silhouette,
                           side.glow,   side.scoreBox,      side.scoreShadow};
  for (CastMember* member : members) VersusDelete(member);
  side = VersusSide{};
}

void JewelScript::RemoveVersusMembers() {
  RemoveVersusSide(_rivalSide);
  RemoveVersusSide(_playerSide);
}
