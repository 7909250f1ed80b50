// Which part of the back buffer a frame changes.  The frame check lists the
// frame's clears and draws, each with a key (everything it draws with but
// the texels), where it can write, and the versions of the texels it reads.
// Compared with the list of the frame the back buffer holds, the frame
// differs only inside the boxes of the calls that differ (and where changed
// texels land): drawn there alone, with the rest of the picture kept, it
// gives the pixels of drawing it whole.  The calls are matched in order,
// from the start and from the end, so one added or left out changes only
// its own box.  A frame may draw into render-target textures too, and read
// them after: a target has a box of its own, and a draw that reads a target
// changes where that target's box lands in it.
//
// The partial redraw's rules (the device, Direct3DDevice8, keeps them with
// this class; its other files point here):
//
// What a frame list holds.  One entry per clear and draw of a frame, in
// call order: its key (render and stage states, transforms, viewport,
// vertex format and vertices, the textures' serials, the target it draws
// into), the box of its target it can write, the versions of its stages'
// texels, and for a draw that reads a render target, that target and where
// its texels land.  There are two lists: the frame checked last
// (BeginCheck .. EndCheck, made while the device runs the frame without
// drawing) and the frame the back buffer holds.  The checked list becomes
// the held one only when the frame drawn after its check makes the same
// calls over the same texels, call for call, up to its present (EndDraw);
// a frame that strays from its check leaves no list held.
//
// When a frame is drawn whole.  No list is held (the first frame, and any
// frame after one forgotten, below); the check met a call whose effect the
// lists do not follow (a target other than the back buffer or a one-level
// render-target texture, a copy, texels locked or past the listed stages,
// a target drawn into after it was read or read while drawing into a
// target, a target met at another size: MarkUnfollowable); the changed
// part of a target is more than kWholeShare of it; every frame is drawn
// whole (the device's test hook).  A frame drawn in part that strayed from
// its check may leave stale pixels: the device changes the next check's
// signature, so that frame is drawn, and drawn whole.  The front buffer
// takes the presented picture where the frame changed it, so it keeps the
// last presented picture while the next frame is drawn in part.
//
// What is forgotten (Forget: the back buffer holds no listed frame).  A
// frame drawn without a check (its clears and draws are not listed); a copy
// into a target in video memory outside a drawn frame; a present while the
// device is lost; a Reset, which resizes and clears the back buffer, so the
// list held before it stands for pixels that are gone, whether or not the
// frame drawn last was presented.  A Reset also drops a check not yet drawn
// and the part a frame was kept to, and marks the whole front buffer stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Mixes bytes into a 64-bit hash (FNV-1a, eight bytes a step, then the
// rest one by one).
inline uint64_t MixHash(uint64_t h, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A box of pixels, right and bottom excluded; empty when it has no area.
struct DamageBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Empty() const { return x1 >= x2 || y1 >= y2; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
  // The pixels around a span of real coordinates, with `pad` more each way
  // (coordinates far outside any target are held at 10 million).
  static DamageBox Around(double minX, double minY, double maxX, double maxY, int pad);
  // The smallest box holding both.
  void Add(const DamageBox& other);
  DamageBox Clipped(const DamageBox& bounds) const;
  bool operator==(const DamageBox& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};

// Where a draw places its texture's texels: x = a u + b v + e,
// y = c u + d v + f for texture coordinates u, v in 0..1.
struct TexelMap {
  bool valid = false;
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  // The pixels that texels left..right, top..bottom (right and bottom
  // excluded) of a width x height texture reach, filtering included,
  // within `clip`.
  DamageBox Place(int left, int top, int right, int bottom, int width, int height, const DamageBox& clip) const;
};

class FrameDamage {
 public:
  static constexpr size_t kStages = 2;
  // A target of the frame: 0 the back buffer, else its texture's serial.
  struct TargetBox {
    uint64_t target = 0;
    DamageBox whole;  // the target's size
    DamageBox box;    // the part the frame draws
  };
  struct Entry {
    uint64_t key = 0;
    uint64_t target = 0;             // where it draws
    DamageBox box;                   // where the call can write
    uint64_t versions[kStages] = {}; // the texels of its stages' textures (0: none)
    // Set by the check when the last drawn frame's entry at this index has
    // the same key but other texels: where those texels land.
    bool texelChangeKnown = false;
    DamageBox texelChange;
    // A render target its first stage reads (its serial; 0: none), and
    // where that target's texels land.
    uint64_t reads = 0;
    TexelMap readMap;
    int readWidth = 0, readHeight = 0;
  };

  // ---- the frame check ----
  void BeginCheck();
  // The last drawn frame's entry at this index of the list, or null.
  const Entry* Previous(size_t index) const;
  size_t CheckedCount() const { return checked_.size(); }
  void Add(const Entry& entry);
  // The check draws into a target of this size.
  void NoteTarget(uint64_t target, int width, int height);
  // The check met a call whose effect the lists do not follow (another
  // target, a copy, texels that change without a version): the frame is
  // drawn whole.
  void MarkUnfollowable() { unfollowable_ = true; }
  // Ends the check: true with the box to draw when only part of `whole`
  // changed, false when the frame must be drawn whole.
  bool EndCheck(const DamageBox& whole, DamageBox* damage);
  // The same for every target the check drew into (the back buffer first,
  // as BeginCheck notes it); each box is its whole when false.
  bool EndCheck(std::vector<TargetBox>* boxes);
  // Begins a check whose back buffer is this size.
  void BeginCheck(int width, int height) {
    BeginCheck();
    NoteTarget(0, width, height);
  }

  // ---- the frame drawn for real, after its check ----
  // Whether the frame drawn is the one checked last: each call is matched
  // with the checked list in turn.
  void BeginDraw() {
    drawing_ = true;
    drawnIndex_ = 0;
    deviated_ = false;
  }
  bool Drawing() const { return drawing_; }
  void Drawn(uint64_t key, const uint64_t* versions);
  // A call the check did not list, or one that breaks what the lists follow.
  void Deviate() { deviated_ = true; }
  // Ends the frame at its present: true when it was the checked frame,
  // whose list then stands for the back buffer's picture.
  bool EndDraw();
  // The back buffer no longer holds the picture of a listed frame.
  void Forget();
  bool HasDrawnFrame() const { return drawnValid_; }

  // A frame that changed more than this share of the picture is drawn whole.
  static constexpr double kWholeShare = 0.75;

 private:
  std::vector<Entry> drawn_;    // the frame the back buffer holds
  std::vector<Entry> checked_;  // the frame checked last
  std::vector<TargetBox> targets_;  // the checked frame's targets
  std::vector<uint64_t> read_;      // render targets read so far in the check
  bool drawnValid_ = false;
  bool checkedValid_ = false;
  bool unfollowable_ = false;
  bool drawing_ = false;
  bool deviated_ = false;
  size_t drawnIndex_ = 0;
};
