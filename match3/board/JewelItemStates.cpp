// JewelItem: the removal codes, the animation states they start, the cue
// points of the item's animation descriptions and the cues of its moves,
// sparkles and glow.  Every started removal animation is reported to the
// board once: where its states settle it, or at the latest when the item
// goes (a match strip shorter than its settling step, a frame count at or
// below it, or a reveal animation without its cue points).
#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"

namespace {
constexpr int kFrameMs = 40;
constexpr int kMonkeyFrameMs = 50;
constexpr int kDelicateFrameMs = 66;
constexpr int kDefaultMatchFrames = 9;

bool Reports(int code) {
  return code == 1 || (code >= 6 && code <= 8) || code == 10 || code == 11 || code == 20 || code == 21 ||
         code == 30 || code == 40 || (code >= 51 && code <= 79);
}
}  // namespace

void JewelItem::StartRemoval(int code, bool shine) {
  _step = 0;
  _loopCount = 0;
  _maxLoops = 1;
  if (Reports(code)) ++_reportsPending;
  switch (code) {
    case 0:
      SetFrame(0, 0);
      ChangeState(0);
      break;
    case 1:
      ChangeState(1, Framework::RandInt(1, 50));
      break;
    case 2:
      _busy = true;
      _maxLoops = _shineLength = shine ? 9999 : 5;
      ChangeState(4, Framework::RandInt(1, 100));
      break;
    case 6:
    case 7:
    case 8:
      _curseVariant = code - 6;
      ChangeState(6);
      break;
    case 10:
    case 11:
      _step = 1;
      if (_script) _script->PlaySound(L"AU_BURIEDMATCHED");
      ChangeState(code == 10 ? 11 : 15);
      break;
    case 20:
      _ice = std::min(_ice + 1, kThinIce);
      ChangeState(20);
      break;
    case 21:
      _ice = std::clamp(_ice, kThickIce, kThinIce);
      ChangeState(21);
      break;
    case 30:
    case 40:
      ChangeState(code);
      break;
    default:
      if (code >= 51 && code <= 79) {
        _step = 0;
        _goldFrameDelay = Framework::RandInt(35, 45);
        ChangeState(1, 150 * code - 7649);
      }
      break;
  }
}

void JewelItem::Report() {
  while (_reportsPending > 0) {
    --_reportsPending;
    if (_game) _game->OnItemSettled(this);
  }
}

void JewelItem::Settle(bool keepCell) {
  if (!keepCell && _space && _space->GetItem() == this) _space->SetItem(nullptr);
  Report();
}

void JewelItem::RemoveSelf() {
  if (_reportsPending > 0) Settle(false);
  if (_space && GetCast()) SetCast(nullptr);  // deleted once its removal completes
}

int JewelItem::SettlingStep() const {
  const int frames = const_cast<JewelItem*>(this)->GetNumFrames();
  if (_kind == 7 || _kind == 18) return frames - 1;
  if (IsFreeGold()) return frames - 4;
  if (_kind == 21 && _acted) return frames - 2;
  return 6;
}

int JewelItem::FrameDelay() const {
  if (IsFreeGold()) return _goldFrameDelay;
  if (_kind == 18) return kMonkeyFrameMs;
  if (_kind == 21 && !_acted) return std::max(_warmingOffset + 50, 30);
  if (_kind == 24) return kDelicateFrameMs;
  return kFrameMs;
}

void JewelItem::DoState(int state) {
  if (state >= 80 && state <= 139) {
    CastMemberImage::DoState(state);
    return;
  }
  JewelConfigFile* config = _game ? _game->GetConfig() : nullptr;
  const bool high = _script && _script->IsHighDetail();
  switch (state) {
    case 1: {
      if (_kind == 28) {
        ChangeState(40);
        break;
      }
      wchar_t key[32];
      swprintf(key, 32, L"item%dmframes", _kind);
      _matchFrames = config ? static_cast<int>(static_cast<double>(config->Value(L"spacesitems", key,
                                                                                  double(kDefaultMatchFrames))))
                            : kDefaultMatchFrames;
      _warmingOffset = 0;
      if (_kind == 21 && _acted) {
        if (_script) _script->PlaySound(L"AU_ICEMELTED");
        SetImage(KindImage(2));
      } else if (_kind == 21) {
        if (_script) _script->PlaySound(L"AU_WARMING_JEWEL_EXPLODES");
        _warmingOffset = Framework::RandInt(-20, 20);
        SetImage(_matchImage);
      } else {
        SetImage(_matchImage);
      }
      _step = 1;
      SetFrame(1, 0);
      if (_kind == 18 && HeldByTrap()) {
        _space->StartOverlayAnimation(this, false);
        ChangeState(0);
        break;
      }
      SetPriority(20);
      if (IsFreeGold()) {
        MoveRel(-40, -40);
      } else if (_kind == 21) {
        if (_acted) MoveRel(-38, -38); else MoveRel(-33, -58);
        _matchFrames = GetNumFrames() - 1;
      } else if (_kind == 9) {
        MoveRel(-30, -30);
      } else if (_kind == 24) {
        MoveRel(-25, -25);
      } else if (_kind == 27) {
        MoveRel(-18, -18);
      } else {
        MoveRel(-10, -10);
      }
      static const int kPlainKinds[] = {1, 9, 19, 20, 21, 24, 27};
      if (high && std::find(std::begin(kPlainKinds), std::end(kPlainKinds), _kind) == std::end(kPlainKinds)) {
        ScaleTo(Framework::RandFloat(1.0f, 2.0f), Framework::RandInt(100, 300), nullptr, 0, 1.0f, 0.0f);
        FadeOut(Framework::RandInt(0, 250), 300, nullptr);
        RotateTo(static_cast<float>(Framework::RandInt(-45, 45)), 300, nullptr);
      }
      if (IsFreeGold()) {
        ScaleTo(Framework::RandFloat(1.0f, 1.5f), 250, nullptr, 0, 1.0f, 0.0f);
        if (_kind == 19 && _script) _script->AddPendingFreeGoldCharge();
      }
      ChangeState(2);
      break;
    }
    case 2: {
      SetFrame(_step, 0);
      ++_step;
      if (IsFreeGold() && _step == 5) ScaleTo(1.0f, 250, nullptr, 0, 1.0f, 0.0f);
      if (IsFreeGold() && _step == 7 && _script) {
        _script->PlaySound(_kind == 1 ? L"AU_GOLD_COIN_TING" : L"AU_FREE_GOLD_TING");
        if (_kind != 1) PlaySpecialEffect(true);
      }
      if (_kind == 23 && _step == 15) PlaySpecialEffect(true);
      if (_step == SettlingStep()) Settle(false);
      // The strip ends at its frame count at the latest (a count below 1
      // would never be met).
      if (_step >= _matchFrames)
        ChangeState(3);
      else
        ChangeState(2, FrameDelay());
      break;
    }
    case 3:
      if (_script) _script->SetFreeGoldUsed(false);
      RemoveSelf();
      break;
    case 4:
      if (++_step == 11) {
        ++_loopCount;
        _step = 0;
      }
      SetFrame(_step, 0);
      ChangeState(_loopCount < _maxLoops ? 4 : 5, 30);
      break;
    case 5:
      _busy = false;
      _hoverStart = 0;
      break;
    case 6:
      if (_kind == 18 && HeldByTrap()) {
        _space->StartOverlayAnimation(this, false);
        ChangeState(0);
        break;
      }
      if (_specialImage) SetImage(_specialImage);
      _matchFrames = 20;
      MoveRel(-10, -10);
      _step = 0;
      SetFrame(0, 0);
      if (_curseVariant != 0 && _space) _space->PlayCurseAnimation(_curseVariant == 2);
      if (high) {
        ScaleTo(Framework::RandFloat(1.0f, 1.5f), Framework::RandInt(300, 600), nullptr, 0, 1.0f, 0.0f);
        FadeOut(Framework::RandInt(0, 250), 600, nullptr);
        RotateTo(static_cast<float>(Framework::RandInt(-45, 45)), 600, nullptr);
      }
      ChangeState(2);
      break;
    case 11:
      PlayBuriedReveal(1);
      SetImage(_itemImage);
      break;
    case 15:
      PlayBuriedReveal(0);
      if (_buriedImage) SetImage(_buriedImage);
      break;
    case 20:
    case 21:
      if (_iceBottom && _iceTop) {
        PlayOverlayAnimations();
        Settle(true);
      } else {
        ChangeState(25);
        Settle(true);
      }
      break;
    case 25:
      _ice = 0;
      DisposeIce();
      break;
    case 30:
      if (Image* fall = KindImage(4)) SetImage(fall);
      SetPriority(5);
      MoveRel(0, -108);
      Cycle(350, 1, 1, 3, 12);
      MoveTo(GetX(), GetY() + 70, 350, 1, 10.0f);
      ChangeState(31, 350);
      break;
    case 31:
      Cycle(450, 1, 1, 2, 0);
      MoveTo(GetX(), GetY() + 150, 450, 1, 10.0f);
      Settle(false);
      ChangeState(32, 450);
      break;
    case 32:
    case 43:
      RemoveSelf();
      break;
    case 40: {
      const bool addOrRemove = _kind == 22 || _kind == 30;
      const bool warmingIdle = _kind == 21 && !_acted;
      Image* fall = addOrRemove && !_acted ? KindImage(5) : KindImage(4);
      if (warmingIdle && _script) _script->PlaySound(L"AU_WARMING_JEWEL_EXPLODES");
      if (fall) SetImage(fall);
      if (_kind == 22 && _acted) MoveRel(-10, -17);
      else if (_kind == 30 && _acted) MoveRel(-51, -82);
      else if (warmingIdle) MoveRel(-33, -58);
      else if (_kind == 24) MoveRel(-25, -25);
      else if (_kind == 28) MoveRel(-50, -50);
      else if (_kind == 25) MoveRel(-10, -10);
      else MoveRel(-5, -2);
      SetPriority(5);
      if (warmingIdle || _kind == 24) {
        SetFrame(0, 0);
        Cycle2(warmingIdle ? 50 : 66, GetNumFrames() - 2, 1);
      } else if (_kind == 25 || _kind == 28) {
        SetFrame(0, 0);
        Cycle(_kind == 25 ? 350 : 1000, 1, 1, 2, 0);
      } else {
        SetFrame(1, 0);
        Cycle(610, 1, 1, 2, 0);
      }
      ChangeState(41, Framework::RandInt(50, 150));
      break;
    }
    case 41: {
      if (_kind == 28) {
        ChangeState(44, Framework::RandInt(1, 600));
        break;
      }
      const bool stays = ((_kind == 22 || _kind == 30) && _acted) || ((_kind == 21 || _kind == 24) && !_acted);
      if (!stays) MoveTo(GetX(), kScreenBottom, 500, 8, 1.0f);
      if (_kind == 30 && _acted) Settle(false);
      ChangeState(42, 500);
      break;
    }
    case 42:
      if (!(_kind == 30 && _acted)) Settle(false);
      ChangeState(43, _kind == 21 ? 1500 : 1);
      break;
    case 44: {
      const int t = Framework::RandInt(600, 1000);
      MoveTo(GetX() + Framework::RandInt(-100, 100), kScreenBottom, static_cast<unsigned>(t), 8, 1.0f);
      ChangeState(42, t);
      break;
    }
    default:
      break;
  }
}

void JewelItem::CuePoint(CastMember* sender, int, int value) {
  switch (value) {
    case 1:
      Settle(HasMarker());
      if (!HasMarker()) RemoveSelf();
      _revealDone = false;
      break;
    case 2:
      Report();
      _reburied = false;
      _revealDone = false;
      break;
    case 10:
    case 20:
      if (++_cracks >= 2) {
        _cracks = 0;
        ChangeState(25);
      }
      break;
    case 30:
      if (sender && sender == _shimmer) {
        JewelEffectSprite::Dispose(_shimmer, GetCast());
        _shimmer = nullptr;
      }
      break;
    default:
      break;
  }
}

void JewelItem::Cue(CastMember* sender, int cue, int value) {
  if (!sender) return;
  if (sender->GetID() == kSparkleId && cue == 1) {
    for (CastMemberImage*& s : _sparkles)
      if (s == sender) {
        PlaySpecialEffect(true);
        CastMemberImage* gone = s;
        s = nullptr;
        JewelEffectSprite::Dispose(gone, GetCast());
        return;
      }
  }
  if (sender == _glow && cue == 2) {
    _glow = nullptr;
    JewelEffectSprite::Dispose(sender, GetCast());
    return;
  }
  // The end of a reveal animation: a reveal without its cue points still
  // reports once.
  if (sender == _reveal && cue == 13) {
    _reveal = nullptr;
    Report();
    return;
  }
  if (sender == this) CastMemberImage::Cue(sender, cue, value);
}
