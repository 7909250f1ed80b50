// Keyboard state and key translation.
//
// The key state follows the key and button messages as PeekMessageW takes
// them: 0x80 while a key is down, 0x01 toggled by each press (for caps lock
// and num lock: their lock state, as SDL reports it).  Characters come from
// the current SDL keymap; shifted punctuation follows the US layout.
#pragma once

#include "platform/win32/Win32Keys.h"

// Copies the 256-byte key state.
BOOL GetKeyboardState(PBYTE state);
// High bit (negative result) while down, low bit toggled.
SHORT GetKeyState(int vk);
// 0x8000 while the key is down now (SDL's own state or the queue's).
SHORT GetAsyncKeyState(int vk);

// Translations between scan codes, virtual keys and unshifted characters;
// 0 when there is none.
UINT MapVirtualKeyW(UINT code, UINT mapType);

// The character a key makes with the given key state: the number of UTF-16
// units written (0 or 1).  Ctrl with a letter gives 1..26; Ctrl+Alt gives none.
int ToUnicode(UINT vk, UINT scan, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT flags);
// The same as one byte of the keyboard's ANSI code page (1252): 1 when the
// character has one, else 0.
int ToAsciiEx(UINT vk, UINT scan, const BYTE* keyState, LPWORD out, UINT flags, HKL layout);

// The current layout: US English (0x0409) in both words.
HKL GetKeyboardLayout(DWORD threadId);
