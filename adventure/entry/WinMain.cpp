// Entry point of the main program: the adventure's game object, run by the
// application singleton until the window is closed.
#include <cstdint>
#include <ctime>

#include "adventure/app/MinGame.h"
#include "shell/ApplicationWin32.h"
#include "shell/Random.h"

int main(int argc, char** argv)
{
    // Each run draws its own voices, speeds and offsets on this thread.
    ts::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    ts::Game* game = CreateGame();
    const char* commandLine = argc > 1 ? argv[1] : "";
    ts::ApplicationWin32* application = ts::ApplicationWin32::GetInstance();
    application->Run(game, commandLine);
    // Non-zero when an error ended the game (a second start, no display).
    return application->GetExitStatus();
}
