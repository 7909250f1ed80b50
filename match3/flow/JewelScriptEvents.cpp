// The game script's cue handlers: sound ends, member cues (moves, fades,
// time cues, the screen's fades), cue points of sprite animations and the
// end of the title's screen transition.
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/GameTime.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "host/FrameworkGameAbi.h"

using namespace JewelEvents;

namespace {

// Odds are drawn as RandInt(1, n) == 1, so a smaller number means more dust: refilled items dust
// twice as often as those of the first fall. Items with landingA set skip the draw.
constexpr int kLandingOddsFall = 30;  // one item in 30 dusts when it falls in
constexpr int kLandingOddsRefill = 15;
constexpr int kLevelMusicFadeMin = 200;
constexpr int kLevelMusicFadeMax = 5000;
constexpr int kMusicPlaying = 3;
constexpr int kFirstAwardCue = 101;  // an award member lands (101, 102)
constexpr int kSecondAwardCue = 102;
constexpr int kFirstAwardGone = 107;  // the first award leaves (107, 108)
constexpr int kFirstAwardGoneToo = 108;
constexpr int kSecondAwardGone = 109;
// 102 is also kSecondAwardCue. The two don't clash because CuePoint looks at which member sent the
// value before it reads the value.
constexpr int kTrophyGone = 102;
constexpr int kBrochureClosed = 2;

// Hides a member, takes it off its cast and deletes it; the pointer is
// cleared.
void DropMember(Cast* cast, CastMember*& member) {
  // The pointer comes in by reference, so the caller's own slot is cleared and a second call on it
  // does nothing. With a cast the deletion goes through SafeDelete; the plain delete serves when
  // there is none.
  if (!member) return;
  member->Hide();
  if (cast) {
    cast->SafeDelete(member);
  } else {
    delete member;
  }
  member = nullptr;
}

// Both a missing settings file and a missing key give -1. The value is read as a number with a
// fraction and cut to an int.
int DefineOf(ConfigFile* settings, const wchar_t* key) {
  if (!settings) return -1;
  return static_cast<int>(static_cast<double>(settings->Value(L"Defines", key, -1.0)));
}

}  // namespace

// The state is stored before the fade starts, because the switch happens later, in Cue, when the
// main animation manager reports the master fade to this listener. One slot holds it: a second
// call before the fade ends replaces the first, and 0 means nothing is waiting.
void JewelScript::FadeOutThen(int ms, int state) {
  _pendingState = state;
  AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr;
  if (main) main->FadeOut(static_cast<unsigned>(ms), this, false);
}

void JewelScript::Cue(CastMember* member, int kind, std::wstring soundName) {
  AnimatedAppScript::Cue(member, kind, soundName);
  if (kind != Cues::kSoundEnded) return;
  if (soundName == L"AU_TITLE_THEME") {
    // MouseDown fades this channel when it is 0 or more, so -1 keeps a later click from fading a
    // channel whose theme has already ended.
    _titleChannel = -1;
  } else if (_screenKind == Screen::kTournamentRoom && soundName == L"AU_TROPHY_AWARDED") {
    _trophySoundPlaying = false;
    PlayRoomMusic();
  } else if (_screenKind == Screen::kMapRoom &&
             (soundName == L"AU_ARTIFACT1_AWARDED" || soundName == L"AU_ARTIFACT2_AWARDED")) {
    // Either artifact sound ending clears both flags, gives input back and restarts the room's
    // music.
    _artifactSoundPlaying[0] = _artifactSoundPlaying[1] = false;
    if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr) {
      main->SetMasterInput(true);
    }
    PlayRoomMusic();
  }
}

void JewelScript::Cue(CastMember* member, int kind, int value) {
  AnimatedAppScript::Cue(member, kind, value);
  // Read once, after the base class has handled the cue. The tests below compare with this copy,
  // so a ChangeState made in one of them can't make a later test match as well.
  const int state = GetState();
  switch (kind) {
    case Cues::kMoveEnded: {
      if (!member) return;
      member->SetCueListener(nullptr);
      const int id = member->GetID();
      // Coin and add-time animations are finished once their move ends. They leave here, before
      // the landing code, so they don't add to _landedCount or reach BoardOutItemLanded.
      if (id == kCoinAnimationId || id == kAddTimeAnimationId) {
        member->Move(kOffScreen, kOffScreen, true);
        if (Cast* cast = GetCast()) cast->SafeDelete(member);
        return;
      }
      JewelItem* item = dynamic_cast<JewelItem*>(member);
      const bool highDetail = _framework && _framework->GetHighDetail();
      if (state == JewelState::kItemsFall) {
        if (!item) return;
        // Low detail skips dust altogether. In high detail an item with landingA dusts for
        // certain, and the others take the 1 in 30 draw.
        if (highDetail && (item->landingA || Framework::RandInt(1, kLandingOddsFall) == 1)) item->PlayDustEffect();
        item->landingA = false;
        // No counting here: the item carrying landingB closes the fall, so it has to be the one
        // that lands last.
        if (item->landingB) ChangeState(JewelState::kRoundOpening, Wait::kAfterFall);
      } else if (state == JewelState::kBoardOut) {
        // The board-out's own count: it knows when its last row is sent.
        BoardOutItemLanded();
      } else if (state == JewelState::kSettleFall) {
        if (_firstLanding) {
          _firstLanding = false;
          PlayRoundSoundOneOf(L"AU_GEMLAND");
        }
        if (item && highDetail && (item->landingA || Framework::RandInt(1, kLandingOddsRefill) == 1)) {
          item->PlayDustEffect();
        }
        if (item) item->landingA = false;
        // Members that aren't jewel items count too. The test is for equality, so _fallingCount
        // must be final before the last landing and _landedCount must start from 0: with 3
        // falling, the third landing moves on to kSettleResolve.
        ++_landedCount;
        if (_landedCount == _fallingCount) ChangeState(JewelState::kSettleResolve, Wait::kAfterRefill);
      }
      return;
    }
    case Cues::kFadeDone:
      if (state == JewelState::kBoardImage) ChangeState(JewelState::kBakeBoard);
      if (state == JewelState::kFadeMusic) ChangeState(JewelState::kBoardOutEnd);
      return;
    case Cues::kMasterFadedIn:
    case Cues::kMasterFadeDone:
      // A dim or undim in progress is told first, then the state machine moves on. Board creation
      // and the board's fade-in take precedence over a pending state, which is then dropped by the
      // reset to 0 below.
      TellDimEnded();
      if (state == JewelState::kCreateLogic) {
        ChangeState(JewelState::kCreateLogic);
      } else if (state == JewelState::kBoardViewFadeIn) {
        BoardFadedIn(kind == Cues::kMasterFadedIn ? Wait::kTournamentFadedIn : Wait::kTournamentFadedTo);
      } else if (_pendingState > 0) {
        ChangeState(_pendingState);
      }
      _pendingState = 0;
      return;
    // Differs from the fade-in cues: no dim is told of its end, and a round being initialised goes
    // on to fade the board view in.
    case Cues::kMasterFadedOut:
      if (state == JewelState::kCreateLogic) {
        ChangeState(JewelState::kCreateLogic);
      } else if (state == JewelState::kRoundInit) {
        ChangeState(JewelState::kBoardViewFadeIn, Wait::kBoardFadeOutEnded);
      } else if (_pendingState > 0) {
        ChangeState(_pendingState);
      }
      _pendingState = 0;
      return;
    case Cues::kTimeCue:
      // Cues 1 to 4 pop the sending member in, 5 marks that the celebration has run its minimum
      // time, and 6 starts its sound.
      if (value >= 1 && value <= 4) {
        if (member) member->ScaleTo(1.0f, Wait::kPopInScale, nullptr, 1, 1.0f, 0.0f);
      } else if (value == 5) {
        _celebrationMinimum = true;
      } else if (value == 6) {
        Sound::Play(L"AU_WIN_CELEBRATION", nullptr, 0, 0);
      }
      return;
    default:
      return;
  }
}

// At most one of the two is called, and dimming wins if both flags are set.
void JewelScript::TellDimEnded() {
  if (_dimming) {
    OnDimmed();
  } else if (_undimming) {
    OnUndimmed();
  }
}

// Order matters: until the fade has started, the state is entered again after a delay, and without
// a board nothing moves. The delay passed in counts only for the tournament branch.
void JewelScript::BoardFadedIn(int tournamentDelay) {
  if (!_fadeStarted) {
    ChangeState(JewelState::kBoardViewFadeIn, Wait::kFadeNotStarted);
  } else if (!_board) {
    return;
  } else if (_tournamentMode) {
    ChangeState(JewelState::kTournamentExchange, tournamentDelay);
  } else {
    ChangeState(JewelState::kGameModeBranch, Wait::kReady);
  }
}

void JewelScript::CuePoint(CastMember* member, int kind, int value) {
  AnimatedAppScript::CuePoint(member, kind, value);
  // The two configured cue values are matched before the sender is looked at, so they act
  // whichever member sends them. Other members' cue numbers must stay clear of them.
  if (value == DefineOf(_settings[kTitleSettings].get(), L"TITLE_DONE_CUE")) {
    _titleShowing = false;
    ChangeState(JewelState::kTitleSlide);
    return;
  }
  if (value == DefineOf(_settings[kCelebrationSettings].get(), L"NEWSPAPER_CUEPOINT")) {
    ChangeState(JewelState::kShowNewspaperClose);
    return;
  }
  if (_screenKind == Screen::kEntryway && value == kBrochureClosed && CloseBrochure(member)) return;
  const int state = GetState();
  // Relies on the numeric order of the states: those below kCreateLogic have no round members to
  // match.
  if (state < JewelState::kCreateLogic || !member) return;
  if (member == _pausedText) {
    TellDimEnded();
    if (state == JewelState::kBoardViewFadeIn) BoardFadedIn(Wait::kTournamentFadedTo);
    return;
  }
  if (member == _bigTextMember) {
    BigTextEnded(value);
    return;
  }
  for (int award = 0; award < 2; ++award) {
    // The award sequences fly the jewel of each slot as its award member.
    if (member == _awardMembers[award] || (member && member == _jewelSprite[award])) {
      AwardCuePoint(award, value);
      return;
    }
  }
  // The loop variable must be a reference to the array slot, since TrophyGone works out the
  // trophy's index from its address.
  for (CastMember*& trophy : _trophyMembers) {
    if (member == trophy && value == kTrophyGone) {
      TrophyGone(trophy);
      return;
    }
  }
}

void JewelScript::BigTextEnded(int value) {
  // The waiting text shows once this one's end has taken effect.
  const int waiting = _bigTextWaiting;
  _bigTextWaiting = 0;
  EndBigText();
  // With a room change pending, the opening texts end without starting play. The other texts still
  // run their course.
  const bool roomPending = _pendingRoom != Screen::kNoRoom;
  switch (value) {
    case JewelScript::kBigReady:
    case JewelScript::kBigSuperHard:
    case JewelScript::kBigFirstTo:
      if (!roomPending) ChangeState(JewelState::kGo);
      break;
    case JewelScript::kBigGo:
    case JewelScript::kBigGoAgain:
      if (!roomPending) StartPlay();
      break;
    case JewelScript::kBigComplete:
      ChangeState(JewelState::kBonusStart);
      break;
    case JewelScript::kBigNoMoreMoves:
      NoMoreMovesEnded();
      break;
    case JewelScript::kBigTimesUp:
    case JewelScript::kBigFirstWins:  // the outcome texts: a rival wins,
    case JewelScript::kBigSecondWins:
    case JewelScript::kBigThirdWins:
    case JewelScript::kBigYouWin:          // the player wins
    case JewelScript::kBigYouWinOpponent:  // (its state against a computer opponent)
    case JewelScript::kBigTie:     // or a tie
      if (_menuButton) _menuButton->SetEnabled(false);
      ChangeState(JewelState::kPlayEnd);
      break;
    case JewelScript::kBigBonusMode:
      // The items are converted before the go-again text. When kBigGoAgain ends, StartPlay takes
      // its bonus-mode branch and resolves the board.
      ConvertBonusModeItems();
      ChangeState(JewelState::kGoAgain);
      break;
    default:
      break;
  }
  if (waiting != 0) ShowBigText(waiting);
}

void JewelScript::StartPlay() {
  if (_board) _board->SetMovesAllowed(true);
  if (_framework) _framework->SendKXN2HostEvent(kHostEventPlayStarts, kHostValueA, kHostValueB);
  // In bonus mode the round is already running, so only the moves and the host event are repeated;
  // the music, start time, level report and rivals below are left as they were.
  if (_logic && _logic->GetBonusMode()) {
    ChangeState(JewelState::kSettleResolve);
    return;
  }
  // A board played after another starts unfinished, whatever ended the last.
  if (_logic) _logic->SetRoundOver(false);
  if (_levelMusic) Music::FadeIn(_levelMusic, Framework::RandInt(kLevelMusicFadeMin, kLevelMusicFadeMax), -1, 0.0);
  _musicState = kMusicPlaying;
  if (Cast* cast = GetCast()) {
    if (AnimationManager* manager = cast->GetAnimationManager()) manager->SetMasterInput(true);
  }
  _roundInProgress = true;
  _roundInPlay = true;
  ReportLevelStart();
  SetRestartAllowed(true);
  // Set before UpdateFreeGoldButton, as in AnswerFreeGold, so the button is refreshed with free
  // gold already usable.
  _freeGoldUsable = true;
  UpdateFreeGoldButton(false);
  if (_tournamentMode || _gameMode == 5) {
    // The start lies one tick before the clock's reading, so time elapsed is at least 1: a reading
    // of 5000 stores 4999. Without a clock, 0 - 1 wraps to the largest unsigned value, and
    // unsigned subtraction from 0 still gives 1.
    _roundStartTime = static_cast<unsigned>(_clock ? _clock->Time() : 0) - 1;
    _recordingMoves = true;
    CreateOpponent();
  }
  if (_gameMode == 4) CreateVersusRival();
  ChangeState(JewelState::kTurnPoll);
  if (_board) _board->SetMarkerMode(1);
}

void JewelScript::NoMoreMovesEnded() {
  const bool contest = _tournamentMode || _gameMode == 5;
  // Outside a contest, no charges means the round is given up and goes to its bonus. With charges
  // left the player may choose, hence two buttons; a contest offers one button, as it doesn't let
  // the player decline.
  if (!contest && _freeGoldCharges <= 0) {
    _gaveUp = true;
    ChangeState(JewelState::kBonusStart);
    return;
  }
  if (Cast* cast = GetCast()) {
    // An open modal dialog is sent Escape, so it closes by its own path before the dim is lifted
    // and the dialogs are disposed of.
    if (CastMemberDialog* modal = cast->GetModalDialog()) modal->KeyDown(SDLK_ESCAPE, KMOD_NONE, SDLK_ESCAPE, false);
  }
  ResumeFromDim(false);
  DisposeDialogs();
  if (!contest) {
    ShowBox(L"usefreegold", Dialog::kFreeGold, 2);
  } else if (_freeGoldCharges > 0) {
    ShowBox(L"usefreegoldforced", Dialog::kFreeGold, 1);
  } else {
    GrantRoundFreeGold();
    if (_freeGoldCharges <= 0) {
      // A round without free gold grants no charge: the box's one button
      // would hand the player a wand with nothing to spend and no move
      // to make, so the round ends here as one given up.
      _gaveUp = true;
      ChangeState(JewelState::kBonusStart);
      return;
    }
    ShowBox(_tournamentMode ? L"usefreegoldforcedgiven" : L"usefreegoldeurope", Dialog::kFreeGold, 1);
  }
}

void JewelScript::AwardCuePoint(int award, int value) {
  const int state = GetState();
  // While jewels are being handed out, a landed award calls up the next jewel. Outside those
  // states the award came during play, so the board is told that something settled, with no item
  // to name.
  if (value == kFirstAwardCue || value == kSecondAwardCue) {
    if (state >= JewelState::kNextJewel && state <= JewelState::kAwardWait) {
      ChangeState(JewelState::kNextJewel);
    } else if (_board) {
      _board->OnItemSettled(nullptr);
    }
    return;
  }
  // The first award leaves on 107 or 108, the second on 109. A 109 from the first award is
  // therefore ignored.
  const bool gone = award == 0 ? (value == kFirstAwardGone || value == kFirstAwardGoneToo) : value == kSecondAwardGone;
  if (!gone) return;
  Cast* cast = GetCast();
  if (_jewelSprite[award]) JewelFlightEnded(award);  // its jewel, shine and effect sprites
  DropMember(cast, _awardMembers[award]);
  for (CastMember*& effect : _awardEffects[award]) DropMember(cast, effect);
  _awardEffects[award].clear();
  _awardShown[award] = false;
  if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr) main->SetMasterInput(true);
  PlayRoomMusic();
}

void JewelScript::TrophyGone(CastMember*& trophy) {
  const int state = GetState();
  if (state >= JewelState::kNextTrophy && state <= JewelState::kTrophyWait) ChangeState(JewelState::kNextTrophy);
  // The index is the distance from the array's start, so the argument must be a slot of
  // _trophyMembers: a reference to slot 1 gives 1. A reference to a copied pointer would give a
  // meaningless index.
  const int index = static_cast<int>(&trophy - _trophyMembers);
  _trophyCounters[index] = 0;
  Cast* cast = GetCast();
  DropMember(cast, trophy);
  // The effects are shared by the trophies. This trophy's counter is already 0, so they stay while
  // another counter is nonzero and go with the last one.
  for (int counter : _trophyCounters) {
    if (counter != 0) return;
  }
  for (CastMember*& effect : _trophyEffects) DropMember(cast, effect);
  _trophyEffects.clear();
}

void JewelScript::ScreenTransitionEnded() {
  AnimatedAppScript::ScreenTransitionEnded();
  // Transitions that end in another state must not touch the background or restart the title's
  // sequence.
  if (GetState() != JewelState::kTitleSlide) return;
  ChangeState(JewelState::kTitleSlideEnded);
  // The picture that slid in is the script's background now (the splash's
  // own picture is long gone): the cast keeps it, so whatever leaves the
  // outside museum uncovers the museum again.
  if (Cast* cast = GetCast()) cast->SetBackground(_menuBackground);
}
