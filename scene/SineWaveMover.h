// Moves the target to the destination with a sine wave added across the
// way: one full period over the duration (SineWaveMover), or half a period,
// a single hop (HopTo).  The XML "axis" is a number (1: the wave on x for a
// SineWaveMover, on y for a HopTo); the property "axis" takes the letter
// "x" for 1.
#pragma once

#include "scene/Mover.h"

class SineWaveMover : public Mover {
public:
    // The mover's attributes, "amplitude" (100), "axis" (1), "polarity" (-1).
    explicit SineWaveMover(XmlData& element);
    SineWaveMover(const SineWaveMover& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeSineWaveMover || Mover::IsA(typeId); }
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;

    virtual double GetPolarity() const { return polarity_; }
    virtual void SetAmplitude(int amplitude) { amplitude_ = amplitude; }
    virtual void SetAxis(int axis) { axis_ = axis; }
    virtual void SetPolarity(int polarity) { polarity_ = polarity; }

    double GetAmplitude() const { return amplitude_; }
    int GetAxis() const { return axis_; }

protected:
    // The step with the wave's angular factor and whether it goes on x.
    void Wave(double t, double curved, double factor, bool onX);

    double amplitude_ = 100.0;
    int axis_ = 1;
    double polarity_ = -1.0;
};

class HopTo : public SineWaveMover {
public:
    explicit HopTo(XmlData& element) : SineWaveMover(element) {}
    HopTo(const HopTo& source) = default;

    bool IsA(int typeId) const override { return typeId == kTypeHopTo || SineWaveMover::IsA(typeId); }
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
};
