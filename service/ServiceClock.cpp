/*
 * Reads the system clock once, so the seconds and the local day describe the same instant.
 */
#include "service/ServiceClock.h"

#include <ctime>

ServiceClock ServiceClock::Now() {
  ServiceClock c;
  const std::time_t now = std::time(nullptr);
  c.seconds = static_cast<int64_t>(now);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  c.day = day;
  return c;
}
