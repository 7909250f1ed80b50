// OpenGL entry points beyond 1.1 that the device uses (framebuffer objects,
// multitexture, blending), loaded through SDL for the current context.
// Everything here is called on the device's thread only.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The sampling parameters last set on a GL texture, so they are set again
// only when they change (-1: never set).
struct GlSampling {
  GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
  bool operator==(const GlSampling&) const = default;
};

struct GlFunctions {
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture = nullptr;
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

  // Loads every entry point for the current context; false when one is
  // missing (no framebuffer objects: the device cannot be made).
  bool Load();
};
