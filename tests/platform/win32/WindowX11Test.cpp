// On a real X server: a new window is black before anything is drawn into
// it, and the OpenGL libraries load ahead of the window system's start.
// SDL's video driver is chosen once a process and the other tests use the
// offscreen one, so these checks run this test executable again, in a
// process of its own, on a virtual X server of their own (Xvfb), whose
// root window the check paints white first: a window without a background
// of its own would let that through.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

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
    // A process of its own again: the first check loaded OpenGL.
    EXPECT_TRUE(server.RunSelf("Win32GraphicsPreloadChild.*", kX11ChildVariable, "1"))
        << "the preload's check failed (output above)";
}

// The preload in a process that has loaded no OpenGL yet: afterwards the
// OpenGL library and the driver are in memory before SDL asks for them.
TEST(Win32GraphicsPreloadChild, TheLibrariesAreInMemoryBeforeTheWindowSystemStarts) {
    if (!std::getenv(kX11ChildVariable)) GTEST_SKIP() << "run by Win32WindowX11 in a process of its own";
    if (dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD)) GTEST_SKIP() << "OpenGL was loaded already";
    Win32PreloadGraphicsLibraries();
    Win32AwaitGraphicsLibraries();
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(gl, nullptr) << "the OpenGL library was not loaded";
    const std::string driver = Win32GraphicsDriverFolder(gl) + "/swrast_dri.so";
    if (!std::filesystem::exists(driver)) GTEST_SKIP() << "no Mesa driver at " << driver;
    EXPECT_NE(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << driver << " was not loaded";
}

}  // namespace
#endif

namespace {

TEST(Win32GraphicsDriverFolder, TheDriverFolderComesFromTheDriversPathFirst) {
    const char* kept = std::getenv("LIBGL_DRIVERS_PATH");
    const std::string keptValue = kept ? kept : "";
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"/opt/mesa/dri", "/opt/mesa/dri"},
        {"/first/dri:/second/dri", "/first/dri"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ::setenv("LIBGL_DRIVERS_PATH", c.path, 1);
        EXPECT_EQ(Win32GraphicsDriverFolder(nullptr), c.folder);
    }
    ::unsetenv("LIBGL_DRIVERS_PATH");
    // Without a path, the folder beside the loaded OpenGL library; without
    // that library, none.
    EXPECT_EQ(Win32GraphicsDriverFolder(nullptr), "");
    if (void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD)) {
        const std::string folder = Win32GraphicsDriverFolder(libc);
        EXPECT_TRUE(folder.size() > 4 && folder.compare(folder.size() - 4, 4, "/dri") == 0) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder.substr(0, folder.size() - 4) + "/libc.so.6")) << folder;
    }
    if (kept) ::setenv("LIBGL_DRIVERS_PATH", keptValue.c_str(), 1);
}

}  // namespace

namespace {

// The environment a preload case runs in; what it changed goes back after.
class PreloadEnvironment {
public:
    static constexpr const char* kNames[] = {"DISPLAY", "SDL_VIDEODRIVER", "SDL_OPENGL_LIBRARY", "SDL_VIDEO_GL_DRIVER",
                                             "__GLX_VENDOR_LIBRARY_NAME"};
    PreloadEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            const char* v = std::getenv(kNames[i]);
            had_[i] = v != nullptr;
            kept_[i] = v ? v : "";
            ::unsetenv(kNames[i]);
        }
    }
    ~PreloadEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (had_[i])
                ::setenv(kNames[i], kept_[i].c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }

private:
    bool had_[std::size(kNames)] = {};
    std::string kept_[std::size(kNames)];
};

TEST(Win32GraphicsPreload, RunsOnlyWhereAnXServersMesaOpenGLWillLoad) {
    struct Case {
        const char* what;
        const char* display;
        const char* driver;
        const char* variable;  // another variable set, or none
        const char* value;
        bool helps;
    };
    const Case cases[] = {
        {"an X display, no driver named", ":5", nullptr, nullptr, nullptr, true},
        {"an X display, the x11 driver named", ":5", "x11", nullptr, nullptr, true},
        {"no X display", nullptr, nullptr, nullptr, nullptr, false},
        {"an empty X display", "", nullptr, nullptr, nullptr, false},
        {"the offscreen driver", ":5", "offscreen", nullptr, nullptr, false},
        {"the wayland driver", ":5", "wayland", nullptr, nullptr, false},
        {"another OpenGL library", ":5", "x11", "SDL_OPENGL_LIBRARY", "/opt/gl/libGL.so", false},
        {"another OpenGL library named the other way", ":5", nullptr, "SDL_VIDEO_GL_DRIVER", "libOSMesa.so", false},
        {"another vendor", ":5", nullptr, "__GLX_VENDOR_LIBRARY_NAME", "nvidia", false},
        {"Mesa named", ":5", nullptr, "__GLX_VENDOR_LIBRARY_NAME", "mesa", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreloadEnvironment environment;
        if (c.display)
            ::setenv("DISPLAY", c.display, 1);
        if (c.driver)
            ::setenv("SDL_VIDEODRIVER", c.driver, 1);
        if (c.variable)
            ::setenv(c.variable, c.value, 1);
        EXPECT_EQ(Win32GraphicsPreloadHelps(), c.helps);
    }
}

}  // namespace
