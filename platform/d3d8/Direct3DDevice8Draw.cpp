// Drawing primitives from user memory in the fixed vertex formats, gathered
// into batches (see the header) and drawn from one vertex array.
#include <algorithm>
#include <cstring>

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
  glDrawArrays(batchMode_, 0, static_cast<GLsizei>(batch_.size()));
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
  if (checking_) {
    GLenum checkMode = GL_TRIANGLES;
    const UINT n = vertices && primitiveCount <= kMaxPrimitivesPerCall ? VertexCount(type, primitiveCount, &checkMode) : 0;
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
  bool same = !batch_.empty() && joined && batchMode == batchMode_ && enabled == batchStages_ &&
              batch_.size() + outCount <= kMaxBatchVertices;
  for (UINT s = 0; same && s < enabled; ++s) same = stages[s] == batchStagesBound_[s];
  if (!same) {
    FlushBatch();
    batchMode_ = batchMode;
    batchStages_ = enabled;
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
