#include "match3/meta/JewelGameTournament.h"

JewelGameTournament::JewelGameTournament(JewelBoardHost* script, JewelGameLogic* logic, JewelConfigFile* config,
                                         JewelMarker* marker, FrPoint origin)
    : JewelGame(script, logic, config, marker, origin) {}

// No request thread is made yet, so there is none to detach.
JewelGameTournament::~JewelGameTournament() = default;

int JewelGameTournament::RecordMove(TournamentPlayerRecord& record, const MoveInfo& move) {
  record.moves.push_back(move);
  return 1;
}
