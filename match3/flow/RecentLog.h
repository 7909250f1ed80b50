// AppendRecent: keeps the most recent entries of a log that is read back
// (by the round's checks) but must not grow over a long run.  Once the log
// holds `limit` entries the oldest goes and the new one takes its slot,
// so a full log neither grows nor allocates for its vector.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T, class V>
void AppendRecent(std::vector<T>& log, const V& entry, std::size_t limit) {
  if (limit == 0) return;
  if (log.size() < limit) {
    log.push_back(entry);
    return;
  }
  std::rotate(log.begin(), log.begin() + 1, log.end());
  log.back() = entry;
}
