// The main thread's message queue: posted messages, SDL input turned into
// messages, WM_QUIT, timers and hover notices, and the default procedure.
#include "platform/win32/Win32MessageQueue.h"

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Ending.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Keys.h"
#include "platform/win32/Win32State.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"

#include <chrono>
#include <thread>

namespace win32 {

// Stamps the message with the time and pointer position of its creation. PeekMessageW also uses it
// to build WM_QUIT, which never sits in a queue.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = St().cursor;
    return m;
}

// A null hwnd accepts messages for every window and for none, while a real one refuses messages
// without a window. The range is inclusive: 0x0100 to 0x0102 lets through WM_KEYDOWN, WM_KEYUP and
// WM_CHAR.
bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (hwnd != nullptr && m.hwnd != hwnd) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return m.message >= filterMin && m.message <= filterMax;
}

// Calls the procedure directly, past both queues, so the handler has finished when this returns. A
// handle that no longer names a window gives 0.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (w == nullptr || w->proc == nullptr) {
        return 0;
    }
    // The procedure may destroy its own window, so nothing of w is read after the call.
    WNDPROC proc = w->proc;
    return proc(hwnd, msg, wParam, lParam);
}

// The input queue has no lock: only the main thread may add to it or read it.
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    St().input.push_back(MakeMsg(hwnd, msg, wParam, lParam));
}

// May run on any thread, so it takes the mutex and does not read the cursor; TakePosted fills in
// pt on retrieval. It wakes nobody: a caller on another thread needs PostMessageW.
void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    State& s = St();
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    std::lock_guard<std::mutex> lock(s.postedMutex);
    s.posted.push_back(m);
}

// Removes what still refers to the window: its queued input, focus, capture and hover tracking.
// Posted messages stay queued, and Send answers 0 for them once Find no longer knows the handle.
void ForgetWindowInput(HWND hwnd)
{
    State& s = St();
    for (auto it = s.input.begin(); it != s.input.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps forward only past kept messages.
        it = it->hwnd == hwnd ? s.input.erase(it) : it + 1;
    }
    if (s.focus == hwnd) {
        s.focus = nullptr;
    }
    if (s.capture == hwnd) {
        s.capture = nullptr;
    }
    if (s.track.hwnd == hwnd) {
        s.track = MouseTrack{};
    }
}

namespace {

// Takes the oldest match and leaves the messages it skips in their order. Without remove the
// message is only copied, so the next call finds it again.
bool TakeFrom(std::deque<MSG>& q, LPMSG out, HWND hwnd, UINT fmin, UINT fmax, bool remove)
{
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (Matches(*it, hwnd, fmin, fmax)) {
            *out = *it;
            if (remove) {
                q.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool TakePosted(LPMSG out, HWND hwnd, UINT fmin, UINT fmax, bool remove)
{
    State& s = St();
    std::lock_guard<std::mutex> lock(s.postedMutex);
    if (!TakeFrom(s.posted, out, hwnd, fmin, fmax, remove)) {
        return false;
    }
    // Posted messages carry the pointer position at retrieval.
    out->pt = s.cursor;
    return true;
}

bool PostedEmpty()
{
    State& s = St();
    std::lock_guard<std::mutex> lock(s.postedMutex);
    return s.posted.empty();
}

// A message of any queue but the timers; converts SDL events one at a time
// so that a sent message never overtakes input queued before it.
bool TakeQueued(LPMSG out, HWND hwnd, UINT fmin, UINT fmax, bool remove)
{
    State& s = St();
    for (;;) {
        // Looked at again in each round, because translating an SDL event can run window
        // procedures that post messages, and those go before input.
        if (TakePosted(out, hwnd, fmin, fmax, remove)) {
            return true;
        }
        if (TakeFrom(s.input, out, hwnd, fmin, fmax, remove)) {
            return true;
        }
        if (!s.videoReady) {
            return false;
        }
        SDL_Event ev;
        if (SDL_PollEvent(&ev) == 0) {
            return false;
        }
        // One event may make no message, or one the filter refuses. The loop then polls the next,
        // and refused messages wait in s.input for a later call.
        TranslateSdlEvent(ev);
    }
}

}  // namespace

}  // namespace win32

using namespace win32;

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (msg == nullptr) {
        return FALSE;
    }
    State& s = St();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    Uint64 now = ClockMs();
    if (s.videoReady) {
        CheckPower(now);
        InstallEndHandlers();
        // An end signal or a lost display: the first window is asked to
        // close, as the window manager's close does.
        if (TakeEndRequest() && !s.windows.empty()) {
            // Sent rather than posted, so the window procedure can handle or refuse it;
            // DefWindowProcW would turn it into WM_CLOSE.
            Send(s.windows.begin()->first, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    if (TakeQueued(msg, hwnd, filterMin, filterMax, remove)) {
        return TRUE;
    }
    // Quitting is a flag, not a queued message, so it is reported only when the queues hold
    // nothing more that matches.
    if (s.quitPending) {
        MSG q = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
        // The null window lets WM_QUIT through even when the caller asked for one window's
        // messages; the number range still applies.
        if (Matches(q, nullptr, filterMin, filterMax)) {
            *msg = q;
            if (remove) {
                s.quitPending = false;
            }
            return TRUE;
        }
    }
    // Window procedures may have run since the first reading, so timers are checked against a
    // fresh time.
    now = ClockMs();
    if (TakeTimer(now, hwnd, filterMin, filterMax, remove, msg)) {
        return TRUE;
    }
    CheckMouseTrack(now);  // may post a hover notice
    // A second look, so that a hover notice posted just now is returned by this same call.
    return TakePosted(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

// Takes no message; it only returns when a call to PeekMessageW is worth making. A due time of 0
// means that nothing is scheduled.
BOOL WaitMessage()
{
    State& s = St();
    for (;;) {
        if (!s.input.empty() || s.quitPending || !PostedEmpty() || EndRequested()) {
            return TRUE;
        }
        Uint64 now = ClockMs();
        Uint64 due = NextTimerDue();
        Uint64 hover = CheckMouseTrack(now);
        // CheckMouseTrack may itself have posted the hover notice, which must not be slept on.
        if (!PostedEmpty()) {
            return TRUE;
        }
        // The earlier deadline wins: a timer due at 500 and a hover at 420 give a wait until 420.
        if (hover != 0 && (due == 0 || hover < due)) {
            due = hover;
        }
        if (due != 0 && due <= now) {
            return TRUE;
        }
        if (due != 0 && ClockIsStepped()) {
            // A stepped clock moves only with the loop's frames: waiting
            // here for it would never end.
            return TRUE;
        }
        if (!s.videoReady) {
            // No SDL queue to wait on: sleep in short steps for posts and timers.
            std::this_thread::sleep_for(std::chrono::milliseconds(due != 0 ? (due - now < 10 ? due - now : 10) : 10));
            if (due != 0 && ClockMs() >= due) {
                return TRUE;
            }
            continue;
        }
        // The null event pointer leaves the event in SDL's queue for PeekMessageW to translate.
        // Here due is later than now, so the unsigned difference cannot wrap.
        int got = due == 0 ? SDL_WaitEvent(nullptr)
                           : SDL_WaitEventTimeout(nullptr, static_cast<int>(due - now));
        if (got != 0) {
            return TRUE;
        }
        // SDL's timeout runs on its own tick count, which can end a little
        // before the program's clock reaches the timer: wait out the rest.
        if (due != 0 && ClockMs() >= due) {
            return TRUE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr) {
        return FALSE;
    }
    UINT m = msg->message;
    if (m == WM_KEYUP || m == WM_SYSKEYUP) {
        return TRUE;
    }
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) {
        return FALSE;
    }
    BYTE keys[256];
    GetKeyboardState(keys);
    // Bits 16 to 24 of lParam: the scan code with the extended flag above it. Right Ctrl,
    // 0x011D0000, gives 0x11D.
    UINT scan = static_cast<UINT>((msg->lParam >> 16) & 0x1ff);
    wchar_t ch[2] = {};
    int n = ToUnicode(static_cast<UINT>(msg->wParam), scan, keys, ch, 2, 0);
    // Printable characters come from SDL's text input; only control
    // characters are made here.
    if (n == 1 && (ch[0] < 0x20 || ch[0] == 0x7f)) {
        // Posted messages are retrieved before input, so the character arrives ahead of any key
        // still waiting in s.input. Ctrl+A posts 0x01 here, while a plain "a" (0x61) posts
        // nothing.
        Post(msg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch[0]),
             msg->lParam);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The window may have gone between retrieval and dispatch, and its callback is then
        // skipped. A timer without a window still runs.
        if (msg->hwnd == nullptr || Find(msg->hwnd) != nullptr) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        }
        return 0;
    }
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// A second call before WM_QUIT is taken replaces the exit code; it does not make a second message.
void PostQuitMessage(int exitCode)
{
    St().quitPending = true;
    St().quitCode = exitCode;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    State& s = St();
    Post(hwnd, msg, wParam, lParam);
    // The message is queued before the wake event is pushed, so a woken WaitMessage leads to a
    // peek that finds it.
    if (s.wakeEvent != 0) {
        SDL_Event ev{};
        ev.type = s.wakeEvent;
        SDL_PushEvent(&ev);
    }
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Send(hwnd, msg, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // Masks the system's low bits: 0xF063 is still SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: Send(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_BIT)) {
            Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && w->classCursor != nullptr) {
            SetCursor(w->classCursor);
            return TRUE;
        }
        return FALSE;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and such a window does not take the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            St().focus = hwnd;
        }
        return 0;
    case WM_POWERBROADCAST:
        return TRUE;
    default:
        return 0;
    }
}
