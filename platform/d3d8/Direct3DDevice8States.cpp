// Render states, texture-stage states, transforms and the viewport, kept as
// the platform's values and turned into fixed-function GL state just before
// a draw.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

D3DMATRIX Identity() {
  // The empty braces zero all sixteen elements, so the loop has only the diagonal to fill.
  D3DMATRIX m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// Serves both the depth test and the alpha test. D3DCMP_ALWAYS and any value outside the list end
// in the default, so an unknown function lets everything pass.
GLenum GlCompare(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Maps one factor at a time. D3DBLEND_BOTHSRCALPHA and D3DBLEND_BOTHINVSRCALPHA as the source fix
// both factors at once, so ApplyDirtyState handles them before it gets here; other unlisted values
// become GL_ONE.
GLenum GlBlend(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// With GL_MIN and GL_MAX, GL ignores the blend factors. D3DBLENDOP_ADD takes the default, as do
// unknown values.
GLenum GlBlendOp(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The mask drops the complement and alpha-replicate bits, which GlOperand turns into the operand.
// On stage 0, GL_PREVIOUS is the primary colour, which is why OpaqueSkips treats D3DTA_CURRENT
// there as the diffuse colour.
GLenum GlSource(DWORD arg) {
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PREVIOUS;  // D3DTA_CURRENT
  }
}

// GL accepts only alpha operands in the alpha half of a combiner, so alpha overrides the replicate
// bit. A complemented texture argument gives GL_ONE_MINUS_SRC_COLOR in the colour half and
// GL_ONE_MINUS_SRC_ALPHA in the alpha half.
GLenum GlOperand(DWORD arg, bool alpha) {
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One texture stage's operation as a GL combiner (colour or alpha half).
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
  // The settings go to whichever texture unit is active, so the caller selects the stage's unit
  // first.
  GLenum mode = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
  GLenum opd0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, opd1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  // These two defaults are a plain modulate; the switch changes only what differs, and an
  // operation it does not list is drawn as a modulate.
  GLenum combine = GL_MODULATE;
  float factor = 1.0f;
  switch (op) {
    case D3DTOP_DISABLE:  // alpha only: the previous stage's alpha passes through
      combine = GL_REPLACE;
      arg1 = D3DTA_CURRENT;
      break;
    case D3DTOP_SELECTARG1: combine = GL_REPLACE; break;
    // GL_REPLACE reads source 0 alone, so the second argument has to move into the first one's
    // place.
    case D3DTOP_SELECTARG2:
      combine = GL_REPLACE;
      arg1 = arg2;
      break;
    // The scale multiplies the combined result before it is clamped: arguments of 0.5 and 0.6 give
    // 0.3, doubled to 0.6.
    case D3DTOP_MODULATE2X: factor = 2.0f; break;
    case D3DTOP_MODULATE4X: factor = 4.0f; break;
    case D3DTOP_ADD: combine = GL_ADD; break;
    case D3DTOP_ADDSIGNED: combine = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X:
      combine = GL_ADD_SIGNED;
      factor = 2.0f;
      break;
    case D3DTOP_SUBTRACT: combine = GL_SUBTRACT; break;
    default: break;  // D3DTOP_MODULATE and operations without a GL form
  }
  // All six settings are written on every call, even source 1 for GL_REPLACE, which ignores it.
  // The scale in particular must be reset to 1, or a doubling from an earlier operation would stay
  // on the unit.
  glTexEnvi(GL_TEXTURE_ENV, mode, combine);
  glTexEnvi(GL_TEXTURE_ENV, src0, GlSource(arg1));
  glTexEnvi(GL_TEXTURE_ENV, opd0, GlOperand(arg1, alpha));
  glTexEnvi(GL_TEXTURE_ENV, src1, GlSource(arg2));
  glTexEnvi(GL_TEXTURE_ENV, opd1, GlOperand(arg2, alpha));
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

}  // namespace

// Writes the arrays directly instead of going through the setters, so nothing is recorded or
// compared on the way. The zero fill comes first: a state not named below reads as 0.
void Direct3DDevice8::SetDefaultStates() {
  std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
  renderStates_[D3DRS_ZENABLE] = autoDepth_ ? D3DZB_TRUE : D3DZB_FALSE;
  renderStates_[D3DRS_FILLMODE] = 3;   // solid
  renderStates_[D3DRS_SHADEMODE] = 2;  // Gouraud
  renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
  renderStates_[D3DRS_LASTPIXEL] = TRUE;
  renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
  renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  renderStates_[D3DRS_TEXTUREFACTOR] = 0xffffffffu;
  renderStates_[D3DRS_LIGHTING] = TRUE;
  renderStates_[D3DRS_COLORVERTEX] = TRUE;
  renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  for (UINT s = 0; s < kD3DMaxTextureStages; ++s) {
    DWORD* st = stageStates_[s];
    std::fill(st, st + kD3DStageStateCount, 0u);
    // Only stage 0 starts enabled: colour is texture times diffuse, alpha is the texture's alone.
    // With no texture bound, ResolveStages supplies the white texture, so the diffuse colour comes
    // through.
    st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    st[D3DTSS_TEXCOORDINDEX] = s;
    st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = st[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    st[D3DTSS_MAGFILTER] = st[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    st[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    st[D3DTSS_MAXANISOTROPY] = 1;
  }
  world_ = view_ = projection_ = Identity();
  // Zero means no vertex format is chosen, and DrawPrimitiveUP refuses to draw until
  // SetVertexShader succeeds.
  vertexShader_ = 0;
  drawKeyDirty_ = true;
  ReleaseBindings();
  SetRenderTarget(backBuffer_, autoDepth_);
  // Raising all three flags makes the next draw flush the batch and send everything to GL again,
  // whatever was applied before.
  statesDirty_ = projectionDirty_ = targetsDirty_ = true;
}

// Only stores the value; GL sees it at the next draw, through ApplyDirtyState. The index is
// range-checked but the value is not, so odd values are settled by the defaults in the translation
// functions.
HRESULT Direct3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
  if (checking_) {
    Record([this, state, value] { SetRenderState(state, value); });
    // The leading number differs for each kind of call (5 for a draw, 10 to 14 for the setters),
    // so equal arguments to different calls do not mix alike.
    CheckMix(uint8_t(10));
    CheckMix(state);
    CheckMix(value);
  }
  // Setting a state to the value it already has leaves the flags alone, so draws on either side of
  // the call can still share a batch.
  if (renderStates_[state] != value) {
    renderStates_[state] = value;
    statesDirty_ = true;
    drawKeyDirty_ = true;
  }
  return D3D_OK;
}

// Reads the stored value, so a state set since the last draw is already visible here.
HRESULT Direct3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= kD3DRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

// Accepts stages up to kD3DMaxTextureStages, while ApplyStages and ResolveStages stop at stages_.
// A stage beyond that is stored and can be read back but has no effect on drawing.
HRESULT Direct3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kD3DMaxTextureStages || type >= kD3DStageStateCount) return D3DERR_INVALIDCALL;
  if (checking_) {
    Record([this, stage, type, value] { SetTextureStageState(stage, type, value); });
    CheckMix(uint8_t(11));
    CheckMix(stage);
    CheckMix(type);
    CheckMix(value);
  }
  if (stageStates_[stage][type] != value) {
    stageStates_[stage][type] = value;
    // Filter and address modes reach GL through ResolveStages and FlushBatch rather than
    // ApplyDirtyState, yet they raise the same flag and so end the batch too.
    statesDirty_ = true;
    drawKeyDirty_ = true;
  }
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= kD3DMaxTextureStages || type >= kD3DStageStateCount || !value) return D3DERR_INVALIDCALL;
  *value = stageStates_[stage][type];
  return D3D_OK;
}

HRESULT Direct3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  D3DMATRIX* target = nullptr;
  switch (state) {
    case D3DTS_WORLD: target = &world_; break;
    case D3DTS_VIEW: target = &view_; break;
    case D3DTS_PROJECTION: target = &projection_; break;
    default: return D3DERR_INVALIDCALL;
  }
  if (checking_) {
    // The matrix is copied into the closure because the caller's pointer need not outlive this
    // call. An unknown transform has already been refused, so it is never recorded.
    Record([this, state, kept = *matrix] { SetTransform(state, &kept); });
    CheckMix(uint8_t(12));
    CheckMix(state);
    CheckMix(*matrix);
  }
  // The same matrix again changes nothing (and ends no batch).
  if (std::memcmp(target, matrix, sizeof(D3DMATRIX)) == 0) return D3D_OK;
  *target = *matrix;
  // One flag covers all three matrices, since ApplyProjection reloads both GL matrix stacks. The
  // comparison above is bytewise: 0.0 against -0.0 counts as a change and costs only a flush.
  projectionDirty_ = true;
  drawKeyDirty_ = true;
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD: *matrix = world_; break;
    case D3DTS_VIEW: *matrix = view_; break;
    case D3DTS_PROJECTION: *matrix = projection_; break;
    default: return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Direct3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
  if (!viewport || !renderTarget_) return D3DERR_INVALIDCALL;
  // The viewport must lie inside the render target.
  uint64_t right = uint64_t{viewport->X} + viewport->Width, bottom = uint64_t{viewport->Y} + viewport->Height;
  // The sums are 64-bit so that they cannot wrap: X = 0xFFFFFFFF with Width = 2 would give 1 in 32
  // bits and pass. Empty sizes must be refused because ApplyProjection divides by width and
  // height.
  if (viewport->Width == 0 || viewport->Height == 0 || right > renderTarget_->Width() ||
      bottom > renderTarget_->Height() || viewport->MinZ < 0.0f || viewport->MaxZ > 1.0f ||
      viewport->MinZ > viewport->MaxZ)
    return D3DERR_INVALIDCALL;
  if (checking_) {
    Record([this, kept = *viewport] { SetViewport(&kept); });
    CheckMix(uint8_t(13));
    CheckMix(*viewport);
  }
  if (std::memcmp(&viewport_, viewport, sizeof(D3DVIEWPORT8)) == 0) return D3D_OK;
  viewport_ = *viewport;
  projectionDirty_ = true;
  drawKeyDirty_ = true;
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

// Each bound stage owns one reference; null unbinds the stage. No dirty flag is raised, because
// every draw resolves its textures afresh and compares them with the batch's. A pending batch
// holds its own reference to a texture it uses, so unbinding here does not disturb it.
HRESULT Direct3DDevice8::SetTexture(DWORD stage, Direct3DTexture8* texture) {
  if (stage >= kD3DMaxTextureStages) return D3DERR_INVALIDCALL;
  if (texture) {
    if (texture->Shared() != shared_) return D3DERR_INVALIDCALL;
    if (texture->Pool() == D3DPOOL_SYSTEMMEM || texture->Pool() == D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    texture->AddRef();
  }
  // The closure keeps a bare pointer, which adds no reference of its own, so the texture is passed
  // to Hold first. Nothing is mixed in here: DrawPrimitiveUP mixes the bound textures and their
  // content versions at the draw.
  if (checking_ && recording_) {
    Hold(texture);
    Record([this, stage, texture] { SetTexture(stage, texture); });
  }
  // The new texture's AddRef has to come before this release. If the same texture is bound again
  // and the stage holds its last reference, the reverse order would destroy it.
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
  return D3D_OK;
}

// The caller receives a reference of its own and must release it; an empty stage yields null and
// still succeeds.
HRESULT Direct3DDevice8::GetTexture(DWORD stage, Direct3DTexture8** texture) {
  if (stage >= kD3DMaxTextureStages || !texture) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

// The handle is a vertex format: position is required, diffuse and one texture coordinate set are
// optional, and any other bit is refused. With all three, DrawPrimitiveUP needs a stride of at
// least 12 + 4 + 8 = 24 bytes.
HRESULT Direct3DDevice8::SetVertexShader(DWORD handle) {
  DWORD known = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  if ((handle & D3DFVF_XYZ) == 0 || (handle & ~known) != 0) return D3DERR_INVALIDCALL;
  if (checking_) {
    Record([this, handle] { SetVertexShader(handle); });
    CheckMix(uint8_t(14));
    CheckMix(handle);
  }
  // No batch ends here: vertices of every format are converted to the same GlVertex layout, with
  // white or zero filling what is absent.
  if (vertexShader_ != handle) drawKeyDirty_ = true;
  vertexShader_ = handle;
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = vertexShader_;
  return D3D_OK;
}

// Projection = the device's conversion from the platform's clip space to
// GL's (rows top to bottom, depth 0..1 to -1..1, pixel centres on integer
// coordinates), then the projection; model-view = view x world.
void Direct3DDevice8::ApplyProjection() {
  // Y is passed without flipping because the conversion matrix below negates y, which puts the
  // platform's top row at GL's row 0.
  glViewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y), static_cast<GLsizei>(viewport_.Width),
             static_cast<GLsizei>(viewport_.Height));
  glDepthRange(viewport_.MinZ, viewport_.MaxZ);
  // Clip space spans 2 units across the viewport, so 1 / width is half a pixel: at 640 wide a
  // pixel is 2/640 and the shift 1/640.
  float dx = 1.0f / static_cast<float>(viewport_.Width), dy = 1.0f / static_cast<float>(viewport_.Height);
  // Column-major: x' = x + dx w, y' = -y + dy w, z' = 2z - w.
  const float convert[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, dx, dy, -1, 1};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(convert);
  glMultMatrixf(&projection_.m[0][0]);  // row-vector matrices read column-major are their transposes
  glMatrixMode(GL_MODELVIEW);
  // glMultMatrixf multiplies on the right, so the matrix given last meets the vertex first: world,
  // then view. GL_MODELVIEW stays the current matrix mode afterwards.
  glLoadMatrixf(&view_.m[0][0]);
  glMultMatrixf(&world_.m[0][0]);
  projectionDirty_ = false;
}

// Any pending batch must be flushed before this call, as DrawPrimitiveUP does; its vertices would
// otherwise be drawn under the new states.
void Direct3DDevice8::ApplyDirtyState() {
  if (targetsDirty_) BindTargets();
  if (projectionDirty_) ApplyProjection();
  if (!statesDirty_) return;
  const DWORD* rs = renderStates_;
  if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    // Rows run top to bottom in GL as on the platform, so the platform's
    // clockwise is GL's counter-clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Under the winding above, the platform's counter-clockwise triangles are GL's back faces.
    // Every other mode that gets here culls the front.
    glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
  }
  // The test needs a depth surface as well as the state, so D3DRS_ZENABLE alone does not turn it
  // on.
  if (rs[D3DRS_ZENABLE] && depthStencil_) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
  glDepthFunc(GlCompare(rs[D3DRS_ZFUNC]));
  // GL writes no depth while the depth test is disabled, whatever this mask says. The mask also
  // applies to depth clears.
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  // FlushBatch may switch this test, or blending, off for one opaque batch and then on again. That
  // restores the right state because OpaqueSkips sets a skip only when the matching enable state
  // is on.
  if (rs[D3DRS_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
    // Both sides are 8-bit values on the platform; ref / 255 compares the
    // same (llvmpipe itself compares in 8 bits).
    float ref = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xff);
    DWORD func = rs[D3DRS_ALPHAFUNC];
    glAlphaFunc(GlCompare(func), ref / 255.0f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
    // The destination state is ignored for these two source values, since each implies its own
    // pair of factors.
    if (src == D3DBLEND_BOTHSRCALPHA) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
      glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    } else {
      glBlendFunc(GlBlend(src), GlBlend(dst));
    }
    gl_.BlendEquation(GlBlendOp(rs[D3DRS_BLENDOP]));
  } else {
    glDisable(GL_BLEND);
  }
  // 1 is flat shading; any other value, including the default 2, is smooth.
  glShadeModel(rs[D3DRS_SHADEMODE] == 1 ? GL_FLAT : GL_SMOOTH);
  glDisable(GL_LIGHTING);  // lighting is applied to the vertex colours (see DrawPrimitiveUP)
  glDisable(GL_FOG);
  glDisable(GL_DITHER);
  ApplyStages();
  statesDirty_ = false;
}

void Direct3DDevice8::ApplyStages() {
  DWORD factor = renderStates_[D3DRS_TEXTUREFACTOR];
  // Unpacks the ARGB word into GL's R, G, B, A order: 0x80FF0000 becomes 1, 0, 0 and about 0.502.
  const float constant[4] = {((factor >> 16) & 0xff) / 255.0f, ((factor >> 8) & 0xff) / 255.0f,
                             (factor & 0xff) / 255.0f, (factor >> 24) / 255.0f};
  bool enabled = true;
  for (UINT s = 0; s < stages_; ++s) {
    const DWORD* st = stageStates_[s];
    gl_.ActiveTexture(GL_TEXTURE0 + s);
    // The flag never goes back up, so a later stage with a live operation stays off too.
    // ResolveStages counts its enabled stages by the same rule, and the two must agree.
    if (enabled && st[D3DTSS_COLOROP] == D3DTOP_DISABLE) enabled = false;  // this stage and all after it
    if (!enabled) {
      glDisable(GL_TEXTURE_2D);
      continue;
    }
    // Texturing is enabled even for a stage with no texture, because ResolveStages binds the white
    // texture there. GL skips a unit's combiner when its texturing is off, which would lose the
    // stage's operation.
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // The constant colour belongs to the texture unit, so each enabled stage needs its own copy.
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    SetCombiner(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
    SetCombiner(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
  }
  // FlushBatch also leaves unit 0 active, so texture calls made between draws act on that unit.
  gl_.ActiveTexture(GL_TEXTURE0);
}
