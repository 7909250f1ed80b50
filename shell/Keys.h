// Key codes and modifier bits, numbered as in SDL 1.2 (SDLKey, SDLMod), and
// the translation from the platform's virtual-key codes.
#pragma once

#include <cstdint>

namespace ts {

// Modifier bits of the process-wide modifier word.
enum : uint32_t {
    kModLShift = 0x0001,
    kModRShift = 0x0002,
    kModLCtrl = 0x0040,
    kModRCtrl = 0x0080,
    kModLAlt = 0x0100,
    kModRAlt = 0x0200,
    kModLMeta = 0x0400,
    kModRMeta = 0x0800,
    kModNum = 0x1000,
    kModCaps = 0x2000,
    kModMode = 0x4000,
};

// The key codes the program names.
enum : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyPause = 19,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyDelete = 127,
    kKeyKpPeriod = 266,
    kKeyKpDivide = 267,
    kKeyKpMultiply = 268,
    kKeyKpMinus = 269,
    kKeyKpPlus = 270,
    kKeyUp = 273,
    kKeyDown = 274,
    kKeyRight = 275,
    kKeyLeft = 276,
    kKeyInsert = 277,
    kKeyHome = 278,
    kKeyEnd = 279,
    kKeyPageUp = 280,
    kKeyPageDown = 281,
    kKeyF1 = 282,
    kKeyF15 = 296,
    kKeyNumLock = 300,
    kKeyCapsLock = 301,
    kKeyScrollLock = 302,
    kKeyRShift = 303,
    kKeyLShift = 304,
    kKeyRCtrl = 305,
    kKeyLCtrl = 306,
    kKeyRAlt = 307,
    kKeyLAlt = 308,
    kKeyRMeta = 309,
    kKeyLMeta = 310,
    kKeyMode = 313,
    kKeyPrint = 316,
    kKeyMenu = 319,
    // The key left of "1" on a US layout: one past SDL 1.2's last key code.
    kKeyBackquoteOem = 323,
};

// The platform's virtual-key codes that the key table reads (their values
// are the platform's).
namespace vk {
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
              kPause = 19, kCapital = 20, kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34,
              kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kSnapshot = 44, kInsert = 45, kDelete = 46, kLWin = 91, kRWin = 92, kApps = 93,
              kNumpad0 = 96, kMultiply = 106, kAdd = 107, kSeparator = 108, kSubtract = 109,
              kDecimal = 110, kDivide = 111, kF1 = 112, kF15 = 126, kF16 = 127, kF24 = 135,
              kNumLock = 144, kScroll = 145, kLShift = 160, kRShift = 161, kLControl = 162,
              kRControl = 163, kLMenu = 164, kRMenu = 165, kOem1 = 186, kOemPlus = 187,
              kOemComma = 188, kOemMinus = 189, kOemPeriod = 190, kOem2 = 191, kOem3 = 192,
              kOem4 = 219, kOem5 = 220, kOem6 = 221, kOem7 = 222, kOem102 = 226;
}  // namespace vk

// The key code of a virtual key, 0 for a key without one.
int KeyFromVirtualKey(int virtualKey);

// Updates the modifier word for a key press or release and returns it.
// Num lock and caps lock toggle on press; their release returns 0 and leaves
// the word.  The word starts at 0 and is never read from the system.
// Window procedure (main thread) only.
uint32_t UpdateModifiers(int key, bool pressed);

}  // namespace ts
