// The modifier that shows an actor's animation cels over its duration: in
// order (type 1), backward (2), forward then backward over two durations
// (3) or at random once per duration (4), for a number of passes.  The
// frames list, when not empty, names the cels to show; otherwise the
// animation's cels 0, 1, 2 ... are shown.  At the end of the last pass it
// cues, removes itself from its target and deletes itself.  Any other cycle
// type, or a target without an animation, does nothing and never ends.
#pragma once

#include <string>
#include <vector>

#include "scene/Modifier.h"

class Cycler : public Modifier {
public:
    // Entries a frames text may add; the rest is dropped with a log line,
    // so a text such as "0:2000000000" cannot take the memory.
    static constexpr size_t kMaxFrames = 10000;
    // Characters of a frames text that are read.
    static constexpr size_t kMaxFramesText = 511;

    Cycler(int duration, const std::wstring& cue);
    Cycler(int duration, const std::wstring& cue, int cycleType, int loops, const std::wstring& frames);
    // The modifier's attributes, the name "Cycler", then "loops",
    // "cycleType" and "frames".
    explicit Cycler(XmlData& element);
    Cycler(const Cycler& source) = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeModifier || typeId == kTypeCycler;
    }
    // "loops" and "type", then the item's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Step(double t, double curved) override;
    // Cues, leaves the target and deletes the cycler: the caller returns at
    // once.
    void Done() override;
    void Start() override;

    virtual int GetLoops() const { return loops_; }
    virtual int GetCycleType() const { return cycleType_; }
    virtual void SetLoops(int loops) { loops_ = loops; }
    virtual void SetCycleType(int type) { cycleType_ = type; }

    const std::vector<int>& GetFrames() const { return frames_; }
    int GetDirection() const { return direction_; }
    int GetLastRandomFrame() const { return lastRandomFrame_; }

    // Appends the cels a frames text names: "a:b" every number from a to b
    // (down when a > b), "v*c" v (c + 1) times (once when c <= 0), else a
    // decimal number; tokens split at ",".  At most kMaxFrames entries in
    // the list.
    static void ParseFrames(const std::wstring& text, std::vector<int>& out);

protected:
    // Shows entry i of the frames list, or cel i; i is kept in 0 .. n - 1.
    void ShowFrame(int i, int n);
    // A pass is over: starts the next while loops remain, else shows the
    // last frame and ends (the caller returns at once).
    void EndPass(int lastFrame, int n);

    int cycleType_ = 1;
    int loops_ = 1;
    int direction_ = 1;
    int lastRandomFrame_ = -1;
    std::vector<int> frames_;
};
