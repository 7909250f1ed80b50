// The virtual-key table and the modifier word.
#include <gtest/gtest.h>

#include "shell/Keys.h"

namespace {

// Keys without a code must give 0. Among those cases, -1, 256 and 100000 lie outside the range 0
// to 255, so the lookup has to check its argument before using it as an index.
TEST(Keys, VirtualKeyTable) {
    // The side-less codes 16, 17 and 18 expect the same key as the left-hand codes 160, 162 and
    // 164. Letters come out in lower case: 65 gives 97 and 90 gives 122.
    struct Case { int vk, key; } cases[] = {
        {8, 8}, {9, 9}, {13, 13}, {19, 19}, {27, 27}, {32, 32},
        {16, 304}, {160, 304}, {161, 303}, {17, 306}, {162, 306}, {163, 305},
        {18, 308}, {164, 308}, {165, 307}, {20, 301},
        {33, 280}, {34, 281}, {35, 279}, {36, 278},
        {37, 276}, {38, 273}, {39, 275}, {40, 274},
        {44, 316}, {45, 277}, {46, 127}, {48, 48}, {57, 57}, {65, 97}, {90, 122},
        {91, 310}, {92, 309}, {93, 319},
        {106, 268}, {107, 270}, {109, 269}, {110, 266}, {111, 267},
        {112, 282}, {126, 296}, {144, 300}, {145, 302},
        {187, 61}, {188, 44}, {189, 45}, {190, 46}, {191, 47}, {192, 323}, {220, 92}, {226, 60},
        // Keys without a code.
        {96, 0}, {105, 0}, {12, 0}, {108, 0}, {127, 0}, {135, 0},
        {186, 0}, {219, 0}, {221, 0}, {222, 0}, {0, 0}, {255, 0}, {-1, 0}, {256, 0}, {100000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ts::KeyFromVirtualKey(c.vk), c.key) << "vk " << c.vk;
}

// Brings the process-wide word back to 0 through the public calls.
void ClearModifiers() {
    // A release clears a held key's bit and does nothing if the bit is already clear, so the order
    // of the keys does not matter.
    for (int key : {ts::kKeyLShift, ts::kKeyRShift, ts::kKeyLCtrl, ts::kKeyRCtrl, ts::kKeyLAlt,
                    ts::kKeyRAlt, ts::kKeyLMeta, ts::kKeyRMeta, ts::kKeyMode}) {
        ts::UpdateModifiers(key, false);
    }
    // Key 0 is no modifier, so this call changes nothing and just returns the word. The two locks
    // flip on a press, so each is pressed only when its bit is set; an unconditional press would
    // turn a lock on.
    const uint32_t word = ts::UpdateModifiers(0, true);
    if (word & ts::kModNum) ts::UpdateModifiers(ts::kKeyNumLock, true);
    if (word & ts::kModCaps) ts::UpdateModifiers(ts::kKeyCapsLock, true);
    ASSERT_EQ(ts::UpdateModifiers(0, true), 0u);
}

TEST(Keys, HeldModifierBits) {
    ClearModifiers();
    // Each left-hand key has the lower bit of its pair: 304 gives 0x0001 and 303 gives 0x0002.
    struct Case { int key; uint32_t bit; } cases[] = {
        {303, 0x0002}, {304, 0x0001}, {305, 0x0080}, {306, 0x0040}, {307, 0x0200},
        {308, 0x0100}, {309, 0x0800}, {310, 0x0400}, {313, 0x4000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ts::UpdateModifiers(c.key, true), c.bit) << c.key;
        EXPECT_EQ(ts::UpdateModifiers(c.key, false), 0u) << c.key;
    }
    EXPECT_EQ(ts::UpdateModifiers('a', true), 0u);  // other keys leave it
}

TEST(Keys, BothShiftsThenLeftReleased) {
    ClearModifiers();
    ts::UpdateModifiers(ts::kKeyLShift, true);
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyRShift, true), 0x0003u);
    // Each shift has its own bit, so 0x0003 without 0x0001 leaves 0x0002 while the right shift is
    // still down.
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyLShift, false), 0x0002u);
    EXPECT_EQ(ts::UpdateModifiers('x', false), 0x0002u);
    ts::UpdateModifiers(ts::kKeyRShift, false);
}

TEST(Keys, LocksToggleOnPressAndReleaseReadsZero) {
    ClearModifiers();
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyCapsLock, true), 0x2000u);
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyCapsLock, false), 0u);  // whatever the state
    // Caps lock's 0x2000 is still in the word although its release returned 0, so adding 0x1000
    // gives 0x3000.
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyNumLock, true), 0x3000u);
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyNumLock, false), 0u);
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyLCtrl, true), 0x3040u);  // the word was kept
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyCapsLock, true), 0x1040u);
    EXPECT_EQ(ts::UpdateModifiers(ts::kKeyNumLock, true), 0x0040u);
    ts::UpdateModifiers(ts::kKeyLCtrl, false);
}

}  // namespace
