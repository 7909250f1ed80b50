// Drawing a frame only where it differs from the one the back buffer holds
// (see FrameDamage): the frame check lists each clear and draw, the frame
// drawn after it is kept inside the box where the lists differ.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

uint64_t Mix(uint64_t h, const void* bytes, size_t size) {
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

template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
  return Mix(h, &value, sizeof(T));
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

struct ScreenPoint {
  double x = 0, y = 0;
  bool ok = false;
};

}  // namespace

DamageBox Direct3DDevice8::WholeBackBuffer() const {
  return DamageBox{0, 0, static_cast<int>(params_.BackBufferWidth), static_cast<int>(params_.BackBufferHeight)};
}

uint64_t Direct3DDevice8::DrawStateKey() {
  if (!drawKeyDirty_) return drawStateKey_;
  uint64_t h = kKeySeed;
  h = Mix(h, renderStates_, sizeof renderStates_);
  h = Mix(h, stageStates_, sizeof stageStates_);
  h = MixValue(h, world_);
  h = MixValue(h, view_);
  h = MixValue(h, projection_);
  h = MixValue(h, viewport_);
  h = MixValue(h, vertexShader_);
  drawStateKey_ = h;
  drawKeyDirty_ = false;
  return h;
}

DamageBox Direct3DDevice8::DrawBox(D3DPRIMITIVETYPE type, const uint8_t* vertices, UINT count,
                                   UINT stride) const {
  const DamageBox view{static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                       static_cast<int>(viewport_.X + viewport_.Width),
                       static_cast<int>(viewport_.Y + viewport_.Height)};
  if (!vertices || count == 0) return DamageBox{};
  // Row vectors: clip = position x world x view x projection.
  double m[4][4], t[4][4];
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
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (UINT i = 0; i < count; ++i) {
    float p[3];
    std::memcpy(p, vertices + static_cast<size_t>(i) * stride, sizeof p);
    double clip[4];
    for (int c = 0; c < 4; ++c) clip[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
    // Behind the eye or not a number: it may cover anything.
    if (!(clip[3] > 1e-9) || !std::isfinite(clip[0]) || !std::isfinite(clip[1]) || !std::isfinite(clip[3]))
      return view;
    const double x = viewport_.X + (clip[0] / clip[3] + 1.0) * 0.5 * viewport_.Width;
    const double y = viewport_.Y + (1.0 - clip[1] / clip[3]) * 0.5 * viewport_.Height;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const int pad = type == D3DPT_POINTLIST ? kPointPad
                  : (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) ? kLinePad
                                                                         : kTrianglePad;
  const double limit = 1e7;  // far outside any target, still an int
  auto clamp = [&](double v) { return std::clamp(v, -limit, limit); };
  DamageBox box{static_cast<int>(std::floor(clamp(minX))) - pad, static_cast<int>(std::floor(clamp(minY))) - pad,
                static_cast<int>(std::ceil(clamp(maxX))) + pad, static_cast<int>(std::ceil(clamp(maxY))) + pad};
  return box.Clipped(view);
}

bool Direct3DDevice8::TexelChangeBox(const uint8_t* vertices, UINT count, UINT stride, Direct3DTexture8* texture,
                                     uint64_t since, const DamageBox& drawBox, DamageBox* out) const {
  RECT changed{};
  if (!texture->FirstLevelChangedSince(since, &changed)) return false;
  if (changed.right <= changed.left || changed.bottom <= changed.top) {
    *out = DamageBox{};
    return true;
  }
  const bool hasDiffuse = (vertexShader_ & D3DFVF_DIFFUSE) != 0;
  if (!(vertexShader_ & D3DFVF_TEX1) || count < 3 || count > kMaxMappedVertices) return false;
  const UINT uvOffset = 12 + (hasDiffuse ? 4 : 0);
  // Where each vertex lands (as DrawBox places it) and its coordinates.
  double m[4][4], t[4][4];
  auto multiply = [](const double a[4][4], const D3DMATRIX& b, double o[4][4]) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[r][k] * static_cast<double>(b.m[k][c]);
        o[r][c] = sum;
      }
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = world_.m[r][c];
  multiply(m, view_, t);
  multiply(t, projection_, m);
  double sx[kMaxMappedVertices], sy[kMaxMappedVertices], su[kMaxMappedVertices], sv[kMaxMappedVertices];
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* v = vertices + static_cast<size_t>(i) * stride;
    float p[3], uv[2];
    std::memcpy(p, v, sizeof p);
    std::memcpy(uv, v + uvOffset, sizeof uv);
    double clip[4];
    for (int c = 0; c < 4; ++c) clip[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
    if (!(clip[3] > 1e-9) || !std::isfinite(uv[0]) || !std::isfinite(uv[1])) return false;
    // Coordinates outside the texture repeat it or clamp its edge.
    if (uv[0] < 0.0f || uv[0] > 1.0f || uv[1] < 0.0f || uv[1] > 1.0f) return false;
    sx[i] = viewport_.X + (clip[0] / clip[3] + 1.0) * 0.5 * viewport_.Width;
    sy[i] = viewport_.Y + (1.0 - clip[1] / clip[3]) * 0.5 * viewport_.Height;
    su[i] = uv[0];
    sv[i] = uv[1];
  }
  // x = a u + b v + e, y = c u + d v + f from the first three vertices.
  const double du1 = su[1] - su[0], dv1 = sv[1] - sv[0], du2 = su[2] - su[0], dv2 = sv[2] - sv[0];
  const double det = du1 * dv2 - du2 * dv1;
  if (std::fabs(det) < 1e-12) return false;
  const double a = ((sx[1] - sx[0]) * dv2 - (sx[2] - sx[0]) * dv1) / det;
  const double b = ((sx[2] - sx[0]) * du1 - (sx[1] - sx[0]) * du2) / det;
  const double c = ((sy[1] - sy[0]) * dv2 - (sy[2] - sy[0]) * dv1) / det;
  const double d = ((sy[2] - sy[0]) * du1 - (sy[1] - sy[0]) * du2) / det;
  const double e = sx[0] - a * su[0] - b * sv[0], f = sy[0] - c * su[0] - d * sv[0];
  for (UINT i = 0; i < count; ++i) {
    if (std::fabs(a * su[i] + b * sv[i] + e - sx[i]) > kAffineSlack ||
        std::fabs(c * su[i] + d * sv[i] + f - sy[i]) > kAffineSlack)
      return false;
  }
  const double w = texture->LevelWidth(0), h = texture->LevelHeight(0);
  const double u0 = changed.left / w, u1 = changed.right / w, v0 = changed.top / h, v1 = changed.bottom / h;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      const double x = a * u + b * v + e, y = c * u + d * v + f;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  // A texel's neighbours take part in filtering: one texel more each way.
  const double texel = std::fabs(a) / w + std::fabs(b) / h + std::fabs(c) / w + std::fabs(d) / h;
  const int pad = static_cast<int>(std::ceil(texel)) + kTrianglePad;
  const double limit = 1e7;
  auto clamp = [&](double v) { return std::clamp(v, -limit, limit); };
  DamageBox box{static_cast<int>(std::floor(clamp(minX))) - pad, static_cast<int>(std::floor(clamp(minY))) - pad,
                static_cast<int>(std::ceil(clamp(maxX))) + pad, static_cast<int>(std::ceil(clamp(maxY))) + pad};
  *out = box.Clipped(drawBox);
  return true;
}

void Direct3DDevice8::NoteDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
  if (!checking_ && !damage_.Drawing()) return;
  const auto* in = static_cast<const uint8_t*>(vertices);
  const UINT n = in && primitiveCount <= kMaxPrimitives ? Vertices(type, primitiveCount) : 0;
  uint64_t key = MixValue(DrawStateKey(), uint8_t(5));
  key = MixValue(key, type);
  key = MixValue(key, primitiveCount);
  key = MixValue(key, stride);
  if (n) key = Mix(key, in, static_cast<size_t>(n) * stride);
  UINT enabled = 0;
  while (enabled < stages_ && stageStates_[enabled][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++enabled;
  uint64_t versions[FrameDamage::kStages] = {};
  bool followable = renderTarget_ == backBuffer_;
  for (UINT s = 0; s < enabled; ++s) {
    Direct3DTexture8* t = textures_[s];
    key = MixValue(key, t ? t->Serial() : uint64_t{0});
    if (!t) continue;
    const Direct3DTexture8::FirstLevelState level = t->FirstLevel();
    // Texels drawn into (a target) or in flux (locked) carry no version
    // that follows them; neither do stages past the listed ones.
    if (s >= FrameDamage::kStages || t->IsRenderTarget() || level.locked) {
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
  std::memcpy(entry.versions, versions, sizeof versions);
  entry.box = n ? DrawBox(type, in, n, stride) : DamageBox{};
  const FrameDamage::Entry* before = damage_.Previous(damage_.CheckedCount());
  if (before && before->key == key && followable) {
    // The same draw over other texels: where they differ.
    DamageBox change;
    bool known = true;
    for (UINT s = 0; s < enabled && s < FrameDamage::kStages && known; ++s) {
      if (versions[s] == before->versions[s] || !textures_[s]) continue;
      DamageBox part;
      known = textures_[s]->GetLevelCount() == 1 &&
              TexelChangeBox(in, n, stride, textures_[s], before->versions[s], entry.box, &part);
      change.Add(part);
    }
    entry.texelChangeKnown = known;
    entry.texelChange = change;
  }
  damage_.Add(entry);
}

void Direct3DDevice8::NoteClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                DWORD stencil) {
  if (!checking_ && !damage_.Drawing()) return;
  uint64_t key = MixValue(kKeySeed, uint8_t(3));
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
    key = Mix(key, rects, sizeof(D3DRECT) * count);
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
  if (renderTarget_ != backBuffer_) damage_.MarkUnfollowable();
  FrameDamage::Entry entry;
  entry.key = key;
  entry.box = box;
  damage_.Add(entry);
}

void Direct3DDevice8::StartDrawnFrame() {
  if (damage_.Drawing()) return;
  if (damagePending_) {
    damagePending_ = false;
    damage_.BeginDraw();
    partial_ = pendingPartial_ && !drawWhole_;
    partialBox_ = pendingBox_;
  } else {
    // Drawn without a check: what it draws is not listed.
    damage_.Forget();
    partial_ = false;
  }
}

void Direct3DDevice8::ApplyPartialScissor() {
  const bool wanted = partial_ && renderTarget_ == backBuffer_;
  if (wanted == scissorApplied_) return;
  if (wanted) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(partialBox_.x1, partialBox_.y1, partialBox_.x2 - partialBox_.x1, partialBox_.y2 - partialBox_.y1);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  scissorApplied_ = wanted;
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
  // A frame drawn in part that was not its check's may show stale pixels:
  // the next check differs, and that frame is drawn whole.
  if (partial_ && !matched) redrawForced_ = true;
  if (partial_) {
    frontStale_.Add(partialBox_);
    lastDrawnBox_ = partialBox_;
  } else {
    frontStaleWhole_ = true;
    lastDrawnBox_ = WholeBackBuffer();
  }
  partial_ = false;
}
