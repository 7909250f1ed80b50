// ServiceClock: the time the service stamps its records with (seconds of
// the system clock) and the day a board's best of the day belongs to
// (the local date, "YYYY-MM-DD").
#pragma once

#include <cstdint>
#include <string>

struct ServiceClock {
  int64_t seconds = 0;
  std::string day;

  static ServiceClock Now();
};
