/*
 * Runs the loading screen's fades as a chain driven by Done. A LoaderFader that ends at 255 puts a
 * second one on the same target, and that one's end starts plain Faders, which stops the chain.
 * The script is looked up through its link when a fade ends, and a null result skips the steps
 * that need the game.
 */
#include "adventure/app/LoadingFaders.h"

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Curves.h"
#include "scene/ProgressBar.h"

namespace {

// A fade of the loading screen: one pass to the alpha, slowing at its end.
void LoadingFadeInSlowing(Item* item, int duration) {
    if (!item) return;
    item->AddModifier(new Fader(duration, L"", 255, 1, 1), new Decelerate());
}

}  // namespace

LoaderFader::LoaderFader(int duration, int endAlpha, MinGameScript* owner)
    : Fader(duration, L"", endAlpha, 1, 1), targetAlpha_(endAlpha) {
    owner_.Set(owner);
}

void LoaderFader::Done() {
    Item* target = GetTarget();
    auto* owner = static_cast<MinGameScript*>(owner_.Get());
    // Any end alpha other than 255 counts as faded out: 255 adds the 1500 ms fade to 0, whose own
    // Done then takes the other branch.
    if (target && targetAlpha_ == 255) {
        target->AddModifier(new LoaderFader(kFadeOutMs, 0, owner), new Accelerate());
    } else if (target) {
        // Faded out: the logo becomes the main menu's background.
        target->SetPriority(kBackgroundPriority);
        if (target->IsA(kTypeActor)) static_cast<Actor*>(target)->SetAnimByName(L"mainmenu_background", -1, -1);
        LoadingFadeInSlowing(target, kFadeInMs);
        if (MinGame* game = owner ? owner->game : nullptr) {
            LoadingFadeInSlowing(game->GetLoadingBar(), kFadeInMs);
            LoadingFadeInSlowing(game->GetLoadingCoin(), kFadeInMs);
            LoadingFadeInSlowing(game->GetLoadingBack(), kFadeInMs);
            LoadingFadeInSlowing(game->GetLoadingFrame(), kFadeInMs);
        }
    }
    Fader::Done();
}

LoadingToIntroFader::LoadingToIntroFader(int duration, int endAlpha, MinGameScript* owner)
    : Fader(duration, L"", endAlpha, 1, 1) {
    owner_.Set(owner);
}

void LoadingToIntroFader::Done() {
    auto* owner = static_cast<MinGameScript*>(owner_.Get());
    if (MinGame* game = owner ? owner->game : nullptr) game->SetLoading(false);
    Fader::Done();
}
