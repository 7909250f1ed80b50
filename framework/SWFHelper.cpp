/*
 * Answers null for any path, so there is no surface to free.
 */
#include "framework/SWFHelper.h"

SDL_Surface* SWFHelperLoadAsSDLSurface(const std::wstring&) { return nullptr; }
