// Scales an actor from its scale at the first start to an end scale: one
// way forward (type 1), backward (2), there and back in one duration (3),
// or a random scale within the range once per duration (4), for a number
// of passes, then deletes itself.  The start scale is taken once and kept
// for later passes.
#pragma once

#include "scene/Deformer.h"

class Scaler : public Deformer {
public:
    Scaler(int duration, const std::wstring& cue, int cycleType, double endScaleX, double endScaleY, int loops);
    // The cycler's attributes, "endScaleX" and "endScaleY" (1.0); the name
    // "Cycler".
    explicit Scaler(XmlData& element);
    Scaler(const Scaler& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeScaler || Deformer::IsA(typeId); }
    // "endScaleX", "endScaleY", then the cycler's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    void Start() override;

    virtual void SetEndScaleX(double scale) { endScaleX_ = scale; }
    virtual void SetEndScaleY(double scale) { endScaleY_ = scale; }

    double GetEndScaleX() const { return endScaleX_; }
    double GetEndScaleY() const { return endScaleY_; }
    double GetStartScaleX() const { return startScaleX_; }
    double GetStartScaleY() const { return startScaleY_; }

protected:
    void ShowFraction(Actor& actor, double fraction) override;
    void ShowStart(Actor& actor) override;
    void ShowEnd(Actor& actor) override;
    void ShowRandom(Actor& actor) override;

    double endScaleX_ = 1.0;
    double endScaleY_ = 1.0;
    double startScaleX_ = 0.0;
    double startScaleY_ = 0.0;
};
