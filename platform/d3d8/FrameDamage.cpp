#include "platform/d3d8/FrameDamage.h"

#include <algorithm>

void DamageBox::Add(const DamageBox& other) {
  if (other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  x1 = std::min(x1, other.x1);
  y1 = std::min(y1, other.y1);
  x2 = std::max(x2, other.x2);
  y2 = std::max(y2, other.y2);
}

DamageBox DamageBox::Clipped(const DamageBox& bounds) const {
  DamageBox b{std::max(x1, bounds.x1), std::max(y1, bounds.y1), std::min(x2, bounds.x2), std::min(y2, bounds.y2)};
  return b.Empty() ? DamageBox{} : b;
}

namespace {

bool SameTexels(const FrameDamage::Entry& a, const FrameDamage::Entry& b) {
  for (size_t s = 0; s < FrameDamage::kStages; ++s)
    if (a.versions[s] != b.versions[s]) return false;
  return true;
}

}  // namespace

void FrameDamage::BeginCheck() {
  checked_.clear();
  checkedValid_ = false;
  unfollowable_ = false;
  drawing_ = false;
}

const FrameDamage::Entry* FrameDamage::Previous(size_t index) const {
  return drawnValid_ && index < drawn_.size() ? &drawn_[index] : nullptr;
}

bool FrameDamage::EndCheck(const DamageBox& whole, DamageBox* damage) {
  checkedValid_ = !unfollowable_;
  *damage = whole;
  if (!checkedValid_ || !drawnValid_) return false;
  DamageBox box;
  const size_t n = checked_.size(), m = drawn_.size();
  // From the start: the same calls, perhaps over other texels.
  size_t head = 0;
  for (; head < n && head < m && checked_[head].key == drawn_[head].key; ++head) {
    const Entry& now = checked_[head];
    if (SameTexels(now, drawn_[head])) continue;
    if (now.texelChangeKnown) {
      box.Add(now.texelChange);
    } else {
      box.Add(now.box);
      box.Add(drawn_[head].box);
    }
  }
  // From the end, within what is left.
  size_t tail = 0;
  for (; tail < n - head && tail < m - head && checked_[n - 1 - tail].key == drawn_[m - 1 - tail].key; ++tail) {
    const Entry& now = checked_[n - 1 - tail];
    const Entry& before = drawn_[m - 1 - tail];
    if (SameTexels(now, before)) continue;
    box.Add(now.box);
    box.Add(before.box);
  }
  // Between them: calls of one frame only, or changed.
  for (size_t i = head; i < n - tail; ++i) box.Add(checked_[i].box);
  for (size_t i = head; i < m - tail; ++i) box.Add(drawn_[i].box);
  box = box.Clipped(whole);
  if (static_cast<double>(box.Area()) > kWholeShare * static_cast<double>(whole.Area())) return false;
  *damage = box;
  return true;
}

void FrameDamage::Drawn(uint64_t key, const uint64_t* versions) {
  if (!drawing_ || deviated_) return;
  if (!checkedValid_ || drawnIndex_ >= checked_.size()) {
    deviated_ = true;
    return;
  }
  const Entry& e = checked_[drawnIndex_++];
  if (e.key != key) deviated_ = true;
  for (size_t s = 0; s < kStages; ++s)
    if (e.versions[s] != versions[s]) deviated_ = true;
}

bool FrameDamage::EndDraw() {
  const bool matched = drawing_ && checkedValid_ && !deviated_ && drawnIndex_ == checked_.size();
  drawing_ = false;
  if (matched) {
    drawn_.swap(checked_);
    drawnValid_ = true;
  } else {
    drawnValid_ = false;
  }
  checked_.clear();
  checkedValid_ = false;
  return matched;
}

void FrameDamage::Forget() {
  drawnValid_ = false;
  drawn_.clear();
}
