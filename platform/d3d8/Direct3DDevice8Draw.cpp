// Drawing primitives from user memory in the fixed vertex formats, gathered
// into batches (see the header) and drawn from one vertex array.
#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Formats.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode) {
  switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS; return primitives;
    case D3DPT_LINELIST: *mode = GL_LINES; return primitives * 2;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP; return primitives + 1;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES; return primitives * 3;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP; return primitives + 2;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN; return primitives + 2;
    default: return 0;
  }
}

// Upper bound on one call's primitives, so a bad count cannot ask for an
// unbounded copy.
constexpr UINT kMaxPrimitivesPerCall = 0xFFFFF;
// Strips and fans up to this many triangles are turned into lists so they
// batch with their neighbours; longer ones are drawn as they are.
constexpr UINT kMaxJoinedStripTriangles = 64;
// A batch is drawn once it holds this many vertices.
constexpr size_t kMaxBatchVertices = 65536;
// The diffuse colour's alpha in a vertex: after the position's three
// floats, the top byte of the little-endian ARGB word.
constexpr size_t kDiffuseAlphaByte = 12 + 3;
constexpr uint8_t kOpaqueAlpha = 0xff;

GLint GlWrap(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

}  // namespace

void Direct3DDevice8::FlushBatchHook(void* device) { static_cast<Direct3DDevice8*>(device)->FlushBatch(); }

UINT Direct3DDevice8::ResolveStages(const uint8_t* vertices, UINT count, UINT stride, UINT uvOffset,
                                    StageBinding* out, PageMap* map) {
  Direct3DTexture8::UploadHook hook{&Direct3DDevice8::FlushBatchHook, this};
  *map = PageMap{};
  UINT enabled = 0;
  while (enabled < stages_ && stageStates_[enabled][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++enabled;

  // Stage 0's texture comes from a page when sampling it there reads what
  // its own clamped texture would: clamp addressing, coordinates in 0..1,
  // and no later stage reading the same coordinates from a texture.
  Direct3DTexture8* first = enabled > 0 ? textures_[0] : nullptr;
  bool page = first && first->Packable() && stageStates_[0][D3DTSS_ADDRESSU] == D3DTADDRESS_CLAMP &&
              stageStates_[0][D3DTSS_ADDRESSV] == D3DTADDRESS_CLAMP;
  for (UINT s = 1; page && s < enabled; ++s) page = textures_[s] == nullptr;
  if (page && uvOffset) {
    const uint8_t* in = vertices + uvOffset;
    for (UINT i = 0; i < count && page; ++i, in += stride) {
      float uv[2];
      std::memcpy(uv, in, 8);
      page = uv[0] >= 0.0f && uv[0] <= 1.0f && uv[1] >= 0.0f && uv[1] <= 1.0f;
    }
  }

  for (UINT s = 0; s < enabled; ++s) {
    const DWORD* st = stageStates_[s];
    StageBinding& b = out[s];
    b = StageBinding{};
    Direct3DTexture8* t = textures_[s];
    PageSlot slot;
    if (s == 0 && page && t->PrepareInPage(pages_, hook, &slot)) {
      b.name = pages_.Name(slot.page);
      b.applied = &pages_.AppliedSampling(slot.page);
      float side = static_cast<float>(TexturePages::kPageSide);
      map->used = true;
      map->scaleU = static_cast<float>(t->LevelWidth(0)) / side;
      map->scaleV = static_cast<float>(t->LevelHeight(0)) / side;
      map->offsetU = static_cast<float>(slot.x + TexturePages::kBorder) / side;
      map->offsetV = static_cast<float>(slot.y + TexturePages::kBorder) / side;
    } else if (t) {
      b.name = t->PrepareForDraw(hook);
      if (b.name) {
        b.applied = &t->AppliedSampling();
        b.texture = t;
      }
    }
    if (!b.name) {
      b.name = whiteTexture_;
      continue;
    }
    bool paged = s == 0 && map->used;
    bool mipmaps = !paged && t->GetLevelCount() > 1 && st[D3DTSS_MIPFILTER] != D3DTEXF_NONE;
    bool linearMin = st[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mipmaps) {
      bool linearMip = st[D3DTSS_MIPFILTER] >= D3DTEXF_LINEAR;
      minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                            : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    GLint magFilter = st[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    GLint wrapS = paged ? GL_CLAMP_TO_EDGE : GlWrap(st[D3DTSS_ADDRESSU]);
    GLint wrapT = paged ? GL_CLAMP_TO_EDGE : GlWrap(st[D3DTSS_ADDRESSV]);
    b.wanted = GlSampling{minFilter, magFilter, wrapS, wrapT};
  }
  return enabled;
}

unsigned Direct3DDevice8::OpaqueSkips(UINT enabled, const StageBinding* stages, const uint8_t* vertices,
                                       UINT count, UINT stride, bool hasDiffuse) const {
  const DWORD* rs = renderStates_;
  const DWORD ref = rs[D3DRS_ALPHAREF] & 0xff;
  const DWORD func = rs[D3DRS_ALPHAFUNC];
  // The alpha test passes alpha 1 (255 against the 8-bit reference).
  const bool testPasses = func == D3DCMP_ALWAYS || func == D3DCMP_GREATEREQUAL ||
                          (func == D3DCMP_GREATER && ref < 255) || (func == D3DCMP_NOTEQUAL && ref != 255) ||
                          ((func == D3DCMP_EQUAL || func == D3DCMP_LESSEQUAL) && ref == 255);
  unsigned skips = 0;
  if (rs[D3DRS_ALPHATESTENABLE] && testPasses) skips |= kSkipsAlphaTest;
  // Source alpha 1 blended over anything gives the source, alpha included.
  const DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
  const bool blendGivesSource =
      rs[D3DRS_BLENDOP] == D3DBLENDOP_ADD &&
      ((src == D3DBLEND_SRCALPHA && dst == D3DBLEND_INVSRCALPHA) || src == D3DBLEND_BOTHSRCALPHA ||
       (src == D3DBLEND_ONE && dst == D3DBLEND_ZERO));
  if (rs[D3DRS_ALPHABLENDENABLE] && blendGivesSource) skips |= kSkipsBlend;
  if (!skips || enabled > 1 || keepAllStates_) return 0;

  // The diffuse alpha is 1 when every vertex has alpha 255 (no diffuse
  // colour reads as opaque white; lighting keeps the vertex alpha).
  bool diffuseOpaque = true;
  if (hasDiffuse) {
    for (UINT i = 0; i < count && diffuseOpaque; ++i)
      diffuseOpaque = vertices[static_cast<size_t>(i) * stride + kDiffuseAlphaByte] == kOpaqueAlpha;
  }
  if (enabled == 0) return diffuseOpaque ? skips : 0;  // no stage: the fragment is the diffuse colour

  // Stage 0's texture: the white texture, or a format without alpha.
  const Direct3DTexture8* t = stages[0].texture ? stages[0].texture : textures_[0];
  const bool textureOpaque = stages[0].name == whiteTexture_ || (t && !D3D8FormatHasAlpha(t->Format()));
  const auto argOpaque = [&](DWORD arg) {
    if (arg & D3DTA_COMPLEMENT) return false;
    switch (arg & D3DTA_SELECTMASK) {
      case D3DTA_DIFFUSE:
      case D3DTA_CURRENT:  // stage 0's current is the diffuse colour
        return diffuseOpaque;
      case D3DTA_TEXTURE:
        return textureOpaque;
      default:
        return false;
    }
  };
  const DWORD* st = stageStates_[0];
  bool opaque = false;
  switch (st[D3DTSS_ALPHAOP]) {
    case D3DTOP_SELECTARG1: opaque = argOpaque(st[D3DTSS_ALPHAARG1]); break;
    case D3DTOP_SELECTARG2: opaque = argOpaque(st[D3DTSS_ALPHAARG2]); break;
    case D3DTOP_MODULATE: opaque = argOpaque(st[D3DTSS_ALPHAARG1]) && argOpaque(st[D3DTSS_ALPHAARG2]); break;
    default: break;
  }
  return opaque ? skips : 0;
}

void Direct3DDevice8::FlushBatch() {
  if (batch_.empty()) return;
  for (UINT s = 0; s < batchStages_; ++s) {
    StageBinding& b = batchStagesBound_[s];
    gl_.ActiveTexture(GL_TEXTURE0 + s);
    glBindTexture(GL_TEXTURE_2D, b.name);
    if (b.applied) {
      GlSampling& applied = *b.applied;
      if (applied.minFilter != b.wanted.minFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, b.wanted.minFilter);
      if (applied.magFilter != b.wanted.magFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, b.wanted.magFilter);
      if (applied.wrapS != b.wanted.wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, b.wanted.wrapS);
      if (applied.wrapT != b.wanted.wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, b.wanted.wrapT);
      applied = b.wanted;
    }
  }
  gl_.ActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(GlVertex), &batch_[0].x);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), batch_[0].rgba);
  for (UINT s = 0; s < stages_; ++s) {
    gl_.ClientActiveTexture(GL_TEXTURE0 + s);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &batch_[0].u);
  }
  gl_.ClientActiveTexture(GL_TEXTURE0);
  // The GL states are those the batch began under: any change flushes it
  // before it is applied, so they are turned back on as they were.
  if (batchSkips_ & kSkipsAlphaTest) glDisable(GL_ALPHA_TEST);
  if (batchSkips_ & kSkipsBlend) glDisable(GL_BLEND);
  ApplyPartialScissor();
  glDrawArrays(batchMode_, 0, static_cast<GLsizei>(batch_.size()));
  if (batchSkips_ & kSkipsAlphaTest) glEnable(GL_ALPHA_TEST);
  if (batchSkips_ & kSkipsBlend) glEnable(GL_BLEND);
  lastDrawSkips_ = batchSkips_;
  ++glDrawCalls_;
  batch_.clear();  // keeps its capacity: no allocation in the steady state
  // The batch's own holds go last: a texture released here only queues its
  // GL name, which is deleted after this draw.
  for (UINT s = 0; s < batchStages_; ++s) {
    StageBinding& b = batchStagesBound_[s];
    if (b.texture) b.texture->Release();
    b = StageBinding{};
  }
  batchStages_ = 0;
}

HRESULT Direct3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                         UINT stride) {
  NoteDraw(type, primitiveCount, vertices, stride);
  if (checking_) {
    GLenum checkMode = GL_TRIANGLES;
    const UINT n = vertices && primitiveCount <= kMaxPrimitivesPerCall ? VertexCount(type, primitiveCount, &checkMode) : 0;
    if (recording_) {
      std::vector<uint8_t> kept;
      if (n) kept.assign(static_cast<const uint8_t*>(vertices), static_cast<const uint8_t*>(vertices) + size_t(n) * stride);
      Record([this, type, primitiveCount, stride, kept = std::move(kept)] {
        DrawPrimitiveUP(type, primitiveCount, kept.empty() ? nullptr : kept.data(), stride);
      });
    }
    CheckMix(uint8_t(5));
    CheckMix(type);
    CheckMix(primitiveCount);
    CheckMix(stride);
    if (n) CheckMix(vertices, size_t(n) * stride);
    // The texels drawn: the bound textures and their contents now.
    for (Direct3DTexture8* t : {textures_[0], textures_[1]}) {
      CheckMix(t);
      if (t) CheckMix(t->ContentVersion());
    }
    return D3D_OK;
  }
  if (!Enter() || !inScene_ || !vertices || primitiveCount == 0 || primitiveCount > kMaxPrimitivesPerCall)
    return D3DERR_INVALIDCALL;
  if (vertexShader_ == 0) return D3DERR_INVALIDCALL;
  bool hasDiffuse = (vertexShader_ & D3DFVF_DIFFUSE) != 0, hasTex = (vertexShader_ & D3DFVF_TEX1) != 0;
  UINT size = 12 + (hasDiffuse ? 4 : 0) + (hasTex ? 8 : 0);
  if (stride < size) return D3DERR_INVALIDCALL;
  GLenum mode = GL_TRIANGLES;
  UINT count = VertexCount(type, primitiveCount, &mode);
  if (count == 0) return D3DERR_INVALIDCALL;
  if (cooperative_ != Cooperative::Ok) return D3D_OK;

  // A changed state, transform, viewport or target ends the batch.
  if (statesDirty_ || projectionDirty_ || targetsDirty_) {
    FlushBatch();
    ApplyDirtyState();
  }
  const auto* in = static_cast<const uint8_t*>(vertices);
  UINT uvOffset = hasTex ? 12 + (hasDiffuse ? 4 : 0) : 0;
  StageBinding stages[kD3DMaxTextureStages];
  PageMap map;
  UINT enabled = ResolveStages(in, count, stride, uvOffset, stages, &map);

  // Strips and fans become triangle lists so that they join the batch.
  bool joined = mode == GL_TRIANGLES || mode == GL_LINES || mode == GL_POINTS;
  GLenum batchMode = mode;
  UINT outCount = count;
  if ((mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) && primitiveCount <= kMaxJoinedStripTriangles) {
    joined = true;
    batchMode = GL_TRIANGLES;
    outCount = primitiveCount * 3;
  }
  const unsigned skips = OpaqueSkips(enabled, stages, in, count, stride, hasDiffuse);
  bool same = !batch_.empty() && joined && batchMode == batchMode_ && enabled == batchStages_ &&
              skips == batchSkips_ && batch_.size() + outCount <= kMaxBatchVertices;
  for (UINT s = 0; same && s < enabled; ++s) same = stages[s] == batchStagesBound_[s];
  if (!same) {
    FlushBatch();
    batchMode_ = batchMode;
    batchStages_ = enabled;
    batchSkips_ = skips;
    for (UINT s = 0; s < enabled; ++s) {
      batchStagesBound_[s] = stages[s];
      if (stages[s].texture) stages[s].texture->AddRef();
    }
  }

  // Copy into GL's layout: colours as R, G, B, A bytes; with lighting on
  // and no lights the platform keeps only the vertex alpha.  Texture
  // coordinates move into the page when the texture sits in one.
  bool lit = renderStates_[D3DRS_LIGHTING] != 0;
  size_t base = batch_.size();
  batch_.resize(base + outCount);
  GlVertex* out = batch_.data() + base;
  auto convert = [&](UINT i, GlVertex& v) {
    const uint8_t* p = in + static_cast<size_t>(i) * stride;
    std::memcpy(&v.x, p, 12);
    uint32_t argb = 0xffffffffu;
    if (hasDiffuse) std::memcpy(&argb, p + 12, 4);
    if (lit) argb &= 0xff000000u;
    v.rgba[0] = static_cast<uint8_t>(argb >> 16);
    v.rgba[1] = static_cast<uint8_t>(argb >> 8);
    v.rgba[2] = static_cast<uint8_t>(argb);
    v.rgba[3] = static_cast<uint8_t>(argb >> 24);
    if (hasTex) {
      std::memcpy(&v.u, p + uvOffset, 8);
    } else {
      v.u = v.v = 0.0f;
    }
    if (map.used) {
      v.u = map.offsetU + v.u * map.scaleU;
      v.v = map.offsetV + v.v * map.scaleV;
    }
  };
  if (batchMode == mode) {
    for (UINT i = 0; i < count; ++i) convert(i, out[i]);
  } else {
    // Each triangle keeps the vertex order GL gives it within the strip or
    // fan (odd strip triangles swap their first two), so facing and the
    // flat-shading vertex stay the same.
    GlVertex* o = out;
    for (UINT t = 0; t < primitiveCount; ++t, o += 3) {
      if (mode == GL_TRIANGLE_FAN) {
        convert(0, o[0]);
        convert(t + 1, o[1]);
      } else {
        convert(t + (t & 1), o[0]);
        convert(t + 1 - (t & 1), o[1]);
      }
      convert(t + 2, o[2]);
    }
  }
  if (!joined) FlushBatch();
  return D3D_OK;
}
