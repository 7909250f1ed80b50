/*
 * Draws lists of textured quads with fixed-function OpenGL in a window and context of its own, as
 * a yardstick for another renderer. Open comes first, then AddTexture once for each index the
 * quads will use, then any number of frames. A frame turns the quads into one client-side vertex
 * array, six vertices each, and draws ranges of it. Since another context may be current in the
 * same thread, adding textures and starting a frame both make this one current again.
 */
#include "MinimalGlScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

// The context must be current while its textures are deleted, since texture names belong to a
// context; otherwise the call could hit another context's textures. After a failed Open the null
// checks skip whatever was not made.
MinimalGlScene::~MinimalGlScene() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

bool MinimalGlScene::Open(int width, int height) {
  window_ = SDL_CreateWindow("reference", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  // The version and profile settings are read when the context is created, so they must come
  // before SDL_GL_CreateContext. The compatibility profile keeps the fixed-function calls below
  // available.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return false;
  // Swaps do not wait for the display's refresh, which would otherwise cap the measured speed.
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Puts the origin at the top left with y pointing down, so quads are given in pixels.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4ub(255, 255, 255, 255);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  return true;
}

int MinimalGlScene::AddTexture(int width, int height, uint32_t seed) {
  SDL_GL_MakeCurrent(window_, context_);
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texels[y * width + x] = 0xc0000000u | ((x * seed + y) & 0xffffff);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this line
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // This format and type pair reads each 32-bit value as 0xAARRGGBB, the layout of the texels
  // above.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  textures_.push_back(name);
  // Keeps one run per texture, so DrawGrouped can index runs_ by a quad's texture.
  runs_.resize(textures_.size());
  return static_cast<int>(textures_.size()) - 1;
}

void MinimalGlScene::Begin() {
  SDL_GL_MakeCurrent(window_, context_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  vertices_.clear();
}

void MinimalGlScene::End() {
  SDL_GL_SwapWindow(window_);
  glFinish();
}

void MinimalGlScene::Append(const SpriteQuad& q) {
  const Vertex v[6] = {{q.x, q.y, 0, 0},       {q.x + q.w, q.y, 1, 0}, {q.x, q.y + q.h, 0, 1},
                       {q.x + q.w, q.y, 1, 0}, {q.x + q.w, q.y + q.h, 1, 1}, {q.x, q.y + q.h, 0, 1}};
  vertices_.insert(vertices_.end(), v, v + 6);
}

// Collects the quads by texture, then draws each run at once. Textures 0, 1, 0 give runs of two
// and one, starting at vertices 0 and 12. Overlapping quads may blend in another order than in the
// list. The list must not be empty, and runs_ points into it only for this call.
void MinimalGlScene::DrawGrouped(const std::vector<SpriteQuad>& quads) {
  Begin();
  for (auto& run : runs_) run.clear();
  for (const SpriteQuad& q : quads) runs_[static_cast<size_t>(q.texture)].push_back(&q);
  std::vector<GLint> first(runs_.size());
  for (size_t t = 0; t < runs_.size(); ++t) {
    first[t] = static_cast<GLint>(vertices_.size());
    for (const SpriteQuad* q : runs_[t]) Append(*q);
  }
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].u);
  for (size_t t = 0; t < runs_.size(); ++t) {
    if (runs_[t].empty()) continue;
    glBindTexture(GL_TEXTURE_2D, textures_[t]);
    glDrawArrays(GL_TRIANGLES, first[t], static_cast<GLsizei>(runs_[t].size() * 6));
  }
  End();
}

void MinimalGlScene::DrawInOrder(const std::vector<SpriteQuad>& quads) {
  Begin();
  for (const SpriteQuad& q : quads) Append(q);
  // Set after the last Append, because a growing vector may move its storage.
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].u);
  for (size_t i = 0; i < quads.size(); ++i) {
    glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(quads[i].texture)]);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
  }
  End();
}
