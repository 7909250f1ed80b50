// The battery-low notice: SDL reports the battery's state and charge; the
// notice (WM_POWERBROADCAST, PBT_APMBATTERYLOW) is sent once each time the
// charge on battery falls to the low level.
#pragma once

#include <SDL.h>

// The charge in percent at which the battery counts as low.
constexpr int kWin32BatteryLowPercent = 10;
// How often the queue asks SDL, in milliseconds.
constexpr unsigned kWin32PowerCheckMs = 60000;

// True when the battery has just become low; lowSeen keeps the last answer
// so that the notice is not repeated until the battery recovers.
bool Win32BatteryTurnsLow(SDL_PowerState state, int percent, bool* lowSeen);
