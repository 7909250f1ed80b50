// The full-screen Flash movie and the Flash background: hidden player
// windows of the application's size whose painted frames are copied, row by
// row from the bottom-up bitmap, into images the cast draws.  Depends on
// the Flash binding, Canvas and Image (the frame images) and the Framework
// (application size, high detail).
#include <cstring>

#include "framework/scene/Canvas.h"
#include "framework/core/Framework.h"
#include "framework/scene/Image.h"
#include "framework/scene/SWFHelper.h"

namespace {

// Renders Flash movies off screen and copies their painted frames into images, for one full-screen
// movie and one background at a time. Both share the single state record below, including the
// pointer to the last painted bits. A frame travels in one fixed order: RequestPaint clears that
// pointer and sends the paint message, FlashFrameListener stores the bits the player reports, and
// CopyPaintedBits reads them right after. The full-screen movie is opened by
// PlayFullScreenFlashMovie, driven by repeated AnimateFullScreenFlashMovie calls and ended by
// CloseFullScreenFlashMovie; the background is captured once and then held until released.
struct FlashMovieState {
  FlashWindow fullScreenFlashWindow = nullptr;
  Image* fullScreenFlashFrameImage = nullptr;  // owns its canvas
  bool fullScreenFlashKeepLastFrame = false;
  int fullScreenFlashStopFrame = 0;
  int fullScreenFlashCountdown = 0;
  int fullScreenFlashInterval = 3;
  FlashWindow flashBackgroundWindow = nullptr;
  Image* flashBackgroundImage = nullptr;  // owns its canvas
  const void* flashPaintedBits = nullptr;
};

FlashMovieState& Movies() {
  static FlashMovieState state;
  return state;
}

// Without an application the movies fall back to 800 x 600 and high detail.
int MovieAppW() { return Framework::GetApp() ? Framework::GetApp()->GetAppWidth() : 800; }
int MovieAppH() { return Framework::GetApp() ? Framework::GetApp()->GetAppHeight() : 600; }
bool MovieHighDetail() { return !Framework::GetApp() || Framework::GetApp()->GetHighDetail(); }

// Frames are copied four bytes a pixel, so the frame images are 32-bit
// whatever the default format is (a 16-bit canvas would be overrun).
Image* NewMovieFrameImage(const wchar_t* name) {
  // The alpha mask is 0, so the pixels carry no alpha of their own and the fourth byte copied from
  // the player is ignored.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, MovieAppW(), MovieAppH(), 32, 0x00FF0000, 0x0000FF00,
                                        0x000000FF, 0);
  auto* canvas = new Canvas(s);
  canvas->SetName(name);
  auto* image = new Image(canvas);
  image->ForceCanvasDelete();
  return image;
}

// A hidden window of the application's size on a black background, its
// paints reported to FlashFrameListener, with the movie loaded; null when
// the window cannot be made.
FlashWindow OpenMovieWindow(const std::wstring& movie) {
  FlashPlayerControl* player = BoundFlashPlayer();
  FlashWindow window = player ? player->CreatePlayerWindow(FlashParentWindow(), MovieAppW(), MovieAppH(), false)
                              : nullptr;
  if (!window) return nullptr;
  FlashColorRecord black;
  FlashSend(window, FlashMessages::kPutBackground, black);
  // The listener is set before the movie loads, so no paint from the loading onwards goes
  // unreported.
  player->SetEventListener(window, FlashFrameListener, 0);
  // The converted path needs a named variable: the load record holds only a pointer to its
  // characters, which must live until FlashSend returns.
  const std::string path = FlashMoviePath(movie);
  FlashTextRecord load;
  load.text = path.c_str();
  FlashSend(window, FlashMessages::kLoadMovie, load);
  return window;
}

// Copies the bits of the last paint into the image: false when its surface
// does not lock.
bool CopyPaintedBits(Image* image) {
  SDL_Surface* s = image && image->GetCanvas() ? image->GetCanvas()->GetSurface() : nullptr;
  if (!s) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const auto* bits = static_cast<const unsigned char*>(Movies().flashPaintedBits);
  // With no bits, or a surface that is not 32-bit, the image keeps the pixels it had and the
  // result is still true.
  if (bits && s->format->BytesPerPixel == 4) {
    // The source row length is taken from the surface, not from the bitmap. This holds because
    // window and image are both made with MovieAppW and MovieAppH in the same call; a window of
    // another size would shear the picture or read past its end.
    const size_t row = static_cast<size_t>(s->w) * 4;
    for (int r = 0; r < s->h; ++r) {
      // The bitmap's last row is the top of the picture. At 800 x 600 a row is 3200 bytes, so
      // surface row 0 comes from byte 599 * 3200 = 1916800 and row 599 from byte 0. The surface
      // steps by its own pitch, which may exceed the row.
      std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(r) * s->pitch,
                  bits + static_cast<size_t>(s->h - 1 - r) * row, row);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

void RequestPaint(FlashWindow window) {
  // Cleared first because both windows share the pointer: if this paint reports nothing, bits of
  // an earlier paint, perhaps from a window since destroyed, must not be copied.
  Movies().flashPaintedBits = nullptr;
  if (BoundFlashPlayer()) BoundFlashPlayer()->SendPlayerMessage(window, FlashMessages::kPaint, 0, nullptr);
}

}  // namespace

// Keeps the address only, not the pixels, and does not look at which window painted, so the bits
// have to be copied before another paint is requested.
void FlashFrameListener(FlashWindow, intptr_t, const FlashNotification& notification) {
  if (notification.code == FlashNotifications::kPainted) Movies().flashPaintedBits = notification.bits;
}

bool PlayFullScreenFlashMovie(const std::wstring& movie, bool keepLastFrame, int startFrame, int stopFrame) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player) return false;
  FlashMovieState& m = Movies();
  // The old window and image are released here, as the assignments below would otherwise lose
  // them.
  if (m.fullScreenFlashWindow) CloseFullScreenFlashMovie();
  m.fullScreenFlashKeepLastFrame = keepLastFrame;
  m.fullScreenFlashWindow = OpenMovieWindow(movie);
  if (!m.fullScreenFlashWindow) return false;
  FlashIntRecord quality;
  quality.value = MovieHighDetail() ? 1 : 0;
  FlashSend(m.fullScreenFlashWindow, FlashMessages::kQuality, quality);
  FlashIntRecord start;
  start.value = startFrame;
  FlashSend(m.fullScreenFlashWindow, FlashMessages::kGotoFrame, start);
  player->Play(m.fullScreenFlashWindow);
  FlashShortRecord loop;
  FlashSend(m.fullScreenFlashWindow, FlashMessages::kPutLoop, loop);
  m.fullScreenFlashFrameImage = NewMovieFrameImage(L"imgBGCanvas - 2");
  m.fullScreenFlashStopFrame = stopFrame;
  // A countdown of 0 makes the first AnimateFullScreenFlashMovie call capture at once, so the new
  // image is filled without waiting an interval.
  m.fullScreenFlashCountdown = 0;
  m.fullScreenFlashInterval = MovieHighDetail() ? 3 : 6;
  return true;
}

void AnimateFullScreenFlashMovie() {
  FlashPlayerControl* player = BoundFlashPlayer();
  FlashMovieState& m = Movies();
  if (!player || !m.fullScreenFlashWindow) return;
  // A stop frame of 0 means the movie has none.
  if (m.fullScreenFlashStopFrame != 0) {
    FlashIntRecord current;
    // The movie can run past the stop frame between two calls, hence the comparison with >= and
    // the jump back: with stop frame 40 and current frame 42 it returns to 40 and stops there.
    if (FlashSend(m.fullScreenFlashWindow, FlashMessages::kCurrentFrame, current) &&
        current.value >= m.fullScreenFlashStopFrame) {
      FlashIntRecord go;
      go.value = m.fullScreenFlashStopFrame;
      FlashSend(m.fullScreenFlashWindow, FlashMessages::kGotoFrame, go);
      player->Stop(m.fullScreenFlashWindow);
    }
  }
  // With interval 3 the captures fall on calls 1, 4, 7 and so on; with 6, on calls 1, 7, 13.
  if (--m.fullScreenFlashCountdown <= 0) {
    CaptureFullScreenFlashFrame();
    m.fullScreenFlashCountdown = m.fullScreenFlashInterval;
  }
}

void CaptureFullScreenFlashFrame() {
  FlashMovieState& m = Movies();
  if (!BoundFlashPlayer() || !m.fullScreenFlashWindow) return;
  RequestPaint(m.fullScreenFlashWindow);
  CopyPaintedBits(m.fullScreenFlashFrameImage);
}

// Deletes the frame image, so pointers from FullScreenFlashFrameImage end here. The
// keep-last-frame flag survives until the next play.
void CloseFullScreenFlashMovie() {
  FlashPlayerControl* player = BoundFlashPlayer();
  FlashMovieState& m = Movies();
  if (!player || !m.fullScreenFlashWindow) return;
  player->Stop(m.fullScreenFlashWindow);
  player->DestroyPlayerWindow(m.fullScreenFlashWindow);
  m.fullScreenFlashWindow = nullptr;
  delete m.fullScreenFlashFrameImage;
  m.fullScreenFlashFrameImage = nullptr;
}

bool FullScreenFlashMoviePlaying() {
  FlashMovieState& m = Movies();
  if (!BoundFlashPlayer() || !m.fullScreenFlashWindow) return false;
  FlashShortRecord playing;
  // The player answers with an automation boolean, in which true is -1, not 1.
  return FlashSend(m.fullScreenFlashWindow, FlashMessages::kIsPlaying, playing) && playing.value == -1;
}

bool FullScreenFlashKeepLastFrame() { return Movies().fullScreenFlashKeepLastFrame; }

Image* FullScreenFlashFrameImage() { return Movies().fullScreenFlashFrameImage; }

FlashWindow FullScreenFlashWindow() { return Movies().fullScreenFlashWindow; }

bool RenderFlashBackground(const std::wstring& movie, int frame) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player) return false;
  FlashMovieState& m = Movies();
  // The earlier background goes before the new window is tried, so a failure leaves none.
  ReleaseFlashBackground();  // one at a time
  m.flashBackgroundWindow = OpenMovieWindow(movie);
  if (!m.flashBackgroundWindow) return false;
  FlashIntRecord quality;
  quality.value = 3;
  FlashSend(m.flashBackgroundWindow, FlashMessages::kQuality, quality);
  // Stopped before the jump, so that the movie rests on the requested frame when it is painted.
  player->Stop(m.flashBackgroundWindow);
  FlashIntRecord go;
  go.value = frame;
  FlashSend(m.flashBackgroundWindow, FlashMessages::kGotoFrame, go);
  delete m.flashBackgroundImage;
  m.flashBackgroundImage = NewMovieFrameImage(L"imgBGCanvas - 1");
  RequestPaint(m.flashBackgroundWindow);
  if (!CopyPaintedBits(m.flashBackgroundImage)) {
    ReleaseFlashBackground();
    return false;
  }
  return true;
}

// The window marks whether a background exists. Without a bound player it is only forgotten, but
// the image is still deleted.
void ReleaseFlashBackground() {
  FlashMovieState& m = Movies();
  if (!m.flashBackgroundWindow) return;
  if (BoundFlashPlayer()) BoundFlashPlayer()->DestroyPlayerWindow(m.flashBackgroundWindow);
  m.flashBackgroundWindow = nullptr;
  delete m.flashBackgroundImage;
  m.flashBackgroundImage = nullptr;
}

Image* FlashBackgroundImage() { return Movies().flashBackgroundImage; }
