// CastMemberFlash: a sprite that shows a Flash movie.  A player window
// plays the movie, the player reports the rectangles that changed, and the
// member copies them from the player's frame bitmap (32-bit, bottom-up)
// into its own canvas every few frames; the cast then draws it like any
// sprite.  Pointer and key input given to the member goes on to the player,
// and the movie can call the program (OnFlashExternalInterfaceCall,
// OnFlashFSCommand) and be called (FlashCallFunction).
//
// With Flash off (FlashPlayerControl.h: no player library) the member has
// no window and stays blank, and every Flash operation does nothing or
// answers -1, false or "".
//
// Ownership: the member owns its player window; its canvas belongs to the
// sprite's image.  The canvas is always 32 bits a pixel, since frames are
// copied four bytes a pixel.  Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"
#include "framework/scene/FlashPlayerControl.h"
#include "framework/core/Rectangle.h"

class CastMemberFlash : public CastMemberImage {
 public:
  CastMemberFlash(Cast* cast, int x, int y, int width, int height, int priority, SDL_PixelFormat* format);
  CastMemberFlash(Cast* cast, const std::wstring& movie, int x, int y, int width, int height, int priority,
                  SDL_PixelFormat* format);
  ~CastMemberFlash() override;

  int GetClassMemberType() override { return 15; }
  void Animate(unsigned now) override;
  void AdjustPauseTimes(unsigned pauseMs) override;
  void Paint(Canvas* canvas, Fr::Rectangle* dirty) override;
  bool MouseDown(int x, int y, int button) override;
  bool MouseUp(int x, int y, int button) override;
  bool MouseMove(int x, int y, bool inside) override;
  bool MouseDrag(int x, int y) override;
  // Forward to the player; false, so the key stays available to others.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  void OnPause() override {}
  void OnResume() override {}

  // The movie's calls; a game derives from the member to answer them.
  virtual std::wstring OnFlashExternalInterfaceCall(const std::wstring& request) { return std::wstring(); }
  virtual void OnFlashFSCommand(const std::wstring& command, const std::wstring& arguments) {}

  void FlashLoadMovie(const std::wstring& movie);
  void FlashLoadMovieEx(const std::wstring& movie, ConfigFile* settings, const std::wstring& section);
  void SetFlashVariablesFromCfgSection(ConfigFile* settings, const std::wstring& section);
  void FlashPlay();
  void FlashStop();
  int FlashCurrentFrame();
  int FlashTotalFrames();
  void FlashGoForward();
  void FlashGoBackward();
  void FlashRewind();
  void FlashGotoFrame(int frame);
  bool FlashIsPlaying();
  bool FlashLoop();
  void FlashLoop(bool loop);
  void FlashBackGroundColor(Color color);
  Color FlashBackGroundColor();
  std::wstring FlashCallFunction(const std::wstring& name, const std::wstring& first, const std::wstring& second);
  // `count` wide-text (const wchar_t*) arguments follow the count.
  std::wstring FlashCallFunctionEx(const std::wstring& name, int count, ...);
  void ImageUpdating(bool on) { _imageUpdatingOff = !on; }
  bool ImageUpdating() const { return !_imageUpdatingOff; }
  void SetImageUpdateFrequency(int frequency, bool now);
  int GetImageUpdateFrequency() const { return _imageUpdateFrequency; }
  void AddUpdateRect(const Fr::Rectangle& rect);
  void FlashUpdate();
  void CopyUpdatedRectFromFlashPlayer();
  void CopyUpdatedRectsFromUpsideDownDIB(const void* bits);

  // Test views.
  FlashWindow GetFlashWindow() const { return _flashWindow; }
  const std::vector<Fr::Rectangle>& GetUpdateRects() const { return _updateRects; }
  int GetUpdateCountdown() const { return _updateCountdown; }
  int GetCurrentFrame() const { return _currentFrame; }
  const std::wstring& GetMoviePath() const { return _moviePath; }
  bool UsesFlashAlpha() const { return _useFlashAlpha; }
  bool CanvasHasAlpha() const { return _canvasHasAlpha; }
  // The Windows virtual key of an SDL key, 0 when it has none.
  static int VirtualKeyOf(int sdlKey);

 protected:
  void Init(int x, int y, int width, int height, int priority, SDL_PixelFormat* format);
  void UpdateFrame();
  void FlashFree();

 private:
  static void PlayerListener(FlashWindow window, intptr_t parameter, const FlashNotification& notification);
  void Notified(const FlashNotification& notification);
  bool Loaded() const { return _movieLoaded && _flashWindow; }
  void SendSimple(unsigned message);

  int _currentFrame = -1;
  int _updateCountdown = 0;
  int _imageUpdateFrequency = 1;
  bool _imageUpdatingOff = false;
  bool _movieLoaded = false;
  FlashWindow _flashWindow = nullptr;
  std::wstring _moviePath;
  bool _useFlashAlpha = false;
  bool _canvasHasAlpha = false;
  std::vector<Fr::Rectangle> _updateRects;
};
