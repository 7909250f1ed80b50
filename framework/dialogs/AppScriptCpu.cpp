// The processor-speed test of the application script's start: cycles of
// the time-stamp counter over timed busy waits on the monotonic clock.
// The process keeps its priority: a short busy wait needs none, and raising
// the whole process to real time could starve the rest of the system.
#include <x86intrin.h>

#include <cstdint>
#include <ctime>

#include "framework/dialogs/AppScript.h"

namespace {

constexpr int64_t kCpuNsPerMs = 1000000;

int64_t CpuMonotonicNs() {
  timespec t{};
  if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return -1;
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

void AppScript::BusyWaitMs(int ms) {
  const int64_t ticks = kCpuNsPerMs * ms;
  const int64_t start = CpuMonotonicNs();
  if (start < 0) return;  // no clock
  while (CpuMonotonicNs() - start < ticks) {
  }
}

void AppScript::BusyWaitOverhead(int ms) {
  const int64_t ticks = kCpuNsPerMs * ms;
  const int64_t start = CpuMonotonicNs();
  if (start < 0) return;
  // The same reads and comparison once, unless the difference happens to
  // be the whole span.
  while (CpuMonotonicNs() - start == ticks) {
  }
}

int AppScript::MeasureCpuMHz(int passes) { return MeasureCpuMHz(passes, kCpuPassMs); }

int AppScript::MeasureCpuMHz(int passes, int passMs) {
  if (passes < 1) passes = 1;
  if (passMs < 1) passMs = 1;
  uint64_t total = 0;
  uint64_t overhead = 0;
  for (int i = 0; i < passes; ++i) {
    uint64_t a = __rdtsc();
    BusyWaitMs(passMs);
    total += __rdtsc() - a;
    a = __rdtsc();
    BusyWaitOverhead(passMs);
    overhead += __rdtsc() - a;
  }
  const int64_t cycles = static_cast<int64_t>(total - overhead);
  return static_cast<int>(cycles / passes / passMs / 1000);
}
