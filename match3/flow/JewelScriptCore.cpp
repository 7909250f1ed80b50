// JewelScript's per-frame work: the game clock, the gold shimmer sweep and
// its periodic repeat, the free-gold sparkles, the recording of the moves
// of opponent and tournament games, the idle effects, the award sounds and
// the board's pointer tracking.  Also the small operations every area
// calls: the game clock, the player's base name, the swap count.
#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/levels/RoundRecord.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"

namespace {
// The periodic shimmer: the first two checks wait this long for the next
// one, later ones the longer time.
constexpr int kCoreEarlyShimmerChecks = 2;
constexpr unsigned kCoreEarlyShimmerMs = 4000;
constexpr unsigned kCoreLateShimmerMs = 7000;
// A gap this long between two recorded moves keeps the game's moves from
// being stored.
constexpr unsigned kCoreMoveGapMs = 30000;
// Free-gold sparkles: the wand's trail and an award's burst.
constexpr int kCoreSparkleFile = 0;  // "cfg/animations/freegoldsparkle.cfg"
constexpr unsigned kCoreWandSparkleMs = 40;
constexpr unsigned kCoreBurstSparkleMs = 5;
constexpr int kCoreBurstSparkles = 5;
constexpr int kCoreWandSparkleState = 1;
constexpr int kCoreBurstSparkleState = 2;
constexpr int kCoreWandSparkleOffset = 5;
constexpr int kCoreBurstSpread = 20;
constexpr int kCoreBurstDx = 5, kCoreBurstDy = 3;
// The artifact award's sounds play on the map room once the screen is in.
constexpr int kCoreArtifactScreen = 6;
constexpr int kCoreFullAlpha = 255;
const wchar_t* const kCoreArtifactSounds[2] = {L"AU_ARTIFACT1_AWARDED", L"AU_ARTIFACT2_AWARDED"};
}  // namespace

void JewelScript::DoScript(unsigned now) {
  AnimatedAppScript::DoScript(now);
  // A finished tournament request hands its outcome to its game.
  PollTournamentRequests();
  AdvanceGameClock(now);
  if (_popupHintGone) PopupHintClosed();
  // 2. The music keeps quiet while the game is paused outside the game's own states.
  if (_pauseFlag && GetState() < JewelState::kCreateLogic) Music::Pause();
  // 3.
  StepShimmerSweep();
  // 4. At most one free-gold charge a frame.
  _freeGoldGrantFrame = -1;
  EmitFreeGoldSparkles();
  // 5.
  RecordMoves(now);
  // 6.
  StepPeriodicShimmer();
  // 7.
  PlayBuriedIdleEffects();
  PlayItemIdleAnimations();
  // 8.
  PlayArtifactSounds();
  AnnounceTrophies();
  // 9.
  UpdateBoardHover();
  if (_board) _board->RefreshKeyCursor();
  // The board picture made ahead takes its next step in an idle frame.
  StepBoardPictureAhead();
}

void JewelScript::AdvanceGameClock(unsigned now) {
  if (_gameClockSeen && now > _gameClockTick && !_pauseFlag) _gameClock += now - _gameClockTick;
  _gameClockTick = now;
  _gameClockSeen = true;
}

unsigned JewelScript::GetGameClock() { return _gameClock; }

void JewelScript::TickTimerWarning() {
  if (_swapsLeft < 0) {
    const RoundRecord* round = CurrentRound();
    _swapsLeft = round ? round->maxSwaps : 0;
  }
  if (_swapsLeft > 0) --_swapsLeft;
}

// ---- the gold shimmer ----------------------------------------------------------

void JewelScript::QueueGoldShimmer(int kind) {
  if (!_framework || !_framework->GetHighDetail() || _shimmerDone) return;
  _shimmerDone = true;
  _sweepRunning = true;
  _sweepKind = kind == kShimmerSetKind ? kShimmerSetKind : kShimmerClearKind;
  _sweepColumn = 0;
  _sweepRow = 0;
}

void JewelScript::StepShimmerSweep() {
  if (!_sweepRunning || _boardSpritesAbsent || !_board) return;
  if (JewelSpace* space = _board->GetSpace(_sweepColumn, _sweepRow)) {
    if (space->IsGold() || space->IsSilver()) space->ChangeStateForKind(_sweepKind);
  }
  if (++_sweepRow < JewelGame::kRows) return;
  _sweepRow = 0;
  if (++_sweepColumn < JewelGame::kColumns) return;
  _sweepColumn = 0;
  _sweepRunning = false;
}

void JewelScript::SetPeriodicShimmer(bool on) {
  _periodicShimmer = on;
  _shimmerChecks = 0;
  _nextShimmer = 0;
}

void JewelScript::StepPeriodicShimmer() {
  if (!_periodicShimmer) return;
  ++_shimmerChecks;
  const unsigned clock = GetGameClock();
  if (clock < _nextShimmer) return;
  _shimmerDone = false;
  _nextShimmer = clock + (_shimmerChecks <= kCoreEarlyShimmerChecks ? kCoreEarlyShimmerMs : kCoreLateShimmerMs);
  QueueGoldShimmer(kShimmerClearKind);
}

// ---- free-gold sparkles --------------------------------------------------------

void JewelScript::OweSparkles(int count, int x, int y) {
  _sparklesOwed = count > 0 ? count : 0;
  _sparkleX = x;
  _sparkleY = y;
}

void JewelScript::EmitFreeGoldSparkles() {
  const bool owed = _sparklesOwed > 0;
  if (!owed && _freeGoldMode != kCursorWand) return;
  const unsigned clock = GetGameClock();
  if (clock < _lastSparkle + (owed ? kCoreBurstSparkleMs : kCoreWandSparkleMs)) return;
  ConfigFile* settings = GetSettingsFile(kCoreSparkleFile);
  Cast* cast = GetCast();
  if (!settings || !cast) return;
  _lastSparkle = clock;
  int x = 0;
  int y = 0;
  if (CastMemberCursor* cursor = _framework ? _framework->GetCursor() : nullptr) {
    x = cursor->GetX();
    y = cursor->GetY();
  } else if (AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr) {
    x = manager->GetLastMouseX();
    y = manager->GetLastMouseY();
  }
  const int count = owed ? std::min(kCoreBurstSparkles, _sparklesOwed) : 1;
  for (int i = 0; i < count; ++i) {
    auto* sparkle = new CastMemberImage(L"", settings, nullptr, nullptr);
    sparkle->DeleteOnRemovedFromCast(true);
    sparkle->SetCast(cast);
    sparkle->StartAnimation(owed ? kCoreBurstSparkleState : kCoreWandSparkleState, false);
    if (owed) {
      sparkle->Move(_sparkleX - kCoreBurstDx + Framework::RandInt(-kCoreBurstSpread, kCoreBurstSpread),
                    _sparkleY - kCoreBurstDy + Framework::RandInt(-kCoreBurstSpread, kCoreBurstSpread), true);
      --_sparklesOwed;
    } else {
      sparkle->Move(x - kCoreWandSparkleOffset, y - kCoreWandSparkleOffset, true);
    }
  }
}

// ---- move recording ------------------------------------------------------------

void JewelScript::SetOpponent(std::unique_ptr<JewelMover> opponent) { _opponent = std::move(opponent); }

void JewelScript::RecordMoves(unsigned now) {
  if (!_recordingMoves || !_board) return;
  if (!_tournamentMode && !(IsOpponentGame() && !_pauseFlag)) return;
  _roundTime = now - _roundStartTime;
  auto* tournament = dynamic_cast<JewelGameTournament*>(_board);
  if (_playerMove.points != 0) {
    if (_roundTime > _lastRecordedMove + kCoreMoveGapMs) _storeData = 0;
    _playerMove.time = static_cast<int>(_roundTime);
    _lastRecordedMove = _roundTime;
    if (tournament) tournament->RecordMove(tournament->GetPlayerRecord(), _playerMove);
    _playerMove.Clear();
  }
  _opponentMove.Clear();
  _opponentMove.time = static_cast<int>(_roundTime);
  if (!_opponent) return;
  const bool catchUp = _catchUp;
  while (_opponent->GetNextMove(_opponentMove, catchUp)) {
    if (tournament) tournament->AddOpponentScore(_opponentMove.points);
    if (_opponentDisplay) _opponentDisplay->ApplyOpponentMove(_opponentMove, catchUp);
    _opponentMove.Clear();
    _opponentMove.time = static_cast<int>(_roundTime);
    if (!catchUp) break;
  }
  if (catchUp) _catchUp = false;
}

// ---- award sounds ----------------------------------------------------------------

void JewelScript::PlayArtifactSounds() {
  if (_screenKind != kCoreArtifactScreen) return;
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  if (!manager || manager->GetMasterAlpha() != kCoreFullAlpha) return;
  // Not while a jewel's award flies.
  if (_jewelSprite[kSlotA] || _jewelSprite[kSlotB]) return;
  // The award sounds once the room's collection stands: the artifact won
  // is in its case as it is announced.
  if (_mapRoomExhibits.empty()) return;
  for (int i = 0; i < 2; ++i) {
    if (_artifactAward[i] <= 0) continue;
    Sound::Play(kCoreArtifactSounds[i], this, 0, 0);
    _artifactAward[i] = 0;
    _artifactSoundPlaying[i] = true;
  }
}
