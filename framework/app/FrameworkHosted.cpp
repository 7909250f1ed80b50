/*
 * Passes engine events to the host's callback, pointers as integers, and drops them when none is
 * set.
 */
#include "framework/core/FrameworkHosted.h"

void* FrameworkHosted::_context = nullptr;
FrameworkHosted::HostEventCallback FrameworkHosted::_callback = nullptr;

void FrameworkHosted::SendKXN2HostEvent(int event, void* a, void* b) {
  if (_callback) _callback(_context, event, reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b));
}
