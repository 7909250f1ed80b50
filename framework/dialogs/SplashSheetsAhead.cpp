/*
 * Builds a batch of image sheets on a worker thread and hands them over one by one. Begin fills
 * the list and starts the worker, OnExecute adds the picture to each entry, and Take joins the
 * worker before it searches, so the list needs no lock. Pictures nobody took are deleted by the
 * next Begin or by the destructor.
 */
#include "framework/dialogs/SplashSheetsAhead.h"

#include <utility>

#include "framework/scene/ImageResource.h"

SplashSheetsAhead::~SplashSheetsAhead() {
  Join();
  for (Built& built : _built) delete built.made;
}

bool SplashSheetsAhead::Begin(std::vector<Sheet> sheets) {
  Join();
  for (Built& built : _built) delete built.made;
  _built.clear();
  for (Sheet& sheet : sheets) _built.push_back(Built{std::move(sheet), nullptr});
  if (_built.empty()) return false;
  _joined = false;
  Start();
  if (!GetThread()) {
    // No worker exists to wait for, so Join must go back to doing nothing.
    _joined = true;
    _built.clear();
    return false;
  }
  return true;
}

int SplashSheetsAhead::OnExecute() {
  // The main thread leaves the list alone until it has joined this worker.
  for (Built& built : _built) {
    if (!IsRunning()) break;
    // The splash's own sheets: transparent, no run-length coding.
    built.made = new ImageResource(built.sheet.file, built.sheet.frames, 1, built.sheet.format, true, false);
  }
  SetReturnValue(1);
  return 1;
}

void SplashSheetsAhead::Join() {
  if (_joined) return;
  WaitForEnd();
  _joined = true;
}

ImageResource* SplashSheetsAhead::Take(const std::wstring& file, int frames, SDL_PixelFormat* format) {
  Join();
  for (Built& built : _built) {
    if (!built.made || built.sheet.file != file || built.sheet.frames != frames || built.sheet.format != format)
      continue;
    ImageResource* made = built.made;
    // The caller owns the picture now; clearing the entry prevents a second delete.
    built.made = nullptr;
    if (made->GetSurface()) return made;
    delete made;
    return nullptr;
  }
  return nullptr;
}
