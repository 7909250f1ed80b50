/*
 * Turns a modifier's curved time into a frame index and puts the matching cel on the target actor.
 * Step works out the index for types 1 to 3, or waits for the end of the pass for type 4;
 * ShowFrame keeps it in range and looks it up in the frames list. EndPass restarts the pass or
 * finishes. Done deletes the object, so no member may be touched after it. ParseFrames fills the
 * list from text, with limits on both the text read and the entries kept.
 */
#include "scene/Cycler.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "scene/Actor.h"
#include "scene/AttributeNumbers.h"
#include "scene/ResAnim.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"
#include "shell/Random.h"
#include "shell/TextUtils.h"

Cycler::Cycler(int duration, const std::wstring& cue) : Modifier(duration, cue) { SetName(L"Cycler"); }

Cycler::Cycler(int duration, const std::wstring& cue, int cycleType, int loops, const std::wstring& frames)
    : Modifier(duration, cue), cycleType_(cycleType), loops_(loops) {
    SetName(L"Cycler");
    if (!frames.empty()) ParseFrames(frames, frames_);
}

Cycler::Cycler(XmlData& element) : Modifier(element) {
    SetName(L"Cycler");
    int value = 0;
    if (element.GetInt(L"loops", value, 1)) loops_ = value;
    if (element.GetInt(L"cycleType", value, 1)) cycleType_ = value;
    std::wstring frames;
    if (element.GetString(L"frames", frames, std::wstring())) ParseFrames(frames, frames_);
}

Item* Cycler::Clone(int arg) const {
    // The copy takes the loops still left and the last random frame as they stand now, not as
    // first set.
    Cycler* copy = new Cycler(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

bool Cycler::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"loops") {
        SetLoops(LeadingInt(value));
        return true;
    }
    // The property is named "type", while the element's attribute for the same field is
    // "cycleType".
    if (name == L"type") {
        SetCycleType(LeadingInt(value));
        return true;
    }
    return Item::SetProperty(name, value);
}

void Cycler::Start() {
    Modifier::Start();
    // Deformer::StepPasses sets the direction to -1 halfway through a type 3 pass, so a new pass
    // has to turn it forward again.
    direction_ = 1;
}

void Cycler::Done() { DoneAndDelete(); }

void Cycler::ShowFrame(int i, int n) {
    // A curve below 0 or a single random frame would give an index outside
    // the list: keep it inside.
    if (i < 0) i = 0;
    if (i > n - 1) i = n - 1;
    Item* target = GetTarget();
    if (!target || !target->IsA(kTypeActor)) return;
    Actor* actor = static_cast<Actor*>(target);
    actor->SetCel(frames_.empty() ? i : frames_[size_t(i)]);
}

void Cycler::EndPass(int lastFrame, int n) {
    // Counts down before the test: 3 loops give three passes, and 1, 0 or a negative count gives
    // one.
    if (--loops_ > 0) {
        Start();
        return;
    }
    // The step that ends the pass may have jumped over the last frame, so it is shown here, before
    // Done deletes the object.
    ShowFrame(lastFrame, n);
    Done();
}

void Cycler::Step(double t, double curved) {
    if (cycleType_ < 1 || cycleType_ > 4) return;
    Item* target = GetTarget();
    if (!target || !target->IsA(kTypeActor)) return;
    ResAnim* anim = static_cast<Actor*>(target)->GetAnim();
    if (!anim) return;
    // Counted again at each step, so a change of picture applies to the index at once.
    const int n = frames_.empty() ? anim->GetCels() : int(frames_.size());
    if (n <= 0) return;
    // n x curved truncated toward zero; a curve far out of range (or not a
    // number) cannot overflow the int.
    double scaled = double(n) * curved;
    if (!(scaled == scaled)) scaled = 0.0;
    if (scaled > 1e9) scaled = 1e9;
    if (scaled < -1e9) scaled = -1e9;
    const int f = int(scaled);

    switch (cycleType_) {
    case 1:
        if (f < n) {
            ShowFrame(f, n);
            return;
        }
        EndPass(n - 1, n);
        return;
    case 2:
        if (f < n) {
            // With 4 frames, f from 0 to 3 shows frames 3, 2, 1 and 0.
            ShowFrame(n - f - 1, n);
            return;
        }
        EndPass(0, n);
        return;
    case 3:
        if (f < n) {
            ShowFrame(f, n);
            return;
        }
        // The way back covers curved time from 1 to 2. With 4 frames, f = 4 shows frame 3 again
        // and f = 7 shows frame 0.
        if (f < 2 * n) {
            ShowFrame(2 * n - f - 1, n);
            return;
        }
        EndPass(0, n);
        return;
    default:  // 4
        // The previous random frame stays on the actor until the pass is over.
        if (t < 1.0) return;
        // The draw repeats until it differs from the last frame, which takes at least two frames
        // to end. The initial -1 matches no frame, so the first draw is accepted.
        if (n > 1) {
            int frame;
            do {
                frame = ts::Rand() % n;
            } while (frame == lastRandomFrame_);
            lastRandomFrame_ = frame;
        } else {
            // One frame: nothing to choose, it is shown.
            lastRandomFrame_ = 0;
        }
        ShowFrame(lastRandomFrame_, n);
        // EndPass is not used here because the frame to end on has already been shown.
        if (--loops_ <= 0) {
            Done();
            return;
        }
        Start();
        return;
    }
}

// ---- frames text ---------------------------------------------------------

namespace {

// Like %d: blanks, a sign, digits; clamped to the int range.  `end` is left
// at the first character not read (at `text` when no number was read).
int ReadInt(const char* text, const char** end) {
    char* stop = nullptr;
    errno = 0;
    // strtoll stops at the long long limits, so a number too long even for that still reaches the
    // clamp: "3000000000" becomes 2147483647.
    long long v = std::strtoll(text, &stop, 10);
    *end = stop;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

// Appends one entry unless the list is full; false once it is.
bool Append(std::vector<int>& out, int value) {
    // Entries already in the list count toward the limit, since parsing appends.
    if (out.size() >= Cycler::kMaxFrames) return false;
    out.push_back(value);
    return true;
}

}  // namespace

void Cycler::ParseFrames(const std::wstring& text, std::vector<int>& out) {
    std::string narrow = ts::ToNarrow(text);
    if (narrow.size() > kMaxFramesText) narrow.resize(kMaxFramesText);
    bool full = false;
    size_t start = 0;
    // After a trailing comma start equals the size; substr accepts that, and the empty token is
    // skipped.
    while (start <= narrow.size() && !full) {
        size_t comma = narrow.find(',', start);
        if (comma == std::string::npos) comma = narrow.size();
        const std::string token = narrow.substr(start, comma - start);
        start = comma + 1;
        if (token.empty()) continue;
        const char* p = token.c_str();
        const char* end = nullptr;
        if (token.find(':') != std::string::npos) {
            // "%d:%d": a number, the colon right after it, a number.
            int a = ReadInt(p, &end);
            // Stays 0 unless the colon directly follows the first number, so "2 :5" counts 2, 1,
            // 0.
            int b = 0;
            if (end == p) a = 0;
            else if (*end == ':') b = ReadInt(end + 1, &end);
            // Counted in 64 bits: a range up to INT_MAX must end.
            const long long step = a <= b ? 1 : -1;
            for (long long v = a;; v += step) {
                if (!Append(out, int(v))) {
                    full = true;
                    break;
                }
                // Tested after the append, so b itself is included and "4:4" adds one entry.
                if (v == b) break;
            }
        } else if (token.find('*') != std::string::npos) {
            int v = ReadInt(p, &end);
            int c = 0;
            if (end == p) v = 0;
            else if (*end == '*') c = ReadInt(end + 1, &end);
            // Widened before adding 1, as c may be INT_MAX.
            const long long count = c > 0 ? (long long)c + 1 : 1;
            for (long long i = 0; i < count; ++i) {
                if (!Append(out, v)) {
                    full = true;
                    break;
                }
            }
        } else {
            // A token that does not begin with a number adds 0.
            full = !Append(out, ReadInt(p, &end));
        }
    }
    if (full)
        ts::DebugStream() << L"Frames list " << text.substr(0, 64) << L" is longer than " << int(kMaxFrames)
                          << L" entries: the rest is dropped";
}
