/* A stand-in for the plug-in library: it initialises SDL 1.2 with the dummy
 * video driver (restoring the caller's driver choice afterwards), makes and
 * fills a surface, reads a pixel back and shuts SDL 1.2 down again. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((visibility("default")))
int Sdl12ProbeRun(char* report, int reportSize)
{
    const SDL_version* v = SDL_Linked_Version();
    char saved[64] = "";
    const char* old = getenv("SDL_VIDEODRIVER");
    int hadOld = old != NULL;
    if (hadOld) {
        strncpy(saved, old, sizeof saved - 1);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == 0;
    if (hadOld) {
        setenv("SDL_VIDEODRIVER", saved, 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    if (!ok) {
        snprintf(report, reportSize, "SDL_Init failed: %s", SDL_GetError());
        return 0;
    }
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32,
                                          0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    Uint32 pixel = 0;
    if (s) {
        SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0x12, 0x34, 0x56));
        SDL_LockSurface(s);
        pixel = ((Uint32*)s->pixels)[5 * (s->pitch / 4) + 7];
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    SDL_Quit();
    snprintf(report, reportSize, "%d.%d.%d %s %06x", v->major, v->minor, v->patch,
             driver, (unsigned)(pixel & 0xffffff));
    return s != NULL;
}
