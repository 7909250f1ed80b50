// Window classes and windows over SDL2 windows.
#include "platform/win32/Win32Window.h"
#include "platform/text/Utf8.h"

#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Monitor.h"
#include "platform/win32/Win32State.h"
#include "platform/win32/Win32WindowBackground.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <cwctype>

namespace win32 {

// Maps window classes, handles and styles onto SDL windows. Registration fills the class map,
// CreateWindowExW makes the SDL window and its record, and later calls look the record up with
// Find and fail when it is gone. The outer rectangle in screen coordinates is the master value:
// FrameOf gives the frame thickness for a style, and the client origin and size handed to SDL are
// derived from the two. DestroyWindow removes one record, and Win32Shutdown removes them all and
// resets the shared input state.
State& St()
{
    static State state;
    return state;
}

// The flag videoTried is set before the work, so a failed start is remembered and later calls
// return false without trying again.
bool EnsureVideo()
{
    State& s = St();
    if (s.videoTried) {
        return s.videoReady;
    }
    s.videoTried = true;
    // A closed window is the game's business (WM_CLOSE), never an SDL quit;
    // a click that activates a window also reaches it, as on the platform.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "win32: SDL video could not start: %s\n", SDL_GetError());
        return false;
    }
    s.wakeEvent = SDL_RegisterEvents(1);
    // Keep the OpenGL library loaded for the whole run: SDL would otherwise
    // unload and reload it each time the last OpenGL window goes.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        // Not fatal: video still counts as ready, and CreateWindowExW falls back to a window
        // without OpenGL.
        std::fprintf(stderr, "win32: OpenGL is not available: %s\n", SDL_GetError());
    }
    s.videoReady = true;
    return true;
}

// SDL gives a null driver name while video is not started, and that counts as headless too.
bool HeadlessVideo()
{
    const char* d = SDL_GetCurrentVideoDriver();
    return d == nullptr || std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0;
}

// The map owns the window, so the pointer dies when DestroyWindow erases the entry. Look it up
// again after any call that may run a window procedure.
Window* Find(HWND hwnd)
{
    auto& m = St().windows;
    auto it = m.find(hwnd);
    return it == m.end() ? nullptr : it->second.get();
}

// SDL uses 0 for "no window", and it is also the default of sdlId, so it must not match a record.
Window* FindBySdlId(Uint32 id)
{
    if (id == 0) {
        return nullptr;
    }
    for (auto& [h, w] : St().windows) {
        if (w->sdlId == id) {
            return w.get();
        }
    }
    return nullptr;
}

// The first matching style decides the edge, so a thick frame wins over a caption or a border.
// WS_CAPTION is made of several bits and is compared in full, since one of them alone is no
// caption. A thick-framed window with a caption gets kWin32SizeFrame on each side, plus
// kWin32CaptionHeight at the top.
RECT FrameOf(DWORD style, DWORD exStyle, bool menu)
{
    (void)exStyle;
    int edge = 0;
    if (style & WS_THICKFRAME) {
        edge = kWin32SizeFrame;
    } else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME)) {
        edge = kWin32FixedFrame;
    } else if (style & WS_BORDER) {
        edge = kWin32Border;
    }
    RECT f{edge, edge, edge, edge};
    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.top += kWin32CaptionHeight;
    }
    if (menu) {
        f.top += kWin32MenuHeight;
    }
    return f;
}

// The frame is taken without a menu row, as in the client size computations, so that origin and
// size agree.
POINT ClientOrigin(const Window& w)
{
    RECT f = FrameOf(w.style, w.exStyle, false);
    return POINT{w.outer.left + f.left, w.outer.top + f.top};
}

std::string ToUtf8(const std::wstring& text)
{
    return kxtext::WideToUtf8(text);
}

// An integer resource name is a small number in a pointer and must not be read as text. It gives
// an empty string, as null does, and AddClass refuses an empty key.
std::wstring LowerName(LPCWSTR name)
{
    std::wstring out;
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return out;
    }
    for (const wchar_t* p = name; *p; ++p) {
        out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    }
    return out;
}

namespace {

// Puts the SDL window where the outer rectangle says.
void PlaceSdlWindow(Window& w)
{
    RECT f = FrameOf(w.style, w.exStyle, false);
    int cw = w.outer.right - w.outer.left - f.left - f.right;
    int ch = w.outer.bottom - w.outer.top - f.top - f.bottom;
    POINT o = ClientOrigin(w);
    // SDL refuses sizes below 1, so a client area used up by the frame becomes 1 here while outer
    // keeps the size that was asked for.
    SDL_SetWindowSize(w.sdl, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
    SDL_SetWindowPosition(w.sdl, o.x, o.y);
}

// CreateWindowExW makes the same three choices through SDL creation flags, so a change to one
// belongs in the other as well.
void ApplyStyle(Window& w)
{
    SDL_SetWindowBordered(w.sdl, (w.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(w.sdl, (w.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(w.sdl, (w.exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

// The lower-case name is the key, so names that differ only in case are duplicates and the second
// registration gets 0. The record keeps the caller's spelling.
ATOM AddClass(UINT style, WNDPROC proc, HCURSOR cursor, LPCWSTR name)
{
    std::wstring key = LowerName(name);
    if (key.empty() || proc == nullptr) {
        return 0;
    }
    auto& classes = St().classes;
    if (classes.count(key) != 0) {
        return 0;
    }
    WindowClass c;
    c.name = name;
    c.style = style;
    c.proc = proc;
    c.cursor = cursor;
    classes[key] = c;
    // Atoms of registered classes live in 0xC000..0xFFFF.
    return static_cast<ATOM>(0xC000 + classes.size());
}

}  // namespace

}  // namespace win32

using namespace win32;

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    if (wc == nullptr) {
        return 0;
    }
    return AddClass(wc->style, wc->lpfnWndProc, wc->hCursor, wc->lpszClassName);
}

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    // The size is checked before the other fields are used, which refuses a structure of another
    // layout or one with cbSize left unset.
    if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXW)) {
        return 0;
    }
    return AddClass(wc->style, wc->lpfnWndProc, wc->hCursor, wc->lpszClassName);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    std::wstring key = LowerName(className);
    auto& classes = St().classes;
    auto it = classes.find(key);
    if (it == classes.end()) {
        return FALSE;
    }
    for (auto& [h, w] : St().windows) {
        if (w->classKey == key) {
            return FALSE;  // still in use
        }
    }
    classes.erase(it);
    return TRUE;
}

// The record enters the map only after SDL has made the window, so the failure returns leave no
// record behind. The function itself sends no message to the window procedure.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND, HMENU menu, HINSTANCE instance, LPVOID)
{
    auto cls = St().classes.find(LowerName(className));
    if (cls == St().classes.end()) {
        std::fprintf(stderr, "win32: CreateWindowExW: unknown window class\n");
        return nullptr;
    }
    if (!EnsureVideo()) {
        return nullptr;
    }
    RECT work{0, 0, 800, 600};
    SDL_Rect usable;
    // SDL is asked only when there is no test screen rectangle; if it fails too, the 800 by 600
    // area stays.
    if (!Win32TestScreenRect(0, &work) && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        work = RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    }
    const bool popup = (style & WS_POPUP) != 0;
    if (x == CW_USEDEFAULT) {
        // The default place of an overlapped window: near the work area's
        // top left; its y is ignored.  Pop-ups go to 0.
        x = popup ? 0 : work.left + 26;
        y = popup ? 0 : work.top + 26;
    }
    // A default width also replaces the height passed in. On an 800 by 600 work area an overlapped
    // window gets 600 by 450.
    if (width == CW_USEDEFAULT) {
        width = popup ? 0 : (work.right - work.left) * 3 / 4;
        height = popup ? 0 : (work.bottom - work.top) * 3 / 4;
    }
    auto w = std::make_unique<Window>();
    w->classKey = cls->first;
    w->style = style;
    w->exStyle = exStyle;
    // The window gets its own copy of the procedure, so replacing it later through
    // SetWindowLongPtrW affects this window alone.
    w->proc = cls->second.proc;
    w->classCursor = cls->second.cursor;
    w->instance = instance;
    // The menu argument doubles as the control id on the platform, and GWLP_ID reads it back.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->outer = RECT{x, y, x + width, y + height};
    w->title = windowName != nullptr ? windowName : L"";

    RECT f = FrameOf(style, exStyle, false);
    int cw = width - f.left - f.right;
    int ch = height - f.top - f.bottom;
    POINT o = ClientOrigin(*w);
    // Created hidden, so that nothing appears before the record is in the map.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (style & WS_THICKFRAME) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (exStyle & WS_EX_TOPMOST) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    std::string title = ToUtf8(w->title);
    w->sdl = SDL_CreateWindow(title.c_str(), o.x, o.y, cw > 0 ? cw : 1, ch > 0 ? ch : 1, flags);
    if (w->sdl == nullptr) {
        std::fprintf(stderr, "win32: an OpenGL window could not be made (%s); trying without\n",
                     SDL_GetError());
        // Only the OpenGL bit is dropped; frame, resizing and topmost stay as the style asked.
        w->sdl = SDL_CreateWindow(title.c_str(), o.x, o.y, cw > 0 ? cw : 1, ch > 0 ? ch : 1,
                                  flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
    }
    if (w->sdl == nullptr) {
        std::fprintf(stderr, "win32: CreateWindowExW: %s\n", SDL_GetError());
        return nullptr;
    }
    w->sdlId = SDL_GetWindowID(w->sdl);
    Win32PaintBlackBeforeFirstFrame(w->sdl);
    State& s = St();
    HWND h = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;  // handles are never reused
    w->handle = h;
    // The move leaves w empty, which is why the code below fetches the window again through Find.
    s.windows[h] = std::move(w);
    if (style & WS_VISIBLE) {
        Window* win = Find(h);
        win->visible = true;
        SDL_ShowWindow(win->sdl);
    }
    return h;
}

// WM_DESTROY goes out while the record still exists, so the procedure can still use the handle.
// Timers and input state that name the handle go next, and the map entry goes last because it owns
// the record that holds the SDL pointer.
BOOL DestroyWindow(HWND hwnd)
{
    if (Find(hwnd) == nullptr) {
        return FALSE;
    }
    Send(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);  // the procedure may have destroyed it already
    if (w == nullptr) {
        return TRUE;
    }
    KillWindowTimers(hwnd);
    ForgetWindowInput(hwnd);
    SDL_DestroyWindow(w->sdl);
    St().windows.erase(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr && w->visible;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr && w->minimized;
}

// Returns whether the window was visible before, not whether the call worked, so FALSE is also the
// normal answer when a hidden window is shown.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    BOOL was = w->visible ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        w->visible = false;
        SDL_HideWindow(w->sdl);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        w->visible = true;
        SDL_ShowWindow(w->sdl);
        SDL_MinimizeWindow(w->sdl);
        break;
    case SW_SHOWMAXIMIZED:
        w->visible = true;
        SDL_ShowWindow(w->sdl);
        SDL_MaximizeWindow(w->sdl);
        break;
    case SW_RESTORE:
        w->visible = true;
        SDL_ShowWindow(w->sdl);
        SDL_RestoreWindow(w->sdl);
        break;
    // Commands without a case of their own, SW_SHOW among them, simply show the window.
    default:
        w->visible = true;
        SDL_ShowWindow(w->sdl);
        break;
    }
    // Keeps the WS_VISIBLE bit in step with the flag, because GetWindowLongPtrW reports the style
    // and SetWindowLongPtrW compares the two.
    w->style = w->visible ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    return was;
}

BOOL UpdateWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

// The new rectangle and the topmost bit are stored first and SDL is placed from the record
// afterwards, since PlaceSdlWindow reads its values from there.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    RECT r = w->outer;
    if (!(flags & SWP_NOMOVE)) {
        r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    }
    // The size is laid on the position chosen above. A window at 10,10 to 110,60 moved to 50,50
    // becomes 50,50 to 150,100, and a new size of 200 by 80 then makes it 50,50 to 250,130.
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    w->outer = r;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) {
            w->exStyle |= WS_EX_TOPMOST;
        } else if (insertAfter == HWND_NOTOPMOST) {
            w->exStyle &= ~WS_EX_TOPMOST;
        }
        SDL_SetWindowAlwaysOnTop(w->sdl, (w->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
            // SDL_RaiseWindow also asks for the input focus, so it is left out when the caller
            // wants no activation or the window is hidden.
            if (!(flags & SWP_NOACTIVATE) && w->visible) {
                SDL_RaiseWindow(w->sdl);
            }
        }
    }
    if (flags & SWP_FRAMECHANGED) {
        ApplyStyle(*w);
    }
    PlaceSdlWindow(*w);
    // When both flags are given, showing wins.
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(hwnd, SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    // A null insertAfter equals HWND_TOP on the platform; SWP_NOZORDER keeps it from being taken
    // as a request to raise the window.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = w->outer;
    return TRUE;
}

// Uses the arithmetic of PlaceSdlWindow but stops at 0 instead of 1, so callers see an empty
// client area where SDL holds one pixel.
BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = Find(hwnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    RECT f = FrameOf(w->style, w->exStyle, false);
    LONG cw = w->outer.right - w->outer.left - f.left - f.right;
    LONG ch = w->outer.bottom - w->outer.top - f.top - f.bottom;
    *rect = RECT{0, 0, cw > 0 ? cw : 0, ch > 0 ? ch : 0};
    return TRUE;
}

// The reverse of GetClientRect: it grows a client rectangle by the frame. Without a menu, a window
// created with the resulting size has the client size asked for.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (rect == nullptr) {
        return FALSE;
    }
    RECT f = FrameOf(style, exStyle, menu != FALSE);
    rect->left -= f.left;
    rect->top -= f.top;
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return FALSE;
    }
    w->title = text != nullptr ? text : L"";
    SDL_SetWindowTitle(w->sdl, ToUtf8(w->title).c_str());
    return TRUE;
}

// Copies at most maxCount - 1 characters and adds the terminator itself, as wmemcpy does not. A
// title of 5 characters in a buffer of 4 gives 3 characters and returns 3.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    Window* w = Find(hwnd);
    if (w == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    int n = static_cast<int>(w->title.size());
    if (n > maxCount - 1) {
        n = maxCount - 1;
    }
    std::wmemcpy(buffer, w->title.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// A return of 0 may be a stored value, an unknown index or a missing window; the result alone does
// not tell them apart.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Find(hwnd);
    if (w == nullptr) {
        return 0;
    }
    // Read before the switch overwrites the field, since the old value is the result.
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can be called; the old value
        // is returned all the same.
        if (value != 0) {
            w->proc = reinterpret_cast<WNDPROC>(value);
        }
        break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE: {
        // The outer rectangle stays; the client area refits to the new frame.
        w->style = static_cast<DWORD>(value);
        bool vis = (w->style & WS_VISIBLE) != 0;
        ApplyStyle(*w);
        PlaceSdlWindow(*w);
        // The visible flag still holds the former state here, so a difference from the new style
        // bit means the caller changed visibility. ShowWindow then brings the two into line.
        if (vis != w->visible) {
            ShowWindow(hwnd, vis ? SW_SHOW : SW_HIDE);
        }
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        ApplyStyle(*w);
        PlaceSdlWindow(*w);
        break;
    case GWLP_USERDATA: w->userData = value; break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    LONG_PTR v = value;
    // Style bits must not be sign-extended. Where LONG_PTR has 64 bits, 0x80000000 would otherwise
    // widen to 0xFFFFFFFF80000000; going through DWORD keeps the upper half zero.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        v = static_cast<LONG_PTR>(static_cast<DWORD>(value));
    }
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

HINSTANCE GetModuleHandleW(LPCWSTR moduleName)
{
    // One module: the program.  Any non-null instance value serves.
    return moduleName == nullptr ? reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(0x400000))
                                 : nullptr;
}

HICON LoadIconW(HINSTANCE, LPCWSTR) { return nullptr; }

// False until EnsureVideo has succeeded, and also under a driver without a real screen.
bool Win32ShowsWindows()
{
    return St().videoReady && !HeadlessVideo();
}

SDL_Window* Win32GetSdlWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr ? w->sdl : nullptr;
}

HWND Win32WindowFromSdlId(unsigned int sdlWindowId)
{
    Window* w = FindBySdlId(sdlWindowId);
    return w != nullptr ? w->handle : nullptr;
}

// Windows go first, because each WM_DESTROY runs a procedure that may still post messages or set
// timers; the clearing below then removes those as well. Video stays started and nextHandle keeps
// counting, so windows can be made again under new handles once their classes are registered anew.
void Win32Shutdown()
{
    State& s = St();
    while (!s.windows.empty()) {
        // The first entry is fetched anew each round, since DestroyWindow erases entries and a
        // procedure may destroy other windows too.
        HWND h = s.windows.begin()->first;
        DestroyWindow(h);
    }
    s.classes.clear();
    s.timers.clear();
    s.input.clear();
    {
        // This queue alone is filled from other threads, so it alone needs the lock.
        std::lock_guard<std::mutex> lock(s.postedMutex);
        s.posted.clear();
    }
    s.quitPending = false;
    s.track = MouseTrack{};
    s.focus = s.capture = nullptr;
    s.appActive = false;
    std::memset(s.keys, 0, sizeof s.keys);
    s.keysSeeded = false;
    s.cursorCount = 0;
    FreeCursors();
    s.currentCursor = nullptr;
    s.cursorInit = false;
    // Drop SDL events still queued for the windows just destroyed.
    if (s.videoReady) {
        // Pumping first moves events still waiting in the system into SDL's queue, so the flush
        // drops those too.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
