/*
 * Draws a progress bar from two animations. The percentage is stored as it comes, from a property,
 * a setter or a slider event, and is brought into range only at drawing time: FilledLength turns
 * it into a cut of the full image, CelForPercentage into a cel number. Draw centres the result on
 * the empty image and then draws the children.
 */
#include "scene/ProgressBar.h"

#include <cmath>

#include "scene/ResAnim.h"
#include "scene/ResourceDescriptor.h"
#include "scene/ResourceManager.h"
#include "scene/SceneEvents.h"
#include "shell/Display.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace {

// The filled length of `length` at the percentage, inside 0 .. length.
int FilledLength(float percentage, int length) {
    // 37.5 per cent of 200 gives 75, and 150 per cent gives the whole 200. The negated test below
    // also sends a NaN to 0.
    const double v = double(percentage) * double(length) / 100.0;
    if (!(v > 0.0)) return 0;
    if (v >= double(length)) return length;
    return int(v);
}

// Prefers the id of the descriptor, the kind of name a resource is loaded by, over the animation's
// own name.
std::wstring AnimId(const ResAnim* anim) {
    if (!anim) return std::wstring();
    const ResourceDescriptor* descriptor = anim->GetDescriptor();
    return descriptor ? descriptor->id : anim->GetName();
}

}  // namespace

ProgressBar::ProgressBar() { SetName(L"ProgressBar"); }

// The size follows cel 0 even when barCel_ selects another cel for drawing.
int ProgressBar::GetHeight() const {
    RefPtr<ts::Surface> cel = emptyAnim_ ? emptyAnim_->GetCel(0, 0) : RefPtr<ts::Surface>();
    return cel ? cel->GetHeight() : Item::GetHeight();
}

int ProgressBar::GetWidth() const {
    RefPtr<ts::Surface> cel = emptyAnim_ ? emptyAnim_->GetCel(0, 0) : RefPtr<ts::Surface>();
    return cel ? cel->GetWidth() : Item::GetWidth();
}

std::wstring ProgressBar::GetEmptyAnimName() const { return AnimId(emptyAnim_); }

std::wstring ProgressBar::GetFullAnimName() const { return AnimId(fullAnim_); }

// Without a resource manager the animation is cleared, and the bar falls back to the item's own
// size. The bar keeps a plain pointer and does not delete the animation.
void ProgressBar::SetEmptyAnimByName(const std::wstring& id) {
    SetEmptyAnim(gResourceManager ? gResourceManager->LoadAnim(id) : nullptr);
}

void ProgressBar::SetFullAnimByName(const std::wstring& id) {
    SetFullAnim(gResourceManager ? gResourceManager->LoadAnim(id) : nullptr);
}

void ProgressBar::SetType(int type) { barType_ = (type >= 1 && type <= 3) ? type : 0; }

bool ProgressBar::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"animempty") {
        SetEmptyAnimByName(value);
    } else if (name == L"animfull") {
        SetFullAnimByName(value);
    } else if (name == L"horizontal" || name == L"orientation") {
        SetHorizontal(ts::ParseBool(value));
    } else if (name == L"type") {
        SetType(ts::ParseInt(value));
    } else if (name == L"percentage") {
        // Whole per cents only; tenths come through the slider events or SetPercentage.
        SetPercentage(float(ts::ParseInt(value)));
    } else if (name == L"settingID") {
        SetSettingID(ts::ParseInt(value));
    } else {
        return Actor::SetProperty(name, value);
    }
    return true;
}

bool ProgressBar::HandleEvent(InputEvent& event) {
    // A slider value of 375 sets 37.5 per cent. The event still goes on to the item's own
    // handling.
    if (event.GetType() == kEventSliderValue && event.w1 == settingId_) SetPercentage(float(event.w2) / 10.0f);
    return Item::HandleEvent(event);
}

int ProgressBar::CelForPercentage(float percentage, int cels) {
    if (cels <= 0) return 0;
    // The small subtraction keeps an exact boundary on the lower cel: with 10 cels, 50 per cent
    // gives 4.999 and so cel 4, while 51 gives cel 5.
    const double v = (double(percentage) - 0.01) * double(cels) / 100.0;
    int cel = 0;
    if (v >= double(cels) || !std::isfinite(v))
        cel = cels;
    else if (v > 0.0)
        cel = int(v);
    // Brings the overflow and non-finite cases, set to cels above, back to the last cel.
    if (cel >= cels || percentage >= 99.999f) cel = cels - 1;
    return cel;
}

void ProgressBar::Draw(const DrawContext& context) {
    SetCachedContext(context);
    DrawContext child;
    // When this refuses, the children are not drawn either.
    if (!PrepareDraw(context, child)) return;
    ts::Display* display = context.display;
    RefPtr<ts::Surface> empty = emptyAnim_ ? emptyAnim_->GetCel(0, barCel_) : RefPtr<ts::Surface>();
    int ew = 0;
    int eh = 0;
    if (empty) {
        ew = empty->GetWidth();
        eh = empty->GetHeight();
        if (display) empty->Draw(display, nullptr, ts::Rect(0, 0, ew, eh));
    }
    RefPtr<ts::Surface> full = fullAnim_ ? fullAnim_->GetCel(0, barCel_) : RefPtr<ts::Surface>();
    if (full && barType_ >= 0 && display) {
        if (barType_ == 3) full = fullAnim_->GetCel(0, CelForPercentage(percentage_, fullAnim_->GetCels()));
        const int fw = full->GetWidth();
        const int fh = full->GetHeight();
        // Centred by the uncut size, so the image stays in place as the bar fills: a full image
        // 180 wide on an empty one of 200 starts at 10.
        const int ox = empty ? (ew - fw) / 2 : 0;
        const int oy = empty ? (eh - fh) / 2 : 0;
        if (barType_ == 3) {
            full->Draw(display, nullptr, ts::Rect(ox, oy, fw, fh));
        } else {
            // Type 0 follows horizontal_, type 1 is vertical and type 2 horizontal. The cut keeps
            // the left or top part, so the bar grows rightwards or downwards.
            const bool horizontal = barType_ == 0 ? horizontal_ : barType_ == 2;
            const ts::Rect source = horizontal ? ts::Rect(0, 0, FilledLength(percentage_, fw), fh)
                                               : ts::Rect(0, 0, fw, FilledLength(percentage_, fh));
            // At 0 per cent the cut has no area, and only the empty image shows.
            if (!source.IsEmpty())
                full->Draw(display, &source, ts::Rect(ox, oy, source.width, source.height));
        }
    }
    DrawChildren(child);
    SetCachedContext(context);
}
