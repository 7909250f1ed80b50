/*
 * Compares the calls of a checked frame with those of the frame held, and gathers for each target
 * the box where their pixels can differ. A check runs BeginCheck, NoteTarget and Add, then
 * EndCheck, which pairs the two lists from both ends. The real frame then runs BeginDraw, Drawn
 * for each call and EndDraw, which swaps checked_ into drawn_ when the replay was exact. The flags
 * unfollowable_, checkedValid_ and drawnValid_ carry the outcome of one phase to the next, and a
 * doubt in them leads to a whole redraw.
 */
#include "platform/d3d8/FrameDamage.h"

#include <algorithm>
#include <cmath>

DamageBox DamageBox::Around(double minX, double minY, double maxX, double maxY, int pad) {
  // Converting a double outside int's range is undefined, so values are held well inside it, with
  // room left for the pad.
  const double limit = 1e7;
  // Not a number may be anywhere.
  if (std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) || std::isnan(maxY)) {
    const int far = static_cast<int>(limit);
    return DamageBox{-far, -far, far, far};
  }
  auto clamp = [&](double v) { return std::clamp(v, -limit, limit); };
  // Rounds outward so partly covered pixels count: a span 2.3..5.1 with pad 2 becomes 0..8.
  return DamageBox{static_cast<int>(std::floor(clamp(minX))) - pad, static_cast<int>(std::floor(clamp(minY))) - pad,
                   static_cast<int>(std::ceil(clamp(maxX))) + pad, static_cast<int>(std::ceil(clamp(maxY))) + pad};
}

void DamageBox::Add(const DamageBox& other) {
  if (other.Empty()) return;
  // An empty box must not enter the min and max below: the default box at 0,0 would stretch the
  // union to the origin.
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
  // Boxes that do not overlap give crossed edges here, which are turned into the zero box.
  DamageBox b{std::max(x1, bounds.x1), std::max(y1, bounds.y1), std::min(x2, bounds.x2), std::min(y2, bounds.y2)};
  return b.Empty() ? DamageBox{} : b;
}

namespace {

// Pixels added around placed texels: the rasterizer's rounding.
constexpr int kPlacePad = 2;

bool SameTexels(const FrameDamage::Entry& a, const FrameDamage::Entry& b) {
  for (size_t s = 0; s < FrameDamage::kStages; ++s)
    if (a.versions[s] != b.versions[s]) return false;
  return true;
}

}  // namespace

DamageBox TexelMap::Place(int left, int top, int right, int bottom, int width, int height,
                          const DamageBox& clip) const {
  // Without a usable map the texels could land anywhere the draw writes, so the answer is all of
  // clip.
  if (!valid || width <= 0 || height <= 0) return clip;
  const double u0 = double(left) / width, u1 = double(right) / width;
  const double v0 = double(top) / height, v1 = double(bottom) / height;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // The map is affine, so its extremes lie at the corners, even when the texture is turned or
  // mirrored.
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      const double x = a * u + b * v + e, y = c * u + d * v + f;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  // A texel's neighbours take part in filtering: a texel more each way, and
  // the rasterizer's rounding.
  const double texel = std::fabs(a) / width + std::fabs(b) / height + std::fabs(c) / width + std::fabs(d) / height;
  // With a 64x64 texture over 256x256 pixels, unrotated, texel is 4 + 4 = 8 and pad is 10; summing
  // both axes errs on the large side.
  const int pad = static_cast<int>(std::ceil(texel)) + kPlacePad;
  return DamageBox::Around(minX, minY, maxX, maxY, pad).Clipped(clip);
}

void FrameDamage::BeginCheck() {
  targets_.clear();
  read_.clear();
  checked_.clear();
  checkedValid_ = false;
  unfollowable_ = false;
  drawing_ = false;
}

const FrameDamage::Entry* FrameDamage::Previous(size_t index) const {
  return drawnValid_ && index < drawn_.size() ? &drawn_[index] : nullptr;
}

void FrameDamage::NoteTarget(uint64_t target, int width, int height) {
  for (const TargetBox& t : targets_)
    if (t.target == target) {
      if (!(t.whole == DamageBox{0, 0, width, height})) unfollowable_ = true;
      return;
    }
  targets_.push_back(TargetBox{target, DamageBox{0, 0, width, height}, DamageBox{}});
}

void FrameDamage::Add(const Entry& entry) {
  // A target drawn into after it was read, or read while drawing into a
  // target: the order of their pixels is not followed.
  if (entry.target != 0 && std::find(read_.begin(), read_.end(), entry.target) != read_.end()) unfollowable_ = true;
  if (entry.reads != 0) {
    if (entry.target != 0) unfollowable_ = true;
    read_.push_back(entry.reads);
  }
  checked_.push_back(entry);
}

bool FrameDamage::EndCheck(const DamageBox& whole, DamageBox* damage) {
  // Lets a check that noted no target still work, taking the back buffer to start at 0,0.
  if (targets_.empty()) NoteTarget(0, whole.x2, whole.y2);
  std::vector<TargetBox> boxes;
  const bool partial = EndCheck(&boxes);
  *damage = boxes.empty() ? whole : boxes.front().box;
  return partial;
}

bool FrameDamage::EndCheck(std::vector<TargetBox>* boxes) {
  // Set before the early return: a frame drawn whole because no list is held can still match its
  // check and become the held list.
  checkedValid_ = !unfollowable_;
  *boxes = targets_;
  for (TargetBox& t : *boxes) t.box = t.whole;
  if (!checkedValid_ || !drawnValid_) return false;
  std::vector<DamageBox> box(targets_.size());
  auto add = [&](const Entry& e, const DamageBox& b) {
    // A target this frame leaves alone keeps its texels.
    for (size_t i = 0; i < targets_.size(); ++i)
      if (targets_[i].target == e.target) box[i].Add(b);
  };
  std::vector<size_t> matched;  // checked entries drawn as the last frame drew them
  const size_t n = checked_.size(), m = drawn_.size();
  // From the start: the same calls, perhaps over other texels.
  size_t head = 0;
  for (; head < n && head < m && checked_[head].key == drawn_[head].key; ++head) {
    const Entry& now = checked_[head];
    matched.push_back(head);
    if (SameTexels(now, drawn_[head])) continue;
    if (now.texelChangeKnown) {
      add(now, now.texelChange);
    } else {
      // Both places are redrawn: the new one to show the call, the old one to remove what it left.
      add(now, now.box);
      add(now, drawn_[head].box);
    }
  }
  // From the end, within what is left.
  size_t tail = 0;
  // With A B C D held and A X B C D checked, head is 1 and tail 3, so X's box alone is added. The
  // bounds keep a call from being paired twice.
  for (; tail < n - head && tail < m - head && checked_[n - 1 - tail].key == drawn_[m - 1 - tail].key; ++tail) {
    const Entry& now = checked_[n - 1 - tail];
    const Entry& before = drawn_[m - 1 - tail];
    matched.push_back(n - 1 - tail);
    if (SameTexels(now, before)) continue;
    // texelChange was worked out against the held entry at the same index, which here may be
    // another call, so the full boxes are used.
    add(now, now.box);
    add(before, before.box);
  }
  // Between them: calls of one frame only, or changed.
  for (size_t i = head; i < n - tail; ++i) add(checked_[i], checked_[i].box);
  for (size_t i = head; i < m - tail; ++i) add(drawn_[i], drawn_[i].box);
  // A draw that reads a target shows that target's changes where they land.
  for (size_t i : matched) {
    const Entry& e = checked_[i];
    // Add refuses reads while drawing into a texture, so this loop grows the back buffer's box
    // alone and the order of matched does not matter.
    if (e.reads == 0) continue;
    for (size_t t = 0; t < targets_.size(); ++t) {
      if (targets_[t].target != e.reads) continue;
      const DamageBox changed = box[t].Clipped(targets_[t].whole);
      if (changed.Empty()) continue;
      add(e, e.readMap.valid ? e.readMap.Place(changed.x1, changed.y1, changed.x2, changed.y2, e.readWidth,
                                               e.readHeight, e.box)
                             : e.box);
    }
  }
  for (size_t t = 0; t < targets_.size(); ++t) {
    const DamageBox b = box[t].Clipped(targets_[t].whole);
    // For 640x480 the limit is 230400 pixels: a 640x360 box just passes, one row more does not.
    if (static_cast<double>(b.Area()) > kWholeShare * static_cast<double>(targets_[t].whole.Area())) return false;
    (*boxes)[t].box = b;
  }
  return true;
}

void FrameDamage::Drawn(uint64_t key, const uint64_t* versions) {
  if (!drawing_ || deviated_) return;
  if (!checkedValid_ || drawnIndex_ >= checked_.size()) {
    deviated_ = true;
    return;
  }
  // The index advances even on a mismatch, but deviated_ then makes later calls return early.
  const Entry& e = checked_[drawnIndex_++];
  if (e.key != key) deviated_ = true;
  for (size_t s = 0; s < kStages; ++s)
    if (e.versions[s] != versions[s]) deviated_ = true;
}

bool FrameDamage::EndDraw() {
  // The count catches a frame that stopped before making all its checked calls.
  const bool matched = drawing_ && checkedValid_ && !deviated_ && drawnIndex_ == checked_.size();
  drawing_ = false;
  if (matched) {
    drawn_.swap(checked_);
    drawnValid_ = true;
  } else {
    // The old entries stay in drawn_, but Previous and EndCheck ignore them while this flag is
    // false.
    drawnValid_ = false;
  }
  checked_.clear();
  checkedValid_ = false;
  return matched;
}

// Leaves a check or draw in progress alone, so a matching EndDraw can make a list held again.
void FrameDamage::Forget() {
  drawnValid_ = false;
  drawn_.clear();
}
