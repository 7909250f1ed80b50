// The loading thread between two locations: the next location's scene; it
// requests State::kLevelReady (200 ms) and only then clears the loading flag.
//
// Depends on the shell's Thread and the game script.  Run executes on its
// own thread while the loading flag keeps the main thread off the main
// root; it has no cancellation point, so Stop (and the destructor) waits
// for the whole run.
#pragma once

#include "shell/Thread.h"

class MinGameScript;

class LevelToLevelLoadingThread : public ts::Thread {
public:
    explicit LevelToLevelLoadingThread(MinGameScript* owner) : owner_(owner) {}
    // Waits for a run still going: Run uses this object's owner.
    ~LevelToLevelLoadingThread() override;

    // Worker thread.  Always 0.
    int Run() override;

private:
    MinGameScript* owner_;
};
