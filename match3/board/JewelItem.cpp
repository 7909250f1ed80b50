// JewelItem: construction, placing on a cell, the overlays (ice, shimmer,
// buried animation, sparkles, glow), the flying special effects, the idle
// and hover animations and the dust of a landing.
#include "match3/board/JewelItem.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Framework.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/board/MonkeyTrap.h"

using Anim = JewelBoardHost::Anim;

JewelItem::JewelItem(Cast* cast, JewelBoardHost* script, JewelGame* game, Image* image, Image* matchImage, int kind,
                     int lastHoverFrame)
    : CastMemberImage(cast, image, -10000, -10000, 70, false),
      _kind(kind),
      _game(game),
      _script(script),
      _itemImage(image),
      _matchImage(matchImage),
      _lastHoverFrame(lastHoverFrame) {
  SetPrevPri(70);
  SetName(L"Item");
  AllowDragging(false);
  AllowClicks(false);
  AllowInput(false);
  UseTransparency(true);
  DeleteOnRemovedFromCast(true);
}

// The effects still alive lose this item as listener (JewelEffectOwner).
JewelItem::~JewelItem() = default;

Image* JewelItem::KindImage(int table) const {
  JewelConfigFile* config = _game ? _game->GetConfig() : nullptr;
  if (!config || _kind < 0 || _kind >= JewelConfigFile::kItemKinds) return nullptr;
  const JewelConfigFile::ImageTable* tables[] = {&config->itemImages,     &config->itemImagesM,
                                                 &config->itemImagesM1,   &config->itemImagesM2,
                                                 &config->itemImagesFall, &config->itemImagesFall1};
  return (*tables[table])[static_cast<size_t>(_kind)];
}

bool JewelItem::HeldByTrap() const { return _space && _space->GetTrapOverlay() && !_space->IsTrapArmed(); }

void JewelItem::SetSpace(JewelSpace* space) {
  if (space && space->GetCatcherOverlay() && _kind == 24 && _script) _script->PlaySound(L"AU_DELICATE_CAUGHT");
  _space = space;
}

void JewelItem::SetIce(int value, CastMemberImage* bottom, CastMemberImage* top) {
  _ice = value;
  _iceBottom = bottom;
  _iceTop = top;
}

int JewelItem::FreeSparkleSlot() const {
  for (int i = 0; i < kSparkleSlots; ++i)
    if (!_sparkles[i]) return i;
  return -1;
}

void JewelItem::SetSparkle(int i, CastMemberImage* sparkle) {
  if (i >= 0 && i < kSparkleSlots) _sparkles[i] = sparkle;
}

void JewelItem::ForgetEffect(JewelEffectSprite* effect) {
  CastMemberImage* e = effect;
  for (CastMemberImage** slot : {&_iceBottom, &_iceTop, &_shimmer, &_glow, &_buriedOverlay, &_reveal, &_sparkles[0],
                                 &_sparkles[1], &_sparkles[2]})
    if (*slot == e) *slot = nullptr;
}

void JewelItem::DisposeIce() {
  for (CastMemberImage** slot : {&_iceBottom, &_iceTop, &_shimmer}) {
    JewelEffectSprite::Dispose(*slot, GetCast());
    *slot = nullptr;
  }
}

// Leaving the cast takes every overlay with it, the buried overlay too (the
// item is its remove listener and would be told after it went).
void JewelItem::SetCast(Cast* cast) {
  if (!cast) {
    Cast* own = GetCast();
    for (CastMemberImage** slot : {&_iceBottom, &_iceTop, &_shimmer, &_glow, &_sparkles[0], &_sparkles[1],
                                   &_sparkles[2], &_buriedOverlay}) {
      CastMemberImage* s = *slot;
      *slot = nullptr;
      JewelEffectSprite::Dispose(s, own);
    }
  }
  CastMemberImage::SetCast(cast);
}

bool JewelItem::MouseMove(int x, int y, bool inside) {
  CastMemberImage::MouseMove(x, y, inside);
  return false;
}

void JewelItem::Show() {
  if (_buriedOverlay) _buriedOverlay->Show();
  CastMemberImage::Show();
}

void JewelItem::Hide() {
  if (_buriedOverlay) _buriedOverlay->Hide();
  CastMemberImage::Hide();
}

void JewelItem::SetPriority(int priority, bool allowNegative) {
  if (_iceBottom) _iceBottom->SetPriority(priority + 1, allowNegative);
  if (_iceTop) _iceTop->SetPriority(priority - 1, allowNegative);
  if (_shimmer) _shimmer->SetPriority(priority - 2, allowNegative);
  CastMemberImage::SetPriority(priority, allowNegative);
}

void JewelItem::Move(int x, int y, bool notify) {
  CastMemberImage::Move(x, y, notify);
  RetargetSparkles(x, y);
  if (_glow) _glow->Move(x - 25, y - 25, notify);
}

void JewelItem::MoveTo(int x, int y, unsigned ms, int transform, float overshoot) {
  CastMemberImage::MoveTo(x, y, ms, transform, overshoot);
  RetargetSparkles(x, y);
  if (_glow) _glow->MoveTo(x - 25, y - 25, ms, transform, overshoot);
}

void JewelItem::MoveTo(int x, int y, unsigned ms, double* curve, float overshoot, int curveLength) {
  CastMemberImage::MoveTo(x, y, ms, curve, overshoot, curveLength);
  RetargetSparkles(x, y);
  if (_glow) _glow->MoveTo(x - 25, y - 25, ms, curve, overshoot, curveLength);
}

void JewelItem::MoveTo(int x, int y, unsigned ms, bool bySpeed, float speed) {
  CastMemberImage::MoveTo(x, y, ms, bySpeed, speed);
  RetargetSparkles(x, y);
  if (_glow) _glow->MoveTo(x - 25, y - 25, ms, bySpeed, speed);
}

void JewelItem::RetargetSparkles(int x, int y) {
  for (CastMemberImage* s : _sparkles) {
    if (!s) continue;
    s->SetName(L"Special Exclusive Sparkle Animation");
    s->SetID(kSparkleId);
    s->Show();
    s->SetAlpha(255);
    s->SetFrame(1, 0);
    s->Loop(667);
    s->SetCueListener(this);
    s->SetMoveCue();
    double done = s->IsMoving() ? s->GetMoveToPercentageDone() : 0.0;
    if (done < 0) done = 0;
    if (done > 1) done = 1;
    const int rest = 334 - static_cast<int>(334 * done);
    s->MoveTo(x, y, static_cast<unsigned>(rest > 0 ? rest : 1), 2, 1.0f);
  }
}

JewelEffectSprite* JewelItem::NewEffect(int anim, CueListener* listener, RemoveListener* removeListener) {
  ConfigFile* description = _script ? _script->GetAnimation(static_cast<Anim>(anim)) : nullptr;
  auto* e = new JewelEffectSprite(description, this, listener, removeListener);
  e->SetCast(GetCast());
  return e;
}

void JewelItem::PlayBuriedReveal(int variant) {
  JewelEffectSprite::Dispose(_buriedOverlay, GetCast());
  _buriedOverlay = nullptr;
  _revealDone = true;
  JewelEffectSprite* e = NewEffect(static_cast<int>(Anim::kBuriedReveal), this, nullptr);
  _reveal = e;
  e->StartAnimation(variant, false);
  const int d = variant == 0 ? 20 : 40;
  e->Move(GetX() - d, GetY() - d, true);
}

void JewelItem::CreateSpecialOverlay(int variant) {
  if (_buriedOverlay || _revealDone) return;
  JewelEffectSprite* e = NewEffect(static_cast<int>(Anim::kBuriedRandom), nullptr, this);
  _buriedOverlay = e;
  e->StartAnimation(_kind == 0 && variant != 1 ? 100 : 0, false);
  e->Move(GetX() - 10, GetY() - 10, true);
  e->SetPriority(GetPriority() + 1, true);
}

void JewelItem::Remove(CastMember* member, bool) {
  if (member == _buriedOverlay) _buriedOverlay = nullptr;
}

void JewelItem::PlayDustEffect() {
  if (_kind == 21) return;
  ConfigFile* description = _script ? _script->GetAnimation(Anim::kDust) : nullptr;
  auto* e = new JewelEffectSprite(description, nullptr, nullptr, nullptr);
  e->SetCast(GetCast());
  e->StartAnimation(0, false);
  if (Image* image = e->GetImage())
    if (Canvas* canvas = image->GetCanvas()) canvas->SetRLE(true, canvas->GetSurface());
  e->Move(GetX() - 10, GetY() - 10, true);
  e->SetPriority(65, true);
}

bool JewelItem::IsPointOnSpace(int x, int y) {
  if (!_space) return false;
  const int sx = _space->GetX(), sy = _space->GetY();
  return x >= sx && x < sx + 40 && y >= sy && y < sy + 40;
}

void JewelItem::StartIdleAnimation() {
  if (_kind == 18 && _space && _space->GetTrapOverlay()) {
    if (!_space->IsTrapArmed() && _script)
      _space->GetTrapOverlay()->ContinueAnimation(_script->GetAnimation(Anim::kMonkeyTrap), nullptr, 15, 1);
    return;
  }
  if (GetFrame() != 0) return;
  SetFrame(1, 0);
  Cycle(static_cast<unsigned>(Framework::RandInt(250, 500)), 2, 1, 1, 0);
}

void JewelItem::PlaySpecialEffect(bool) {
  if (!_script) return;
  Cast* cast = GetCast();
  if (_kind == 19 || _kind == 20) {
    if (_script->IsFreeGoldUsed()) return;
    auto* coin = new JewelEffectSprite(cast, _matchImage, GetX(), GetY(), 5, nullptr);
    coin->SetName(L"Special Coin Animation");
    coin->SetID(kCoinId);
    coin->Show();
    coin->SetScale(0.5f, 0.5f);
    coin->SetAlpha(255);
    coin->SetFrame(2, 0);
    coin->SetCueListener(_script->GetScriptCueListener());
    coin->SetMoveCue();
    coin->FadeOut(64, 350, nullptr);
    coin->MoveTo(GetX(), GetY() - 50, 370, 2, 1.0f);
    int x = GetX(), y = GetY();
    _script->SendHostEvent(kHostEventCoinPosition, &x, &y);
  } else if (_kind == 23) {
    // The round timer display is never made by this game flow: without
    // one there is nowhere to fly, and no sprite is made.
    CastMember* timer = _script->GetRoundTimerDisplay();
    if (!timer || !_script->IsRoundClockRunning() || (_game && _game->IsStopping())) return;
    Image* image = KindImage(2);
    auto* s = new JewelEffectSprite(cast, image, GetX() + GetW() / 2, GetY() + GetH() / 2, 5, nullptr);
    s->SetName(L"Special Add Time Animation");
    s->SetID(kAddTimeId);
    s->Show();
    s->SetAlpha(255);
    s->SetFrame(1, 0);
    s->Loop(667);
    s->SetCueListener(_script->GetScriptCueListener());
    s->SetMoveCue();
    s->MoveTo(timer->GetX(), timer->GetY(), 370, 2, 1.0f);
  } else if (_kind == 27 && !_glow) {
    auto* g = new JewelEffectSprite(cast, KindImage(3), GetX() - 25, GetY() - 25, 5, this);
    _glow = g;
    g->SetName(L"Special Exclusive Glow Animation");
    g->SetID(kSparkleId);
    g->Show();
    g->SetAlpha(255);
    g->SetFrame(1, 0);
    g->Cycle(800, 1, 1, 2, 0);
    g->SetOwnerCueListener(this);
    g->SetTimeCue(800);
  }
}

void JewelItem::PlayOverlayAnimations() {
  if (!_iceBottom || !_iceTop || !_script) return;
  _cracks = 0;
  ConfigFile* ice = _script->GetAnimation(Anim::kIce);
  _iceBottom->ContinueAnimation(ice, this, 10, 1);
  _iceTop->ContinueAnimation(ice, this, 20, 1);
  if (_shimmer) _shimmer->Hide();
}

void JewelItem::AddIceShimmer() {
  if (!_iceBottom || !_iceTop || _shimmer || !_script) return;
  auto* s = new JewelEffectSprite(GetCast(), L"img_iceshimmer", _iceTop->GetX(), _iceTop->GetY(),
                                  _iceTop->GetPriority() - 1, this);
  _shimmer = s;
  s->Show();
  s->SetFrame(0, 0);
  s->ContinueAnimation(_script->GetAnimation(Anim::kIce), this, 30, 1);
}

void JewelItem::ReleasePadSelection() {
  JewelMarker* marker = _script ? _script->GetMarker() : nullptr;
  if (!marker || !_game) return;
  if (marker->GetMode() == JewelGame::kMarkerMouse && _game->GetPadCursor()) {
    _game->SetMarkerMode(JewelGame::kMarkerParked);
    _game->SetPadCursor(false);
  }
}

void JewelItem::OnMouseOver(int x, int y, bool over) {
  if (!_game || !_game->IsPlayerMoveAllowed() || IsMoving()) return;
  const bool inside = over && IsPointOnSpace(x, y);
  const int toward = _kind == 18 ? -1 : 1;  // a monkey runs its frames the other way
  if (!inside) {
    _hoverStart = 0;
    if (!IsCycling() && !_busy && GetFrame() != 0 && _kind != 21) {
      CyclingEnded();
      Cycle(150, 1, -toward, 1, 0);
    }
  } else if (!IsCycling() && !_busy && GetFrame() == 0 && _ice == 0) {
    const unsigned now = _script->GetClock();
    if (_hoverStart == 0) _hoverStart = now ? now : 1;
    if (now >= _hoverStart + kHoverRestMs) {
      SetFrame(0, 0);
      Cycle(100, 1, toward, 3, _lastHoverFrame);
    }
  }
  ReleasePadSelection();
}

void JewelItem::OnCycle(double progress) {
  if (progress >= 1.0 && _script) _script->PlaySoundOneOf(L"AU_JEWEL_MOUSE_OVER");
}

void JewelItem::Paint(Canvas* canvas, Fr::Rectangle* dirty) {
  const int ceiling = _game ? _game->GetFallCeiling() : JewelGame::kNoCeiling;
  SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
  if (ceiling == JewelGame::kNoCeiling || !surface) {
    CastMemberImage::Paint(canvas, dirty);
    return;
  }
  const Fr::Rectangle area = dirty ? *dirty : Fr::Rectangle(0, 0, static_cast<short>(surface->w), static_cast<short>(surface->h));
  const int top = std::max<int>(area.y, ceiling);
  const int bottom = area.y + area.h;
  if (bottom <= top) return;  // wholly above the frame
  Fr::Rectangle below(area.x, static_cast<short>(top), area.w, static_cast<short>(bottom - top));
  CastMemberImage::Paint(canvas, &below);
}
