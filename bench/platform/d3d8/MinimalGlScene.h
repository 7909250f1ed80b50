// The reference the device is measured against: the same sprite frame drawn
// by a minimal OpenGL 2.1 program of our own (fixed function, one vertex
// array, ortho projection, straight into its window), either grouped by
// texture (one bind and one draw per texture) or in order (a bind and a
// draw per sprite).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

struct SpriteQuad {
  float x, y, w, h;
  int texture;
};

class MinimalGlScene {
 public:
  ~MinimalGlScene();
  bool Open(int width, int height);
  // A width x height texture with the same texels the device benchmark uses.
  int AddTexture(int width, int height, uint32_t seed);
  // One frame: clear, the quads, swap, and wait for the rendering.
  void DrawGrouped(const std::vector<SpriteQuad>& quads);
  void DrawInOrder(const std::vector<SpriteQuad>& quads);

 private:
  struct Vertex {
    float x, y, u, v;
  };
  void Begin();
  void End();
  void Append(const SpriteQuad& q);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<unsigned> textures_;
  std::vector<Vertex> vertices_;
  std::vector<std::vector<const SpriteQuad*>> runs_;
};
