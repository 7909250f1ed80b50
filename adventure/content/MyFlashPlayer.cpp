/*
 * Hooks the movie's stop to pass control to the game flow, which it reaches through a link to its
 * owner.
 */
#include "adventure/content/MyFlashPlayer.h"

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"

MyFlashPlayer::MyFlashPlayer(MinGameScript* owner, int movieNumber) : movieNumber_(movieNumber) {
    owner_.Set(owner);
}

void MyFlashPlayer::StopMovie() {
    // A stop that comes while the movie is still playing fails this test and goes straight to the
    // base call, with no fade and no change of state.
    if (IsStarted() && GetStopAtEnd() && !IsPlaying()) {
        auto* owner = static_cast<MinGameScript*>(owner_.Get());
        if (owner) {
            if (Item* gui = owner->GetGuiItem()) {
                gui->SetVisible(true);
                if (gui->IsActor()) static_cast<Actor*>(gui)->SetAlpha(0);
                gui->AddModifier(new Fader(kFadeMs, L"", 255, 1, 1), nullptr);
            }
            if (movieNumber_ == 1) owner->SetState(State::kAfterOpeningMovie, kFadeMs);
            else if (movieNumber_ == 2) owner->SetState(State::kAfterClosingMovie, kFadeMs);
        }
    }
    MovieActor::StopMovie();
}
