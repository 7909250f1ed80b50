/*
 * Answers the board's requests by handing them to the game script, or to the static Sound and
 * Music calls. The framework, the game clock, the versus rival and the score boxes are fetched
 * from the script at each call and tested for null, so a missing one gives a neutral answer or
 * drops the request. The script pointer itself is not tested and must be valid for as long as the
 * host is used. Translation happens in a few places only: animation names become settings file
 * numbers, a side becomes a score box, and one state change also resets the score bump's sound
 * flag.
 */
#include "match3/flow/JewelScriptRoundBoardHost.h"

#include "framework/core/Framework.h"
#include "framework/core/GameTime.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/core/Timer.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"

namespace {
// The script's settings files (JewelScript::kSettingsFileNames) of each
// animation the board asks for, in the order of JewelBoardHost::Anim.
constexpr int kAnimFiles[static_cast<int>(JewelBoardHost::Anim::kCount)] = {
    3,   // burieditemrevealed
    2,   // burieditemrandomanims
    6,   // dust
    10,  // ice
    4,   // spaceanimations
    5,   // curseanimations
    7,   // special
    8,   // silver
    9,   // goallock
    11,  // monkeytrap
    18,  // bigtextquickfadein
    19,  // bigtextquickfadeout
    17,  // bigtextbounce
    21,  // avatars
};
}  // namespace

Cast* JewelScriptRoundBoardHost::GetCast() { return _script->GetGameCast(); }

bool JewelScriptRoundBoardHost::IsHighDetail() {
  // Without a framework the answer is low detail.
  Framework* framework = _script->GetFramework();
  return framework && framework->GetHighDetail();
}

void JewelScriptRoundBoardHost::PlaySound(const std::wstring& name) { Sound::Play(name, nullptr, 0, 0); }

void JewelScriptRoundBoardHost::PlaySoundOneOf(const std::wstring& group) {
  Sound::PlayOneOf(group, nullptr, 0, 0, false);
}

void JewelScriptRoundBoardHost::SendHostEvent(int event, void* a, void* b) {
  // With no framework the event is dropped, and the caller is not told.
  if (Framework* framework = _script->GetFramework()) framework->SendKXN2HostEvent(event, a, b);
}

// The cursor kind is the script's free-gold mode number; the host keeps no value of its own.
int JewelScriptRoundBoardHost::GetCursorKind() { return _script->GetFreeGoldMode(); }

unsigned JewelScriptRoundBoardHost::GetClock() {
  GameTime* time = _script->GetGameTime();
  // Zero also stands for a missing clock, so a caller cannot tell that from a clock at its start.
  return time ? static_cast<unsigned>(time->Time()) : 0;
}

// The enum value is the index into kAnimFiles, so the table and JewelBoardHost::Anim must change
// together. Value 3, for example, picks settings file 10, the ice.
ConfigFile* JewelScriptRoundBoardHost::GetAnimation(Anim which) {
  const int index = static_cast<int>(which);
  // kCount has no entry in the table and is refused like a negative value; either would read
  // outside the array.
  if (index < 0 || index >= static_cast<int>(Anim::kCount)) return nullptr;
  return _script->GetSettingsFile(kAnimFiles[index]);
}

CueListener* JewelScriptRoundBoardHost::GetScriptCueListener() { return _script; }
void JewelScriptRoundBoardHost::SetMarkerSpace(JewelSpace* space) { _script->SetMarkerSpace(space); }
bool JewelScriptRoundBoardHost::IsDimmed() { return _script->IsPaused(); }
bool JewelScriptRoundBoardHost::IsPointsPopupOn() { return _script->ArePointsOn(); }
// The fourth argument is ignored; the script gets only the hint and its place.
bool JewelScriptRoundBoardHost::ShowPopupHint(int hint, int x, int y, int) {
  return _script->ShowPopupHint(hint, x, y);
}
void JewelScriptRoundBoardHost::SetFreeGoldMode(int mode) { _script->SetFreeGoldMode(mode); }
void JewelScriptRoundBoardHost::ComposeBoardBackground() { _script->ComposeBoardBackground(); }
bool JewelScriptRoundBoardHost::IsBoardInPlay() { return _script->IsRoundInProgress(); }
bool JewelScriptRoundBoardHost::AreHintsOn() { return _script->AreHintsOn(); }
bool JewelScriptRoundBoardHost::WasHintShown(int hint) {
  // The range is tested before the flag is read. A number outside it, such as -1 or kHintFlags
  // itself, counts as a hint not shown.
  return hint >= 0 && hint < JewelScript::kHintFlags && _script->GetHintsShown()[hint] != 0;
}
bool JewelScriptRoundBoardHost::IsTournamentMode() { return _script->IsTournamentMode(); }
int JewelScriptRoundBoardHost::GetGameMode() { return _script->GetGameMode(); }
bool JewelScriptRoundBoardHost::ShowScore(int score) { return _script->ShowScore(score); }

void JewelScriptRoundBoardHost::UpdateTournamentScore() { _script->UpdateTournamentScore(); }
void JewelScriptRoundBoardHost::AddTurnedCell(int column, int row) {
  // The column becomes x and the row y. Cells are appended in the order they turn, with no test
  // for duplicates, so a cell reported twice is listed twice.
  _script->GetPlayerMove().cells.push_back(FrPoint(column, row));
}
void JewelScriptRoundBoardHost::GrantRoundFreeGold() { _script->GrantRoundFreeGold(); }
void JewelScriptRoundBoardHost::FadeOutMusic(int ms) { Music::FadeOut(ms); }
void JewelScriptRoundBoardHost::ChangeState(int state) {
  // The flag is cleared before the script is told, so whatever the change sets off already finds
  // it cleared. ChangeStateAfter does not touch the flag.
  if (state == kStateWaveCheck) _bumpSoundFlag = false;
  _script->ChangeState(state);
}
void JewelScriptRoundBoardHost::RivalSpaceTurned(int column, int row, int item, int points, bool hold) {
  // In a round without a versus rival the turned cell is simply not reported.
  if (VersusAI* rival = _script->GetVersusRival()) rival->OnSpaceTurned(column, row, item, points, hold);
}
void JewelScriptRoundBoardHost::RivalFreeGold() {
  if (VersusAI* rival = _script->GetVersusRival()) rival->OnSpecialResolved();
}
void JewelScriptRoundBoardHost::ShowGoldCount(bool rival, int count) {
  // Side 0 is the rival and side 1 the player, so a true flag picks index 0. A side without a box
  // shows nothing.
  if (ScoreBox* box = _script->GetVersusSide(rival ? 0 : 1).scoreBox) box->BumpScore(count);
}
void JewelScriptRoundBoardHost::DisposeDialogs() { _script->DisposeDialogs(); }
void JewelScriptRoundBoardHost::ShowBoardFaded() { _script->ShowBoardFaded(); }
void JewelScriptRoundBoardHost::UpdateFreeGoldButton(bool withEffect) { _script->UpdateFreeGoldButton(withEffect); }
void JewelScriptRoundBoardHost::ShowBigText(int number) { _script->ShowBigText(number); }
Framework* JewelScriptRoundBoardHost::GetApplication() { return _script->GetFramework(); }
int JewelScriptRoundBoardHost::GetFreeGoldCharges() { return _script->GetFreeGoldCharges(); }
void JewelScriptRoundBoardHost::SetFreeGoldCharges(int n) { _script->SetFreeGoldCharges(n); }
void JewelScriptRoundBoardHost::ChangeStateAfter(int state, int delayMs) { _script->ChangeState(state, delayMs); }
int JewelScriptRoundBoardHost::FinishBonusCounter() { return _script->FinishBonusCounter(); }

void JewelScriptRoundBoardHost::OnMiniBonusCounterReady(int state) { _script->OnMiniBonusCounterReady(state); }
JewelMarker* JewelScriptRoundBoardHost::GetMarker() { return _script->GetMarker(); }
JewelSpace* JewelScriptRoundBoardHost::GetMarkerSpace() { return _script->GetMarkerSpace(); }
void JewelScriptRoundBoardHost::AddPendingFreeGoldCharge() { _script->AddPendingFreeGoldCharge(); }
void JewelScriptRoundBoardHost::UseFreeGoldCharge() { _script->UseFreeGoldCharge(); }
void JewelScriptRoundBoardHost::EmitSparkles(int count, int x, int y) { _script->OweSparkles(count, x, y); }
void JewelScriptRoundBoardHost::QueueGoldShimmer(bool on) {
  if (on) {
    // The argument is not a plain on and off: true queues a shimmer of the set kind, while false
    // queues none and goes to ClearShimmerDone instead.
    _script->QueueGoldShimmer(JewelScript::kShimmerSetKind);
  } else {
    _script->ClearShimmerDone();
  }
}
void JewelScriptRoundBoardHost::TickTimerWarning() { _script->TickTimerWarning(); }
void JewelScriptRoundBoardHost::SetRestartAllowed(bool on) { _script->SetRestartAllowed(on); }
// The number goes to the script as its music state; no Music call is made here, unlike in
// FadeOutMusic.
void JewelScriptRoundBoardHost::SetCurrentMusic(int number) { _script->SetMusicState(number); }
int JewelScriptRoundBoardHost::MatchAllItemsOfKind(int kind) { return _script->MatchAllItemsOfKind(kind); }
void JewelScriptRoundBoardHost::ShowRoomMenuDialog() { _script->ShowRoomMenuDialog(); }
void JewelScriptRoundBoardHost::ResumeFromDim(bool focusRegained) { _script->ResumeFromDim(focusRegained); }
