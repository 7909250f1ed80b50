// Turns an actor from its rotation at the first start to an end rotation
// (360 degrees unless the "endRotation" property says otherwise): forward
// (type 1), backward (2), there and back in one duration (3), or to a
// random angle of 0 to 359.99 degrees once per duration (4), for a number
// of passes, then deletes itself.
#pragma once

#include "scene/Deformer.h"

class Rotator : public Deformer {
public:
    // The cycler's attributes; "endRotation" is not read here.
    explicit Rotator(XmlData& element);
    Rotator(const Rotator& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeRotator || Deformer::IsA(typeId); }
    // "endRotation", then the cycler's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    void Start() override;

    virtual void SetEndRotation(double degrees) { endRotation_ = degrees; }

    double GetEndRotation() const { return endRotation_; }
    double GetStartRotation() const { return startRotation_; }

    // A random angle in hundredths of a degree, 0 .. 35999, from two 15-bit
    // draws (one alone stops at 327.67 degrees).
    static int RandomHundredths();

protected:
    void ShowFraction(Actor& actor, double fraction) override;
    void ShowStart(Actor& actor) override;
    void ShowEnd(Actor& actor) override;
    void ShowRandom(Actor& actor) override;

    double endRotation_ = 360.0;
    double startRotation_ = 0.0;
    bool startTaken_ = false;
};
