// The start-up loading thread: every screen's resource group, then the
// persistent screens; it requests State::kResponsePage (200 ms) and only then
// clears the game's loading flag.
//
// Depends on the shell's Thread and the game script.  Run executes on its
// own thread while the loading flag keeps the main thread off the main
// root; it has no cancellation point, so Stop (and the destructor) waits
// for the whole run.
#pragma once

#include "shell/Thread.h"

class MinGameScript;

class MainLoadingThread : public ts::Thread {
public:
    explicit MainLoadingThread(MinGameScript* owner) : owner_(owner) {}
    // Waits for a run still going: Run uses this object's owner.
    ~MainLoadingThread() override;

    // Worker thread.  Always 0.
    int Run() override;

private:
    MinGameScript* owner_;
};
