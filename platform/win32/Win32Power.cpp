// Battery-low detection over SDL_GetPowerInfo.
#include "platform/win32/Win32Power.h"

#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32State.h"

#include <vector>

// Sends the battery-low broadcast on the step into the low state, not on each poll. CheckPower
// limits how often SDL is asked, and Win32BatteryTurnsLow compares the reading with the previous
// one, kept in batteryLowSeen.
bool Win32BatteryTurnsLow(SDL_PowerState state, int percent, bool* lowSeen)
{
    // SDL reports an unknown charge as -1, which must not count as low.
    bool low = state == SDL_POWERSTATE_ON_BATTERY && percent >= 0 && percent <= kWin32BatteryLowPercent;
    bool notice = low && !*lowSeen;
    *lowSeen = low;
    return notice;
}

namespace win32 {

void CheckPower(Uint64 now)
{
    State& s = St();
    if (s.lastPowerCheck != 0 && now - s.lastPowerCheck < kWin32PowerCheckMs) {
        return;
    }
    s.lastPowerCheck = now;
    int percent = -1;
    SDL_PowerState ps = SDL_GetPowerInfo(nullptr, &percent);
    if (!Win32BatteryTurnsLow(ps, percent, &s.batteryLowSeen)) {
        return;
    }
    // Broadcast to every window; a procedure may destroy windows meanwhile.
    std::vector<HWND> all;
    for (auto& [h, w] : s.windows) {
        all.push_back(h);
    }
    for (HWND h : all) {
        Send(h, WM_POWERBROADCAST, PBT_APMBATTERYLOW, 0);
    }
}

}  // namespace win32
