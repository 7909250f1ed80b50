/*
 * Rebuilds the location on a worker thread, then posts the follow-up state and hands control back
 * to the main root.
 */
#include "adventure/app/LevelToLevelLoadingThread.h"

#include <ctime>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/Random.h"

namespace {

// The next level's first state follows its build after this long.
constexpr int kLevelToLevelNextDelayMs = 200;

}  // namespace

LevelToLevelLoadingThread::~LevelToLevelLoadingThread() { Stop(); }

int LevelToLevelLoadingThread::Run() {
    ts::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    if (!owner_) return 0;
    owner_->RebuildLocation();
    // Requested while the loading flag is still set, so the main root's next update already finds
    // it.
    owner_->SetState(State::kLevelReady, kLevelToLevelNextDelayMs);
    if (owner_->game) owner_->game->SetLoading(false);
    return 0;
}
