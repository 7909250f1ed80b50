// Flash frames as images: "renderswf://" image paths rendered by a movie
// into a new surface, the full-screen movie whose frames the cast draws as
// its background, and a movie frame rendered once as a background.  All go
// through the Flash binding (FlashPlayerControl.h) and answer null or
// false at once while Flash is off.
//
//   SWFHelper.cpp        the "renderswf://" loader
//   SWFHelperMovies.cpp  the full-screen movie and the Flash background
//
// A "renderswf://" path: the movie name, then optionally "?" and a
// parameter text of name=value pairs joined by "&" (the movie's variables
// and the loader's keys "cfg=", "section=", "width=", "height=",
// "frames=", "play=true", "call="); without "?" it is
// "cfg=cfg/renderswf.cfg".  Texts beyond kMaxSwfText characters are
// refused with a log line.
//
// Threads: the loader runs on whichever thread loads the image, inside the
// image decode lock; the movies run on the engine's thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "framework/scene/FlashPlayerControl.h"

class Image;

// The longest movie name, parameter text, settings file, section or call
// name (the loader's text buffers hold 2048 characters with the end mark).
constexpr size_t kMaxSwfText = 2047;
// A frame's side: a row of 32-bit pixels must fit SDL 1.2's 16-bit pitch.
constexpr int kMaxSwfFrameSide = 16383;
// Frames captured at most, and the tallest stacked surface.
constexpr int kMaxSwfFrames = 4096;
constexpr int kMaxSwfSurfaceSide = 65535;
// The largest surface made, in bytes (4096 x 4096 pixels).
constexpr size_t kMaxSwfSurfaceBytes = size_t{64} << 20;

// A new surface (the caller's), or null.
SDL_Surface* SWFHelperLoadAsSDLSurface(const std::wstring& path);

// The full-screen movie (one at a time).
bool PlayFullScreenFlashMovie(const std::wstring& movie, bool keepLastFrame, int startFrame, int stopFrame);
void AnimateFullScreenFlashMovie();
void CaptureFullScreenFlashFrame();
void CloseFullScreenFlashMovie();
// True while the movie's window answers that it plays.
bool FullScreenFlashMoviePlaying();
bool FullScreenFlashKeepLastFrame();
Image* FullScreenFlashFrameImage();
FlashWindow FullScreenFlashWindow();

// The Flash background: one frame rendered into an image of the
// application's size, kept until released.
bool RenderFlashBackground(const std::wstring& movie, int frame);
void ReleaseFlashBackground();
Image* FlashBackgroundImage();

// The listener of the full-screen and background windows: keeps the bits
// of the last paint notification.
void FlashFrameListener(FlashWindow window, intptr_t parameter, const FlashNotification& notification);
