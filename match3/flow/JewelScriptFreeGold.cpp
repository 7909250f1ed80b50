// JewelScript: the round's free-gold charges, the free-gold button that
// shows them, and the charge a matched free-gold item grants.
#include <algorithm>

#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/levels/RoundRecord.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/FreeGoldButton.h"

namespace {

// Every twelfth charge (11, 23, 35, ...) sparkles.
constexpr int kChargeEffectEvery = 12;
constexpr int kChargeEffectAt = 11;
// The item kinds whose match grants a charge.
constexpr int kFreeGoldKind = 19;
constexpr int kFreeGoldKindToo = 20;
constexpr int kCursorNormal = 1;
// The second value of the free-gold host event.
constexpr intptr_t kFreeGoldHostValue = 2;

}  // namespace

bool JewelScript::RoundHasFreeGoldItems() const {
  const RoundRecord* round = CurrentRound();
  if (!round) return false;
  for (int k = 1; k <= RoundRecord::kSlots; ++k) {
    const int type = round->items[k].type;
    if (type == kFreeGoldKind || type == kFreeGoldKindToo) return true;
  }
  return false;
}

void JewelScript::UseFreeGoldCharge() {
  _freeGoldCharges = std::max(0, _freeGoldCharges - 1);
  _freeGoldUsed = true;
  _freeGoldOut = false;
  UpdateFreeGoldButton(false);
  if (_board) _board->SetMovesAllowed(false);
  SetMarkerSpace(nullptr);
  StopAndParkMarker();
}

void JewelScript::AddFreeGoldCharges() {
  // 1.
  int n = 1;
  if (_bonusMode) {
    n = _pendingFreeGoldAward > 0 ? _pendingFreeGoldAward : 1;
    _pendingFreeGoldAward = 0;
  }
  // 2. and 3.  The host reads the number through the address after the
  // call returns: it lives in a static.
  _freeGoldCharges += n;
  static int added = 0;
  added = n;
  if (_framework) {
    _framework->SendKXN2HostEvent(kFreeGoldHostEvent, &added, reinterpret_cast<void*>(kFreeGoldHostValue));
  }
  // 4.
  _freeGoldCharges = std::min(_freeGoldCharges, _bonusMode ? kMaxBonusFreeGoldCharges : kMaxFreeGoldCharges);
  // 5.
  UpdateFreeGoldButton(false);
}

void JewelScript::ResetFreeGoldCharges() {
  _freeGoldCharges = 0;
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
}

void JewelScript::UpdateFreeGoldButton(bool full) {
  if (!_freeGoldButton) return;
  // 1.
  _freeGoldButton->SetCharges(_freeGoldCharges);
  // 2.
  if (full && _freeGoldCharges % kChargeEffectEvery == kChargeEffectAt) _freeGoldButton->PlayChargeEffect();
  // The button takes clicks while the round allows it and charges remain
  // (frame 0); otherwise it shows its disabled face (frame 3).
  _freeGoldButton->SetEnabled(_freeGoldUsable && _freeGoldCharges > 0);
  // 3.
  SetFreeGoldMode(kCursorNormal);
}

void JewelScript::GrantRoundFreeGold() {
  // 1. At most one charge a frame.
  AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr;
  const int frame = main ? main->GetFrameCount() : -1;
  if (frame >= 0 && frame == _freeGoldGrantFrame) return;
  // 2.
  if (!RoundHasFreeGoldItems()) return;
  // 3.
  _freeGoldGrantFrame = frame;
  if (_freeGoldButton) _freeGoldButton->AwardCharge();
}
