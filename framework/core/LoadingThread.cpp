/*
 * Waits on a worker thread for the start signal, runs the one job chosen at construction and
 * stores its result. Two atomic flags, _started and _giveUp, carry the signals from other threads
 * to the worker. The job number and the section names are set before the worker starts and are not
 * changed afterwards, so they need no lock.
 */
#include "framework/core/LoadingThread.h"

#include <exception>

#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"

LoadingThread::LoadingThread(Framework* owner, int job, bool start, const std::wstring& section,
                             const std::wstring& extraSection)
    : Thread(owner), _owner(owner), _job(job), _started(start) {
  SetName(L"LoadingThread");
  if (job == kJobImageSection) {
    _section = section;
    _extraSection = extraSection;
  }
  // Comes last because OnExecute may run at once and reads the members set above.
  Start();
}

LoadingThread::~LoadingThread() {
  // Set before the wait: a worker still polling for _started would otherwise never end.
  _giveUp.store(true, std::memory_order_release);
  // The worker runs this class's OnExecute: it must end before the members go.
  WaitForEnd();
}

void LoadingThread::StartLoading() { _started.store(true, std::memory_order_release); }

bool LoadingThread::WasStarted() { return _started.load(std::memory_order_acquire); }

void LoadingThread::Kill() {
  _giveUp.store(true, std::memory_order_release);
  Thread::Kill();
}

int LoadingThread::OnExecute() {
  while (!_started.load(std::memory_order_acquire)) {
    // Looked at only before the job; a job that has begun runs to its end.
    if (_giveUp.load(std::memory_order_acquire)) {
      SetReturnValue(0);
      SetRunning(false);
      return 0;
    }
    SDL_Delay(kPollMs);
  }
  int result = 0;
  if (_job == kJobMenu && _owner) {
    result = _owner->LoadMenuResources(true);
  } else if (_job == kJobGame && _owner) {
    result = _owner->LoadGameResources(true);
  } else if (_job >= kJobOtherFirst && _owner) {
    result = _owner->LoadOtherResources(_job, true);
  } else if (_job == kJobImageSection) {
    result = 1;
    try {
      ImageResources* registry = ImageResources::_self;
      if (!registry) {
        DebugOut(L"No image registry to load the section into, " + _section);
        result = 0;
      } else {
        registry->LoadAssets(_section);
        if (!_extraSection.empty()) ImageResources::Load(_extraSection);
      }
    } catch (const std::exception&) {
      result = 0;
    }
  }
  SetReturnValue(result);
  SetRunning(false);
  return result;
}
