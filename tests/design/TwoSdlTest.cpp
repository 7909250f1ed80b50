// The main program uses SDL2 and opens the plug-in, which uses SDL 1.2, with
// RTLD_DEEPBIND.  This proves that both libraries work side by side: the
// probe library binds to SDL 1.2 and SDL2 keeps working afterwards.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using ProbeFn = int (*)(char*, int);

Uint32 ReadPixel(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    SDL_UnlockSurface(s);
    return p;
}

TEST(TwoSdl, PluginSdl12InsideSdl2Process)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("two", 0, 0, 64, 48, 0);
    ASSERT_NE(w, nullptr) << SDL_GetError();

    void* lib = dlopen(KX_SDL12_PROBE, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto probe = reinterpret_cast<ProbeFn>(dlsym(lib, "Sdl12ProbeRun"));
    ASSERT_NE(probe, nullptr);
    char report[256] = {};
    ASSERT_EQ(probe(report, sizeof report), 1) << report;
    const std::string r = report;
    // The probe saw SDL 1.2 with its dummy driver and a correct pixel.
    EXPECT_EQ(r.rfind("1.2.", 0), 0u) << r;
    EXPECT_NE(r.find(" dummy "), std::string::npos) << r;
    EXPECT_NE(r.find("123456"), std::string::npos) << r;
    dlclose(lib);

    // SDL2 is untouched: its version, driver and window still work.
    SDL_version v;
    SDL_GetVersion(&v);
    EXPECT_EQ(v.major, 2);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_STREQ(getenv("SDL_VIDEODRIVER"), "offscreen");
    SDL_Surface* ws = SDL_GetWindowSurface(w);
    ASSERT_NE(ws, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0xab, 0xcd, 0xef)), 0);
    EXPECT_EQ(SDL_UpdateWindowSurface(w), 0) << SDL_GetError();
    Uint8 red, green, blue;
    SDL_GetRGB(ReadPixel(ws, 10, 10), ws->format, &red, &green, &blue);
    EXPECT_EQ(red, 0xab);
    EXPECT_EQ(green, 0xcd);
    EXPECT_EQ(blue, 0xef);
    SDL_PumpEvents();
    SDL_DestroyWindow(w);
    SDL_Quit();
}

} // namespace
