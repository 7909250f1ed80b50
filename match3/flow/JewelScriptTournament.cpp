// JewelScript: the states and operations of the game's tournament: the
// board view's exchange with the tournament server (states 185 to 190),
// the request threads the script keeps, and the local rating.
#include "match3/flow/JewelScript.h"

#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Cast.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/KXResultsDialog.h"
#include "match3/meta/KXTournamentDialog.h"
#include "match3/meta/TournamentHost.h"
#include "match3/meta/TournamentRequestList.h"

namespace {
// Connects the script to the tournament game on the board. TournamentLink is the host through
// which that game reads the player, round and opponent, stores results, changes state and starts
// requests; the script makes it on first need and polls its request list. DoTournamentState turns
// the tournament's states into calls on the game, which GetTournamentGame supplies with its host.
// The message and results dialogs are each held in a field of the script, and opening one closes
// its predecessor.
constexpr int kTournamentLocationLimit = 14;
constexpr int kResultsSettleCue = 1;  // the results dialog's time cue: it settles to full size
}  // namespace

// The script as the tournament game's host, with the request threads it keeps
// (they go with it, before the round's board view).
class JewelScript::TournamentLink : public TournamentHost {
 public:
  // The link borrows the script, which owns it in turn, so the pointer stays valid for the link's
  // lifetime.
  explicit TournamentLink(JewelScript* script) : _script(script) {}
  // Each request's thread is bounded; its game forgets it first.
  std::wstring GetPlayerName() override { return _script->GetTournamentPlayerName(true); }
  std::wstring GetPlayerLocation() override { return _script->GetTournamentPlayerLocation(true); }
  int GetPlayerRating() override {
    // The framework's rating comes first; the script's own is used when there is no framework.
    return _script->_framework ? _script->_framework->GetPlayerRating() : _script->GetTournamentRating(true);
  }
  int ReadExperience() override { return _script->GetExperience(true); }
  int ReadRecordCount(const std::wstring& key) override { return _script->PlayerValue(L"tournament", key); }
  void WriteRecordCount(const std::wstring& key, int value) override {
    _script->WritePlayerValue(L"tournament", key, value);
  }
  void StoreExperience(int experience) override { _script->SetExperience(experience, true); }
  void StoreQuestCompleted(int round, int score) override { _script->SetTournamentQuestCompleted(round, score); }
  void Blacklist() override {
    _script->_blacklisted = true;
    // Saved at once, so the mark does not depend on a later save.
    _script->WriteSavedGameInfo();
  }
  bool IsBlacklisted() override { return _script->_blacklisted; }

  int GetSeed() override { return _script->_tournamentSeed; }
  int GetBoard() override { return _script->_tournamentBoard; }
  int GetRound() override { return _script->_logic ? _script->_logic->GetRoundNumber() : 0; }
  int GetPlayerScore() override { return _script->_logic ? _script->_logic->GetScore() : 0; }
  int GetStoreData() override { return _script->_storeData; }
  void SetStoreData(int flag) override { _script->_storeData = flag; }
  JewelMover* GetOpponent() override { return _script->GetRoundOpponent(); }
  bool IsOpponentGame() override { return _script->IsOpponentGame(); }
  int GetLevelOpponentRating() override {
    if (!_script->_levels) return TournamentRequest::kComputerRating;
    // A level file without the key gives 1500, while a missing level file gives the computer's
    // rating.
    const double rating = static_cast<double>(_script->_levels->Value(LevelSection(), OpponentKey(L"rating"), 1500.0));
    // Written as a negated range test so that a NaN fails it too. Converting a double outside the
    // range of int is undefined in C++, so such values are replaced before the cast.
    if (!(rating >= -2147483648.0 && rating <= 2147483647.0)) return TournamentRequest::kComputerRating;
    return static_cast<int>(rating);
  }
  std::wstring GetLevelOpponentText(const std::wstring& what) override {
    if (!_script->_levels) return std::wstring();
    return _script->_levels->Value(LevelSection(), OpponentKey(what), L"").Text();
  }
  int GetLocationLimit() override {
    // The file is opened anew on each call. A limit below 0, above 1000 or not a number becomes
    // 14, and a fraction is cut off: 12.7 gives 12.
    ConfigFile names(L"cfg/dentername.cfg", false, true);
    const double limit = static_cast<double>(names.Value(L"textinputlocation", L"limit", 14.0));
    if (!(limit >= 0 && limit <= 1000)) return kTournamentLocationLimit;
    return static_cast<int>(limit);
  }

  void ChangeState(int state, int delayMs) override { _script->ChangeState(state, delayMs); }
  void UpdatePlayerRating(int rating) override { _script->UpdatePlayerRating(rating); }
  void ShowTournamentMessage(const std::wstring& section, int kind) override {
    _script->ShowTournamentMessage(section, kind);
  }
  bool IsTournamentMessageOpen() override { return Message() != nullptr; }
  // Every open dialog goes, the tournament's message with them.
  void SetTournamentMessageText(int item, const std::wstring& text) override {
    // Without an open message, or without that item in it, the call does nothing.
    if (CastMemberDialog* dialog = Message())
      if (DialogItem* found = dialog->GetItemByID(item)) found->SetText(text);
  }
  void ShowTournamentMessageItem(int item, bool shown) override {
    if (CastMemberDialog* dialog = Message())
      if (DialogItem* found = dialog->GetItemByID(item)) found->SetVisible(shown);
  }
  void DisposeDialogs() override {
    _script->DisposeDialogs();
    // The tournament's message has a field of its own, which is closed and cleared here.
    _script->CloseTournamentDialog();
  }
  bool IsDebugLogOn() override { return _script->GetDebugFlag(); }
  // The line is passed as an argument and not as the format, so a percent sign in it is printed as
  // it stands.
  void Log(const std::wstring& line) override { _script->DebugVar2(1, L"%ls", line.c_str()); }

  KXTournamentSocket* StartRequest(JewelGameTournament* owner, const std::wstring& body) override {
    return requests.Start(_script->_framework, owner, body);
  }

  // Public because the script polls, counts and configures the requests directly. As a member it
  // is destroyed together with the link.
  TournamentRequestList requests;

 private:
  std::wstring LevelSection() const {
    const int level = _script->_logic ? _script->_logic->GetLevelNumber() : 0;
    return L"level" + std::to_wstring(level);
  }
  std::wstring OpponentKey(const std::wstring& what) const {
    const int round = _script->_logic ? _script->_logic->GetRoundNumber() : 0;
    const bool silver = _script->_logic && _script->_logic->GetQuestType() == 1;
    // In round 3 of a silver quest, L"rating" becomes r3silverquest_versus_opp_rating; any quest
    // type other than 1 reads the gold key.
    return L"r" + std::to_wstring(round) + (silver ? L"silverquest" : L"goldquest") + L"_versus_opp_" + what;
  }
  CastMemberDialog* Message() { return _script->_tournamentDialog; }

  JewelScript* _script;
};

TournamentHost* JewelScript::GetTournamentHost() {
  if (!_tournamentLink) {
    // The deleter is created here, where TournamentLink is complete. Code that sees just its
    // declaration can then still destroy the pointer.
    _tournamentLink = std::unique_ptr<TournamentLink, void (*)(TournamentLink*)>(
        new TournamentLink(this), [](TournamentLink* link) { delete link; });
  }
  return _tournamentLink.get();
}

JewelGameTournament* JewelScript::GetTournamentGame() {
  // Null when there is no board or it is not a tournament board, so callers must test the result.
  auto* game = dynamic_cast<JewelGameTournament*>(_board);
  // The host is attached on the first request for the game, so code that goes through this method
  // finds it in place.
  if (game && !game->GetTournamentHost()) game->SetTournamentHost(GetTournamentHost());
  return game;
}

void JewelScript::PollTournamentRequests() {
  if (_tournamentLink) _tournamentLink->requests.Poll();
}

size_t JewelScript::GetTournamentRequestCount() const { return _tournamentLink ? _tournamentLink->requests.Count() : 0; }

void JewelScript::SetTournamentServer(const KXTournamentSocket::Settings& settings) {
  // Called for its side effect: it makes the link, which the next line uses untested.
  GetTournamentHost();
  _tournamentLink->requests.SetServer(settings);
}

void JewelScript::UpdateTournamentRating() {
  if (JewelGameTournament* game = GetTournamentGame()) game->UpdateRating();
  // Cleared even when no tournament game is on the board.
  _moveMade = false;
}

bool JewelScript::DoTournamentState(int state) {
  using S = JewelState;
  // Relies on kTournamentStart being the lowest and kTournamentDone the highest of these states.
  // False tells the caller that the state belongs to someone else.
  if (state < S::kTournamentStart || state > S::kTournamentDone) return false;
  JewelGameTournament* game = GetTournamentGame();
  if (!game) {
    DebugVar2(0, L"Tournament state %d without a tournament board: nothing to do.", state);
    // The state still counts as handled, though nothing was done for it.
    return true;
  }
  switch (state) {
    case S::kTournamentStart:
      game->SendStartRequest();
      break;
    case S::kTournamentSend:
      game->SendRequest();
      break;
    case S::kTournamentConnectError:
      game->ShowConnectErrorDialog();
      break;
    case S::kTournamentConnect:
      game->ShowConnectDialog();
      break;
    case S::kTournamentReply:
      game->OnReplyReceived();
      break;
    case S::kTournamentDone:
      game->SendDoneRequest();
      break;
    default:
      break;
  }
  return true;
}

void JewelScript::OpenTournamentDialog(const std::wstring& section, int kind) {
  // The old message goes before the checks, so it closes even if the new one cannot be opened.
  // Unlike OpenResultsDialog, this method does not load _tournamentMessages itself.
  CloseTournamentDialog();
  Cast* cast = GetCast();
  if (!cast || !_tournamentMessages) return;
  auto* dialog = new KXTournamentDialog(_tournamentMessages.get(), cast, kind, nullptr, this);
  dialog->Init(_tournamentMessages.get(), section);
  dialog->SetScript(this);
  dialog->InitDialogItems(kind);
  dialog->Show(0, 0, -1, -1, true, 0);
  _tournamentDialog = dialog;
}

void JewelScript::CloseTournamentDialog() {
  CastMemberDialog* dialog = _tournamentDialog;
  // Cleared before the deletion, so that nothing running during it can reach the dying dialog
  // through the field.
  _tournamentDialog = nullptr;
  DeleteBox(dialog);
}

void JewelScript::OpenResultsDialog(const std::wstring& section) {
  // Other dialogs and earlier results are removed first, and stay removed if the test below gives
  // up.
  DisposeDialogs();
  CloseResultsDialog();
  JewelGameTournament* game = GetTournamentGame();
  Cast* cast = GetCast();
  if (!_tournamentMessages) _tournamentMessages = OpenTournamentMessages();
  if (!game || !cast || !_tournamentMessages) {
    DebugVar2(0, L"The tournament results (%ls) are not shown: no tournament game.", section.c_str());
    return;
  }
  // Read up front for the results text to compare with; without a logic, round 0 is asked for.
  const int previousBest = GetTournamentQuestValue(_logic ? _logic->GetRoundNumber() : 0);
  auto* dialog = new KXResultsDialog(this, _levels.get(), _tournamentMessages.get(), cast,
                                     KXResultsDialog::kDialogId, nullptr, this);
  dialog->Init(_tournamentMessages.get(), section);
  dialog->FormatTournamentResults(*game, previousBest);
  // It pops in as the game's other boxes do; its settling cue is 1.
  PopInDialog(dialog, kResultsSettleCue);
  _resultsDialog = dialog;
}

void JewelScript::CloseResultsDialog() {
  CastMemberDialog* dialog = _resultsDialog;
  _resultsDialog = nullptr;
  DeleteBox(dialog);
}
