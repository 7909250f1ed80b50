// The two faders of the loading screen.  LoaderFader runs the start-up
// sequence on the maker's logo: faded in, it fades the logo out again; faded
// out, the logo turns into the main menu's background and fades in with the
// loading screen's four items.  LoadingToIntroFader clears the game object's
// loading flag when its fade ends.  Both are one pass of cycle type 1.
//
// Depends on the scene's Fader and the game script's link to the game
// object.  Main thread only.
#pragma once

#include "scene/Fader.h"
#include "scene/ItemLink.h"

class MinGameScript;

class LoaderFader : public Fader {
public:
    // The fades the sequence chains, in ms.
    static constexpr int kFadeOutMs = 1500;
    static constexpr int kFadeInMs = 1500;
    // Priority of the main menu's background on the loading root.
    static constexpr int kBackgroundPriority = 300;

    LoaderFader(int duration, int endAlpha, MinGameScript* owner);

    void Done() override;

private:
    int targetAlpha_;
    ItemLink owner_;
};

class LoadingToIntroFader : public Fader {
public:
    LoadingToIntroFader(int duration, int endAlpha, MinGameScript* owner);

    void Done() override;

private:
    ItemLink owner_;
};
