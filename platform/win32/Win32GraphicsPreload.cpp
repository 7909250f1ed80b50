// The OpenGL libraries that SDL and the OpenGL vendor library would load on
// the main thread, loaded ahead on a thread: the library SDL opens for its
// OpenGL windows ("libGL.so.1") and Mesa's driver, one file under every name
// of its drivers, so the software driver's name, which is always there,
// loads the one every Mesa driver runs in.  The handles are kept for the
// whole run, as SDL keeps its own.  A library that is not there is skipped:
// SDL reports what it cannot find itself.
#include "platform/win32/Win32GraphicsPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

struct Preload {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    // A load nobody waited for (the window system never started) ends
    // before the process does.
    ~Preload()
    {
        if (thread.joinable())
            thread.join();
    }
};

Preload& ThePreload()
{
    static Preload preload;
    return preload;
}

void LoadLibraries()
{
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    const std::string folder = Win32GraphicsDriverFolder(gl);
    // Local: Mesa's loader opens it again as it needs it; where another
    // vendor's OpenGL runs, its names stay out of everyone's way.
    if (!folder.empty())
        dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::string Win32GraphicsDriverFolder(void* glLibrary)
{
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        const char* end = std::strchr(path, ':');
        return end ? std::string(path, end) : std::string(path);
    }
    char origin[PATH_MAX + 1] = {};
    if (!glLibrary || dlinfo(glLibrary, RTLD_DI_ORIGIN, origin) != 0 || !origin[0])
        return std::string();
    return std::string(origin) + "/dri";
}

bool Win32GraphicsPreloadHelps()
{
    // Only an X server's connection takes long enough to hide the load
    // behind; the offscreen driver loads its OpenGL at once.
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && *driver && std::strcmp(driver, "x11") != 0))
        return false;
    // A program told to use another OpenGL library, or another vendor's,
    // loads that itself.
    if (std::getenv("SDL_OPENGL_LIBRARY") || std::getenv("SDL_VIDEO_GL_DRIVER"))
        return false;
    const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
    return !vendor || std::strcmp(vendor, "mesa") == 0;
}

void Win32PreloadGraphicsLibraries()
{
    if (!Win32GraphicsPreloadHelps())
        return;
    Preload& p = ThePreload();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.started)
        return;
    p.started = true;
    try {
        p.thread = std::thread(&LoadLibraries);
    } catch (const std::system_error&) {
        // No thread to spare: SDL loads the libraries when it needs them.
    }
}

void Win32AwaitGraphicsLibraries()
{
    Preload& p = ThePreload();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.thread.joinable())
        p.thread.join();
}
