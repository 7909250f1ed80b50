#include "framework/core/ConfigKeyTable.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

size_t HashOf(std::wstring_view key) { return std::hash<std::wstring_view>{}(key); }

bool KeyBefore(const ConfigKeyTable::Entry& entry, std::wstring_view key) { return std::wstring_view(entry.first) < key; }

}  // namespace

ConfigKeyTable::const_iterator ConfigKeyTable::lower_bound(std::wstring_view key) const {
  return std::lower_bound(_entries.begin(), _entries.end(), key, KeyBefore);
}

size_t ConfigKeyTable::SlotOf(std::wstring_view key) const {
  // The index is never more than half full, so every probe ends.
  const size_t mask = _slots.size() - 1;
  for (size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = _slots[slot];
    if (held == kEmpty || std::wstring_view(_entries[held - 1].first) == key) return slot;
  }
}

ConfigKeyTable::const_iterator ConfigKeyTable::find(std::wstring_view key) const {
  if (_slots.empty()) return _entries.end();
  const uint32_t held = _slots[SlotOf(key)];
  return held == kEmpty ? _entries.end() : _entries.begin() + static_cast<std::ptrdiff_t>(held - 1);
}

void ConfigKeyTable::Place(size_t entry) {
  _slots[SlotOf(_entries[entry].first)] = static_cast<uint32_t>(entry + 1);
}

void ConfigKeyTable::Reindex(size_t entries) {
  size_t length = 16;
  while (length < 2 * entries) length *= 2;
  _slots.assign(length, kEmpty);
  for (size_t i = 0; i < _entries.size(); ++i) Place(i);
}

std::wstring& ConfigKeyTable::operator[](std::wstring_view key) {
  if (!_slots.empty()) {
    if (const uint32_t held = _slots[SlotOf(key)]; held != kEmpty) return _entries[held - 1].second;
  }
  if (!_sorted) {
    Append(key, std::wstring_view());
    return _entries.back().second;
  }
  const size_t at = static_cast<size_t>(lower_bound(key) - _entries.begin());
  _entries.emplace(_entries.begin() + static_cast<std::ptrdiff_t>(at), std::wstring(key), std::wstring());
  if (_slots.size() < 2 * _entries.size()) {
    Reindex(_entries.size());
  } else {
    // Every entry from the new one on moved one place up.
    for (uint32_t& held : _slots) {
      if (held != kEmpty && held - 1 >= at) ++held;
    }
    Place(at);
  }
  return _entries[at].second;
}

size_t ConfigKeyTable::erase(std::wstring_view key) {
  const const_iterator it = find(key);
  if (it == _entries.end()) return 0;
  _entries.erase(it);
  Reindex(_entries.size());
  return 1;
}

size_t ConfigKeyTable::ErasePrefix(std::wstring_view prefix) {
  const size_t removed = std::erase_if(
      _entries, [&](const Entry& entry) { return std::wstring_view(entry.first).starts_with(prefix); });
  if (removed != 0) Reindex(_entries.size());
  return removed;
}

void ConfigKeyTable::clear() {
  _entries.clear();
  _slots.clear();
  _sorted = true;
}

void ConfigKeyTable::swap(ConfigKeyTable& other) noexcept {
  _entries.swap(other._entries);
  _slots.swap(other._slots);
  std::swap(_sorted, other._sorted);
}

void ConfigKeyTable::Reserve(size_t entries) {
  _entries.reserve(entries);
  if (_slots.size() < 2 * entries) Reindex(entries);
}

void ConfigKeyTable::Append(std::wstring_view key, std::wstring_view value) {
  // One probe finds the key or the free slot it takes: a new line's key is
  // hashed once unless the index has to grow.
  size_t slot = 0;
  if (!_slots.empty()) {
    slot = SlotOf(key);
    if (const uint32_t held = _slots[slot]; held != kEmpty) {
      _entries[held - 1].second.assign(value);
      return;
    }
  }
  if (_sorted && !_entries.empty() && !KeyBefore(_entries.back(), key)) _sorted = false;
  _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
  if (_slots.size() < 2 * _entries.size())
    Reindex(_entries.size());
  else
    _slots[slot] = static_cast<uint32_t>(_entries.size());
}

void ConfigKeyTable::Seal() {
  if (_sorted) return;
  // The keys' views are sorted with their places, and the entries then
  // moved once into that order: the index is renumbered, not rebuilt, so
  // no key is hashed again.  Keys are unique here: the order of equal keys
  // never arises.
  const size_t n = _entries.size();
  std::vector<std::pair<std::wstring_view, uint32_t>> order;
  order.reserve(n);
  for (size_t i = 0; i < n; ++i) order.emplace_back(_entries[i].first, static_cast<uint32_t>(i));
  std::sort(order.begin(), order.end());
  std::vector<uint32_t> placeOf(n);
  std::vector<Entry> sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    placeOf[order[i].second] = static_cast<uint32_t>(i);
    sorted.push_back(std::move(_entries[order[i].second]));
  }
  _entries.swap(sorted);
  for (uint32_t& held : _slots) {
    if (held != kEmpty) held = placeOf[held - 1] + 1;
  }
  _sorted = true;
}
