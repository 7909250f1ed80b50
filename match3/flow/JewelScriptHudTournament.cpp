// The tournament message dialog and the answers to the tournament dialogs'
// buttons.
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/scene/AnimationManager.h"
#include "match3/board/JewelGame.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
constexpr int kOpenAttempts = 20;
constexpr int kLeaveButton = 143, kAgainButton = 149, kResultsLeaveButton = 146, kResultsOnButton = 147;
constexpr int kHudTournamentRoom = 7;
constexpr int kChangeDelayMs = 600, kScreenFadeMs = 1000;
}  // namespace

std::unique_ptr<ConfigFile> JewelScript::OpenTournamentMessages() {
  return std::make_unique<ConfigFile>(L"cfg/dtournament.cfg", false, true);
}

// Open dialogs are disposed of first, so they are gone even when the new message cannot be shown.
void JewelScript::ShowTournamentMessage(const std::wstring& section, int kind) {
  DisposeDialogs();
  bool found = false;
  for (int attempt = 0; attempt < kOpenAttempts && !found; ++attempt) {
    if (!_tournamentMessages) _tournamentMessages = OpenTournamentMessages();
    // The default value serves as a marker: getting it back means that the section or its controls
    // entry was not found.
    found = _tournamentMessages &&
            static_cast<std::wstring>(_tournamentMessages->Value(section, L"controls", L"missing")) != L"missing";
    // Dropping the file makes the next attempt open and read it anew; keeping it would repeat the
    // same failed lookup up to 20 times. A file that has the section stays open for later
    // messages.
    if (!found) _tournamentMessages.reset();
  }
  if (!found) {
    DebugVar2(0, L"The tournament message \"%ls\" has no controls: nothing is shown.", section.c_str());
    return;
  }
  OpenTournamentDialog(section, kind);
}

void JewelScript::FadeOutMusicFor(int ms) { Music::FadeOut(ms); }

// The state goes to 0 as soon as the fade begins, so that the next room finds no music claimed and
// starts its own. The screen fade is skipped when there is no framework or main animation manager,
// but the room and state are still set pending.
void JewelScript::LeaveForTournamentRoom(int musicFadeMs) {
  FadeOutMusicFor(musicFadeMs);
  _musicState = 0;
  SetPendingRoom(kHudTournamentRoom);
  if (AnimationManager* main = _framework ? _framework->GetMainAnimationManager() : nullptr)
    main->FadeOut(kScreenFadeMs, this, false);
  SetPendingState(JewelState::kToTournamentRoom);
}

// Other button numbers are ignored.
void JewelScript::OnTournamentMessageButton(int button) {
  if (button == kLeaveButton)
    LeaveForTournamentRoom(1000);
  else if (button == kAgainButton)
    ChangeState(JewelState::kRoundSetUp, kChangeDelayMs);
}

void JewelScript::OnResultsButton(int button) {
  if (button == kResultsLeaveButton) {
    LeaveForTournamentRoom(2000);
  } else if (button == kResultsOnButton) {
    ChangeState(JewelState::kBoardOutStart, kChangeDelayMs);
    // The fade of 3000 ms runs on past the state change, which is due after 600 ms.
    FadeOutMusicFor(3000);
    _musicState = 0;
    // The results kept the board hidden; it comes back for the board-out.
    if (_board) _board->SetNoFadeIn(false);
    ShowBoardFaded();
  }
}

// Leaving works as in the message dialog, but trying again goes back to connecting instead of to
// the round's set-up.
void JewelScript::OnConnectErrorButton(int button) {
  if (button == kLeaveButton)
    LeaveForTournamentRoom(1000);
  else if (button == kAgainButton)
    ChangeState(JewelState::kTournamentConnect, kChangeDelayMs);
}
