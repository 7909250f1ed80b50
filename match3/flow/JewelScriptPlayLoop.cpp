// JewelScript: the round's play, states 135 to 153: the opening texts, the
// settling after every swap, completion, no more moves, the turn poll with
// its hints and the rival's turns, the bonus count and the round's end.
#include <algorithm>
#include <string>

#include "framework/core/Framework.h"
#include "framework/core/GameTime.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/RecentLog.h"
#include "match3/flow/JewelStates.h"
#include "match3/opponents/BonusImage.h"
#include "host/FrameworkGameAbi.h"

namespace {

using S = JewelState;
using L = JewelGameLogic;

// Tested before the versus check in OpeningBigTextKind, so this level keeps its own opening text
// even in a versus round.
constexpr int kSuperHardLevel = 10;
// The upgrade's scan of the screen: rows from the bottom up, points along.
constexpr int kScanTop = 590, kScanStepY = 10, kScanStartX = 5, kScanStepX = 5, kScanEndX = 800;
constexpr int kGoldCellCoins = 10;
// The falls after a swap.
constexpr int kFallMs = 300, kNewItemFallMs = 360, kCascadeSpeedUpMs = 20, kMaxSpeedUpMs = 120;
constexpr int kSettleEasing = 8;
// Offsets from the space's own position: a warming item comes to rest 7 to the left and 5 above, a
// caught delicate item 13 above.
constexpr int kSettleWarmingLoop = 66, kSettleWarmingDx = -7, kSettleWarmingDy = -5, kSettleCaughtDy = -13, kSettleCaughtPriority = 20;
constexpr int kSettleMs = 160;
constexpr int kSixthCascade = 6;
// The turn poll and the hints.
constexpr int kPollMs = 250, kRivalSwapMs = 1500, kRaceMusicFadeMs = 1600;
// The last-spaces hint shows with 1 to 3 spaces left; the move hint looks through at most 20
// pairs.
constexpr int kHintSpacesLeft = 3, kHintTries = 20;
// These are indexes into _hintsShown, so they have to stay below that array's size and agree with
// the numbers under which hints are saved.
constexpr int kPollHintTutorial = 1, kPollHintLastSpaces = 3, kPollHintEmptyCell = 12;
// The versus hint points at the player's figure, a little below its top;
// without a figure, at the board's middle.
constexpr int kVersusHintFigureDy = 60, kVersusHintX = 400, kVersusHintY = 300;
// The end.
constexpr int kMusicFadeMs = 1500, kEndMs = 1500, kBonusToEndMs = 250, kLeaveMs = 100;
constexpr int kBonusStepTournamentMs = 30, kBonusStepMs = 10, kBonusDoneMs = 1000, kCounterReadyMs = 100;
constexpr int kNoCounterMs = 500, kSettledMs = 2000, kTournamentEndMs = 1000, kResultsMs = 1000;
constexpr int kTournamentBonusStep = 25, kOpponentStep = 25;
// Both are applied to the opponent's base after it is lowered, so the animation falls on 11, 23,
// 35 and so on.
constexpr int kSpecialRemainder = 11, kSpecialPeriod = 12;
constexpr int kCounterReadyState = 4;
constexpr int kMarkerPlay = 1;
// The items' animation of a hint: their shine.
constexpr int kHintAnimation = 2;
constexpr int kCursorNormal = 1;
// The sides of a versus turn.
constexpr int kPlayersTurn = 1, kRivalsTurn = 2;
// Small integers carried in pointer arguments for the host event; they point at nothing and must
// not be dereferenced.
void* const kPlayValueA = reinterpret_cast<void*>(intptr_t{1});
void* const kPlayValueB = reinterpret_cast<void*>(intptr_t{2});

// Says whether a cell takes part in the column's landing mark; traps, catchers and goal locks hold
// no item that should carry it.
bool IsPlayingCell(int space) {
  return space != L::kNoCell && space != L::kTrap && space != L::kCatcher && space != L::kGoalLock;
}

}  // namespace

// Takes ownership and destroys the rival held before. A null rival is allowed: the round's code
// tests for it before each use.
void JewelScript::SetVersusRival(std::unique_ptr<VersusAI> rival) { _versusRival = std::move(rival); }

// Logs the text's kind before showing it, so that _roundBigTexts lists the round's texts in the
// order they were called for.
void JewelScript::ShowRoundBigText(int kind) {
  AppendRecent(_roundBigTexts, kind, kRecentLogLimit);
  ShowBigText(kind);
}

// Returns false only for states that are not of the round's play, so the caller can offer them
// elsewhere. A state held back by the pause still returns true, since it belongs here. The first
// switch sorts the states out before the pause test; the second does the work.
bool JewelScript::DoPlayStep(int state) {
  switch (state) {
    case S::kRivalSetUp:
    case S::kPlayerAvatarSetUp:
      // Reached only when no versus set-up took the state: the round goes
      // on to its board picture.
      ChangeState(S::kBoardImage);
      return true;
    case S::kRoundOpening:
    case S::kGo:
    case S::kGoAgain:
    case S::kSettleFind:
    case S::kSettleFall:
    case S::kSettleResolve:
    case S::kTurnPoll:
    case S::kRivalSwap:
    case S::kRivalSwapDone:
    case S::kBonusStart:
    case S::kBonusStep:
    case S::kBonusSettle:
    case S::kBonusSettled:
    case S::kBonusForget:
    case S::kPlayEnd:
      break;
    case S::kRoundEnded:
      DoRoundEndState153();
      return true;
    default:
      return false;
  }
  // Every state of play but 153 waits while the game is paused.
  if (WaitWhilePaused(state)) return true;
  switch (state) {
    case S::kRoundOpening:
      DoOpeningState();
      break;
    case S::kGo:
      DoGoState();
      break;
    case S::kGoAgain:
      // No ChangeState is called in this case; as with the opening and the go text, the round
      // moves on from the big text's side.
      ShowRoundBigText(kBigGoAgain);
      break;
    case S::kSettleFind:
      DoSettleFindState();
      break;
    case S::kSettleFall:
      DoSettleFallState();
      break;
    case S::kSettleResolve:
      DoSettleResolveState();
      break;
    case S::kTurnPoll:
      DoTurnPollState();
      break;
    case S::kRivalSwap:
      DoRivalSwapState();
      break;
    case S::kRivalSwapDone:
      ChangeState(S::kTurnPoll, kPollMs);
      break;
    case S::kBonusStart:
      DoBonusStartState();
      break;
    case S::kBonusStep:
      DoBonusStepState();
      break;
    case S::kBonusSettle:
      DoBonusSettleState();
      break;
    case S::kBonusSettled:
      ChangeState(S::kBonusForget);
      break;
    case S::kBonusForget:
      // Cleared only after the counters have settled, because the step and settle states read it
      // to know whether the player's counter exists.
      _bonusCounterMade = false;
      ChangeState(S::kRoundEnded);
      break;
    case S::kPlayEnd:
      DoPlayEndState();
      break;
    default:
      break;
  }
  return true;
}

// ---- the opening --------------------------------------------------------------

void JewelScript::DoOpeningState() {
  if (!_logic) return;
  ClearScoreBumpFlag();
  // The board has to be listening before any match is resolved, as the logic reports to its
  // listener.
  _logic->SetListener(_board);
  // The gold shimmer starts afresh on this board, whose sprites are there.
  _sweepRunning = false;
  _sweepKind = kShimmerSetKind;
  _sweepColumn = 0;
  _sweepRow = 0;
  _boardSpritesAbsent = false;
  _boardGone = false;
  _logic->FindPossibleMoves(false);
  // The board-out's effects are still to come; the special cells show
  // their overlays.
  _iceHandled = false;
  _monkeysFreed = false;
  SetGoalLockOverlaysVisible(true);
  SetCatcherOverlaysVisible(true);
  SetTrapOverlaysVisible(true);
  // Cascades count from 1, which gives the first fall after a swap its full, unshortened time.
  _cascade = 1;
  _settleTime = GetGameTime() ? static_cast<unsigned>(GetGameTime()->Time()) : 0;
  ShowRoundBigText(OpeningBigTextKind());
  _roundLevel = _logic->GetLevelNumber();
}

// The order of the tests decides: the super hard level first, then versus rounds, then the plain
// ready text.
int JewelScript::OpeningBigTextKind() const {
  if (_logic && _logic->GetLevelNumber() == kSuperHardLevel) return kBigSuperHard;
  return IsVersusRound() ? kBigFirstTo : kBigReady;
}

// Shows the go text and then turns as many spaces gold as the upgrade level says. The screen is
// probed at points from the bottom up and from left to right, and the scan ends early once the
// count is used up.
void JewelScript::DoGoState() {
  ShowRoundBigText(kBigGo);
  if (!_board || !_logic) return;
  int n = _upgradeLevel;
  int bestRow = -1, bestColumn = -1;
  for (int y = kScanTop; y >= 0 && n > 0; y -= kScanStepY) {
    for (int x = kScanStartX; x <= kScanEndX && n > 0; x += kScanStepX) {
      int c = -1, r = -1;
      if (!_board->FindSpaceAt(x, y, c, r)) continue;
      // Points 5 apart hit the same space many times, so only progress counts. A higher row number
      // starts a new row and resets the column; otherwise a column must be greater than the last
      // one taken. After (2, 0) is taken, further points on column 2 are skipped and column 3 is
      // the next to count.
      if (r > bestRow) {
        bestRow = r;
        bestColumn = -1;
      } else if (c <= bestColumn) {
        continue;
      }
      bestColumn = c;
      _logic->SetSpace(c, r, L::kGold);
      // The new gold cells are also entered in the player's move record, as they come from no
      // swap.
      _playerMove.cells.push_back(FrPoint(c, r));
      if (JewelSpace* space = _board->GetSpace(c, r)) {
        space->ResetState(false);
        space->AddPoints(kGoldCellCoins);
      }
      --n;
    }
    _board->ReportCoinTotal();
  }
}

// ---- settling after a swap ------------------------------------------------------

void JewelScript::DoSettleFindState() {
  if (_board && _logic) {
    if (_logic->TakeBoardChanged()) {
      _board->UpdateSpaceVisibility();
      ComposeBoardBackground();
    }
    // Both counts start again at zero for each pass, before the fall state counts the items it
    // sets moving.
    _fallingCount = 0;
    _landedCount = 0;
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r) {
        JewelItem* item = _board->GetItemSprite(c, r);
        JewelSpace* space = _board->GetSpace(c, r);
        // An item whose height differs from its space's still has to fall. The break below leaves
        // only the row loop, so each column marks at most one item, the first found from row 0.
        if (!IsPlayingCell(_logic->GetSpace(c, r)) || !item || !space || item->GetY() == space->GetY()) continue;
        item->landingA = true;  // the landing effect's mark
        break;
      }
  }
  ChangeState(S::kSettleFall);
}

void JewelScript::DoSettleFallState() {
  // Each pass's first landing plays the landing sound.
  _firstLanding = true;
  if (_board && _logic) {
    // Each cascade takes 20 ms more off the falls, up to 120: cascade 1 takes off 0, cascade 4
    // takes off 60, and from cascade 7 on it stays at 120. An ordinary fall thus never drops below
    // 180 ms.
    const int speedUp = std::max(std::min(kCascadeSpeedUpMs * _cascade - kCascadeSpeedUpMs, kMaxSpeedUpMs), 0);
    _settleFallMs = kFallMs - speedUp;
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c) {
        JewelItem* item = _board->GetItemSprite(c, r);
        JewelSpace* space = _board->GetSpace(c, r);
        if (!item || !space) continue;
        // An item already in place is not counted, and loses its new-item mark so that a later
        // fall runs at the ordinary time.
        if (item->GetY() == space->GetY()) {
          item->landingB = false;
          continue;
        }
        ++_fallingCount;
        // The listener and the cue are set before the move starts, so that the end of the fall can
        // be reported to this script.
        item->SetCueListener(this);
        item->SetMoveCue();
        // Items marked landingB take 360 ms instead of 300, with the same speed-up: in cascade 4
        // that is 300 ms against 240.
        const int ms = (item->landingB ? kNewItemFallMs : kFallMs) - speedUp;
        int x = space->GetX(), y = space->GetY();
        if (item->GetKind() == L::kWarming) {
          item->Loop(kSettleWarmingLoop);
          x += kSettleWarmingDx;
          y += kSettleWarmingDy;
        } else if (item->GetKind() == L::kDelicate && _logic->GetSpace(c, r) == L::kCatcher) {
          space->AddCatcherOverlay(c, true);
          y += kSettleCaughtDy;
          item->SetPriority(kSettleCaughtPriority);
        }
        item->MoveTo(x, y, static_cast<unsigned>(ms), kSettleEasing, 1.0f);
        item->landingB = false;
      }
  }
  // With nothing falling no landing will be reported, so the state moves on by itself after a
  // short wait. Otherwise the landing cues have to carry the round on.
  if (_fallingCount == 0) ChangeState(S::kSettleResolve, kSettleMs);
}

// Resolves one pass of matches. While there are matches it animates them and returns, leaving the
// next pass to follow; once there are none it decides what a settled board means: completed, bonus
// mode, no more moves, or the next turn.
void JewelScript::DoSettleResolveState() {
  if (!_logic) return;
  ClearScoreBumpFlag();
  _moveMadeFlag = false;
  const int n = _logic->ResolveMatches();
  const int b = _logic->CountResolvedSecondLayer();
  const int a = _logic->CountResolvedFirstLayer();
  if (n > 0) {
    // The match sound is for passes that resolved more than the first and second layers' cells; a
    // pass of those alone stays silent here.
    if (n > a + b) {
      if (_cascade >= kSixthCascade) {
        PlayRoundSound(L"AU_MATCH_MORE6");
      } else {
        // The first cascade passes true and the later ones false, so the ordered sounds begin anew
        // with each swap and climb through its cascades. The name is logged by hand because this
        // call goes straight to Sound.
        const bool first = _cascade <= 1;
        AppendRecent(_roundSounds, L"AU_MATCH_MORE", kRecentLogLimit);
        Sound::PlayInOrder(L"AU_MATCH_MORE", nullptr, 0, 0, first, true);
      }
    }
    if (_board) {
      // The leaving items are promoted before the animation is started, as the board animates from
      // the logic's state.
      _logic->PromoteLeavingItems();
      _board->AnimateMatchedCells();
    }
    // Raised only after the sound is chosen; the next fall uses the new number for its speed-up.
    ++_cascade;
    return;
  }
  // The board has settled: the swap is resolved, and the cells' cues of
  // the next swap count again.
  if (JewelBoardHost* host = GetBoardHost()) host->SetResolving(false);
  _cascade = 1;
  _logic->AdvanceStepCounter();
  const int spacesLeft = _logic->CountSpacesLeft();
  // Outside tournament mode a board without spaces left always ends here, so the bonus case below
  // is reached in tournament mode only.
  if (spacesLeft == 0 && !_tournamentMode) {
    CompleteBoard();
  } else if (!_moveMadeFlag && InTournamentOrOpponentGame() && spacesLeft == 0 && !_bonusMode) {
    // Set once per round: with the flag on, later passes skip this case and play goes on until no
    // move is left.
    _bonusMode = true;
    _logic->SetBonusMode(true);
    if (_versusRival) _versusRival->SetBonus(true);
    ShowRoundBigText(kBigBonusMode);
  } else if (!_logic->FindPossibleMoves(false) && _logic->GetFirstCells().empty()) {
    NoMoreMoves();
  } else {
    if (_board) {
      _board->SetMovesAllowed(true);
      _board->SetMarkerMode(kMarkerPlay);
    }
    _freeGoldUsed = false;
    // Sets the mode to the value it already has, so that the mode is applied again now that moves
    // are allowed.
    if (_board) SetFreeGoldMode(GetFreeGoldMode());
    if (_board && IsVersusRound()) ShowTurn(_board->IsOpponentsTurn() ? kRivalsTurn : kPlayersTurn, true);
    ChangeState(S::kTurnPoll);
  }
  // Noted for each way a settled board can go, but not after a pass with matches, which returned
  // earlier.
  _settleTime = GetGameTime() ? static_cast<unsigned>(GetGameTime()->Time()) : 0;
}

// Ends a board with no spaces left. Input, restart and free gold are shut off first, then the
// outcome is shown and recorded, then the awards and the tracker's report follow.
void JewelScript::CompleteBoard() {
  _roundInProgress = false;
  SetFreeGoldMode(kCursorNormal);
  SetRestartAllowed(false);
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
  SetMarkerSpace(nullptr);
  StopAndParkMarker();
  if (_board) _board->SetMovesAllowed(false);
  const int level = _logic->GetLevelNumber(), round = _logic->GetRoundNumber(), quest = _logic->GetQuestType();
  const bool winOnFirstMove = _levels && _levels->winOnFirstMove;
  if (IsVersusRound()) {
    const int p = _versusRival ? _versusRival->GetPlayerGoldCount() : 0;
    const int q = _versusRival ? _versusRival->GetRivalGoldCount() : 0;
    // A tie counts as a win for the player. Without a rival both counts are 0, which is a tie too;
    // winOnFirstMove wins even when the rival has more gold.
    if (p == q || p > q || winOnFirstMove) {
      ShowRoundBigText(p == q ? kBigTie : kBigYouWin);
      // DoRoundEndState153 takes this flag as a win, so it must stay unset when the rival wins.
      _outcomeShown = true;
      SetQuestCompleted(level, round, quest, p);
      _boardWon = true;
    } else {
      // A rival with neither of the two names tested gets the third text.
      ShowRoundBigText(_rivalName == L"lydia" ? kBigFirstWins
                       : _rivalName == L"talia" ? kBigSecondWins
                                                : kBigThirdWins);
    }
  } else {
    if (IsOpponentGame()) {
      ShowRoundBigText(kBigYouWin);
    } else {
      ShowRoundBigText(kBigComplete);
      if (_framework) _framework->SendKXN2HostEvent(kHostEventBoardComplete, kPlayValueA, kPlayValueB);
    }
    SetQuestCompleted(level, round, quest, _logic->GetRoundScore());
    _boardWon = true;
  }
  AwardArtifacts();
  PlayAwardAnimation();
  AwardRegionCompletion();
  // Outcome 0 means neither flag is set, 3 a win with winOnFirstMove, 1 any other win.
  // ReportLevelEnd clears _trackedLevel, so the report at the round's end adds nothing after this
  // one.
  ReportLevelEnd(!_boardWon && !_outcomeShown ? 0 : (winOnFirstMove ? 3 : 1));
}

void JewelScript::NoMoreMoves() {
  // An item held in a drag or a cell tracking the pointer lets go.
  if (Cast* game = GetGameCast()) {
    // Read before the drag is cancelled, so that a member both dragged and tracked is not
    // cancelled a second time.
    CastMember* dragged = game->GetDragMember();
    game->CancelDragging();
    if (game->GetTrackMember() != dragged) game->CancelTracking();
    game->SetDragMember(nullptr);
    game->SetTrackMember(nullptr);
  }
  DisposeDialogs();
  // A round already over keeps its state and shows no second text; the pointer and the dialogs are
  // released in either case.
  if (_logic->IsRoundOver()) return;
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
  SetFreeGoldMode(kCursorNormal);
  _logic->SetRoundOver(true);
  if (_board) _board->SetMovesAllowed(false);
  SetRestartAllowed(false);
  ShowRoundBigText(kBigNoMoreMoves);
}

// ---- the turn poll ----------------------------------------------------------------

void JewelScript::DoTurnPollState() {
  // A confirmed leave or restart takes the board out, as a rival's turn does.
  if (_leaving) {
    ChangeState(S::kBoardOutStart, kLeaveMs);
    return;
  }
  if (!_logic || !_board) return;
  UpdateHintMarks();
  // A move is made only while the board resolves it: a mark left over once
  // the board stands still would hold the race, the hints and the rival's
  // turn for good.
  if (_moveMadeFlag) {
    JewelBoardHost* host = GetBoardHost();
    if (!host || !host->IsResolving()) _moveMadeFlag = false;
  }
  SetGoalLockOverlaysVisible(true);
  bool raceOver = false;
  if (IsVersusRound() && _versusRival) {
    raceOver = IsVersusRaceDecided();
  } else if (IsOpponentGame() && _opponentDisplay) {
    raceOver = _opponentDisplay->IsMiniBoardComplete();
  }
  // StopRace marks the board as stopped, and that mark keeps a decided race from being ended again
  // at the next poll. An unresolved move is waited for first.
  if (!_moveMadeFlag && raceOver && !_board->IsStopped()) {
    StopRace();
    return;
  }
  const bool tutorial = _logic->IsTutorialRound() && !_hintsShown[kPollHintTutorial];
  bool hinted = false;
  if (!_moveMadeFlag && _showHints) hinted = TryTutorialHints(tutorial);
  // The move hint comes after the other hints, so that one poll shows one hint at most.
  if (!hinted && _showHints && _board->IsPlayerMoveAllowed() && _roundInProgress && tutorial) hinted = TryMoveHint();
  if (!_moveMadeFlag && !hinted) {
    // ChooseMove stands last in the condition: the rival picks a move only when it is its turn to
    // make one and no hint was shown.
    if (IsVersusRound() && _versusRival && _board->IsOpponentMoveAllowed() && _versusRival->ChooseMove()) {
      const FrPoint a = _versusRival->GetFirstCell(), b = _versusRival->GetSecondCell();
      // A negative column stands for no cell. If either item is missing the swap is dropped and
      // the poll comes round again.
      JewelItem* first = a.x >= 0 ? _board->GetItemSprite(a.x, a.y) : nullptr;
      JewelItem* second = b.x >= 0 ? _board->GetItemSprite(b.x, b.y) : nullptr;
      if (first && second) {
        PlayRoundSound(L"AU_OPPONENT_SWAP_HINT");
        first->StartRemoval(kHintAnimation, false);
        second->StartRemoval(kHintAnimation, false);
        // The two items shine for 1500 ms before DoRivalSwapState makes the swap, so the player
        // can see which pair it will be.
        ChangeState(S::kRivalSwap, kRivalSwapMs);
        return;
      }
    } else if (!IsVersusRound()) {
      PlayIceShimmer();
    }
  }
  // The state schedules itself every 250 ms; the paths that return earlier are those that end the
  // turn or have no board to poll.
  ChangeState(S::kTurnPoll, kPollMs);
}

// Ends a decided race: the board is stopped and locked before the outcome is shown, so no further
// swap can change the counts.
void JewelScript::StopRace() {
  _board->SetStopped(true);
  ShowBoardFaded();
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
  SetFreeGoldMode(kCursorNormal);
  _logic->SetRoundOver(true);
  _board->SetMovesAllowed(false);
  SetRestartAllowed(false);
  if (ShowRaceOutcome() == 0) {
    // No outcome text would end the round: it shows the third rival's win.
    ShowRoundBigText(kBigThirdWins);
  }
  ResetTurnDisplay();
  SetRestartAllowed(false);
  Music::FadeOut(kRaceMusicFadeMs);
  PlayRoundSound(L"AU_LASTGOLD");
}

// Shows the race's outcome and returns its text's kind, or 0 when no text fits. Only a versus
// round with a rival can give a tie or a win; otherwise the rival's name picks the text. With 12
// gold against 15 and no winOnFirstMove, the rival's text is shown.
int JewelScript::ShowRaceOutcome() {
  int text = 0;
  const bool winOnFirstMove = _levels && _levels->winOnFirstMove;
  if (IsVersusRound() && _versusRival) {
    const int p = _versusRival->GetPlayerGoldCount(), q = _versusRival->GetRivalGoldCount();
    if (p == q) text = kBigTie;
    else if (p > q || winOnFirstMove) text = kBigYouWin;
    // Marks only a tie or a win, which the round's end then counts as won.
    if (text) _outcomeShown = true;
  }
  if (!text) {
    if (_rivalName == L"lydia") text = kBigFirstWins;
    else if (_rivalName == L"talia") text = kBigSecondWins;
    else if (_rivalName == L"corwin") text = kBigThirdWins;
  }
  PlayRaceOutcomeReactions(text);
  if (text) ShowRoundBigText(text);
  return text;
}

void JewelScript::PlayRaceOutcomeReactions(int text) {
  KX3Avatar* rival = _rivalSide.avatar;
  // The player's own figure reacts in versus rounds only.
  KX3Avatar* player = IsVersusRound() ? _playerSide.avatar : nullptr;
  using Reaction = void (KX3Avatar::*)();
  // A reaction left null is not played. On a tie or a player's win, only one of the named rivals
  // has a reaction of its own.
  Reaction rivalReaction = nullptr, playerReaction = nullptr;
  const bool lydia = _rivalName == L"lydia";
  if (text == kBigTie) {
    if (lydia) rivalReaction = Framework::RandInt(1, 3) == 1 ? &KX3Avatar::PlayReactionB : &KX3Avatar::PlayReactionA;
    playerReaction = Framework::RandInt(1, 3) == 1 ? &KX3Avatar::PlayReactionB : &KX3Avatar::PlayReactionA;
  } else if (text == kBigYouWin) {
    if (lydia) rivalReaction = &KX3Avatar::PlayReactionA;
    playerReaction = &KX3Avatar::PlayReactionA;
  } else if (lydia || _rivalName == L"talia") {
    rivalReaction = &KX3Avatar::PlayReactionA;
    playerReaction = &KX3Avatar::PlayReactionD;
  } else if (_rivalName == L"corwin") {
    rivalReaction = Framework::RandInt(1, 3) < 3 ? &KX3Avatar::PlayReactionB : &KX3Avatar::PlayReactionA;
    playerReaction = Framework::RandInt(1, 3) == 1 ? &KX3Avatar::PlayReactionC : &KX3Avatar::PlayReactionD;
  }
  if (rival && rivalReaction) (rival->*rivalReaction)();
  if (player && playerReaction) (player->*playerReaction)();
}

// Tries the versus, last-spaces and empty-cell hints in that order and returns true as soon as one
// is shown, which holds off the rival's move for this poll.
bool JewelScript::TryTutorialHints(bool tutorial) {
  (void)tutorial;
  // The first versus round, at the player's first turn: the race and its
  // turns are told, pointing at her figure (the board's middle without one).
  if (IsVersusRound() && _versusRival && !_hintsShown[kHintVersus] && _board->IsPlayerMoveAllowed() &&
      !_board->IsOpponentsTurn()) {
    // The silhouette is preferred to the glow; both may be null, and then the fixed point is used.
    CastMember* figure = _playerSide.silhouette ? static_cast<CastMember*>(_playerSide.silhouette)
                                                : static_cast<CastMember*>(_playerSide.glow);
    const int x = figure ? figure->GetX() : kVersusHintX;
    const int y = figure ? figure->GetY() + kVersusHintFigureDy : kVersusHintY;
    if (ShowPopupHint(kHintVersus, x, y)) return true;
  }
  const bool firstBoard = _logic->IsTutorialRound();
  if (firstBoard && !_hintsShown[kPollHintLastSpaces]) {
    const int left = _logic->CountSpacesLeft();
    if (left >= 1 && left <= kHintSpacesLeft) {
      const FrPoint cell = _logic->GetFirstSpaceLeft();
      JewelSpace* space = _board->GetSpace(cell.x, cell.y);
      if (space && ShowPopupHint(kPollHintLastSpaces, space->GetX(), space->GetY())) {
        // Marked only once the hint has really been shown, so one that could not be shown is tried
        // again at a later poll.
        _hintsShown[kPollHintLastSpaces] = 1;
        return true;
      }
    }
  }
  if (!_hintsShown[kPollHintEmptyCell]) {
    for (int r = 0; r < L::kRows; ++r)
      for (int c = 0; c < L::kColumns; ++c) {
        const int space = _logic->GetSpace(c, r);
        JewelSpace* sprite = _board->GetSpace(c, r);
        if (_logic->GetItem(c, r) > 0 || !sprite || space == L::kNoCell || space == L::kGoalLock ||
            space == L::kTrap || space == L::kCatcher || _logic->GetItem(c, r) == L::kNoCell) {
          continue;
        }
        if (ShowPopupHint(kPollHintEmptyCell, sprite->GetX(), sprite->GetY())) {
          _hintsShown[kPollHintEmptyCell] = 1;
          return true;
        }
        // Only the first empty cell is offered in a poll; when its hint cannot be shown the
        // remaining cells are not tried.
        return false;
      }
  }
  return false;
}

// Picks the items of a possible swap to point at. On success a is set, but b may still be null
// when only a single cell could be found.
bool JewelScript::PickHintedPair(JewelItem*& a, JewelItem*& b) {
  a = b = nullptr;
  if (!_logic || !_board) return false;
  const std::vector<FrPoint>& first = _logic->GetFirstCells();
  const std::vector<FrPoint>& second = _logic->GetSecondCells();
  // The lists are read as pairs by index, so only the shorter one's length can be paired.
  const int k = static_cast<int>(std::min(first.size(), second.size()));
  const int m = static_cast<int>(first.size());
  if (k == 0 && m == 0) return false;
  // The tries stop at the list's end: its last pair is shown as the
  // twentieth try's would be.
  const int tries = std::min(k, kHintTries);
  for (int t = 1; t <= tries; ++t) {
    JewelItem* x = _board->GetItemSprite(first[t - 1].x, first[t - 1].y);
    JewelItem* y = _board->GetItemSprite(second[t - 1].x, second[t - 1].y);
    if (!x || !y) continue;
    const bool monkey = x->GetKind() == L::kMonkey || y->GetKind() == L::kMonkey;
    // Pairs with a monkey are passed over while others remain. With 5 pairs that all hold one, the
    // first four are skipped and the fifth is taken; a lone pair is taken as it is.
    if (!monkey || t == tries || k == 1) {
      a = x;
      b = y;
      break;
    }
  }
  // No pair had both its items, so a random first cell serves; its item may be missing too, and
  // then the result is false.
  if (!a && m > 0) {
    const FrPoint cell = first[static_cast<size_t>(Framework::RandInt(0, m - 1))];
    a = _board->GetItemSprite(cell.x, cell.y);
  }
  return a != nullptr;
}

bool JewelScript::TryMoveHint() {
  JewelItem* a = nullptr;
  JewelItem* b = nullptr;
  if (!PickHintedPair(a, b)) return false;
  PlayRoundSound(L"AU_HINT");
  // The move hint is given on the tutorial board only: its shine runs long.
  for (JewelItem* item : {a, b})
    if (item) item->StartRemoval(kHintAnimation, true);
  _hintedItems[0] = a;
  _hintedItems[1] = b;
  // The sound and the shine have already started by now; the result tells only whether the popup
  // was shown.
  return ShowPopupHint(kPollHintTutorial, a->GetX(), a->GetY());
}

void JewelScript::DoRivalSwapState() {
  // Checked again here because the player may have confirmed leaving while the items shone.
  if (_leaving) {
    ChangeState(S::kBoardOutStart, kLeaveMs);
    return;
  }
  if (_versusRival) {
    const FrPoint a = _versusRival->GetFirstCell(), b = _versusRival->GetSecondCell();
    ExecuteRivalMove(a.x, a.y, b.x, b.y);
  }
  ChangeState(S::kRivalSwapDone);
}

// ---- the end of play and the bonus count ----------------------------------------------------

void JewelScript::DoPlayEndState() {
  SetFreeGoldMode(kCursorNormal);
  Music::FadeOut(kMusicFadeMs);
  if (!InTournamentOrOpponentGame()) {
    ChangeState(S::kRoundEnded, kEndMs);
    return;
  }
  // With no charges left the player has no bonus to count, so it is marked as added at once. The
  // bonus states still run, as the opponent may have one.
  if (_freeGoldCharges <= 0) {
    _bonusAdded = true;
    _playerMove.points = -1;
    _playerMove.bonus = true;
  }
  ChangeState(S::kBonusStart, 1);
}

// Sets up the counters and then waits: the count itself starts when a counter reports that it is
// ready, through OnBonusCounterReady.
void JewelScript::DoBonusStartState() {
  SetFreeGoldMode(kCursorNormal);
  ResetTurnDisplay();
  _freeGoldUsable = false;
  UpdateFreeGoldButton(false);
  SetMarkerSpace(nullptr);
  ParkMarker();
  // Cleared before the round's end reads it, so a round that comes through here is reported there
  // with outcome 1, not 3.
  if (_levels) _levels->winOnFirstMove = false;
  if (!InTournamentOrOpponentGame()) {
    ChangeState(S::kRoundEnded, kBonusToEndMs);
    return;
  }
  const FrPoint at = _levels ? _levels->bonusPos : FrPoint(0, 0);
  _bonusCount = 0;
  _bonusCounterMade = CreateBonusCounter(L"img_bigtext_bonus", L"img_bigtext_bignums", at);
  // The opponent's counter needs both a finished mini board and at least one special to count.
  const bool miniCounter =
      _opponentDisplay && _opponentDisplay->GetSpecialCount() > 0 && _opponentDisplay->IsMiniBoardComplete();
  if (miniCounter) _opponentDisplay->ShowMiniBonus();
  _playerCounterSettled = false;
  _opponentCounterSettled = false;
  // Without any counter nothing would report ready and the round would stand still, so it goes
  // straight to its end.
  if (!_bonusCounterMade && !miniCounter) ChangeState(S::kRoundEnded, kBonusToEndMs);
}

void JewelScript::OnBonusCounterReady(int state) {
  // Counters report other states as well; only this one starts the count.
  if (state != kCounterReadyState) return;
  _opponentBonusBase = 0;
  if (InTournamentOrOpponentGame()) {
    _bonusBase = _freeGoldCharges;
    if (_opponentDisplay && _opponentDisplay->IsMiniBoardComplete()) {
      _opponentBonusBase = _opponentDisplay->GetSpecialCount();
    }
  }
  ChangeState(S::kBonusStep, kCounterReadyMs);
}

// Counts one unit of each side's bonus per call and schedules itself again until both bases are
// used up or the player's count reaches the cap.
void JewelScript::DoBonusStepState() {
  const bool contest = InTournamentOrOpponentGame();
  if (contest) {
    // The charges shown on the button go down in step with the base that was copied from them.
    if (_bonusBase > 0 && _freeGoldCharges > 0) {
      --_freeGoldCharges;
      UpdateFreeGoldButton(true);
    }
    if (_opponentBonusBase > 0 && _opponentDisplay) _opponentDisplay->DecrementSpecialCount();
  }
  if (_bonusBase <= 0 && _opponentBonusBase <= 0) {
    if (contest) {
      _freeGoldCharges = 0;
      UpdateFreeGoldButton(false);
    }
    ChangeState(S::kBonusSettle, kBonusDoneMs);
    return;
  }
  // Without level settings the cap is 0, so a count with a player's counter ends after its first
  // step.
  const int cap = _levels ? _levels->winBonusMax : 0;
  if (_bonusBase > 0) {
    const int step = contest ? kTournamentBonusStep : (_levels ? _levels->winBonusIncrement : 10);
    if (_bonusCounterMade) {
      // Each charge adds 25 in a contest, held to the cap: three charges with a cap of 60 count
      // 25, 50, 60.
      _bonusCount = std::min(_bonusCount + step, cap);
      ShowBonusCount(_bonusCount);
    }
    --_bonusBase;
  }
  if (_opponentDisplay && _opponentBonusBase > 0) {
    // The opponent's specials count into its mini counter.  Without one
    // (it went with its cast) the base still runs down, so the count ends.
    if (BonusImage* mini = _opponentDisplay->GetMiniBonus(); mini && mini->GetCount() < cap) {
      mini->AddToCount(kOpponentStep);
    }
    --_opponentBonusBase;
    // The base has just been lowered: starting from 24, the animation is added at 23 and again at
    // 11.
    if (_opponentBonusBase % kSpecialPeriod == kSpecialRemainder) _opponentDisplay->AddMiniSpecialAnimation(false);
  }
  // The player's count at its cap ends the counting for both sides, even if the opponent's base is
  // not used up.
  if (_bonusCounterMade && _bonusCount >= cap) {
    if (contest && _freeGoldCharges > 0) {
      --_freeGoldCharges;
      UpdateFreeGoldButton(false);
    }
    ChangeState(S::kBonusSettle, kBonusDoneMs);
    return;
  }
  ChangeState(S::kBonusStep, contest ? kBonusStepTournamentMs : kBonusStepMs);
}

void JewelScript::DoBonusSettleState() {
  BonusImage* mini = _opponentDisplay ? _opponentDisplay->GetMiniBonus() : nullptr;
  // Counted before any transfer starts, since the end of a transfer lowers the number.
  _countersToSettle = (_bonusCounterMade ? 1 : 0) + (mini ? 1 : 0);
  if (_countersToSettle == 0) {
    ChangeState(S::kBonusSettled, kNoCounterMs);
    return;
  }
  // Each counter hands its count on at the end of its transfer: the
  // player's to the round's score, the opponent's to its panel's.
  if (mini) mini->StartTransfer();
  if (_bonusCounterMade) StartBonusTransfer();
}

void JewelScript::OnMiniBonusCounterReady(int state) {
  // The player's counter, when there is one, starts the count itself.
  if (!_bonusCounter) OnBonusCounterReady(state);
}

void JewelScript::OnBonusPointsCounted(int points) {
  _bonusAdded = true;
  _playerCounterSettled = true;
  // The points go into the score in tournament mode only; in other games the count is just shown.
  if (_tournamentMode && _logic) {
    _logic->AddScore(points);
    ShowScore(_logic->GetScore());
    UpdateTournamentScore();
  }
  if (_countersToSettle > 0) --_countersToSettle;
  // Whichever counter finishes last moves the round on; the guard above keeps the number from
  // going below zero.
  if (_countersToSettle == 0) ChangeState(S::kBonusSettled, kSettledMs);
}

// Called at the opening and before each resolving pass, so that the bump sound's flag never
// carries over from one to the next.
void JewelScript::ClearScoreBumpFlag() {
  if (JewelBoardHost* host = GetBoardHost()) host->SetBumpSoundFlag(false);
}

// Closes the round for tournament and quest play alike: decides the win, gives the awards,
// reports, schedules the way out and saves.
void JewelScript::DoRoundEndState153() {
  _roundInPlay = false;
  SetFreeGoldMode(kCursorNormal);
  // The opponent's clock stops: no move of this round is recorded after.
  _recordingMoves = false;
  if (_logic && _tournamentMode) {
    // A finished tournament round resets the run of losses; the save below then writes this zero.
    _logic->SetConsecutiveLosses(0);
    ReportLevelEnd(1);
    ChangeState(S::kTournamentDone, kTournamentEndMs);
  } else {
    SetRestartAllowed(false);
    // Without a round set up there is nothing to decide.
    if (_logic && CurrentRound()) {
      const bool complete = _logic->CountSpacesLeft() == 0;
      const bool rivalAhead =
          IsVersusRound() && _versusRival && _versusRival->GetRivalGoldCount() > _versusRival->GetPlayerGoldCount();
      // A full board wins unless the versus rival has more gold; a tie or win text already shown
      // wins in any case, even with spaces left.
      const bool won = (complete && !rivalAhead) || _outcomeShown;
      if (won) {
        _boardWon = true;
        // This may follow CompleteBoard's own record of the same quest, which passed the gold
        // count or the score where this passes 1.
        SetQuestCompleted(_logic->GetLevelNumber(), _logic->GetRoundNumber(), _logic->GetQuestType(), 1);
        AwardArtifacts();
        PlayAwardAnimation();
        AwardRegionCompletion();
        _roundInProgress = false;
        ReportLevelEnd(_levels && _levels->winOnFirstMove ? 3 : 1);
      }
    }
    // Taken for lost rounds as well; _boardWon is what tells them apart afterwards.
    ChangeState(S::kLeaveFinishedBoard, kResultsMs);
  }
  // Saved last, so that the losses and awards settled above are in what is written.
  WriteSavedGameInfo();
  _roundInProgress = false;
}
