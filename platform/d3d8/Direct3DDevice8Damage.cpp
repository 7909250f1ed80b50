// Drawing a frame only where it differs from the one the back buffer holds:
// the frame check lists each clear and draw, the frame drawn after it is
// kept inside the box where the lists differ.  The rules (what a list
// holds, when a frame is drawn whole, what is forgotten) are written once,
// in FrameDamage.h.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
  return MixHash(h, &value, sizeof(T));
}

constexpr uint64_t kKeySeed = 14695981039346656037ull;
// Pixels added around a draw's box: the rasterizer's rounding, the half
// pixel between the two conventions, filtering.
constexpr int kTrianglePad = 2;
constexpr int kLinePad = 4;
// Points may be larger than a pixel.
constexpr int kPointPad = 64;
// A draw whose positions and texture coordinates follow one affine map
// within this many pixels lets changed texels be placed in it.
constexpr double kAffineSlack = 0.05;
// Draws with more vertices than this are not searched for an affine map.
constexpr UINT kMaxMappedVertices = 64;
constexpr UINT kMaxPrimitives = 0xFFFFF;

UINT Vertices(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

}  // namespace

DamageBox Direct3DDevice8::WholeBackBuffer() const {
  return DamageBox{0, 0, static_cast<int>(params_.BackBufferWidth), static_cast<int>(params_.BackBufferHeight)};
}

uint64_t Direct3DDevice8::DrawStateKey() {
  if (!drawKeyDirty_) return drawStateKey_;
  uint64_t h = kKeySeed;
  h = MixHash(h, renderStates_, sizeof renderStates_);
  h = MixHash(h, stageStates_, sizeof stageStates_);
  h = MixValue(h, world_);
  h = MixValue(h, view_);
  h = MixValue(h, projection_);
  h = MixValue(h, viewport_);
  h = MixValue(h, vertexShader_);
  drawStateKey_ = h;
  drawKeyDirty_ = false;
  return h;
}

void Direct3DDevice8::ClipTransform(double m[4][4]) const {
  double t[4][4];
  auto multiply = [](const double a[4][4], const D3DMATRIX& b, double out[4][4]) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[r][k] * static_cast<double>(b.m[k][c]);
        out[r][c] = sum;
      }
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = world_.m[r][c];
  multiply(m, view_, t);
  multiply(t, projection_, m);
}

bool Direct3DDevice8::ScreenOf(const double m[4][4], const uint8_t* vertex, double* x, double* y) const {
  float p[3];
  std::memcpy(p, vertex, sizeof p);
  double clip[4];
  for (int c = 0; c < 4; ++c) clip[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
  if (!(clip[3] > 1e-9)) return false;
  *x = viewport_.X + (clip[0] / clip[3] + 1.0) * 0.5 * viewport_.Width;
  *y = viewport_.Y + (1.0 - clip[1] / clip[3]) * 0.5 * viewport_.Height;
  return std::isfinite(*x) && std::isfinite(*y);
}

DamageBox Direct3DDevice8::DrawBox(D3DPRIMITIVETYPE type, const uint8_t* vertices, UINT count,
                                   UINT stride) const {
  const DamageBox view{static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                       static_cast<int>(viewport_.X + viewport_.Width),
                       static_cast<int>(viewport_.Y + viewport_.Height)};
  if (!vertices || count == 0) return DamageBox{};
  // Row vectors: clip = position x world x view x projection.
  double m[4][4];
  ClipTransform(m);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (UINT i = 0; i < count; ++i) {
    double x = 0, y = 0;
    // Behind the eye or not a number: it may cover anything.
    if (!ScreenOf(m, vertices + static_cast<size_t>(i) * stride, &x, &y)) return view;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const int pad = type == D3DPT_POINTLIST ? kPointPad
                  : (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) ? kLinePad
                                                                         : kTrianglePad;
  return DamageBox::Around(minX, minY, maxX, maxY, pad).Clipped(view);
}

bool Direct3DDevice8::DrawTexelMap(const uint8_t* vertices, UINT count, UINT stride, TexelMap* map) const {
  *map = TexelMap{};
  const bool hasDiffuse = (vertexShader_ & D3DFVF_DIFFUSE) != 0;
  if (!(vertexShader_ & D3DFVF_TEX1) || count < 3 || count > kMaxMappedVertices) return false;
  const UINT uvOffset = 12 + (hasDiffuse ? 4 : 0);
  // Where each vertex lands (as DrawBox places it) and its coordinates.
  double m[4][4];
  ClipTransform(m);
  double sx[kMaxMappedVertices], sy[kMaxMappedVertices], su[kMaxMappedVertices], sv[kMaxMappedVertices];
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* v = vertices + static_cast<size_t>(i) * stride;
    float uv[2];
    std::memcpy(uv, v + uvOffset, sizeof uv);
    // Coordinates outside the texture (or not numbers) repeat it or clamp its edge.
    if (!(uv[0] >= 0.0f && uv[0] <= 1.0f && uv[1] >= 0.0f && uv[1] <= 1.0f)) return false;
    if (!ScreenOf(m, v, &sx[i], &sy[i])) return false;
    su[i] = uv[0];
    sv[i] = uv[1];
  }
  // x = a u + b v + e, y = c u + d v + f from the first three vertices.
  const double du1 = su[1] - su[0], dv1 = sv[1] - sv[0], du2 = su[2] - su[0], dv2 = sv[2] - sv[0];
  const double det = du1 * dv2 - du2 * dv1;
  if (std::fabs(det) < 1e-12) return false;
  TexelMap found;
  found.a = ((sx[1] - sx[0]) * dv2 - (sx[2] - sx[0]) * dv1) / det;
  found.b = ((sx[2] - sx[0]) * du1 - (sx[1] - sx[0]) * du2) / det;
  found.c = ((sy[1] - sy[0]) * dv2 - (sy[2] - sy[0]) * dv1) / det;
  found.d = ((sy[2] - sy[0]) * du1 - (sy[1] - sy[0]) * du2) / det;
  found.e = sx[0] - found.a * su[0] - found.b * sv[0];
  found.f = sy[0] - found.c * su[0] - found.d * sv[0];
  for (UINT i = 0; i < count; ++i) {
    if (std::fabs(found.a * su[i] + found.b * sv[i] + found.e - sx[i]) > kAffineSlack ||
        std::fabs(found.c * su[i] + found.d * sv[i] + found.f - sy[i]) > kAffineSlack)
      return false;
  }
  found.valid = true;
  *map = found;
  return true;
}

uint64_t Direct3DDevice8::TargetSerial(Direct3DSurface8* target) const {
  if (!target || target == backBuffer_) return 0;
  return target->Texture() ? target->Texture()->Serial() : ~uint64_t{0};
}

bool Direct3DDevice8::FollowableTarget(Direct3DSurface8* target) const {
  return target == backBuffer_ ||
         (target && target->GetKind() == Direct3DSurface8::Kind::TextureLevel && target->Texture() &&
          target->Texture()->IsRenderTarget() && target->Texture()->GetLevelCount() == 1);
}

void Direct3DDevice8::CheckTarget(Direct3DSurface8* target) {
  if (!FollowableTarget(target)) {
    damage_.MarkUnfollowable();
    return;
  }
  checkTarget_ = TargetSerial(target);
  damage_.NoteTarget(checkTarget_, static_cast<int>(target->Width()), static_cast<int>(target->Height()));
}

void Direct3DDevice8::NoteDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
  if (!checking_ && !damage_.Drawing()) return;
  const auto* in = static_cast<const uint8_t*>(vertices);
  const UINT n = in && primitiveCount <= kMaxPrimitives ? Vertices(type, primitiveCount) : 0;
  uint64_t key = MixValue(DrawStateKey(), uint8_t(5));
  key = MixValue(key, type);
  key = MixValue(key, primitiveCount);
  key = MixValue(key, stride);
  if (n) key = MixHash(key, in, static_cast<size_t>(n) * stride);
  UINT enabled = 0;
  while (enabled < stages_ && stageStates_[enabled][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++enabled;
  const uint64_t target = checking_ ? checkTarget_ : TargetSerial(renderTarget_);
  key = MixValue(key, target);
  uint64_t versions[FrameDamage::kStages] = {};
  bool followable = true;
  Direct3DTexture8* readTarget = nullptr;
  for (UINT s = 0; s < enabled; ++s) {
    Direct3DTexture8* t = textures_[s];
    key = MixValue(key, t ? t->Serial() : uint64_t{0});
    if (!t) continue;
    if (t->IsRenderTarget()) {
      // Texels drawn into: the frame's own list follows them, when the
      // first stage reads a target other than the one drawn into.
      if (s == 0 && t->Serial() != target) readTarget = t;
      else followable = false;
      continue;
    }
    const Direct3DTexture8::FirstLevelState level = t->FirstLevel();
    // Texels in flux (locked) carry no version that follows them; neither
    // do stages past the listed ones.
    if (s >= FrameDamage::kStages || level.locked) {
      followable = false;
      continue;
    }
    versions[s] = level.version;
  }
  if (!checking_) {
    damage_.Drawn(key, versions);
    return;
  }
  if (!followable) damage_.MarkUnfollowable();
  FrameDamage::Entry entry;
  entry.key = key;
  entry.target = target;
  std::memcpy(entry.versions, versions, sizeof versions);
  entry.box = n ? DrawBox(type, in, n, stride) : DamageBox{};
  if (readTarget) {
    entry.reads = readTarget->Serial();
    entry.readWidth = static_cast<int>(readTarget->LevelWidth(0));
    entry.readHeight = static_cast<int>(readTarget->LevelHeight(0));
    DrawTexelMap(in, n, stride, &entry.readMap);
  }
  const FrameDamage::Entry* before = damage_.Previous(damage_.CheckedCount());
  if (before && before->key == key && followable) {
    // The same draw over other texels: where they differ.
    DamageBox change;
    bool known = true;
    for (UINT s = 0; s < enabled && s < FrameDamage::kStages && known; ++s) {
      if (versions[s] == before->versions[s] || !textures_[s]) continue;
      RECT changed{};
      TexelMap map;
      known = textures_[s]->GetLevelCount() == 1 && textures_[s]->FirstLevelChangedSince(before->versions[s], &changed);
      if (known && changed.right > changed.left && changed.bottom > changed.top) {
        known = DrawTexelMap(in, n, stride, &map);
        change.Add(map.Place(changed.left, changed.top, changed.right, changed.bottom,
                             static_cast<int>(textures_[s]->LevelWidth(0)),
                             static_cast<int>(textures_[s]->LevelHeight(0)), entry.box));
      }
    }
    entry.texelChangeKnown = known;
    entry.texelChange = change;
  }
  damage_.Add(entry);
}

void Direct3DDevice8::NoteClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                DWORD stencil) {
  if (!checking_ && !damage_.Drawing()) return;
  const uint64_t target = checking_ ? checkTarget_ : TargetSerial(renderTarget_);
  uint64_t key = MixValue(kKeySeed, uint8_t(3));
  key = MixValue(key, target);
  key = MixValue(key, viewport_);
  key = MixValue(key, count);
  key = MixValue(key, flags);
  key = MixValue(key, color);
  key = MixValue(key, z);
  key = MixValue(key, stencil);
  const DamageBox view{static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                       static_cast<int>(viewport_.X + viewport_.Width),
                       static_cast<int>(viewport_.Y + viewport_.Height)};
  DamageBox box;
  if (count > 0 && rects && count <= kMaxCheckedRects) {
    key = MixHash(key, rects, sizeof(D3DRECT) * count);
    for (DWORD i = 0; i < count; ++i)
      box.Add(DamageBox{static_cast<int>(std::clamp<LONG>(rects[i].x1, 0, view.x2)),
                        static_cast<int>(std::clamp<LONG>(rects[i].y1, 0, view.y2)),
                        static_cast<int>(std::clamp<LONG>(rects[i].x2, 0, view.x2)),
                        static_cast<int>(std::clamp<LONG>(rects[i].y2, 0, view.y2))}
                  .Clipped(view));
  } else {
    box = view;
  }
  const uint64_t none[FrameDamage::kStages] = {};
  if (!checking_) {
    damage_.Drawn(key, none);
    return;
  }
  FrameDamage::Entry entry;
  entry.key = key;
  entry.target = target;
  entry.box = box;
  damage_.Add(entry);
}

void Direct3DDevice8::StartDrawnFrame() {
  if (damage_.Drawing()) return;
  if (damagePending_) {
    damagePending_ = false;
    damage_.BeginDraw();
    partial_ = pendingPartial_ && !drawWhole_;
    partialBoxes_ = pendingBoxes_;
  } else {
    // Drawn without a check: what it draws is not listed.
    damage_.Forget();
    partial_ = false;
  }
}

DamageBox Direct3DDevice8::PartialBox(uint64_t target) const {
  for (const FrameDamage::TargetBox& t : partialBoxes_)
    if (t.target == target) return t.box;
  // A target the check did not draw into: the frame strays from it.
  return DamageBox{};
}

void Direct3DDevice8::ApplyPartialScissor() {
  if (!partial_) {
    DropScissor();
    return;
  }
  // The batch goes to the target bound in GL, which a new target replaces
  // only once the batch is drawn.
  const DamageBox box = PartialBox(boundTarget_);
  if (scissorApplied_ && box == appliedScissor_) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x1, box.y1, std::max(box.x2 - box.x1, 0), std::max(box.y2 - box.y1, 0));
  appliedScissor_ = box;
  scissorApplied_ = true;
}

void Direct3DDevice8::DropScissor() {
  if (!scissorApplied_) return;
  glDisable(GL_SCISSOR_TEST);
  scissorApplied_ = false;
}

void Direct3DDevice8::CopyFrontStale() {
  // The front buffer takes the presented picture where it differs from it.
  DropScissor();
  const DamageBox box = frontStaleWhole_ ? WholeBackBuffer() : frontStale_.Clipped(WholeBackBuffer());
  if (!box.Empty()) {
    AttachForRead(backBuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                frontBuffer_->Renderbuffer(gl_));
    gl_.BlitFramebuffer(box.x1, box.y1, box.x2, box.y2, box.x1, box.y1, box.x2, box.y2, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  }
  frontStaleWhole_ = false;
  frontStale_ = DamageBox{};
}

void Direct3DDevice8::EndDrawnFrame() {
  DropScissor();
  const bool wasDrawing = damage_.Drawing();
  const bool matched = wasDrawing ? damage_.EndDraw() : false;
  if (!wasDrawing) damage_.Forget();
  // A frame drawn in part that was not its check's: the next one is drawn
  // whole (FrameDamage.h).
  if (partial_ && !matched) redrawForced_ = true;
  if (partial_) {
    const DamageBox back = PartialBox(0);
    frontStale_.Add(back);
    lastDrawnBox_ = back;
  } else {
    frontStaleWhole_ = true;
    lastDrawnBox_ = WholeBackBuffer();
  }
  partial_ = false;
}
