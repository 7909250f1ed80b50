// The match-three game as a program of its own: the stand-alone jewel game
// runs on the engine's own main loop in a window of its own, with the whole
// command line ("-mcl", "-op" and a value, a saved game to resume).  Its
// data root is the game folder, the program's own folder, wherever it was
// started from.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "framework/core/Framework.h"
#include "match3/flow/Jewel.h"
#include "match3/standalone/StandAloneGame.h"

namespace {

void EnterGameFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && program.has_parent_path()) std::filesystem::current_path(program.parent_path(), ec);
}

}  // namespace

int main(int argc, char** argv) {
  EnterGameFolder();
  // One copy a user: a second start is refused with the reason.
  if (!Framework::OkToRun(0, L"Tovo_GDF.dll", true)) {
    Framework::ErrorMessage(L"The game cannot start: " + Framework::StartRefusal() + L".");
    return 1;
  }
  int code = 0;
  {
    Jewel game;
    code = StandAloneGame::Run(game, argc, argv);
  }
  // The exit report, once the game is gone.
  Framework::ExitChecks();
  return code;
}
