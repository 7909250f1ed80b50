// The HUD's clock during a ride (a scrolling search screen): its four digits
// show the time the ride has left, the time that runs out there, while the
// level's own clock stands still; the ride's end puts the level's time back.
#pragma once

class MinGameScript;

class RideClock {
public:
    // The ride's time left (its scrolling clock, never below 0) on the four
    // digits, minutes and seconds; main thread.
    static void Show(MinGameScript& s);
    // The level's time left back on the digits when a ride ends.
    static void Restore(MinGameScript& s);
};
