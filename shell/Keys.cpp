/*
 * Maps the platform's virtual keys to key codes through a table built at compile time, and keeps
 * one process-wide modifier word up to date from key presses and releases. The two halves meet
 * only in the caller: UpdateModifiers expects a key code, as KeyFromVirtualKey returns, not a
 * virtual key. The word is a plain global without a lock, so calls must stay on one thread.
 */
#include "shell/Keys.h"

#include <array>
#include <cstddef>

namespace ts {

namespace {

// Virtual key -> key code for the 256 virtual keys; 0 = no key code.
constexpr std::array<int16_t, 256> MakeKeyTable() {
    std::array<int16_t, 256> t{};
    for (int k : {vk::kBack, vk::kTab, vk::kReturn, vk::kPause, vk::kEscape, vk::kSpace}) t[k] = int16_t(k);
    // The side-neutral code counts as the left key, so a caller that needs the right one must pass
    // the sided virtual key.
    t[vk::kShift] = t[vk::kLShift] = kKeyLShift;
    t[vk::kRShift] = kKeyRShift;
    t[vk::kControl] = t[vk::kLControl] = kKeyLCtrl;
    t[vk::kRControl] = kKeyRCtrl;
    t[vk::kMenu] = t[vk::kLMenu] = kKeyLAlt;
    t[vk::kRMenu] = kKeyRAlt;
    t[vk::kCapital] = kKeyCapsLock;
    t[vk::kPrior] = kKeyPageUp;
    t[vk::kNext] = kKeyPageDown;
    t[vk::kEnd] = kKeyEnd;
    t[vk::kHome] = kKeyHome;
    t[vk::kLeft] = kKeyLeft;
    t[vk::kUp] = kKeyUp;
    t[vk::kRight] = kKeyRight;
    t[vk::kDown] = kKeyDown;
    t[vk::kSnapshot] = kKeyPrint;
    t[vk::kInsert] = kKeyInsert;
    t[vk::kDelete] = kKeyDelete;
    for (int k = '0'; k <= '9'; ++k) t[k] = int16_t(k);
    // Letters are stored in lower case: 'A' (65) gives 97.
    for (int k = 'A'; k <= 'Z'; ++k) t[k] = int16_t(k - 'A' + 'a');
    t[vk::kLWin] = kKeyLMeta;
    t[vk::kRWin] = kKeyRMeta;
    t[vk::kApps] = kKeyMenu;
    t[vk::kMultiply] = kKeyKpMultiply;
    t[vk::kAdd] = kKeyKpPlus;
    t[vk::kSubtract] = kKeyKpMinus;
    t[vk::kDecimal] = kKeyKpPeriod;
    t[vk::kDivide] = kKeyKpDivide;
    // Works because both ranges are contiguous: the last virtual key, 126, gives 282 + 14 = 296,
    // which is kKeyF15.
    for (int k = vk::kF1; k <= vk::kF15; ++k) t[k] = int16_t(kKeyF1 + (k - vk::kF1));
    t[vk::kNumLock] = kKeyNumLock;
    t[vk::kScroll] = kKeyScrollLock;
    t[vk::kOemPlus] = '=';
    t[vk::kOemComma] = ',';
    t[vk::kOemMinus] = '-';
    t[vk::kOemPeriod] = '.';
    t[vk::kOem2] = '/';
    t[vk::kOem3] = kKeyBackquoteOem;
    t[vk::kOem5] = '\\';
    t[vk::kOem102] = '<';
    return t;
}

constexpr std::array<int16_t, 256> kKeyTable = MakeKeyTable();

// The modifier bit a held key sets, 0 for keys that set none.
constexpr uint32_t HeldModifierBit(int key) {
    switch (key) {
        case kKeyRShift: return kModRShift;
        case kKeyLShift: return kModLShift;
        case kKeyRCtrl: return kModRCtrl;
        case kKeyLCtrl: return kModLCtrl;
        case kKeyRAlt: return kModRAlt;
        case kKeyLAlt: return kModLAlt;
        case kKeyRMeta: return kModRMeta;
        case kKeyLMeta: return kModLMeta;
        case kKeyMode: return kModMode;
        default: return 0;
    }
}

uint32_t gModifiers = 0;

}  // namespace

int KeyFromVirtualKey(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= int(kKeyTable.size())) return 0;
    return kKeyTable[size_t(virtualKey)];
}

uint32_t UpdateModifiers(int key, bool pressed) {
    if (key == kKeyNumLock || key == kKeyCapsLock) {
        if (!pressed) return 0;
        // The exclusive or flips the bit: starting from 0, one caps lock press gives 0x2000 and
        // the next gives 0 again.
        gModifiers ^= (key == kKeyNumLock) ? kModNum : kModCaps;
        return gModifiers;
    }
    // A key that is no held modifier gives 0, which leaves the word as it was in both branches.
    const uint32_t bit = HeldModifierBit(key);
    if (pressed) {
        gModifiers |= bit;
    } else {
        gModifiers &= ~bit;
    }
    return gModifiers;
}

}  // namespace ts
