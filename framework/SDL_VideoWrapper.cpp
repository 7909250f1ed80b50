/*
 * Passes polling on to SDL; the leading :: selects SDL's function instead of this method calling
 * itself.
 */
#include "framework/SDL_VideoWrapper.h"

int SDL_VideoWrapper::_forceStretch = 1;

int SDL_VideoWrapper::SDL_PollEvent(SDL_Event* event) { return ::SDL_PollEvent(event); }
