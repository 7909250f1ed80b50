// The idle effects of a board in high detail mode: a few random cells a
// few times a second glint, animate or shimmer.
#include "framework/core/Framework.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScript.h"

namespace {
constexpr int kBuriedTries = 3, kItemTries = 2, kIceTries = 4;
constexpr int kBuriedVariant = 2;

// A random cell of the model's grids, both bounds drawn.
void RandomCell(int& c, int& r) {
  c = Framework::RandInt(0, JewelScript::kGridColumns - 1);
  r = Framework::RandInt(0, JewelScript::kGridRows - 1);
}

// Whether `now` reached `next`; then `next` moves on by a random lo to hi ms.
bool Due(unsigned now, unsigned& next, int lo, int hi) {
  if (now < next) return false;
  next = now + static_cast<unsigned>(Framework::RandInt(lo, hi));
  return true;
}
}  // namespace

bool JewelScript::IdleEffectsRun() const {
  return _framework && _framework->GetHighDetail() && _board && _logic && _roundInPlay;
}

void JewelScript::PlayBuriedIdleEffects() {
  if (!IdleEffectsRun() || !Due(GetGameClock(), _nextBuriedIdle, 100, 400)) return;
  for (int i = 0; i < kBuriedTries; ++i) {
    int c, r;
    RandomCell(c, r);
    const int value = _logic->GetSpace(c, r);
    if (value < JewelGameLogic::kBuried2 || value > JewelGameLogic::kBuriedBroken) continue;
    // The board's overlay takes one variant: the two-layer cells get the same glint.
    if (JewelItem* item = _board->GetItemSprite(c, r)) item->CreateSpecialOverlay(kBuriedVariant);
  }
}

void JewelScript::PlayItemIdleAnimations() {
  if (!IdleEffectsRun() || !Due(GetGameClock(), _nextItemIdle, 100, 200)) return;
  for (int i = 0; i < kItemTries; ++i) {
    int c, r;
    RandomCell(c, r);
    JewelItem* item = _board->GetItemSprite(c, r);
    if (item && (item->GetKind() == JewelGameLogic::kMonkey || item->GetKind() == JewelGameLogic::kCrow))
      item->StartIdleAnimation();
  }
}

void JewelScript::PlayIceShimmer() {
  if (!IdleEffectsRun() || _logic->CountThickIce() <= 0) return;
  if (!Due(GetGameClock(), _nextIceShimmer, 500, 2000)) return;
  for (int i = 0; i < kIceTries; ++i) {
    int c, r;
    RandomCell(c, r);
    if (_logic->GetSpace(c, r) != JewelGameLogic::kThickIce) continue;
    if (JewelItem* item = _board->GetItemSprite(c, r)) item->AddIceShimmer();
  }
}
