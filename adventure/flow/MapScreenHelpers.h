// Small helpers the map screen's entry, its sequences and its input share:
// a checked entry of a per-location list, the fades and loops of the map's
// conventions (a fade is a Fader with cycle settings 1 and 1, eased ones on
// the "accelerate" curve; a loop cycles every cel at 67 ms, 999999 times).
#pragma once

#include <memory>
#include <vector>

#include "scene/Actor.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"

namespace mapscreen {

constexpr int kCelMs = 67;
constexpr int kEndlessLoops = 999999;

// The entry at index, or null past either end of the list.
template <class T>
T* EntryAt(const std::vector<std::unique_ptr<T>>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// A Fader to `alpha`, from alpha 0 when `fromZero`, else from the current
// alpha; nothing for a null actor.
inline void Fade(Actor* actor, int duration, int alpha, bool fromZero, bool eased) {
    if (!actor) return;
    if (fromZero) actor->SetAlpha(0);
    auto* fader = new Fader(duration, L"", alpha, 1, 1);
    if (eased) actor->AddModifier(fader, L"accelerate");
    else actor->AddModifier(fader, static_cast<TimeShift*>(nullptr));
}

inline int CelCount(const Actor* actor) { return actor && actor->GetAnim() ? actor->GetAnim()->GetCels() : 0; }

// The actor's animation without end.
inline void Loop(Actor* actor) {
    if (!actor) return;
    actor->AddModifier(new Cycler(CelCount(actor) * kCelMs, L"", 1, kEndlessLoops, L""), static_cast<TimeShift*>(nullptr));
}

inline void ShowLastCel(Actor* actor) {
    if (actor) actor->SetCel(CelCount(actor) - 1);
}

}  // namespace mapscreen
