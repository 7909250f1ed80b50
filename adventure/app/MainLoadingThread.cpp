#include "adventure/app/MainLoadingThread.h"

#include <ctime>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Fader.h"
#include "shell/Random.h"

namespace {

// The player's name fades in once the main root is drawn again.
constexpr int kMainLoadingNameFadeMs = 600;
// The response page follows the loading screen after this long.
constexpr int kMainLoadingNextDelayMs = 200;

}  // namespace

MainLoadingThread::~MainLoadingThread() { Stop(); }

int MainLoadingThread::Run() {
    ts::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    if (!owner_) return 0;
    owner_->LoadMainResourceGroups();
    owner_->BuildStartupScreens();
    if (Item* name = owner_->playerDialogItem1.get()) {
        name->SetVisible(true);
        if (name->IsA(kTypeActor)) static_cast<Actor*>(name)->SetAlpha(0);
        name->AddModifier(new Fader(kMainLoadingNameFadeMs, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
    }
    // The next state is asked for before the flag goes down, so the first
    // update of the main root already finds the request.
    owner_->SetState(State::kResponsePage, kMainLoadingNextDelayMs);
    if (owner_->game) owner_->game->SetLoading(false);
    return 0;
}
