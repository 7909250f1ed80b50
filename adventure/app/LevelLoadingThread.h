// The loading thread of a new or continued game: the level data, the save
// and the first location (LoadLevels, which requests the state that shows
// the game).  It ends by asking the main thread for the loading screen's
// fade-out, whose bar fader clears the loading flag 500 ms later.
//
// Depends on the shell's Thread and the game script.  Run executes on its
// own thread while the loading flag keeps the main thread off the main
// root; it has no cancellation point, so Stop (and the destructor) waits
// for the whole run.
#pragma once

#include "shell/Thread.h"

class MinGameScript;

class LevelLoadingThread : public ts::Thread {
public:
    explicit LevelLoadingThread(MinGameScript* owner) : owner_(owner) {}
    // Waits for a run still going: Run uses this object's owner.
    ~LevelLoadingThread() override;

    // Worker thread.  Always 0.
    int Run() override;

private:
    MinGameScript* owner_;
};
