/*
 * Forwards host events to one shared callback; without one they are dropped.
 */
#include "framework/FrameworkHosted.h"

FrameworkHosted::HostEventCallback FrameworkHosted::_callback = nullptr;

void FrameworkHosted::SendKXN2HostEvent(int event, void* a, void* b) {
  if (_callback) _callback(event, a, b);
}
