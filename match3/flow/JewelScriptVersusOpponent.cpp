// JewelScript: who the round is played against, made at the start of play:
// the computer or recorded opponent of opponent and tournament games, and
// the versus rival who takes turns on the player's board.
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/opponents/JewelMover.h"
#include "match3/opponents/JewelMoverAI.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/JewelGameTournament.h"

void JewelScript::CreateOpponent() {
  _opponent.reset();
  JewelGameTournament* tournament = GetTournamentGame();
  if (!tournament) return;  // only tournament and opponent games have one
  // An opponent game's opponent comes from the level description and is
  // always the computer.
  if (IsOpponentGame()) tournament->ParseOpponentData();
  const wchar_t* type = nullptr;
  if (!tournament->IsComputerOpponent()) {
    _opponent = std::make_unique<JewelMoverHistorical>(tournament);
    type = L"_Historical Player_";
  } else {
    _opponent = std::make_unique<JewelMoverAI>(tournament);
    type = L"_AI Player_";
  }
  DebugOut(std::wstring(L"TYPE OF PLAYER: ") + type);
  DebugFlush();
}

JewelMover* JewelScript::GetRoundOpponent() { return _opponent.get(); }

void JewelScript::CreateVersusRival() {
  _versusRival.reset();
  if (!_jewelMoverSettings) _jewelMoverSettings = std::make_unique<ConfigFile>(L"cfg/jewelmover.cfg", false, true);
  if (!_board) return;
  _versusRival = std::make_unique<VersusAI>(GetBoardHost(), _board);
  _board->SetMovePending(false);
  if (_rivalName == L"corwin") {
    // This rival moves first.
    if (!_board->IsOpponentsTurn()) _board->SwitchTurn();
    _board->SetMovesAllowed(true);
    ShowTurn(2, false);
  } else {
    ShowTurn(1, false);
  }
}
