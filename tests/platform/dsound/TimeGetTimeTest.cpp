/*
 * Checks that the millisecond clock does not step back between rapid reads and that it follows a
 * real sleep.
 */
#include "platform/dsound/TimeGetTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using dsound::DWORD;

TEST(TimeGetTime, NeverGoesBackAndCountsMilliseconds)
{
    DWORD last = dsound::timeGetTime();
    for (int i = 0; i < 10000; ++i) {
        const DWORD now = dsound::timeGetTime();
        // A step back of 1 gives 4294967295 here, while a counter wrapping through zero still
        // gives the small true difference.
        ASSERT_LT(static_cast<DWORD>(now - last), 1000u) << "went backwards: the unsigned difference wrapped";
        last = now;
    }
    const DWORD before = dsound::timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const DWORD elapsed = dsound::timeGetTime() - before;
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 1000u);
}

} // namespace
