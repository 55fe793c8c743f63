/*
 * Tracks the OpenGL context in use and ties the lifetime of GL objects to it. Each attached
 * context gets a fresh number, and a handle deletes its object only while its own number is the
 * current one. Without a context, OpenOffscreenContext makes one through EGL that needs no window;
 * DetachContext destroys only a context that was opened that way.
 */
#define EGL_NO_X11
#include <dlfcn.h>
#include <epoxy/egl.h>

#include "engine/render/gl/gl_object.h"

namespace vp {
namespace {

// 0 while no context is attached.
int contextId = 0;
// Only grows, so a new context never gets the number of an earlier one.
int contextsAttached = 0;
EGLDisplay offscreenDisplay = EGL_NO_DISPLAY;
EGLContext offscreenContext = EGL_NO_CONTEXT;
Graphics::Statistics statistics;

/// The software driver leaks a few bytes whenever it is unloaded, which a leak check would report.
void KeepSoftwareDriverLoaded() {
#if __has_feature(address_sanitizer)
  // RTLD_NODELETE keeps the library mapped even after it is closed. dlopen just returns null for a
  // path that does not exist, so both architectures can be tried.
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace

void Graphics::OpenOffscreenContext() {
  if (HasContext()) return;
  // Asked without a display, because the platform must be known to be supported before a display
  // can be requested from it.
  if (!epoxy_has_egl() ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    Fail("cannot draw off screen: there is no EGL driver with the surfaceless platform");
  }
  offscreenDisplay = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
  if (!eglInitialize(offscreenDisplay, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API)) {
    Fail("cannot draw off screen: EGL does not start (error {:#x})", eglGetError());
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               4,
                               EGL_CONTEXT_MINOR_VERSION,
                               5,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  offscreenContext =
      eglCreateContext(offscreenDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  // There is no surface and so no default picture to draw into; drawing needs a framebuffer
  // object.
  if (offscreenContext == EGL_NO_CONTEXT ||
      !eglMakeCurrent(offscreenDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, offscreenContext)) {
    Fail("cannot draw off screen: no OpenGL 4.5 context (error {:#x})", eglGetError());
  }
  AttachContext();
}

void Graphics::AttachContext() {
  KeepSoftwareDriverLoaded();
  contextId = ++contextsAttached;
}

void Graphics::DetachContext() {
  // From here on HasContext is false, and handles that outlive the context delete nothing.
  contextId = 0;
  if (offscreenContext == EGL_NO_CONTEXT) return;
  eglMakeCurrent(offscreenDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  // The exchange forgets the context, so a second call returns early and OpenOffscreenContext can
  // make a new one later.
  eglDestroyContext(offscreenDisplay, std::exchange(offscreenContext, EGL_NO_CONTEXT));
}

bool Graphics::HasContext() { return contextId != 0; }
const Graphics::Statistics& Graphics::GetStatistics() { return statistics; }

int gl::GetContextId() { return contextId; }
Graphics::Statistics& gl::EditStatistics() { return statistics; }

gl::Handle::Handle(Kind kind) : kind(kind) {
  switch (kind) {
    case Kind::Buffer:
      glGenBuffers(1, &name);
      break;
    case Kind::VertexArray:
      glGenVertexArrays(1, &name);
      break;
    case Kind::Texture:
      glGenTextures(1, &name);
      break;
    case Kind::Framebuffer:
      glGenFramebuffers(1, &name);
      break;
    case Kind::Renderbuffer:
      glGenRenderbuffers(1, &name);
      break;
    case Kind::Program:
      name = glCreateProgram();
      break;
  }
}

gl::Handle::~Handle() {
  // In another context the same name may belong to a different object, and with no context there
  // is nothing to call GL on.
  if (contextId != GetContextId()) return;
  switch (kind) {
    case Kind::Buffer:
      glDeleteBuffers(1, &name);
      break;
    case Kind::VertexArray:
      glDeleteVertexArrays(1, &name);
      break;
    case Kind::Texture:
      glDeleteTextures(1, &name);
      break;
    case Kind::Framebuffer:
      glDeleteFramebuffers(1, &name);
      break;
    case Kind::Renderbuffer:
      glDeleteRenderbuffers(1, &name);
      break;
    case Kind::Program:
      glDeleteProgram(name);
      break;
  }
}

}  // namespace vp
