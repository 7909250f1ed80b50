// FrameworkHosted: the plain hosted engine object, a Framework that runs
// inside a host program (its IsEmbeddedInKXN2Host() answers true) and passes
// its host events to the host's callback.  The hosted game derives its own.
#pragma once

#include "framework/Framework.h"

class FrameworkHosted : public Framework {
 public:
  // An event number and two pointer-sized values, valid during the call.
  using HostEventCallback = void (*)(int event, void* a, void* b);

  bool IsEmbeddedInKXN2Host() override { return true; }
  void SendKXN2HostEvent(int event, void* a, void* b) override;

  static void SetHostEventCallback(HostEventCallback callback) { _callback = callback; }

 private:
  static HostEventCallback _callback;
};
