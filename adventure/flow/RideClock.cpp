// The ride's clock on the HUD's four rolling-digit strips.
#include "adventure/flow/RideClock.h"

#include <algorithm>

#include "adventure/flow/MinGameScript.h"

namespace {

// The strips hold value d at cel 5 x (10 - d); the ones strips show 0 at
// their first cel.
int TensCel(int d) { return 50 - 5 * d; }
int OnesCel(int d) { return d == 0 ? 0 : 50 - 5 * d; }
// Two minute digits: a longer ride shows 99 minutes.
constexpr int kMaxMinutes = 99;

}  // namespace

void RideClock::Show(MinGameScript& s) {
    const int seconds = std::max(s.scrollingTimeLeft, 0) / 1000;
    const int m = std::min(seconds / 60, kMaxMinutes);
    const int sec = seconds % 60;
    // The digits are set outright: the level clock's roll does not run in a
    // ride, and a roll left from the scene must not step them on.
    s.clockDigitRolling = {};
    for (Actor* digit : {s.clockDigit1.get(), s.clockDigit2.get(), s.clockDigit3.get(), s.clockDigit4.get()})
        if (digit) digit->StopModifiers();
    if (s.clockDigit1) s.clockDigit1->SetCel(TensCel(m / 10));
    if (s.clockDigit2) s.clockDigit2->SetCel(OnesCel(m % 10));
    if (s.clockDigit3) s.clockDigit3->SetCel(TensCel(sec / 10));
    if (s.clockDigit4) s.clockDigit4->SetCel(OnesCel(sec % 10));
}

void RideClock::Restore(MinGameScript& s) { s.ShowClockTime(); }
