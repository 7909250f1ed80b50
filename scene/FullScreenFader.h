// A black ColorRect that pins its top-left corner to the screen's top-left
// corner whatever its parent, starts fully transparent and, on the script
// command "Fade", fades its alpha to the end alpha over the duration and
// then cues another item (dimming the screen behind a dialog, say).
#pragma once

#include "scene/ColorRect.h"

class FullScreenFader : public ColorRect {
public:
    // A unique name ("1FullScreenFader", ...), black fill, alpha 0,
    // priority 10000.
    FullScreenFader();
    FullScreenFader(const FullScreenFader& source) = default;
    ~FullScreenFader() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeFullScreenFader || ColorRect::IsA(typeId); }
    // The point is ignored: the position becomes minus the parent's screen
    // position, so the fader's corner sits on the screen's.
    void SetPosition(const ts::Point& position) override;
    // "duration" and "endAlpha", then the rectangle's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // "Fade" (optional "cue": the item told when the fade ends); the rest to
    // the item.
    bool HandleCommand(const std::wstring& command, XmlData& element) override;
    // The end of the fade: passed on to the item named by the cue.
    void OnCue(Item* source, int a, int b) override;
    // Follows the parent's movement every frame.
    void Update() override;
    int SetAlpha(int alpha) override { return ColorRect::SetAlpha(alpha); }

    virtual void SetDuration(int ms) { duration_ = ms; }
    virtual void SetEndAlpha(int alpha) { endAlpha_ = alpha; }
    // Attaches a Fader to the end alpha that cues this fader when done.
    virtual void StartFade(const std::wstring& cue);

    int GetDuration() const { return duration_; }
    int GetEndAlpha() const { return endAlpha_; }

private:
    int duration_ = 500;
    int endAlpha_ = 128;
    // Set while a cue is being passed on: a cue that comes back to this
    // fader meanwhile (it names itself, or faders cue each other) is
    // dropped instead of recursing without end.
    bool passingCue_ = false;
};
