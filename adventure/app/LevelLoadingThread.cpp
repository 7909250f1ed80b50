#include "adventure/app/LevelLoadingThread.h"

#include <ctime>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/Random.h"

LevelLoadingThread::~LevelLoadingThread() { Stop(); }

int LevelLoadingThread::Run() {
    ts::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    if (!owner_) return 0;
    owner_->SetLoadingProgress(0);
    // LoadLevels requests the state that shows the game.
    owner_->LoadLevels();
    // The loading screen's items belong to the main thread, which updates
    // and draws them: the fade-out is only asked for here.  Its bar fader
    // clears the flag when it ends.
    if (owner_->game) owner_->game->RequestLoadingFadeOut();
    return 0;
}
