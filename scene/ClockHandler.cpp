/*
 * Keeps a nested pause count around a game clock and lets clock handlers pause one another through
 * events. A request changes the count here or goes to the root item as a code, and each receiver
 * decides from its place relative to the sender whether to follow.
 */
#include "scene/ClockHandler.h"

#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"

void ClockHandler::Pause(bool pause) {
    if (pause) {
        ++pauseCount_;
        clock_.Stop();
        return;
    }
    --pauseCount_;
    if (pauseCount_ > 0) return;
    // Left at -1 by a surplus resume, the count would let the first resume after two pauses start
    // the clock.
    pauseCount_ = 0;
    clock_.Start();
}

void ClockHandler::Broadcast(int code) {
    if (!gRootItem) return;
    gRootItem->PostEventWithObject(kEventClockPause, code, this, 0);
}

void ClockHandler::SetClockPaused(bool pause) {
    Pause(pause);
    Broadcast(pause ? 1 : 2);
}

void ClockHandler::PauseClock(bool pause) { Broadcast(pause ? 3 : 4); }

bool ClockHandler::HandleEvent(InputEvent& event) {
    if (event.GetType() == kEventClockPause) {
        // The sender is only compared, never used: it may be gone by now.
        const Item* sender = static_cast<const Item*>(GetEventObject(event));
        const int code = event.w1;
        if (sender != this && code >= 1 && code <= 4) {
            if (code <= 2) {
                // Codes 1 and 2 apply to descendants of the sender, 3 and 4 to handlers outside
                // it.
                if (IsDescendantOf(sender)) Pause(code == 1);
            } else if (!IsDescendantOf(sender)) {
                Pause(code == 3);
            }
        }
    }
    return Item::HandleEvent(event);
}

Clock::Clock() : Item(L"Clock") { AddHandler(new ClockHandler); }

std::wstring Clock::Describe(bool withModifiers) const { return Item::Describe(withModifiers) + L" [Clock] "; }
