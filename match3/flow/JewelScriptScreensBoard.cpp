// The board screens' own sprites: the game logo and the selection marker,
// the switches of the board's overlays, the board-out effects and the
// in-game menu's restart entry.
#include "framework/core/Framework.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/board/MonkeyTrap.h"
#include "match3/board/GoalLock.h"
#include "match3/board/JewelCatcher.h"
#include "match3/flow/JewelScript.h"

namespace {
// Manages the sprites that belong to a board in play. CreateLogoAndMarker makes the logo and
// marker once, while the overlay methods walk the grid through EachSpaceOf: the logic's space
// values select the cells and the board supplies the sprites. These methods also record what was
// done in flags of the script, even when no cell matched. SetRestartAllowed does the same for the
// in-game menu's restart entry.
constexpr int kMarkerPriority = 50;
constexpr int kGoalLockLoop = 66, kGoalLockLoopSpread = 5;
constexpr int kInGameMenuDialog = 102, kRestartEntry = 5;
constexpr int kScreensLogoPriority = 100;
}  // namespace

void JewelScript::CreateLogoAndMarker() {
  if (!_gameObjectsMade) {
    // Without a layout the logo is left out for good, since _gameObjectsMade is set below either
    // way; the marker does not depend on it.
    if (ConfigFile* layout = GetMenuConfig()) {
      const FrPoint at = layout->ValueAsPoint(L"overlays", L"logopos", FrPoint(0, 0));
      _gameLogo = new CastMemberImage(GetCast(), std::wstring(L"img_kx3logo"), at.x, at.y, kScreensLogoPriority, false);
    }
    _marker = new JewelMarker(GetCast(), _levels ? _levels->markerMoveImage : nullptr);
    _marker->Hide();
    _marker->SetPriority(kMarkerPriority, false);
    _gameObjectsMade = true;
  }
  if (_gameLogo) _gameLogo->Show();
}

namespace {

// Every cell of the board of the space value, columns outermost.
template <typename Visit>
void EachSpaceOf(JewelGame* board, JewelGameLogic* logic, int value, Visit visit) {
  // With no board or logic nothing is visited, yet the callers still set their flags.
  if (!board || !logic) return;
  for (int c = 0; c < JewelScript::kGridColumns; ++c)
    for (int r = 0; r < JewelScript::kGridRows; ++r)
      if (logic->GetSpace(c, r) == value)
        if (JewelSpace* space = board->GetSpace(c, r)) visit(space);
}

}  // namespace

void JewelScript::SetGoalLockOverlaysVisible(bool visible) {
  EachSpaceOf(_board, _logic.get(), JewelGameLogic::kGoalLock, [visible](JewelSpace* space) {
    CastMemberImage* lock = space->GetGoalLockOverlay();
    if (!lock) return;
    lock->Show(visible);
    // A lock that already loops is left alone, so showing twice does not restart it. Each lock
    // draws its own value from 61 to 71, which keeps the locks from all running in step.
    if (visible && !lock->GetLooping())
      lock->Loop(kGoalLockLoop + Framework::RandInt(-kGoalLockLoopSpread, kGoalLockLoopSpread));
    else if (!visible)
      lock->StopLooping(0);
  });
  _goalLockOverlays = visible;
}

void JewelScript::SetCatcherOverlaysVisible(bool visible) {
  EachSpaceOf(_board, _logic.get(), JewelGameLogic::kCatcher, [visible](JewelSpace* space) {
    if (CastMemberImage* catcher = space->GetCatcherOverlay())
      catcher->Show(visible);
  });
  _catcherOverlays = visible;
}

void JewelScript::SetTrapOverlaysVisible(bool visible) {
  EachSpaceOf(_board, _logic.get(), JewelGameLogic::kTrap, [visible](JewelSpace* space) {
    if (CastMemberImage* trap = space->GetTrapOverlay()) trap->Show(visible);
  });
  _trapOverlays = visible;
}

void JewelScript::PlayIceOverlayAnimations() {
  EachSpaceOf(_board, _logic.get(), JewelGameLogic::kThickIce, [](JewelSpace* space) {
    // An ice cell may hold no item; it is skipped.
    if (JewelItem* item = space->GetItem()) item->PlayOverlayAnimations();
  });
  _iceHandled = true;
}

void JewelScript::OpenMonkeyTraps() {
  EachSpaceOf(_board, _logic.get(), JewelGameLogic::kTrap, [](JewelSpace* space) {
    JewelItem* item = space->GetItem();
    // Traps that are empty or hold something other than a monkey stay as they are.
    if (item && item->GetKind() == JewelGameLogic::kMonkey) space->StartOverlayAnimation(nullptr, false);
  });
  _monkeysFreed = true;
}

void JewelScript::SetRestartAllowed(bool allowed) {
  // Stored first, so the setting holds even when no menu is open to show it.
  _restartAllowed = allowed;
  Cast* cast = GetCast();
  auto* menu = cast ? dynamic_cast<CastMemberDialogResizable*>(cast->GetDialog()) : nullptr;
  // The cast's open dialog may be a different one, in which entry 5 would mean something else;
  // hence the test of the id.
  if (menu && menu->GetID() == kInGameMenuDialog) menu->SetInactive(kRestartEntry, !allowed);
}
