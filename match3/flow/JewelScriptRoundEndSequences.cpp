// JewelScript: the award sequences that fly an awarded jewel or trophy to
// the screen with fireworks and shine, their waiting states (142, 143, 154
// to 159), the tournament results (161, 162) and the trophy announcement.
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/flow/JewelScript.h"
#include "host/FrameworkGameAbi.h"
#include "match3/flow/JewelStates.h"

namespace {

// Shows awarded jewels and trophies one at a time. An award waits in a pending array, moves to the
// shown array when its turn comes, and gets a sprite once its pictures are loaded; until then a
// load state and a polling wait state pass control back and forth. When a flight ends, its sprite
// and shown entry are cleared so that the next award can start. Positions are computed into the
// animation settings before a flight begins, because the animation states read them from there.
// Trophies are also remembered for a later announcement in the trophy room.
constexpr int kJewelSettings = 12;   // "cfg/animations/jewelawarded.cfg"
constexpr int kTrophySettings = 13;  // "cfg/animations/trophyawarded.cfg"
constexpr wchar_t kDefines[] = L"Defines";
constexpr int kOffScreen = -1000;
constexpr int kJewelPriority = -5, kShinePriority = -3, kFireworksPriority = -4, kSparklesPriority = -6;
constexpr float kShineScale = 2.0f;
constexpr int kShineLoopSpeed = 30;
// Animation states of the award settings.
constexpr int kFlightGoesOn = 101, kFlightLast = 102, kShineGoesOn = 103, kShineLast = 104;
// These three arrays are read with the same index, so their entries must stay in the same order.
constexpr int kEffectStates[3] = {113, 114, 115};
const wchar_t* const kEffectImages[3] = {L"img_fireworks_large", L"img_fireworks_small", L"img_sparkles_big"};
constexpr int kEffectPriorities[3] = {kFireworksPriority, kFireworksPriority, kSparklesPriority};
constexpr int kImageWaitMs = 50;
constexpr int kNothingLeftMs = 1000;
constexpr int kTournamentRoomScreen = 7;
constexpr int kTrophyBlinks = 14, kTrophyBlinkMs = 200;
constexpr int kResultsMusicFadeMs = 1000;
constexpr int kResultsMusicState = 5;  // the game's own music plays under the results

// A sprite of the sequences leaves its cast, which deletes it.
void RemoveSprite(CastMemberImage*& sprite) {
  if (!sprite) return;
  if (Cast* cast = sprite->GetCast()) {
    cast->SafeDelete(sprite);
  } else {
    delete sprite;
  }
  // The pointer is a reference to the caller's member; clearing it is what lets later tests see
  // that no sprite exists and build a new one.
  sprite = nullptr;
}

}  // namespace

int JewelScript::DefineValue(ConfigFile* settings, const wchar_t* key, double def) {
  const double v = static_cast<double>(settings->Value(kDefines, key, def));
  // The negated test also catches NaN, so an unusable setting falls back to the default rather
  // than being cast.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return static_cast<int>(def);
  return static_cast<int>(v);  // towards zero
}

void JewelScript::WriteDefine(ConfigFile* settings, const wchar_t* key, int value) {
  // In memory only: the animation states read it, the file stays as it is.
  settings->SetRunTimeValue(kDefines, key, std::to_wstring(value));
}

// Adds each picture's size offset to the centre and corner points and stores the sums under the
// names the animation states use. With the defaults, the large fireworks get a centre x of 400 -
// 180 = 220 and the jewel a corner x of 14 - 64 = -50.
void JewelScript::WriteJewelPositions(ConfigFile* s) {
  const int cx = DefineValue(s, L"MOVE_TO_CENTER_X", 400), cy = DefineValue(s, L"MOVE_TO_CENTER_Y", 300);
  const int kx = DefineValue(s, L"MOVE_TO_CORNER_X", 14), ky = DefineValue(s, L"MOVE_TO_CORNER_Y", 534);
  struct Offsets {
    const wchar_t* centreX;
    const wchar_t* centreY;
    const wchar_t* cornerX;
    const wchar_t* cornerY;
    double def;
    const wchar_t* outCentreX;
    const wchar_t* outCentreY;
    const wchar_t* outCornerX;
    const wchar_t* outCornerY;
  };
  static const Offsets kTable[] = {
      {L"FIREWORKS_LARGE_CENTER_SIZE_OFFSET_X", L"FIREWORKS_LARGE_CENTER_SIZE_OFFSET_Y", nullptr, nullptr, -180,
       L"FIREWORKS_LARGE_MOVE_TO_CENTER_X", L"FIREWORKS_LARGE_MOVE_TO_CENTER_Y", nullptr, nullptr},
      {L"FIREWORKS_SMALL_CENTER_SIZE_OFFSET_X", L"FIREWORKS_SMALL_CENTER_SIZE_OFFSET_Y", nullptr, nullptr, -90,
       L"FIREWORKS_SMALL_MOVE_TO_CENTER_X", L"FIREWORKS_SMALL_MOVE_TO_CENTER_Y", nullptr, nullptr},
      {L"JEWEL_CENTER_SIZE_OFFSET_X", L"JEWEL_CENTER_SIZE_OFFSET_Y", L"JEWEL_CORNER_SIZE_OFFSET_X",
       L"JEWEL_CORNER_SIZE_OFFSET_Y", -64, L"JEWEL_MOVE_TO_CENTER_X", L"JEWEL_MOVE_TO_CENTER_Y",
       L"JEWEL_MOVE_TO_CORNER_X", L"JEWEL_MOVE_TO_CORNER_Y"},
      {L"SHINE_CENTER_SIZE_OFFSET_X", L"SHINE_CENTER_SIZE_OFFSET_Y", L"SHINE_CORNER_SIZE_OFFSET_X",
       L"SHINE_CORNER_SIZE_OFFSET_Y", -175, L"SHINE_MOVE_TO_CENTER_X", L"SHINE_MOVE_TO_CENTER_Y",
       L"SHINE_MOVE_TO_CORNER_X", L"SHINE_MOVE_TO_CORNER_Y"},
      {L"SPARKLES_BIG_CENTER_SIZE_OFFSET_X", L"SPARKLES_BIG_CENTER_SIZE_OFFSET_Y", nullptr, nullptr, -90,
       L"SPARKLES_BIG_MOVE_TO_CENTER_X", L"SPARKLES_BIG_MOVE_TO_CENTER_Y", nullptr, nullptr},
  };
  for (const Offsets& o : kTable) {
    WriteDefine(s, o.outCentreX, cx + DefineValue(s, o.centreX, o.def));
    WriteDefine(s, o.outCentreY, cy + DefineValue(s, o.centreY, o.def));
    // Fireworks and sparkles have no corner names in the table: they stay at the centre, while
    // only the jewel and its shine go on to the corner.
    if (!o.cornerX) continue;
    WriteDefine(s, o.outCornerX, kx + DefineValue(s, o.cornerX, o.def));
    WriteDefine(s, o.outCornerY, ky + DefineValue(s, o.cornerY, o.def));
  }
}

// Like the jewel version but without corner positions. The default trophy position is 400 - 64 =
// 336 across and 300 - 64 = 236 down.
void JewelScript::WriteTrophyPositions(ConfigFile* s) {
  const int cx = DefineValue(s, L"MOVE_TO_CENTER_X", 400), cy = DefineValue(s, L"MOVE_TO_CENTER_Y", 300);
  struct Offsets {
    const wchar_t* x;
    const wchar_t* y;
    double def;
    const wchar_t* outX;
    const wchar_t* outY;
  };
  static const Offsets kTable[] = {
      {L"FIREWORKS_LARGE_CENTER_SIZE_OFFSET_X", L"FIREWORKS_LARGE_CENTER_SIZE_OFFSET_Y", -180,
       L"FIREWORKS_LARGE_MOVE_TO_CENTER_X", L"FIREWORKS_LARGE_MOVE_TO_CENTER_Y"},
      {L"FIREWORKS_SMALL_CENTER_SIZE_OFFSET_X", L"FIREWORKS_SMALL_CENTER_SIZE_OFFSET_Y", -90,
       L"FIREWORKS_SMALL_MOVE_TO_CENTER_X", L"FIREWORKS_SMALL_MOVE_TO_CENTER_Y"},
      {L"TROPHY_CENTER_SIZE_OFFSET_X", L"TROPHY_CENTER_SIZE_OFFSET_Y", -64, L"TROPHY_MOVE_TO_CENTER_X",
       L"TROPHY_MOVE_TO_CENTER_Y"},
      {L"SHINE_CENTER_SIZE_OFFSET_X", L"SHINE_CENTER_SIZE_OFFSET_Y", -175, L"SHINE_MOVE_TO_CENTER_X",
       L"SHINE_MOVE_TO_CENTER_Y"},
      {L"SPARKLES_BIG_CENTER_SIZE_OFFSET_X", L"SPARKLES_BIG_CENTER_SIZE_OFFSET_Y", -90,
       L"SPARKLES_BIG_MOVE_TO_CENTER_X", L"SPARKLES_BIG_MOVE_TO_CENTER_Y"},
  };
  for (const Offsets& o : kTable) {
    WriteDefine(s, o.outX, cx + DefineValue(s, o.x, o.def));
    WriteDefine(s, o.outY, cy + DefineValue(s, o.y, o.def));
  }
}

void JewelScript::MakeEffectSprites(CastMemberImage** effects, ConfigFile* settings) {
  for (int i = 0; i < 3; ++i) {
    // An effect that still exists is kept and not restarted; to play the effects afresh,
    // DeleteEffectSprites has to run first.
    if (effects[i]) continue;
    effects[i] = new CastMemberImage(GetCast(), kEffectImages[i], kOffScreen, kOffScreen, kEffectPriorities[i], false);
    effects[i]->ContinueAnimation(settings, nullptr, kEffectStates[i], 1);
  }
}

void JewelScript::DeleteEffectSprites(CastMemberImage** effects) {
  for (int i = 0; i < 3; ++i) RemoveSprite(effects[i]);
}

// Takes `slot` when it has a jewel to show: true when the slot was taken
// (the sequence then stops with it), with `result` 1 when its pending kind
// moved to the shown one.
bool JewelScript::StartJewelSlot(int slot, bool inPlay, int& result) {
  // The second half of the test brings back a jewel that was already moved to shown but is still
  // waiting for its pictures. A jewel whose sprite exists, with nothing pending, is left alone.
  if (!(_jewelPending[slot] > 0 || (_jewelShown[slot] > 0 && !_jewelSprite[slot]))) return false;
  const int kind = _jewelShown[slot] > 0 ? _jewelShown[slot] : _jewelPending[slot];
  if (kind < kFirstJewelKind || kind > kLastJewelKind) {
    // No award pictures exist for it: the jewel stays awarded, its flight
    // is skipped rather than waited for.
    DebugVar2(0, L"No award pictures for jewel kind %d: its sequence is skipped", kind);
    _jewelPending[slot] = 0;
    _jewelShown[slot] = 0;
    return false;
  }
  if (_jewelShown[slot] == 0) {
    // Moved before the picture check because the load and wait states find the kind to load in
    // _jewelShown. A later pass for the same jewel skips this block, so result stays 0 then.
    _jewelShown[slot] = _jewelPending[slot];
    _jewelPending[slot] = 0;
    result = 1;
  }
  if (!IsJewelAwardedSetLoaded(kind)) {
    ChangeState(inPlay ? JewelState::kAwardLoadInPlay : JewelState::kAwardLoad);
    return true;
  }
  ConfigFile* settings = _settings[kJewelSettings].get();
  // Slot A uses the going-on animation when play continues or slot B still has a jewel to follow;
  // otherwise the flight is the last one. Slot B is always last.
  const bool more = slot == kSlotA && (inPlay || _jewelPending[kSlotB] > 0 || _jewelShown[kSlotB] > 0);
  _jewelSprite[slot] = new CastMemberImage(GetCast(), L"img_jewel_awarded_type" + std::to_wstring(kind), kOffScreen,
                                           kOffScreen, kJewelPriority, false);
  _jewelSprite[slot]->ContinueAnimation(settings, this, more ? kFlightGoesOn : kFlightLast, 1);
  _shineSprite[slot] = new CastMemberImage(GetCast(), L"img_shine_loop", kOffScreen, kOffScreen, kShinePriority, false);
  _shineSprite[slot]->SetScale(kShineScale, 0.0f);
  _shineSprite[slot]->Loop(kShineLoopSpeed);
  _shineSprite[slot]->ContinueAnimation(settings, nullptr, more ? kShineGoesOn : kShineLast, 1);
  MakeEffectSprites(_effectSprite, settings);
  ShowBigText(kBigJewelAwarded);
  return true;
}

// Slot B gets its turn only outside play and only when slot A took nothing, which includes a slot
// A jewel skipped for lack of pictures. Returns 1 only if a pending jewel was moved to shown in
// this call; 0 can also mean that a waiting jewel has just started.
int JewelScript::RunAwardSequence(bool inPlay) {
  ConfigFile* settings = _settings[kJewelSettings].get();
  if (!settings || !settings->HasContent()) return 0;
  WriteJewelPositions(settings);
  int result = 0;
  if (!StartJewelSlot(kSlotA, inPlay, result) && !inPlay) StartJewelSlot(kSlotB, inPlay, result);
  return result;
}

void JewelScript::JewelFlightEnded(int slot) {
  if (slot != kSlotA && slot != kSlotB) return;
  RemoveSprite(_jewelSprite[slot]);
  RemoveSprite(_shineSprite[slot]);
  _jewelShown[slot] = 0;
  // Removing the effects here makes the next jewel create them again, so its fireworks start from
  // the beginning.
  DeleteEffectSprites(_effectSprite);
}

// Handles the first trophy that is pending or still waiting for its pictures, then returns; the
// others wait for a later call. As with jewels, 1 means that a trophy was moved from pending to
// shown in this call.
int JewelScript::RunTrophyAwardSequence() {
  ConfigFile* settings = _settings[kTrophySettings].get();
  if (!settings || !settings->HasContent()) return 0;
  WriteTrophyPositions(settings);
  int result = 0;
  for (int i = 0; i < kTrophies; ++i) {
    if (!(_trophyPending[i] > 0 || (_trophyShown[i] > 0 && !_trophySprite[i]))) continue;
    if (_trophyShown[i] == 0) {
      _trophyShown[i] = _trophyPending[i];
      _trophyPending[i] = 0;
      // A separate copy, since _trophyShown is cleared when the flight ends but the trophy room
      // announces the trophy afterwards.
      _trophyToAnnounce[i] = _trophyShown[i];
      result = 1;
    }
    const int type = _trophyShown[i];
    if (!IsTrophyAwardedSetLoaded(type)) {
      ChangeState(JewelState::kTrophyLoad);
      return result;
    }
    _trophySprite[i] = new CastMemberImage(GetCast(), L"img_trophy_awarded_type" + std::to_wstring(type), kOffScreen,
                                           kOffScreen, kJewelPriority, false);
    _trophySprite[i]->ContinueAnimation(settings, this, kFlightLast, 1);
    // One shine serves the whole run of trophies, so it is made only for the first.
    if (!_trophyShine) {
      _trophyShine = new CastMemberImage(GetCast(), L"img_shine_loop", kOffScreen, kOffScreen, kShinePriority, false);
      _trophyShine->SetScale(kShineScale, 0.0f);
      _trophyShine->Loop(kShineLoopSpeed);
      _trophyShine->ContinueAnimation(settings, nullptr, kShineLast, 1);
    }
    MakeEffectSprites(_trophyEffect, settings);
    ShowBigText(kBigTrophyAwarded);
    return result;
  }
  return result;
}

void JewelScript::TrophyFlightEnded(int type) {
  for (int i = 0; i < kTrophies; ++i) {
    if (_trophyShown[i] != type || !_trophySprite[i]) continue;
    _trophySprite[i]->Hide();
    RemoveSprite(_trophySprite[i]);
    _trophyShown[i] = 0;
  }
  // The shared shine and effects stay while another trophy is pending or shown, and go after the
  // last one.
  for (int i = 0; i < kTrophies; ++i) {
    if (_trophyPending[i] > 0 || _trophyShown[i] > 0) return;
  }
  RemoveSprite(_trophyShine);
  DeleteEffectSprites(_trophyEffect);
}

void JewelScript::AnnounceTrophies() {
  if (_screenKind != kTournamentRoomScreen || _trophyAnnouncing) return;
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  // Waits until the screen is fully faded in, as a blink during the fade would be hard to see.
  if (!manager || manager->GetMasterAlpha() != 255) return;
  for (int type = 1; type <= kTrophies; ++type) {
    CastMember* button = GetTrophyRoomButton(type);
    if (!button) continue;
    for (int i = 0; i < kTrophies; ++i) {
      if (_trophyToAnnounce[i] != type) continue;
      // Only one trophy is announced per call, and _trophyAnnouncing holds back the rest while it
      // is set. A trophy whose button is missing keeps its entry and can be announced later.
      _trophyToAnnounce[i] = 0;
      button->Blink(kTrophyBlinks, kTrophyBlinkMs);
      _trophyAnnouncing = true;
      Sound::Play(L"AU_TROPHY_AWARDED", this, 0, 0);
      return;
    }
  }
}

void JewelScript::AnnounceBoardComplete() {
  ShowBigText(kBigComplete);
  if (_framework) {
    // The two arguments are the plain numbers 1 and 2 carried in pointer parameters, not addresses
    // that can be read through.
    _framework->SendKXN2HostEvent(kHostEventBoardComplete, reinterpret_cast<void*>(intptr_t{1}),
                                  reinterpret_cast<void*>(intptr_t{2}));
  }
}

void JewelScript::ShowResults(const std::wstring& section) { OpenResultsDialog(section); }

// Runs one step of the award states and returns false for a state that is not its own. Waiting is
// done by re-entering the same state after a delay, so no step blocks the game.
bool JewelScript::DoAwardState(int state) {
  switch (state) {
    case JewelState::kAwardLoadInPlay:  // 142
      // During play only slot A is shown, so slot B's pictures are not asked for here.
      if (_jewelShown[kSlotA] > 0 && !_jewelSprite[kSlotA] && !IsJewelAwardedSetLoaded(_jewelShown[kSlotA])) {
        LoadJewelAwardedImages(_jewelShown[kSlotA], true);
      }
      ChangeState(JewelState::kAwardWaitInPlay, kImageWaitMs);
      return true;
    case JewelState::kAwardWaitInPlay:  // 143
      if (_jewelShown[kSlotA] > 0 && !_jewelSprite[kSlotA]) {
        if (IsJewelAwardedSetLoaded(_jewelShown[kSlotA])) {
          // The board starts the sequence itself here, and no further state is set; polling simply
          // ends. It also ends if the jewel is gone or already has its sprite.
          if (_board) _board->StartAwardSequence(1);
        } else {
          ChangeState(JewelState::kAwardWaitInPlay, kImageWaitMs);
        }
      }
      return true;
    case JewelState::kNextJewel:  // 154
      // A result of 1 means a flight has started or the load state was set, so the script must not
      // leave yet. Anything else leads to the map after a second.
      if ((_jewelPending[kSlotA] > 0 || _jewelPending[kSlotB] > 0) && RunAwardSequence(false) == 1) return true;
      ChangeState(JewelState::kLeaveForMap, kNothingLeftMs);
      return true;
    case JewelState::kAwardLoad:  // 155
      for (int slot : {kSlotA, kSlotB}) {
        const int kind = _jewelShown[slot];
        if (kind > 0 && !_jewelSprite[slot] && !IsJewelAwardedSetLoaded(kind)) LoadJewelAwardedImages(kind, true);
      }
      ChangeState(JewelState::kAwardWait, kImageWaitMs);
      return true;
    case JewelState::kAwardWait:  // 156
      for (int slot : {kSlotA, kSlotB}) {
        const int kind = _jewelShown[slot];
        if (kind <= 0 || _jewelSprite[slot]) continue;
        if (IsJewelAwardedSetLoaded(kind)) {
          RunAwardSequence(false);
        } else {
          ChangeState(JewelState::kAwardWait, kImageWaitMs);
        }
        // Only the first slot that lacks a sprite is dealt with, so two jewels do not start
        // together; slot B waits until slot A has been dealt with.
        break;
      }
      return true;
    case JewelState::kNextTrophy:  // 157
      for (int i = 0; i < kTrophies; ++i) {
        if (_trophyPending[i] > 0) {
          // On 1 the trophy's flight or its loading takes over. On 0, for example when the
          // settings have no content, the results follow at once, so a trophy that cannot be shown
          // does not hold up the tournament.
          if (RunTrophyAwardSequence() == 1) return true;
          break;
        }
      }
      ChangeState(JewelState::kTournamentResults);
      return true;
    case JewelState::kTrophyLoad:  // 158
      for (int i = 0; i < kTrophies; ++i) {
        if (_trophyShown[i] > 0 && !_trophySprite[i] && !IsTrophyAwardedSetLoaded(_trophyShown[i])) {
          LoadTrophyAwardedImages(_trophyShown[i], true);
        }
      }
      ChangeState(JewelState::kTrophyWait, kImageWaitMs);
      return true;
    case JewelState::kTrophyWait:  // 159
      for (int i = 0; i < kTrophies; ++i) {
        if (_trophyShown[i] <= 0 || _trophySprite[i]) continue;
        if (IsTrophyAwardedSetLoaded(_trophyShown[i])) {
          // Loaded pictures let the same trophy resume: its shown entry is set and its sprite is
          // not, which RunTrophyAwardSequence accepts even with nothing pending.
          RunTrophyAwardSequence();
        } else {
          ChangeState(JewelState::kTrophyWait, kImageWaitMs);
        }
        break;
      }
      return true;
    case JewelState::kAwardTrophies:  // 161
      // Must come before kNextTrophy, which reads the _trophyPending entries that this call fills.
      AwardTrophies();
      DisposeDialogs();
      ChangeState(JewelState::kNextTrophy);
      return true;
    case JewelState::kTournamentResults:  // 162
      if (_titleMusic) Music::FadeIn(_titleMusic, kResultsMusicFadeMs, -1, 0.0);
      _musicState = kResultsMusicState;
      HideBoardFaded();
      if (_board) _board->SetNoFadeIn(true);
      ShowResults(L"dialog");
      return true;
    default:
      return false;
  }
}
