// Frames per second of the device on the current GL driver (llvmpipe in
// CI): 2,000 textured 64 x 64 quads a frame into 800 x 600, next to one
// full-screen quad a frame.  Each quad is its own DrawPrimitiveUP, as the
// display draws surfaces.
#include <benchmark/benchmark.h>
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/d3d8/D3D8.h"

namespace {

constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

struct Vertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

class Scene {
 public:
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

  Direct3DTexture8* Texture(UINT w, UINT h, uint32_t seed) {
    Direct3DTexture8* t = nullptr;
    if (device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t) != D3D_OK) return nullptr;
    D3DLOCKED_RECT locked;
    t->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x)
        static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = 0xc0000000u | ((x * seed + y) & 0xffffff);
    t->UnlockRect(0);
    textures_.push_back(t);
    return t;
  }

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

void BM_TwoThousandSmallQuads(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Direct3DTexture8*> sprites;
  for (uint32_t i = 0; i < 16; ++i) sprites.push_back(scene.Texture(64, 64, i + 3));
  for (auto _ : state) {
    scene.BeginFrame();
    for (int i = 0; i < 2000; ++i)
      scene.Quad(sprites[i % sprites.size()], static_cast<float>((i * 37) % (kWidth - 64)),
                 static_cast<float>((i * 53) % (kHeight - 64)), 64, 64);
    scene.EndFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoThousandSmallQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneFullScreenQuad(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no device");
    return;
  }
  Direct3DTexture8* picture = scene.Texture(kWidth, kHeight, 7);
  for (auto _ : state) {
    scene.BeginFrame();
    scene.Quad(picture, 0, 0, kWidth, kHeight);
    scene.EndFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneFullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
