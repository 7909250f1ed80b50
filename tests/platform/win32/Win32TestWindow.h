// A window whose procedure records every message, and helpers that inject
// SDL events and drain the queue the way a main loop does.
#pragma once

#include "platform/win32/Win32.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

// Gives window tests a live window over SDL and a record of what its procedure receives. SetUp
// creates the window, the Push helpers queue SDL events that carry its SDL id, and Drain
// dispatches the resulting messages to Proc, which appends them to the log that Only filters.
// Nothing pushed shows up in the log until the queue is drained. The log is static and outlives a
// test, so SetUp empties it, and tests clear it again between steps.
struct Recorded {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Win32WindowTest : public ::testing::Test {
public:
    static std::vector<Recorded>& Log()
    {
        static std::vector<Recorded> log;
        return log;
    }

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        // Logged before it is handled, so a WM_CLOSE that is held back below is still seen, and
        // messages sent from inside the default procedure come after the one that caused them.
        Log().push_back(Recorded{h, m, w, l});
        if (m == WM_CLOSE && keepOnClose) {
            // The default procedure would destroy the window on WM_CLOSE.
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    }

    static inline bool keepOnClose = false;

    // Client area 200 x 150 at screen (100, 80), windowed style.
    static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

    void SetUp() override
    {
        keepOnClose = false;
        WNDCLASSW wc{};
        wc.style = CS_CLASSDC;
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = L"KxTestWindow";
        ASSERT_NE(RegisterClassW(&wc), 0);
        RECT r{0, 0, 200, 150};
        // Grows the client size to the outer one. This style gives left -3 and top -25, so the
        // window is created at (97, 55), 206 x 178, and its client lands on (100, 80).
        AdjustWindowRect(&r, kStyle, FALSE);
        hwnd = CreateWindowExW(0, L"KxTestWindow", L"test", kStyle, 100 + r.left, 80 + r.top,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        sdlId = SDL_GetWindowID(Win32GetSdlWindow(hwnd));
        Drain();
        Log().clear();
    }

    void TearDown() override { Win32Shutdown(); }

    // Takes every message, translating and dispatching as the main loop does;
    // returns how many WM_QUIT were seen.
    static int Drain()
    {
        int quits = 0;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // WM_QUIT belongs to no window and would never reach Proc, so it is logged by
                // hand. The loop then goes on, so messages queued behind it are taken too.
                Log().push_back(Recorded{m.hwnd, m.message, m.wParam, m.lParam});
                ++quits;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        return quits;
    }

    // SDL_PushEvent returns 0 for an event dropped by a filter, so that fails here as well as an
    // error. The assertion leaves only this helper; the calling test runs on.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    void PushKey(SDL_Scancode sc, bool down, Uint16 mod = 0, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdlId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.keysym.mod = mod;
        Push(e);
    }

    void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = sdlId;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }

    void PushButton(Uint8 button, bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = sdlId;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    void PushWindowEvent(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sdlId;
        e.window.event = event;
        Push(e);
    }

    void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = sdlId;
        // Longer text is cut to the event's fixed array and stays terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        Push(e);
    }

    // The recorded messages of the given numbers, in order.
    static std::vector<Recorded> Only(std::initializer_list<UINT> msgs)
    {
        std::vector<Recorded> out;
        for (const Recorded& r : Log()) {
            for (UINT m : msgs) {
                if (r.msg == m) {
                    out.push_back(r);
                }
            }
        }
        return out;
    }

    HWND hwnd = nullptr;
    Uint32 sdlId = 0;
};
