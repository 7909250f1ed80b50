// Window geometry, styles, user data, monitors and the pointer.
#include "Win32TestWindow.h"

namespace {

using Window = Win32WindowTest;

// Checks the Win32 window calls by reading state back through the same interface and by comparing
// it with the SDL window underneath. The frame sizes that AdjustWindowRect adds are fixed in the
// first test, and the geometry tests after it rely on them to get from outer rectangles to client
// ones. Those later tests start from the fixture's visible window, whose 200 x 150 client lies at
// screen (100, 80). Pointer input arrives as SDL events and takes effect when the queue is
// drained.
TEST(WindowFrame, AdjustWindowRectAddsTheFrameOfEachStyle)
{
    struct Case {
        const char* name;
        DWORD style;
        BOOL menu;
        RECT expect;
    };
    // The caption style has a 3 pixel frame on every side and a 22 pixel caption, so the top is
    // -(3 + 22) = -25. The sizing frame is 4 wide, giving -26, and the menu adds 19 more to the
    // top, giving -44.
    const Case cases[] = {
        {"pop-up", WS_POPUP, FALSE, {0, 0, 800, 600}},
        {"caption, system menu, minimise box", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE,
         {-3, -25, 803, 603}},
        {"sizing frame", WS_OVERLAPPEDWINDOW, FALSE, {-4, -26, 804, 604}},
        {"thin border", WS_POPUP | WS_BORDER, FALSE, {-1, -1, 801, 601}},
        {"with menu", WS_CAPTION, TRUE, {-3, -44, 803, 603}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r{0, 0, 800, 600};
        ASSERT_TRUE(AdjustWindowRect(&r, c.style, c.menu));
        EXPECT_EQ(r.left, c.expect.left);
        EXPECT_EQ(r.top, c.expect.top);
        EXPECT_EQ(r.right, c.expect.right);
        EXPECT_EQ(r.bottom, c.expect.bottom);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 22);
    EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
}

TEST_F(Window, ClientAreaIsTheSdlWindowAndRoundTripsToScreen)
{
    RECT c;
    ASSERT_TRUE(GetClientRect(hwnd, &c));
    EXPECT_EQ(c.right, 200);
    EXPECT_EQ(c.bottom, 150);
    RECT w;
    ASSERT_TRUE(GetWindowRect(hwnd, &w));
    // The client at (100, 80) less the frame's 3 and 25 gives (97, 55); 200 + 6 and 150 + 28 give
    // the outer size.
    EXPECT_EQ(w.left, 97);
    EXPECT_EQ(w.top, 55);
    EXPECT_EQ(w.right - w.left, 206);
    EXPECT_EQ(w.bottom - w.top, 178);

    SDL_Window* s = Win32GetSdlWindow(hwnd);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(s) & SDL_WINDOW_OPENGL);
    int sw = 0, sh = 0, sx = 0, sy = 0;
    SDL_GetWindowSize(s, &sw, &sh);
    SDL_GetWindowPosition(s, &sx, &sy);
    EXPECT_EQ(sw, 200);
    EXPECT_EQ(sh, 150);
    EXPECT_EQ(sx, 100);
    EXPECT_EQ(sy, 80);
    EXPECT_EQ(Win32WindowFromSdlId(SDL_GetWindowID(s)), hwnd);

    // The last point lies outside the client on purpose: conversion only adds the offset and does
    // not clamp, so (-30, 400) becomes (70, 480).
    const POINT points[] = {{0, 0}, {199, 149}, {-30, 400}};
    for (POINT p : points) {
        POINT q = p;
        ASSERT_TRUE(ClientToScreen(hwnd, &q));
        EXPECT_EQ(q.x, p.x + 100);
        EXPECT_EQ(q.y, p.y + 80);
        ASSERT_TRUE(ScreenToClient(hwnd, &q));
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
    }
}

TEST_F(Window, MovesAndStyleChangesKeepClientAndSdlWindowInStep)
{
    ASSERT_TRUE(SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 320, 240, 0));
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT c;
    GetClientRect(hwnd, &c);
    // SetWindowPos takes the outer size, so the frame comes off it: 320 - 6 = 314 and 240 - 28 =
    // 212.
    EXPECT_EQ(c.right, 314);
    EXPECT_EQ(c.bottom, 212);

    // Full screen: a pop-up whose client is its whole rectangle.
    SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    // The outer rectangle is unchanged, but with the frame gone the client grows from 314 x 212 to
    // all of it, and the SDL window has to follow.
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 320);
    EXPECT_EQ(c.bottom, 240);
    SDL_Window* s = Win32GetSdlWindow(hwnd);
    // The position starts at -1 because 0 is the expected answer; a call that wrote nothing would
    // otherwise pass.
    int sw = 0, sh = 0, sx = -1, sy = -1;
    SDL_GetWindowSize(s, &sw, &sh);
    SDL_GetWindowPosition(s, &sx, &sy);
    EXPECT_EQ(sw, 320);
    EXPECT_EQ(sh, 240);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);

    // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored, so only the topmost state
    // changes.
    ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 320);  // size kept
}

TEST_F(Window, UserDataTitleAndProcedureAreKept)
{
    int anchor = 0;
    // The return value is the previous user data, which is 0 on a new window.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&anchor)), 0);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)), &anchor);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Proc));

    ASSERT_TRUE(SetWindowTextW(hwnd, L"Caf\u00e9"));
    // Room for two characters and the terminator; the returned length does not count the
    // terminator.
    wchar_t buf[3];
    EXPECT_EQ(GetWindowTextW(hwnd, buf, 3), 2);  // cut to the buffer
    EXPECT_STREQ(buf, L"Ca");
    // SDL titles are UTF-8, so the accented letter becomes two bytes. The title itself is whole;
    // only the read above was cut.
    EXPECT_STREQ(SDL_GetWindowTitle(Win32GetSdlWindow(hwnd)), "Caf\xC3\xA9");
}

TEST_F(Window, ClassesAreNamedCaseInsensitivelyAndOnlyOnce)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = L"kxtestWINDOW";
    // Differs from the fixture's class name in case alone, so it collides with it.
    EXPECT_EQ(RegisterClassW(&wc), 0);  // exists already
    EXPECT_FALSE(UnregisterClassW(L"KxTestWindow", nullptr));  // in use
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    HWND second = CreateWindowExW(0, L"KXTESTWINDOW", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, hwnd);
    EXPECT_FALSE(IsWindowVisible(second));
    DestroyWindow(second);
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(Window, MonitorsComeFromSdlDisplays)
{
    HMONITOR m = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    ASSERT_NE(m, nullptr);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(m, &info));
    SDL_Rect b;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &b), 0);
    EXPECT_EQ(info.rcMonitor.left, b.x);
    EXPECT_EQ(info.rcMonitor.right, b.x + b.w);
    EXPECT_EQ(info.rcMonitor.bottom, b.y + b.h);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_GE(info.rcWork.left, info.rcMonitor.left);
    EXPECT_LE(info.rcWork.right, info.rcMonitor.right);
    EXPECT_STREQ(info.szDevice, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), b.w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), b.h);

    int count = 0;
    // The callback returns TRUE to keep the enumeration going; FALSE would end it after the first
    // monitor. The counter travels as a pointer in the LPARAM.
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL {
            ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, GetSystemMetrics(SM_CMONITORS));
    EXPECT_GE(count, 1);

    // Off every monitor: none, unless a default is asked for.
    SetWindowPos(hwnd, nullptr, -20000, -20000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), m);
    EXPECT_NE(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), nullptr);

    MONITORINFO small{};
    // Too small for the structure, so the size is refused although the monitor is valid.
    small.cbSize = 8;
    EXPECT_FALSE(GetMonitorInfoW(m, &small));
    // The size is valid again, so the next refusal can come only from the unknown handle.
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(99)), &info));
}

TEST_F(Window, CursorPositionFollowsMotionAndSetCursorPos)
{
    PushMotion(12, 34);
    Drain();
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    // The motion event is in client coordinates and GetCursorPos answers in screen ones: 12 + 100
    // and 34 + 80.
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 114);
    ASSERT_TRUE(SetCursorPos(150, 130));
    // Read without a drain in between, so SetCursorPos must take effect at once.
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 130);
    ScreenToClient(hwnd, &p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 50);
}

TEST_F(Window, CursorShowsOnlyWithACursorAndANonNegativeCount)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    SetCursor(arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // SetCursor returns the cursor it replaces. With none set the pointer is hidden, even though
    // the show count has not changed.
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SetCursor(arrow);
    // The count starts at 0, so one hide makes it -1 and hides the pointer while a cursor is still
    // set. One show brings it back to 0, which is enough to be visible.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(Window, WindowProcedureMaySetTheCursorFromSetCursorMessages)
{
    // A class cursor is set by the default procedure on every motion.
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KxWithCursor";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND other = CreateWindowExW(0, L"KxWithCursor", L"", WS_POPUP | WS_VISIBLE, 400, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // Starts with no cursor, so the final check passes only if the motion brings in the class
    // cursor.
    SetCursor(nullptr);
    // Built by hand because PushMotion would address the fixture's window and not this one.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(Win32GetSdlWindow(other));
    e.motion.x = 5;
    e.motion.y = 5;
    SDL_PushEvent(&e);
    Drain();
    EXPECT_EQ(GetCursor(), wc.hCursor);
}

}  // namespace
