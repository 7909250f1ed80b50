// Internal state of the window and message layer, shared by its .cpp files.
// Not for users of the layer.
//
// Everything here belongs to the main thread except the posted-message queue,
// which PostMessageW fills from any thread under its mutex.
#pragma once

#include "platform/win32/Win32MouseTrack.h"
#include "platform/win32/Win32Timer.h"
#include "platform/win32/Win32Types.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win32 {

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
};

struct Window {
    HWND handle = nullptr;
    std::wstring classKey;  // lower-case class name
    SDL_Window* sdl = nullptr;
    Uint32 sdlId = 0;
    WNDPROC proc = nullptr;
    HCURSOR classCursor = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    RECT outer{};        // outer rectangle, screen coordinates
    std::wstring title;
    bool visible = false;
    bool minimized = false;
    bool focused = false;
    bool mouseInside = false;
    POINT lastClient{};  // last pointer position seen in the client area
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    Uint64 due = 0;
    TIMERPROC proc = nullptr;
};

struct MouseTrack {
    HWND hwnd = nullptr;
    DWORD flags = 0;        // TME_HOVER and TME_LEAVE still armed
    DWORD hoverMs = 0;
    POINT anchor{};         // client position where the rest began
    Uint64 anchorTime = 0;
};

struct State {
    bool videoTried = false;
    bool videoReady = false;
    Uint32 wakeEvent = 0;   // SDL event type that only wakes WaitMessage

    std::map<std::wstring, WindowClass> classes;  // lower-case names
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::uintptr_t nextHandle = 0x10010;

    std::mutex postedMutex;
    std::deque<MSG> posted;  // guarded by postedMutex
    std::deque<MSG> input;   // converted SDL events, main thread
    bool quitPending = false;
    int quitCode = 0;

    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    MouseTrack track;

    BYTE keys[256] = {};
    bool keysSeeded = false;
    LPARAM lastKeyLParam = 1;  // lParam of the last key down, for WM_CHAR

    HWND focus = nullptr;
    HWND capture = nullptr;
    bool appActive = false;

    POINT cursor{};          // last known pointer position, screen
    int cursorCount = 0;     // ShowCursor display count
    HCURSOR currentCursor = nullptr;
    bool cursorInit = false;  // currentCursor starts as the arrow

    Uint64 lastPowerCheck = 0;
    bool batteryLowSeen = false;
};

State& St();
// Starts SDL video once; false when no video driver works.
bool EnsureVideo();
// True under the offscreen or dummy drivers, which have no real pointer.
bool HeadlessVideo();
Window* Find(HWND hwnd);
Window* FindBySdlId(Uint32 id);
// The window's client origin in screen coordinates.
POINT ClientOrigin(const Window& w);
// Frame sizes of a style: left/top/right/bottom thickness including caption.
RECT FrameOf(DWORD style, DWORD exStyle, bool menu);

// Calls the window's procedure; 0 when the window is gone.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// SDL event to messages.
void TranslateSdlEvent(const SDL_Event& ev);
// Pointer position updates from the queue and from SetCursorPos.
void NotePointer(Window& w, int clientX, int clientY);
// MK_* flags of the current key and button state.
WPARAM MouseKeyFlags();
// Hover and leave notices due now; returns the time of the next hover check
// (0 when none is armed).
Uint64 CheckMouseTrack(Uint64 now);
void ForgetWindowInput(HWND hwnd);
void KillWindowTimers(HWND hwnd);
void ApplyCursor();
void FreeCursors();
// Fills the key state's lock toggles from SDL once.
void SeedKeys();
// True when the message passes a PeekMessageW filter.
bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax);
// The earliest due time of a timer, 0 when there is none.
Uint64 NextTimerDue();
// A due timer's WM_TIMER that passes the filter; with remove, its next period starts.
bool TakeTimer(Uint64 now, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out);
// Sends the battery-low notice when the battery has just run low (checked once a minute).
void CheckPower(Uint64 now);
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
std::string ToUtf8(const std::wstring& text);
std::wstring LowerName(LPCWSTR name);

}  // namespace win32
