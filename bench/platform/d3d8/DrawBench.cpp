// Frames per second of the device on the current GL driver (llvmpipe in
// CI): 2,000 blended 64 x 64 quads from 16 textures a frame into 800 x 600,
// next to one full-screen quad a frame.  Each quad is its own
// DrawPrimitiveUP, as the display draws surfaces.  The "Versus" benchmarks
// draw the same frames alternately through the device and through a
// minimal GL program (MinimalGlScene) and report the ratio of their times,
// which stays meaningful on a busy machine.
#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "MinimalGlScene.h"
#include "platform/d3d8/D3D8.h"

namespace {

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

struct Vertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

// Owns the window, the Direct3D object, the device and every texture it makes. Open must return
// true before any other method is called, because they use device_ without a check. The benchmarks
// build a Scene each, so no state carries over between them.
class Scene {
 public:
  // Stops at the first step that fails and leaves what was already made in the members; the
  // destructor's null checks then release just that part.
  bool Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (!window_ || !d3d_) return false;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.hDeviceWindow = window_;
    p.Windowed = TRUE;
    if (d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, 0, &p, &device_) != D3D_OK) return false;
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // With a reference of 1 and a greater-or-equal test, only pixels of alpha 0 are dropped.
    // MinimalGlScene uses the same limit, written as 1/255.
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // Together the two matrices let Quad take pixel coordinates with y pointing down. x becomes (x
    // - 400.5) / 400 and y becomes (300.5 - y) / 300, so the point (400.5, 300.5) lands on the
    // centre of clip space. The extra half pixel is there because Direct3D 8 puts pixel centres on
    // whole coordinates; without it texels would fall between pixels.
    D3DMATRIX projection{}, view{};
    projection.m[0][0] = 2.0f / kWidth;
    projection.m[1][1] = 2.0f / kHeight;
    projection.m[2][2] = projection.m[3][3] = 1.0f;
    view.m[0][0] = view.m[2][2] = view.m[3][3] = 1.0f;
    view.m[1][1] = -1.0f;
    view.m[3][0] = -(kWidth / 2.0f) - 0.5f;
    view.m[3][1] = kHeight / 2.0f + 0.5f;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_VIEW, &view);
    return true;
  }

  // A picture of seeded texels: three-quarters opaque (A8R8G8B8), or with
  // no alpha at all (X8R8G8B8), as the hosted board's.
  Direct3DTexture8* Texture(UINT w, UINT h, uint32_t seed) { return MakeTexture(w, h, seed, D3DFMT_A8R8G8B8, 0xc0000000u); }
  // The alpha bits are left at 0 because this format has no alpha channel: the top byte is ignored
  // and the picture samples as opaque.
  Direct3DTexture8* OpaqueTexture(UINT w, UINT h, uint32_t seed) { return MakeTexture(w, h, seed, D3DFMT_X8R8G8B8, 0); }

  // Returns null when the device refuses the texture. Otherwise textures_ holds the one reference
  // and the destructor releases it, so callers must not release what they get.
  Direct3DTexture8* MakeTexture(UINT w, UINT h, uint32_t seed, D3DFORMAT format, uint32_t alpha) {
    Direct3DTexture8* t = nullptr;
    if (device_->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &t) != D3D_OK) return nullptr;
    D3DLOCKED_RECT locked;
    t->LockRect(0, &locked, nullptr, 0);
    // Pitch is in bytes and can be larger than w * 4, so rows are stepped by Pitch / 4 texels.
    // With seed 7, the texel at x 10, y 2 holds 72, which gives 0xc0000048 with the alpha bits.
    // MinimalGlScene::AddTexture uses the same formula; change both together or the compared
    // frames no longer show the same picture.
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x)
        static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = alpha | ((x * seed + y) & 0xffffff);
    t->UnlockRect(0);
    textures_.push_back(t);
    return t;
  }

  void KeepAllStates(bool keep) { device_->TestKeepAllStates(keep); }

  // The corners go top left, top right, bottom left, bottom right, the order a strip needs to
  // cover the rectangle with two triangles. The 2 passed to DrawPrimitiveUP counts triangles, not
  // vertices. White vertices leave the texel colours unchanged when they are multiplied in.
  void Quad(Direct3DTexture8* t, float x, float y, float w, float h) {
    const Vertex q[4] = {{x, y, 0, 0xffffffffu, 0, 0}, {x + w, y, 0, 0xffffffffu, 1, 0},
                         {x, y + h, 0, 0xffffffffu, 0, 1}, {x + w, y + h, 0, 0xffffffffu, 1, 1}};
    device_->SetTexture(0, t);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(Vertex));
  }

  void BeginFrame() {
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
  }
  void EndFrame() {
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    glFinish();  // count the frame's rendering, not just its submission
  }

  // A running total since the device was made, so a caller takes the difference of two readings.
  uint64_t GlDrawCalls() const { return device_->TestGlDrawCalls(); }

  // Textures go before the device, the device before the Direct3D object, and the window after all
  // of them. SDL_Quit comes last and shuts down SDL for the whole process, so no other SDL window
  // may still be in use by then.
  ~Scene() {
    for (Direct3DTexture8* t : textures_) t->Release();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

 private:
  SDL_Window* window_ = nullptr;
  Direct3D8* d3d_ = nullptr;
  Direct3DDevice8* device_ = nullptr;
  std::vector<Direct3DTexture8*> textures_;
};

constexpr int kSprites = 2000;
constexpr int kSpriteTextures = 16;

// Spreads the quads over the target without clipping any: x stays below 736 and y below 536. Quad
// 20 lands at x 740 % 736 = 4 and y 1060 % 536 = 524 with texture 4. Textures cycle from 0 to 15,
// so no two neighbours in the list share one, and each texture is used 125 times.
std::vector<SpriteQuad> SpriteFrame() {
  std::vector<SpriteQuad> quads;
  for (int i = 0; i < kSprites; ++i)
    quads.push_back(SpriteQuad{static_cast<float>((i * 37) % (kWidth - 64)),
                               static_cast<float>((i * 53) % (kHeight - 64)), 64, 64, i % kSpriteTextures});
  return quads;
}

// Draws one complete frame, from the clear to the wait for rendering. Each quad's texture is an
// index into sprites, so the list needs an entry for every index the quads use.
void DrawSprites(Scene& scene, const std::vector<Direct3DTexture8*>& sprites, const std::vector<SpriteQuad>& quads) {
  scene.BeginFrame();
  for (const SpriteQuad& q : quads) scene.Quad(sprites[static_cast<size_t>(q.texture)], q.x, q.y, q.w, q.h);
  scene.EndFrame();
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_TwoThousandSmallQuads(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> sprites;
  for (uint32_t i = 0; i < kSpriteTextures; ++i) sprites.push_back(scene.Texture(64, 64, i + 3));
  std::vector<SpriteQuad> quads = SpriteFrame();
  DrawSprites(scene, sprites, quads);  // first frame: uploads and shader compiles
  // Read after the warm-up frame, so that frame's draws stay out of gl_draws_per_frame.
  uint64_t draws = scene.GlDrawCalls();
  for (auto _ : state) DrawSprites(scene, sprites, quads);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // One GL draw for each quad would give 2000 here; a smaller number means that the device merged
  // quads.
  state.counters["gl_draws_per_frame"] =
      static_cast<double>(scene.GlDrawCalls() - draws) / static_cast<double>(state.iterations());
}
// Wall time is needed because a frame also waits in glFinish, where the work may run on other
// threads. The fps rate is divided by the same clock.
BENCHMARK(BM_TwoThousandSmallQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the submission: 2,000 SetTexture and DrawPrimitiveUP calls, without
// the clear, the drawing that follows and the present.
void BM_SubmitTwoThousandQuads(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> sprites;
  for (uint32_t i = 0; i < kSpriteTextures; ++i) sprites.push_back(scene.Texture(64, 64, i + 3));
  std::vector<SpriteQuad> quads = SpriteFrame();
  DrawSprites(scene, sprites, quads);
  double submit = 0;
  for (auto _ : state) {
    scene.BeginFrame();
    // The clock runs only around the quad loop. Work that the device puts off until EndFrame is
    // therefore missing from us_per_quad, while the benchmark's own time still covers the whole
    // frame.
    Clock::time_point start = Clock::now();
    for (const SpriteQuad& q : quads) scene.Quad(sprites[static_cast<size_t>(q.texture)], q.x, q.y, q.w, q.h);
    submit += Seconds(Clock::now() - start);
    scene.EndFrame();
  }
  // Total seconds become microseconds per quad: 0.04 s over 10 frames is 40000 / 20000 = 2 us.
  state.counters["us_per_quad"] = submit * 1e6 / (static_cast<double>(state.iterations()) * kSprites);
}
BENCHMARK(BM_SubmitTwoThousandQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sprite frame through the device, then grouped and in order through
// the minimal GL program, frame after frame.
void BM_SpritesVersusMinimalGl(benchmark::State& state) {
  Scene scene;
  // Declared after scene so that it is destroyed first: its window and context must be gone before
  // Scene's destructor calls SDL_Quit.
  MinimalGlScene reference;
  // The order matters: scene.Open initialises SDL video, which MinimalGlScene::Open relies on and
  // does not do itself.
  if (!scene.Open() || !reference.Open(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> sprites;
  // Both sides add texture i in the same step with the same seed, so a quad's texture index means
  // the same picture in sprites and in the reference.
  for (uint32_t i = 0; i < kSpriteTextures; ++i) {
    sprites.push_back(scene.Texture(64, 64, i + 3));
    reference.AddTexture(64, 64, i + 3);
  }
  std::vector<SpriteQuad> quads = SpriteFrame();
  // One untimed frame on each of the three paths keeps first-use costs out of the sums.
  DrawSprites(scene, sprites, quads);
  reference.DrawGrouped(quads);
  reference.DrawInOrder(quads);
  double device = 0, grouped = 0, inOrder = 0;
  for (auto _ : state) {
    // Each path ends its frame with glFinish, so no rendering spills into the next interval.
    // Taking turns within one iteration lets a slow spell of the machine hit all three about
    // equally.
    Clock::time_point t0 = Clock::now();
    DrawSprites(scene, sprites, quads);
    Clock::time_point t1 = Clock::now();
    reference.DrawGrouped(quads);
    Clock::time_point t2 = Clock::now();
    reference.DrawInOrder(quads);
    Clock::time_point t3 = Clock::now();
    device += Seconds(t1 - t0);
    grouped += Seconds(t2 - t1);
    inOrder += Seconds(t3 - t2);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["device_ms"] = device * 1e3 / n;
  state.counters["gl_grouped_ms"] = grouped * 1e3 / n;
  state.counters["gl_in_order_ms"] = inOrder * 1e3 / n;
  // The iteration count cancels out, so the totals are divided directly: 30 ms against 20 ms gives
  // 1.5, and 1 means equal speed.
  state.counters["device_over_grouped"] = device / grouped;
}
BENCHMARK(BM_SpritesVersusMinimalGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);


void BM_OneFullScreenQuad(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  Direct3DTexture8* picture = scene.Texture(kWidth, kHeight, 7);
  // An untimed frame first, so that the first use of the 800 x 600 texture is not counted.
  scene.BeginFrame();
  scene.Quad(picture, 0, 0, kWidth, kHeight);
  scene.EndFrame();
  for (auto _ : state) {
    scene.BeginFrame();
    scene.Quad(picture, 0, 0, kWidth, kHeight);
    scene.EndFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneFullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

// One full-screen quad a frame through the device and through the minimal
// GL program, frame after frame.
void BM_FullScreenVersusMinimalGl(benchmark::State& state) {
  Scene scene;
  MinimalGlScene reference;
  if (!scene.Open() || !reference.Open(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> picture{scene.Texture(kWidth, kHeight, 7)};
  reference.AddTexture(kWidth, kHeight, 7);
  // A list of one quad with texture index 0 lets DrawSprites and DrawGrouped serve here unchanged.
  // DrawInOrder is left out because for a single quad it would issue the same bind and draw.
  std::vector<SpriteQuad> quad{SpriteQuad{0, 0, kWidth, kHeight, 0}};
  DrawSprites(scene, picture, quad);
  reference.DrawGrouped(quad);
  double device = 0, minimal = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    DrawSprites(scene, picture, quad);
    Clock::time_point t1 = Clock::now();
    reference.DrawGrouped(quad);
    Clock::time_point t2 = Clock::now();
    device += Seconds(t1 - t0);
    minimal += Seconds(t2 - t1);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["device_ms"] = device * 1e3 / n;
  state.counters["gl_ms"] = minimal * 1e3 / n;
  state.counters["device_over_gl"] = device / minimal;
}
BENCHMARK(BM_FullScreenVersusMinimalGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The hosted board's frame: its opaque 800 x 600 picture with the display's
// states (alpha test and blending on), drawn alternately with those states
// kept and left out, as the device leaves them out for an opaque picture.
// The ratio is the share of the picture's time that leaving them out keeps.
void BM_OpaquePictureStatesLeftOutVersusKept(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> picture{scene.OpaqueTexture(kWidth, kHeight, 7)};
  if (!picture[0]) {
    state.SkipWithError("no texture");
    return;
  }
  std::vector<SpriteQuad> quad{SpriteQuad{0, 0, kWidth, kHeight, 0}};
  DrawSprites(scene, picture, quad);
  double leftOut = 0, kept = 0;
  for (auto _ : state) {
    // Set in every iteration, because the second half of the previous one left the switch on.
    scene.KeepAllStates(false);
    Clock::time_point t0 = Clock::now();
    DrawSprites(scene, picture, quad);
    Clock::time_point t1 = Clock::now();
    scene.KeepAllStates(true);
    DrawSprites(scene, picture, quad);
    Clock::time_point t2 = Clock::now();
    leftOut += Seconds(t1 - t0);
    kept += Seconds(t2 - t1);
  }
  scene.KeepAllStates(false);
  double n = static_cast<double>(state.iterations());
  state.counters["left_out_ms"] = leftOut * 1e3 / n;
  state.counters["kept_ms"] = kept * 1e3 / n;
  // Below 1 means that leaving the states out is faster: 0.8 says the frame takes a fifth less
  // time.
  state.counters["left_out_over_kept"] = leftOut / kept;
}
BENCHMARK(BM_OpaquePictureStatesLeftOutVersusKept)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
