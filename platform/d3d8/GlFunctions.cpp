/*
 * Looks up GL entry points at run time through SDL, trying each core name first and its ARB or EXT
 * name second. Load reports whether every one was found; on some platforms the addresses belong to
 * the current GL context, so one must be current before the call.
 */
#include "platform/d3d8/GlFunctions.h"

#include <SDL2/SDL.h>

namespace {

template <typename F>
bool LoadOne(F& out, const char* name, const char* fallback = nullptr) {
  // Overwrites the pointer even on failure, so a function found under neither name ends up null.
  out = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  if (!out && fallback) out = reinterpret_cast<F>(SDL_GL_GetProcAddress(fallback));
  return out != nullptr;
}

}  // namespace

bool GlFunctions::Load() {
  bool ok = true;
  // Unlike &&, &= still runs the lookup after an earlier failure, so each pointer is set even when
  // the result is false.
  ok &= LoadOne(ActiveTexture, "glActiveTexture", "glActiveTextureARB");
  ok &= LoadOne(ClientActiveTexture, "glClientActiveTexture", "glClientActiveTextureARB");
  ok &= LoadOne(BlendEquation, "glBlendEquation", "glBlendEquationEXT");
  ok &= LoadOne(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  ok &= LoadOne(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  ok &= LoadOne(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
  ok &= LoadOne(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
  ok &= LoadOne(FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  ok &= LoadOne(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  ok &= LoadOne(GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
  ok &= LoadOne(DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  ok &= LoadOne(BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
  ok &= LoadOne(RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
  ok &= LoadOne(BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
  return ok;
}
