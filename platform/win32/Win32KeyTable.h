// The keyboard table: each SDL scancode (a key position) with the platform's
// set-1 scan code and virtual-key code.
//
// Scan codes of extended keys (cursor block, right-hand modifiers, keypad
// Enter and divide, ...) are written with the 0xE0 prefix in the high byte,
// the form MapVirtualKeyW's _EX kinds use.  The virtual key is the one a
// US layout gives; letters follow the current SDL keymap, so a French layout
// reports VK 'A' for the key that types "a".
#pragma once

#include "platform/win32/Win32Types.h"

#include <SDL.h>

struct Win32KeyInfo {
    SDL_Scancode sdl;
    WORD scan;      // set-1 scan code, 0xE0xx when extended
    BYTE vk;        // virtual key in key messages (VK_SHIFT, not VK_LSHIFT)
    BYTE vkSided;   // the left/right-hand key for modifiers, else vk
    BYTE vkNumOff;  // keypad keys: the key with num lock off, else 0
};

// The row of an SDL scancode, or null for a key the table does not know.
const Win32KeyInfo* Win32KeyFromScancode(SDL_Scancode sc);
// The row of a scan code (0xE0 prefix for extended keys), or null.
const Win32KeyInfo* Win32KeyFromScan(UINT scan);
// The virtual key that a key message carries for this key now.
int Win32MessageVk(const Win32KeyInfo& key, bool numLock);
// The first row whose message key (num lock on) is vk, or null.
const Win32KeyInfo* Win32KeyFromVk(int vk);
