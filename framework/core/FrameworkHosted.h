// FrameworkHosted: the plain hosted engine object, a Framework that runs
// inside a host program (its IsEmbeddedInKXN2Host() answers true) and passes
// its host events to the host's callback.  The hosted game derives its own.
#pragma once

#include <cstdint>

#include "framework/core/Framework.h"

class FrameworkHosted : public Framework {
 public:
  // The host's context, an event number and two pointer-sized values that
  // are valid during the call.
  using HostEventCallback = void (*)(void* context, int event, intptr_t a, intptr_t b);

  bool IsEmbeddedInKXN2Host() override { return true; }
  void SendKXN2HostEvent(int event, void* a, void* b) override;

  static void SetHostEventCallback(void* context, HostEventCallback callback) {
    _context = context;
    _callback = callback;
  }

 private:
  static void* _context;
  static HostEventCallback _callback;
};
