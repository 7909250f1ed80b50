// Fades an actor's alpha from its value at the start to an end alpha over
// the duration: one way (types 1 and 2, the direction taken from the
// values), or there and back (type 3, each leg one pass), for a number of
// passes; then it sets the end alpha and deletes itself.
#pragma once

#include "scene/Deformer.h"

class Fader : public Deformer {
public:
    Fader(int duration, const std::wstring& cue, int endAlpha, int cycleType, int loops);
    // The cycler's attributes and "endAlpha" (128); the name "Cycler".
    explicit Fader(XmlData& element);
    Fader(const Fader& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeFader || Deformer::IsA(typeId); }
    // (Fader:  endAlpha=N
    std::wstring Describe(bool withModifiers) const override;
    // "endAlpha", then the cycler's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    // Takes the target's alpha as the start and the direction from it.
    void Start() override;

    int GetEndAlpha() const { return endAlpha_; }
    int GetStartAlpha() const { return startAlpha_; }
    void SetEndAlpha(int alpha) { endAlpha_ = alpha; }

protected:
    double delta_ = 0.0;
    int endAlpha_ = 128;
    int startAlpha_ = 128;
};
