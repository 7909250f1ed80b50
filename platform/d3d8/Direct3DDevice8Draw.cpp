// Drawing primitives from user memory in the fixed vertex formats.
#include <cstring>

#include "platform/d3d8/Direct3DDevice8.h"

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

}  // namespace

HRESULT Direct3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                         UINT stride) {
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

  // Copy into GL's layout: colours as R, G, B, A bytes; with lighting on
  // and no lights the platform keeps only the vertex alpha.
  bool lit = renderStates_[D3DRS_LIGHTING] != 0;
  scratch_.resize(count);
  const auto* in = static_cast<const uint8_t*>(vertices);
  for (UINT i = 0; i < count; ++i, in += stride) {
    GlVertex& v = scratch_[i];
    std::memcpy(&v.x, in, 12);
    uint32_t argb = 0xffffffffu;
    if (hasDiffuse) std::memcpy(&argb, in + 12, 4);
    if (lit) argb &= 0xff000000u;
    v.rgba[0] = static_cast<uint8_t>(argb >> 16);
    v.rgba[1] = static_cast<uint8_t>(argb >> 8);
    v.rgba[2] = static_cast<uint8_t>(argb);
    v.rgba[3] = static_cast<uint8_t>(argb >> 24);
    if (hasTex) {
      std::memcpy(&v.u, in + 12 + (hasDiffuse ? 4 : 0), 8);
    } else {
      v.u = v.v = 0.0f;
    }
  }

  ApplyDirtyState();
  BindStageTextures();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(GlVertex), &scratch_[0].x);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), scratch_[0].rgba);
  for (UINT s = 0; s < stages_; ++s) {
    gl_.ClientActiveTexture(GL_TEXTURE0 + s);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &scratch_[0].u);
  }
  gl_.ClientActiveTexture(GL_TEXTURE0);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
  return D3D_OK;
}
