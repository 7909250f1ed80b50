// The game's movie item: when the intro (movie 1) or outro (movie 2) ends by
// itself, the game flow's GUI item fades in over 600 ms and the game flow
// moves on to the state after the movie (State::kAfterOpeningMovie after the
// intro, State::kAfterClosingMovie after the outro) 600 ms later; then the
// movie cues its target like any movie item.
#pragma once

#include "scene/ItemLink.h"
#include "scene/MovieActor.h"

class MinGameScript;

class MyFlashPlayer : public MovieActor {
public:
    // The fade and the delay before the next state.
    static constexpr int kFadeMs = 600;

    MyFlashPlayer(MinGameScript* owner, int movieNumber);

    void StopMovie() override;

    int GetMovieNumber() const { return movieNumber_; }

private:
    ItemLink owner_;
    int movieNumber_;
};
