// Entry point of the main program: the adventure's game object, run by the
// application singleton until the game ends.
#include <cstdint>
#include <ctime>
#include <string>

#include "adventure/app/MinGame.h"
#include "shell/ApplicationWin32.h"
#include "shell/CommandLine.h"
#include "shell/Random.h"

int main(int argc, char** argv)
{
    // Each run draws its own voices, speeds and offsets on this thread.
    ts::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    ts::Game* game = CreateGame();
    // Kept to the process's end: the application holds a pointer to it.
    static const std::string commandLine = ts::JoinCommandLine(argc, argv);
    ts::ApplicationWin32* application = ts::ApplicationWin32::GetInstance();
    application->Run(game, commandLine.c_str());
    // Whatever ended the game has been shown and logged already; a start
    // that failed (damaged data, no display, a second copy) ends with 1.
    return application->GetExitStatus();
}
