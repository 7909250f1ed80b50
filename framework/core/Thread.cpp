/*
 * Runs OnExecute on an SDL thread and tracks it with atomic flags. Start launches the worker,
 * ThreadFunction runs it and marks its end, and WaitForEnd joins it. Stop and Pause only set flags
 * and call hooks, so OnExecute has to check the flags itself.
 */
#include "framework/core/Thread.h"

std::atomic<Thread::Creator> Thread::_creator{nullptr};

void Thread::SetCreator(Creator creator) { _creator.store(creator); }

Thread::Thread() { SetName(L"Thread"); }

Thread::Thread(MessageHandler* parent) : MessageHandler(parent) { SetName(L"Thread"); }

Thread::~Thread() {
  if (_running.load(std::memory_order_acquire)) {
    _running.store(false, std::memory_order_release);
    Thread::OnStop();
  }
  WaitForEnd();
}

SDL_Thread* Thread::GetThread() {
  std::lock_guard<std::mutex> lock(_handleMutex);
  return _thread;
}

unsigned Thread::GetThreadID() { return _threadId.load(std::memory_order_acquire); }

void Thread::Start() {
  if (_running.load(std::memory_order_acquire)) return;
  // A worker of an earlier start that was told to stop is waited for, so no
  // SDL thread is ever left unjoined.
  WaitForEnd();
  // Set before the thread exists; set later, it could overwrite the Stop of a worker that ends at
  // once.
  _running.store(true, std::memory_order_release);
  _returnValue.store(0, std::memory_order_release);
  OnStart();
  // Held during creation, so GetThread waits until the handle is stored.
  std::lock_guard<std::mutex> lock(_handleMutex);
  Creator create = _creator.load();
  _thread = create ? create(&Thread::ThreadFunction, this) : SDL_CreateThread(&Thread::ThreadFunction, this);
  if (!_thread) {
    // Nothing will ever clear the flag of a thread that does not exist, and
    // every wait for it would hang.
    _running.store(false, std::memory_order_release);
    DebugVar2(-1, L"Thread could not be created: %s", SDL_GetError());
    return;
  }
  _threadId.store(SDL_GetThreadID(_thread), std::memory_order_release);
}

int Thread::ThreadFunction(void* object) {
  Thread* self = static_cast<Thread*>(object);
  int result = self->OnExecute();
  // Skipped when another call has cleared the flag; after Kill, OnStop comes from Kill's own Stop.
  if (self->IsRunning()) self->Stop();
  return result;
}

int Thread::OnExecute() {
  SetReturnValue(0);
  return 0;
}

void Thread::Stop() {
  _running.store(false, std::memory_order_release);
  OnStop();
}

void Thread::Pause() {
  _paused.store(true, std::memory_order_release);
  OnPause();
}

void Thread::Resume() {
  _paused.store(false, std::memory_order_release);
  OnResume();
}

bool Thread::IsPaused() { return _paused.load(std::memory_order_acquire); }

bool Thread::IsRunning() { return _running.load(std::memory_order_acquire); }

// Does not force the worker to end: it clears the flag and waits until OnExecute returns. The -1
// is stored after the wait, so the worker cannot overwrite it.
void Thread::Kill() {
  bool hadThread;
  {
    std::lock_guard<std::mutex> lock(_handleMutex);
    hadThread = _thread != nullptr;
  }
  if (hadThread) {
    _running.store(false, std::memory_order_release);
    WaitForEnd();
    _returnValue.store(-1, std::memory_order_release);
  }
  Stop();
}

int Thread::GetReturnValue() { return _returnValue.load(std::memory_order_acquire); }

void Thread::WaitForEnd() {
  SDL_Thread* thread;
  {
    std::lock_guard<std::mutex> lock(_handleMutex);
    thread = _thread;
    // Taking the handle under the lock lets only one caller join the thread. The wait runs outside
    // the lock, so a worker calling GetThread is not blocked.
    _thread = nullptr;
  }
  if (thread) SDL_WaitThread(thread, nullptr);
  _threadId.store(0, std::memory_order_release);
}
