// Thread: one SDL thread with start, stop, pause and resume flags.  The
// flags only inform the thread's own loop (nothing is suspended); they are
// atomics, set with release and read with acquire, because the two sides of
// a thread poll them.
//
// A derived class does its work in OnExecute, on the new thread.  A derived
// class whose OnExecute touches its own members must call WaitForEnd() in its
// destructor, so that the worker has finished before those members go.
#pragma once

#include <SDL.h>

#include <atomic>
#include <mutex>

#include "framework/core/MessageHandler.h"

class Thread : public MessageHandler {
 public:
  Thread();
  explicit Thread(MessageHandler* parent);
  // When running: running := false and OnStop; then waits for the worker.
  ~Thread() override;

  // Hooks, empty here.
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnPause() {}
  virtual void OnResume() {}

  virtual SDL_Thread* GetThread();
  virtual unsigned GetThreadID();
  // When not running: running := true, return value 0, OnStart, then the
  // SDL thread.  A failed creation logs and clears the running flag again.
  virtual void Start();
  virtual void Stop();
  virtual void Pause();
  virtual void Resume();
  virtual bool IsPaused();
  virtual bool IsRunning();
  // Waits for the worker (when there is one) and forgets it: id 0, return
  // value -1; Stop() in every case.
  virtual void Kill();
  virtual int GetReturnValue();
  // The work of the thread; here only: return value 0.
  virtual int OnExecute();

  // How threads are made: SDL_CreateThread unless replaced (null restores
  // it); tests make creation fail through it.
  using Creator = SDL_Thread* (*)(int (*function)(void*), void* data);
  static void SetCreator(Creator creator);

 protected:
  void SetReturnValue(int value) { _returnValue.store(value, std::memory_order_release); }
  void SetRunning(bool on) { _running.store(on, std::memory_order_release); }
  // Waits until the worker, if any, has ended and forgets it.  Main side
  // only; never from the worker itself.
  void WaitForEnd();

 private:
  static int ThreadFunction(void* object);
  static std::atomic<Creator> _creator;

  std::mutex _handleMutex;  // guards _thread between Start, Kill and the destructor
  SDL_Thread* _thread = nullptr;
  std::atomic<unsigned> _threadId{0};
  std::atomic<bool> _paused{false};
  std::atomic<bool> _running{false};
  std::atomic<int> _returnValue{0};
};
