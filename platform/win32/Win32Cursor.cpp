// Pointer position, cursor shape and visibility, mouse capture.
#include "platform/win32/Win32Cursor.h"

#include "platform/win32/Win32State.h"
#include "platform/win32/Win32Window.h"

using namespace win32;

namespace {

// The SDL cursor is made on first use by ApplyCursor and released by FreeCursors. The slots are
// static, so a handle keeps its meaning after that.
struct CursorSlot {
    WORD id;
    SDL_SystemCursor system;
    SDL_Cursor* sdl;
};

// The system cursors; a cursor handle is the address of its slot.
CursorSlot gSlots[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW, nullptr},
    {32513, SDL_SYSTEM_CURSOR_IBEAM, nullptr},
    {32514, SDL_SYSTEM_CURSOR_WAIT, nullptr},
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR, nullptr},
    {32649, SDL_SYSTEM_CURSOR_HAND, nullptr},
};

HCURSOR HandleOf(CursorSlot& s) { return reinterpret_cast<HCURSOR>(&s); }

// Finds the slot by comparing addresses, so a foreign handle gives null and is never dereferenced.
CursorSlot* SlotOf(HCURSOR h)
{
    for (CursorSlot& s : gSlots) {
        if (HandleOf(s) == h) {
            return &s;
        }
    }
    return nullptr;
}

// The flag tells "nothing chosen yet", which becomes the arrow, from a null cursor set on purpose,
// which must stay null.
void InitCursorState()
{
    State& s = St();
    if (!s.cursorInit) {
        s.cursorInit = true;
        s.currentCursor = HandleOf(gSlots[0]);
    }
}

// The right and bottom edges are outside: a client area 800 wide at x 100 covers 100 to 899.
Window* WindowAt(POINT p)
{
    for (auto& [h, w] : St().windows) {
        POINT o = ClientOrigin(*w);
        RECT c{};
        GetClientRect(h, &c);
        if (p.x >= o.x && p.y >= o.y && p.x < o.x + c.right && p.y < o.y + c.bottom) {
            return w.get();
        }
    }
    return nullptr;
}

}  // namespace

namespace win32 {

// Brings SDL in line with the stored cursor and display count. Before video is ready only the
// state is kept, and a later call applies it.
void ApplyCursor()
{
    State& s = St();
    InitCursorState();
    if (!s.videoReady) {
        return;
    }
    CursorSlot* slot = SlotOf(s.currentCursor);
    bool show = s.cursorCount >= 0 && slot != nullptr;
    if (slot != nullptr) {
        if (slot->sdl == nullptr) {
            slot->sdl = SDL_CreateSystemCursor(slot->system);
        }
        if (slot->sdl != nullptr) {
            SDL_SetCursor(slot->sdl);
        }
    }
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void FreeCursors()
{
    for (CursorSlot& s : gSlots) {
        if (s.sdl != nullptr) {
            SDL_FreeCursor(s.sdl);
            // Nulled so that a later ApplyCursor makes a new cursor and does not use the freed
            // one.
            s.sdl = nullptr;
        }
    }
}

}  // namespace win32

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr) {
        return FALSE;
    }
    State& s = St();
    if (s.videoReady && !HeadlessVideo()) {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        s.cursor = POINT{x, y};
    }
    *point = s.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    State& s = St();
    s.cursor = POINT{x, y};
    // The window under the new position remembers it in client coordinates, because wheel messages
    // take their position from lastClient.
    Window* w = WindowAt(s.cursor);
    if (w != nullptr) {
        POINT o = ClientOrigin(*w);
        w->lastClient = POINT{x - o.x, y - o.y};
    }
    if (!s.videoReady || HeadlessVideo()) {
        return TRUE;  // no real pointer to move
    }
    if (SDL_WarpMouseGlobal(x, y) == 0) {
        return TRUE;
    }
    // The global warp failed, so the pointer is moved relative to a window: the one under the
    // point, else the focused one. With a client origin of (100, 50), screen (500, 400) becomes
    // (400, 350).
    if (w == nullptr) {
        w = Find(s.focus);
    }
    if (w != nullptr) {
        POINT o = ClientOrigin(*w);
        SDL_WarpMouseInWindow(w->sdl, x - o.x, y - o.y);
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = Find(hwnd);
    if (w == nullptr || point == nullptr) {
        return FALSE;
    }
    POINT o = ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = Find(hwnd);
    if (w == nullptr || point == nullptr) {
        return FALSE;
    }
    POINT o = ClientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

int ShowCursor(BOOL show)
{
    State& s = St();
    // The count nests: after two hides from 0 it is -2, and two shows are needed before the
    // pointer is seen again.
    s.cursorCount += show ? 1 : -1;
    ApplyCursor();
    return s.cursorCount;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    State& s = St();
    // Run before the old cursor is read, so the first call returns the arrow and not null.
    InitCursorState();
    HCURSOR old = s.currentCursor;
    s.currentCursor = SlotOf(cursor) != nullptr ? cursor : nullptr;
    ApplyCursor();
    return old;
}

HCURSOR GetCursor()
{
    InitCursorState();
    return St().currentCursor;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    // A system cursor name is a number held in the pointer itself, not text to read.
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (CursorSlot& s : gSlots) {
        if (s.id == id) {
            return HandleOf(s);
        }
    }
    return nullptr;
}

HWND SetCapture(HWND hwnd)
{
    State& s = St();
    HWND old = s.capture;
    // An unknown window leaves the present capture in place; the return value is the same either
    // way.
    if (Find(hwnd) != nullptr) {
        s.capture = hwnd;
        if (s.videoReady && !HeadlessVideo()) {
            SDL_CaptureMouse(SDL_TRUE);
        }
    }
    return old;
}

BOOL ReleaseCapture()
{
    State& s = St();
    s.capture = nullptr;
    if (s.videoReady && !HeadlessVideo()) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    return TRUE;
}

// The stored handle is looked up again, so a captured window that is no longer known reads as no
// capture.
HWND GetCapture() { return Find(St().capture) != nullptr ? St().capture : nullptr; }
