// LoadingThread: loads resources beside the main thread while it draws a
// splash or loading screen.  Jobs: 1 the menu resources, 2 the game
// resources (both through the owner, which hands over to its script), 3 a
// section of the image registry (and an extra one when given), 100 and up a
// game-specific resource set; any other job does nothing and reports 0.
//
// The thread starts at construction and waits, polling every 20 ms, until
// StartLoading() is called (at once when made with start true).  Deleting
// or killing it before that tells the worker to give up: the job then
// reports 0 instead of the destructor waiting for ever.
#pragma once

#include <atomic>
#include <string>

#include "framework/core/Thread.h"

class Framework;

class LoadingThread : public Thread {
 public:
  static constexpr int kJobMenu = 1;
  static constexpr int kJobGame = 2;
  static constexpr int kJobImageSection = 3;
  static constexpr int kJobOtherFirst = 100;
  static constexpr unsigned kPollMs = 20;

  LoadingThread(Framework* owner, int job, bool start, const std::wstring& section = L"",
                const std::wstring& extraSection = L"");
  // Tells a worker that still waits to give up, then waits for it.
  ~LoadingThread() override;

  virtual void StartLoading();
  virtual bool WasStarted();
  void Kill() override;
  int OnExecute() override;

 private:
  Framework* _owner;  // not owned
  int _job;
  std::wstring _section;
  std::wstring _extraSection;
  std::atomic<bool> _started;
  std::atomic<bool> _giveUp{false};
};
