// The game's step scalers and the animated objects' frame animator.
// MyScaler and MyMarketingLogoScaler play a list of scale steps one after
// another, each step as a fresh scaler of the same class on the same item
// (a found object's pulse, the maker logo's pulse); the chain owns its
// steps and frees what is left of them.  FrzAnimCycler plays one command of
// an animated search-scene object's list on the object's cels and, at its
// end, starts the next command.
//
// Depends on the scene's Scaler and Cycler and on MinGameScript.  Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/LevelRecords.h"
#include "scene/Cycler.h"
#include "scene/Scaler.h"

class MinGameScript;

using ScaleSteps = std::vector<std::unique_ptr<ScaleStep>>;

class MyScaler : public Scaler {
public:
    MyScaler(int duration, int cycleType, double endScaleX, double endScaleY, int loops, int itemIndex,
             ScaleSteps steps, MinGameScript* owner);
    // The next step as a new scaler on sceneItems[itemIndex]; with none
    // left, the found object's fate (and maybe the scene's completion).
    void Done() override;

    int GetItemIndex() const { return itemIndex_; }
    size_t StepsLeft() const { return steps_.size(); }

private:
    ScaleSteps steps_;
    int itemIndex_;
    MinGameScript* owner_;
};

class MyMarketingLogoScaler : public Scaler {
public:
    MyMarketingLogoScaler(int duration, int cycleType, double endScaleX, double endScaleY, int loops,
                          ScaleSteps steps, MinGameScript* owner);
    // The next step as a new scaler on the logo; with none left the logo is
    // hidden, disabled, reset, and the scene's rules run again.
    void Done() override;

    size_t StepsLeft() const { return steps_.size(); }

private:
    ScaleSteps steps_;
    MinGameScript* owner_;
};

// The pulse of a found object and of the logo: 1.0, 1.2, 1.0, then nearly 0.
ScaleSteps MakeFoundPulseSteps();

class FrzAnimCycler : public Cycler {
public:
    // cycleType 1 forwards, 2 backwards, 3 there and back, 4 a random cel.
    FrzAnimCycler(int duration, int cycleType, int loops, int itemIndex, MinGameScript* owner,
                  const std::wstring& frames);
    // Works on the target's cels directly; the frame list is not used.
    void Step(double t, double curved) override;
    // The object's next command: another FrzAnimCycler, a delay entry, or
    // (any other word, or no commands) the end of its animation.
    void Done() override;

    int GetItemIndex() const { return itemIndex_; }

private:
    int itemIndex_;
    MinGameScript* owner_;
};
