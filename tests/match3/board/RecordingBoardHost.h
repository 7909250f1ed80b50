// A recording double of the game script as the board's sprites and view
// see it (JewelBoardHost): every call noted, answers set by the test.  Free
// of the test framework, so benchmarks use it too.
#pragma once

#include <algorithm>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelMarker.h"

// Takes the calls the board makes through JewelBoardHost and turns them into plain data a test can
// read. Queries are answered from public fields, and most commands land in counters or vectors, so
// a test sets the fields, drives the board and then compares the records. Some setters write the
// very field a getter reads, so state such as the marked space or the resolving flag comes back to
// the board as it left it. Records pile up until the test clears them or compares against a count
// taken earlier.
class ConfigFile;

namespace jeweltest {

class RecordingBoardHost : public JewelBoardHost {
 public:
  // The raw pointers here are borrowed: the double deletes none of them, so whoever sets them must
  // keep them alive while the board can still ask for them.
  Cast* cast = nullptr;
  bool highDetail = true;
  std::vector<std::wstring> sounds;
  std::vector<int> hints;
  std::vector<int> events;
  // Runs parallel to events: entry i holds the two numbers of events[i]. Clear both lists together
  // or the pairing is lost.
  std::vector<std::pair<int, int>> eventPoints;
  bool padInput = false, padEnabled = true, dimmed = false, resolving = false, freeGoldUsed = false;
  bool popups = true, clockRunning = true;
  int cursor = kCursorNormal;
  std::wstring rival;
  // Stands still until a test moves it; running frames on the cast does not advance it.
  unsigned clock = 1000;
  JewelMarker* marker = nullptr;
  JewelSpace* markerSpace = nullptr;
  // Indexed by the Anim value; an entry the test leaves alone is answered as null.
  ConfigFile* anims[static_cast<int>(Anim::kCount)] = {};
  // matchCount starts at -1, so a reported count of 0 can be told from no report.
  int pendingCharges = 0, matchCount = -1, ticks = 0, released = 0, sparkles = 0, idleDelay = 0;
  int chargesUsed = 0;
  std::vector<int> freeGoldModes;
  bool hint8 = false;

  // Matches the whole name. A sound played from a group is stored with a trailing star, so
  // Count(L"X") leaves out group plays of X, and Count(L"X*") finds them.
  size_t Count(const std::wstring& name) const {
    size_t n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }
  Cast* GetCast() override { return cast; }
  bool IsHighDetail() override { return highDetail; }
  void PlaySound(const std::wstring& name) override { sounds.push_back(name); }
  void PlaySoundOneOf(const std::wstring& group) override { sounds.push_back(group + L"*"); }
  // 668 points to x and y; 663 points to the total and carries 2.
  void SendHostEvent(int event, void* a, void* b) override {
    events.push_back(event);
    // The coins event carries its second number in the pointer value itself, so dereferencing b
    // there would read a bogus address. In both branches a must point to an int, and other events
    // need a valid b too. The numbers are copied at once, so the caller's variables may go out of
    // scope afterwards.
    if (event == kHostEventCoins)
      eventPoints.emplace_back(*static_cast<int*>(a), static_cast<int>(reinterpret_cast<intptr_t>(b)));
    else
      eventPoints.emplace_back(*static_cast<int*>(a), *static_cast<int*>(b));
  }
  void ForceMousePosition(int x, int y) override { mouseForced.emplace_back(x, y); }
  bool LastInputFromPad() override { return padInput; }
  int GetCursorKind() override { return cursor; }
  unsigned GetClock() override { return clock; }
  // Shares the field with GetClock, so a test cannot let the two times drift apart.
  unsigned GetGameTime() override { return clock; }
  bool IsRoundClockRunning() override { return clockRunning; }
  CastMember* GetRoundTimerDisplay() override { return nullptr; }
  ConfigFile* GetAnimation(Anim which) override { return anims[static_cast<int>(which)]; }
  CueListener* GetScriptCueListener() override { return nullptr; }
  JewelMarker* GetMarker() override { return marker; }
  JewelSpace* GetMarkerSpace() override { return markerSpace; }
  void SetMarkerSpace(JewelSpace* space) override {
    // Null drops the selection and is passed on to the marker as well. A test that assigns
    // markerSpace directly skips this call and leaves the marker sprite where it was.
    markerSpace = space;
    if (marker) marker->MoveToSpace(space);
  }
  bool IsDimmed() override { return dimmed; }
  bool IsGamePadEnabled() override { return padEnabled; }
  bool IsResolving() override { return resolving; }
  void SetResolving(bool on) override { resolving = on; }
  void SetLastMoveTime(unsigned) override {}
  void SetIdleHintDelay(int ms) override { idleDelay = ms; }
  void SetSpacesLeftBeforeMove(int) override {}
  void SetMatchCount(int n) override { matchCount = n; }
  bool IsPointsPopupOn() override { return popups; }
  bool IsExtendedMode() override { return false; }
  bool IsFreeGoldUsed() override { return freeGoldUsed; }
  void SetFreeGoldUsed(bool on) override { freeGoldUsed = on; }
  void AddPendingFreeGoldCharge() override { ++pendingCharges; }
  std::wstring GetRivalName() override { return rival; }
  bool ShowPopupHint(int hint, int x, int y, int) override {
    // The request is noted even when the answer is false. Clearing only hints leaves hintAt
    // longer, and their indexes then no longer match.
    hints.push_back(hint);
    hintAt.emplace_back(x, y);
    return (hint == 8 && hint8) || std::find(acceptedHints.begin(), acceptedHints.end(), hint) != acceptedHints.end();
  }
  // Leaving the wand mode gives the normal cursor back, as the script does.
  void SetFreeGoldMode(int mode) override {
    freeGoldModes.push_back(mode);
    // Other modes are only recorded; a test that wants the wand cursor sets cursor itself.
    if (mode == 1) cursor = kCursorNormal;
  }
  void UseFreeGoldCharge() override { ++chargesUsed; }
  // Adds up amounts, not calls: requests for 3 and then 5 leave 8.
  void EmitSparkles(int n, int, int) override { sparkles += n; }
  void QueueGoldShimmer(bool) override {}
  void ComposeBoardBackground() override {}
  void TickTimerWarning() override { ++ticks; }
  void ReleaseHintedItems() override { ++released; }

  // ---- the board view's side ----
  bool inPlay = true, shown = true, hintsOn = false, tournament = false, versusRival = false;
  bool menuEnabled = true, inGameMenuUp = false, restartAllowed = true, menuBlocked = false;
  int gameMode = 1, silver = 0, cellsAdded = 0, awardsWaiting = 0, awardAnimations = 0, matchAllResult = 0;
  std::vector<int> hintsShown;  // hints already shown before the test
  std::vector<int> acceptedHints;  // hints that show (ShowPopupHint answers true)
  std::vector<int> states, bigTexts, matchAllKinds, musicFades, awardKinds;
  std::vector<std::pair<int, int>> turned, rivalTurned, hintAt;
  std::vector<int> scores;
  int music = 7, tournamentUpdates = 0, grants = 0, rivalFreeGold = 0, reactions = 0, opponentChecks = 0;
  int roomMenus = 0, disposals = 0, resumes = 0, boardFaded = 0, freeGoldButtons = 0;
  bool scoreDisplay = true, silverDisplay = true;
  std::vector<std::pair<int, int>> mouseForced;
  // The hosted game's wand: the key presses the host takes as its free gold.
  bool takesKeyFreeGold = false;
  std::vector<std::pair<int, int>> keyFreeGold;
  bool TakeKeyPressAsHostFreeGold(int x, int y) override {
    // A refused press leaves no entry in keyFreeGold.
    if (!takesKeyFreeGold) return false;
    keyFreeGold.emplace_back(x, y);
    return true;
  }

  bool IsBoardInPlay() override { return inPlay; }
  bool IsBoardShown() override { return shown; }
  bool AreHintsOn() override { return hintsOn; }
  bool WasHintShown(int hint) override {
    // Reads only the list the test filled. ShowPopupHint does not add to it, so a hint shown
    // during the test still counts as not shown.
    for (int h : hintsShown)
      if (h == hint) return true;
    return false;
  }
  bool IsTournamentMode() override { return tournament; }
  int GetGameMode() override { return gameMode; }
  bool HasVersusRival() override { return versusRival; }
  // The rival's side of a test that plays one, when set.
  std::function<void(int, int, int, int, bool)> rivalSpaceTurned;
  // Both hooks may be empty. One that captures a local object must be reset before that object is
  // destroyed, or the board's next report would call into it.
  std::function<void()> rivalFreeGoldHook;
  void RivalSpaceTurned(int c, int r, int item, int points, bool hold) override {
    // Only the cell is kept here; item, points and hold reach a test only through the hook.
    rivalTurned.emplace_back(c, r);
    if (rivalSpaceTurned) rivalSpaceTurned(c, r, item, points, hold);
  }
  void RivalFreeGold() override {
    ++rivalFreeGold;
    if (rivalFreeGoldHook) rivalFreeGoldHook();
  }
  void AnimateRivalReactions() override { ++reactions; }
  bool ShowScore(int score) override {
    // With the display off, the score is refused and not recorded.
    if (!scoreDisplay) return false;
    scores.push_back(score);
    return true;
  }
  void UpdateTournamentScore() override { ++tournamentUpdates; }
  int GetSilverNumber() override { return silver; }
  void SetSilverNumber(int n) override { silver = n; }
  bool ShowSilverNumber(int) override { return silverDisplay; }
  int GetCellsAdded() override { return cellsAdded; }
  void SetCellsAdded(int n) override { cellsAdded = n; }
  void AddTurnedCell(int c, int r) override { turned.emplace_back(c, r); }
  void GrantRoundFreeGold() override { ++grants; }
  void SetRestartAllowed(bool on) override { restartAllowed = on; }
  void FadeOutMusic(int ms) override { musicFades.push_back(ms); }
  void SetCurrentMusic(int n) override { music = n; }
  int GetAwardsWaiting() override { return awardsWaiting; }
  int RunAwardSequence(int kind) override {
    awardKinds.push_back(kind);
    // One run uses up the waiting awards, so GetAwardsWaiting answers 0 until the test sets it
    // again.
    awardsWaiting = 0;
    return awardAnimations;
  }
  void CheckOpponentMoveMatches() override { ++opponentChecks; }
  int MatchAllItemsOfKind(int kind) override {
    matchAllKinds.push_back(kind);
    return matchAllResult;
  }
  // Only notes the request; no state is entered.
  void ChangeState(int state) override { states.push_back(state); }
  bool IsMenuButtonEnabled() override { return menuEnabled; }
  void SetMenuButtonEnabled(bool on) override { menuEnabled = on; }
  void SetMenuBlocked(bool on) override { menuBlocked = on; }
  bool IsInGameMenuUp() override { return inGameMenuUp; }
  void ShowRoomMenuDialog() override { ++roomMenus; }
  void DisposeDialogs() override { ++disposals; }
  void ResumeFromDim(bool) override { ++resumes; }
  void ShowBoardFaded() override { ++boardFaded; }
  void UpdateFreeGoldButton(bool) override { ++freeGoldButtons; }
  void ShowBigText(int n) override { bigTexts.push_back(n); }

  // ---- the opponents' part ----
  ConfigFile* opponentSettings = nullptr;
  int freeGoldCharges = 0, roundTimeLeft = 0, bonusCounters = 0;
  bool bumpFlag = false;
  std::vector<std::pair<int, int>> delayedStates, versusEffects, goldCounts;
  ConfigFile* GetOpponentSettings() override { return opponentSettings; }
  int GetFreeGoldCharges() override { return freeGoldCharges; }
  void SetFreeGoldCharges(int n) override { freeGoldCharges = n; }
  int GetRoundTimeLeft() override { return roundTimeLeft; }
  // The flag is stored as a number: a rival's count of 3 becomes the pair 1, 3.
  void ShowGoldCount(bool rival, int count) override { goldCounts.emplace_back(rival, count); }
  void SetVersusEffect(int x, int y) override { versusEffects.emplace_back(x, y); }
  bool GetBumpSoundFlag() override { return bumpFlag; }
  void SetBumpSoundFlag(bool on) override { bumpFlag = on; }
  // Returns how many counters are left after this one: starting from 2 it gives 1, then 0, and
  // stays at 0 without going negative.
  int FinishBonusCounter() override { return bonusCounters > 0 ? --bonusCounters : 0; }
  // The delay is noted but never runs out, so the state does not turn up in states later.
  void ChangeStateAfter(int state, int ms) override { delayedStates.emplace_back(state, ms); }
};

}  // namespace jeweltest
