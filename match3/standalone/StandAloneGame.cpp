#include "match3/standalone/StandAloneGame.h"

#include "framework/core/Application.h"
#include "match3/flow/Jewel.h"

int StandAloneGame::Run(Jewel& game, int argc, char** argv) {
  // The game is the application object: the engine's main loop runs it (its
  // start-up opens the window and titles it with the game's name).
  (void)game;
  return Application::Execute(argc, argv);
}
