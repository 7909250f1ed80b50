// SplashSheetsAhead: the splash's pictures (the description's background and
// each animation's sheet) built on a thread of their own while the shell's
// first state runs, so that the state that builds the splash finds them
// built instead of decoding them in its frame.
//
// The main thread names the sheets (file and format, as the splash would
// build them) and starts the worker; the worker builds each one (an image
// sheet may be built by a thread of its own, as the loading threads do);
// the main thread then takes a sheet by file and format, waiting for the
// worker when it is still at work (never longer than building the sheets
// itself would take), or builds it itself when none was named.  Sheets not
// taken go with this object.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "framework/core/Thread.h"

class ImageResource;

class SplashSheetsAhead : public Thread {
 public:
  struct Sheet {
    std::wstring file;
    int frames = 1;                   // frames in the one row
    SDL_PixelFormat* format = nullptr;  // null: the default format
  };

  SplashSheetsAhead() = default;
  ~SplashSheetsAhead() override;

  // Main thread: names the sheets and starts the worker; false when no
  // worker could start (nothing is then built ahead).
  bool Begin(std::vector<Sheet> sheets);
  // Main thread: the sheet built ahead for `file` with this division and
  // format, now the caller's; null when none was named or the file gave no
  // picture (the caller builds it, and says why, as it always does).
  ImageResource* Take(const std::wstring& file, int frames, SDL_PixelFormat* format);

  int OnExecute() override;

 private:
  struct Built {
    Sheet sheet;
    ImageResource* made = nullptr;
  };
  // Waits for the worker once; then only the main thread touches _built.
  void Join();
  std::vector<Built> _built;
  bool _joined = true;
};
