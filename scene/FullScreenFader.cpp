/*
 * A fade runs in two stages: StartFade attaches a Fader carrying this item's own name, so its end
 * comes back to OnCue here, which looks up the stored cue name under the root item and passes the
 * call on. Duration and end alpha are read when the fade starts, so set them before "Fade".
 */
#include "scene/FullScreenFader.h"

#include "scene/AttributeNumbers.h"
#include "scene/Fader.h"
#include "scene/ItemLink.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"


FullScreenFader::FullScreenFader() {
    SetName(MakeUniqueName(L"FullScreenFader"));
    SetColor(ts::Color(0, 0, 0, 255));
    SetAlpha(0);
    SetPriority(10000);
}

void FullScreenFader::SetPosition(const ts::Point&) {
    Item* parent = GetParent();
    if (!parent) return;
    const ts::Rect r = parent->GetScreenRect();
    // A parent at screen (40, 30) gives (-40, -30), which cancels its offset.
    ColorRect::SetPosition(ts::Point(-r.x, -r.y));
}

bool FullScreenFader::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"duration") {
        SetDuration(LeadingInt(value));
        return true;
    }
    if (name == L"endAlpha") {
        SetEndAlpha(LeadingInt(value));
        return true;
    }
    return ColorRect::SetProperty(name, value);
}

bool FullScreenFader::HandleCommand(const std::wstring& command, XmlData& element) {
    if (command != L"Fade") return ColorRect::HandleCommand(command, element);
    // Without a resolved "cue" the name from an earlier fade or property stays in force.
    if (Item* cue = ResolveTarget(element, L"cue", nullptr)) SetCue(cue->GetName());
    StartFade(GetCue());
    return true;
}

void FullScreenFader::StartFade(const std::wstring& cue) {
    ts::DebugStream() << L"FSF endalpha = " << endAlpha_;
    AddModifier(new Fader(duration_, GetName(), endAlpha_, 1, 1), static_cast<TimeShift*>(nullptr));
    SetCue(cue);
}

void FullScreenFader::OnCue(Item*, int a, int b) {
    const std::wstring cue = GetCue();
    if (cue.empty()) {
        ts::DebugStream() << L"FullScreenFader::_cue is empty: " << cue;
        return;
    }
    if (passingCue_) {
        ts::DebugStream() << L"FullScreenFader " << GetName() << L": the cue to " << cue
                          << L" came back while being passed on and is dropped";
        return;
    }
    Item* target = gRootItem ? gRootItem->FindItem(cue) : nullptr;
    if (!target) {
        ts::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << cue;
        return;
    }
    // The cued item may delete this fader; the link tells.
    ItemLink self(this);
    // Set before the call because the target may cue this fader again from inside it.
    passingCue_ = true;
    target->OnCue(this, a, b);
    // After deletion even this write would touch freed memory, so the flag is cleared only while
    // the link still holds.
    if (self.Get()) passingCue_ = false;
}

void FullScreenFader::Update() {
    SetPosition(ts::Point(0, 0));
    ColorRect::Update();
}
