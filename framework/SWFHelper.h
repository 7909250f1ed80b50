// The Flash frame loader: turns an image path that begins with
// "renderswf://" into a surface drawn by a movie.  Movies cannot be played
// by the plug-in yet, so it answers null and the image stays empty.
#pragma once

#include <SDL.h>

#include <string>

// A new surface (the caller's), or null.
SDL_Surface* SWFHelperLoadAsSDLSurface(const std::wstring& path);
