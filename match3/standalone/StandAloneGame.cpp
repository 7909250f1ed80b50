#include "match3/standalone/StandAloneGame.h"

#include <string>

#include "framework/core/Application.h"
#include "match3/flow/Jewel.h"

int StandAloneGame::Run(Jewel& game, int argc, char** argv) {
  // The caption is kept until the window opens in the engine's start-up;
  // the window's icon stays the desktop's own.
  const std::wstring title = game.GetGameName();
  game.SetTitle(title.c_str(), nullptr);
  return Application::Execute(argc, argv);
}
