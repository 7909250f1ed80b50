// On a real X server: a new window is black before anything is drawn into
// it.
// SDL's video driver is chosen once a process and the other tests use the
// offscreen one, so these checks run this test executable again, in a
// process of its own, on a virtual X server of their own (Xvfb), whose
// root window the check paints white first: a window without a background
// of its own would let that through.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "platform/win32/Win32.h"
#include "tests/shell/VirtualXServer.h"

#ifdef KX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr const char* kX11ChildVariable = "KX_WIN32_X11_CHILD";

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// The pixels of the window's X window that are not black, out of all.
long NotBlackPixels(SDL_Window* window, long* all) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    *all = 0;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    Display* x = info.info.x11.display;
    XSync(x, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, info.info.x11.window, &a) || a.map_state != IsViewable) return -1;
    XImage* image = XGetImage(x, info.info.x11.window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return -1;
    long notBlack = 0;
    for (int y = 0; y < a.height; ++y)
        for (int px = 0; px < a.width; ++px)
            if ((XGetPixel(image, px, y) & 0xffffffu) != 0) ++notBlack;
    *all = long(a.width) * a.height;
    XDestroyImage(image);
    return notBlack;
}

struct WindowCase {
    const char* what;
    DWORD style;
};

TEST(Win32WindowX11Child, ANewWindowIsBlackBeforeItsFirstFrame) {
    if (!std::getenv(kX11ChildVariable)) GTEST_SKIP() << "run by Win32WindowX11 on its own X server";
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "x11");
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Plain;
    wc.lpszClassName = L"KxBlackWindow";
    ASSERT_NE(RegisterClassW(&wc), 0);
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const Window root = DefaultRootWindow(x);
    XSetWindowBackground(x, root, WhitePixel(x, DefaultScreen(x)));
    XClearWindow(x, root);
    XSync(x, False);
    const WindowCase cases[] = {
        {"a framed window shown later", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
        {"a pop-up made visible", WS_POPUP | WS_VISIBLE},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND hwnd = CreateWindowExW(0, L"KxBlackWindow", L"black", c.style, 40, 30, 320, 240, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        SDL_PumpEvents();
        long all = 0;
        const long notBlack = NotBlackPixels(Win32GetSdlWindow(hwnd), &all);
        ASSERT_GE(notBlack, 0) << "the window could not be read";
        EXPECT_GT(all, 0);
        EXPECT_EQ(notBlack, 0) << "of " << all << " pixels, before anything was drawn";
        DestroyWindow(hwnd);
    }
    Win32Shutdown();
    XCloseDisplay(x);
}

TEST(Win32WindowX11, ChecksOnABareServer) {
    if (std::getenv(kX11ChildVariable)) GTEST_SKIP() << "the child run";
    if (!kxtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    kxtest::VirtualXServer server;
    ASSERT_TRUE(server.Started()) << "the virtual X server did not start";
    EXPECT_TRUE(server.RunSelf("Win32WindowX11Child.*", kX11ChildVariable, "1"))
        << "the checks on the X server failed (output above)";
}

}  // namespace
#endif
