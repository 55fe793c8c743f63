/*
 * Gives an OpenXR session the OpenGL context it draws with. If the runtime has the EGL binding, a
 * context without a window is created and owned here; otherwise the session borrows the GLX
 * context that is current. That choice is made once, in the constructor, and session creation
 * follows it by looking at `egl`. The platform's types stay inside this file, which is why listing
 * a swapchain's textures happens here too.
 */
#include "engine/xr/openxr/graphics_binding.h"

#include "engine/base/log.h"

// X11 defines common words as macros, so these come after all of our own headers.
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <dlfcn.h>
#include <openxr/openxr_platform.h>

namespace vp::Xr {
namespace {

void CheckEgl(std::string_view call, bool succeeded) {
  if (!succeeded) Fail("{} failed with error {:#x}", call, eglGetError());
}

// Reads everything from the calling thread's current context, so the window's context must be
// current when the session is made.
XrGraphicsBindingOpenGLXlibKHR DescribeCurrentGlxContext() {
  XrGraphicsBindingOpenGLXlibKHR binding{.type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR,
                                         .glxContext = glXGetCurrentContext()};
  if (!binding.glxContext) Fail("the OpenXR runtime needs a window on an X display");
  Display* const display = binding.xDisplay = glXGetCurrentDisplay();
  binding.glxDrawable = glXGetCurrentDrawable();

  int screen = 0;
  // The zero is a slot that the second query below fills with the context's own config id. The
  // search then finds exactly the config the context was made with.
  int wanted[] = {GLX_FBCONFIG_ID, 0, None};
  glXQueryContext(display, binding.glxContext, GLX_SCREEN, &screen);
  glXQueryContext(display, binding.glxContext, GLX_FBCONFIG_ID, &wanted[1]);
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
  if (!configs) Fail("glXChooseFBConfig failed for the window's context");
  binding.glxFBConfig = configs[0];
  // Frees only the array. The config taken from it remains valid.
  XFree(configs);

  int visual = 0;
  glXGetFBConfigAttrib(display, binding.glxFBConfig, GLX_VISUAL_ID, &visual);
  binding.visualid = visual;
  return binding;
}

}  // namespace

struct GraphicsBinding::EglContext {
  // Kept apart from construction: if a step here throws, the object already exists, and its
  // destructor undoes the steps that were done.
  void Open() {
    EGLDisplay& display = binding.display;
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    CheckEgl("eglInitialize", eglInitialize(display, nullptr, nullptr));
    CheckEgl("eglBindAPI", eglBindAPI(EGL_OPENGL_API));

    // A runtime wants a config even though there is no surface.
    const EGLint wantedConfig[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    CheckEgl("eglChooseConfig",
             eglChooseConfig(display, wantedConfig, &binding.config, 1, &count) && count > 0);

    const EGLint wantedContext[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                    EGL_NONE};
    binding.context = eglCreateContext(display, binding.config, EGL_NO_CONTEXT, wantedContext);
    CheckEgl("eglCreateContext", binding.context != EGL_NO_CONTEXT);
    // No surface is needed, because the eyes are drawn into framebuffers of their own.
    CheckEgl("eglMakeCurrent",
             eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, binding.context));

    // The library's own function: the name in our headers is a stub that resolves itself.
    binding.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(
        dlsym(dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD), "eglGetProcAddress"));
  }

  ~EglContext() {
    // The display is still unset if opening never got that far, and then there is nothing to undo.
    if (binding.display == EGL_NO_DISPLAY) return;
    // A context that is current would outlive its destruction, so it is released first.
    eglMakeCurrent(binding.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (binding.context) eglDestroyContext(binding.display, binding.context);
    eglTerminate(binding.display);
  }

  XrGraphicsBindingEGLMNDX binding{XR_TYPE_GRAPHICS_BINDING_EGL_MNDX};
};

GraphicsBinding::GraphicsBinding(const Runtime& runtime) {
  // No session can be made before this was asked.
  XrGraphicsRequirementsOpenGLKHR requirements{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
  XR_CHECKED_EXTENSION(runtime.GetInstance(), xrGetOpenGLGraphicsRequirementsKHR,
                       runtime.GetInstance(), runtime.GetSystem(), &requirements);
  // Without the EGL binding `egl` stays null, which later selects the window's context.
  if (!runtime.HasEglBinding()) return;

  egl = std::make_unique<EglContext>();
  egl->Open();
  Graphics::AttachContext();
}

GraphicsBinding::~GraphicsBinding() {
  // Runs while the context still exists, since `egl` is destroyed only after this body.
  if (egl) Graphics::DetachContext();
}

XrSession GraphicsBinding::CreateSession(const Runtime& runtime) const {
  XrSessionCreateInfo info{.type = XR_TYPE_SESSION_CREATE_INFO, .systemId = runtime.GetSystem()};
  // Declared outside the branch because `info` points to it until the session has been created.
  XrGraphicsBindingOpenGLXlibKHR glx;
  if (egl) {
    info.next = &egl->binding;
  } else {
    glx = DescribeCurrentGlxContext();
    info.next = &glx;
  }
  XrSession session = XR_NULL_HANDLE;
  XR_CHECKED(xrCreateSession, runtime.GetInstance(), &info, &session);
  return session;
}

std::vector<unsigned> ListTextures(XrSwapchain swapchain) {
  // Calls `List` directly, as the items must be cast to the common header type. The blank gives
  // each item its structure type, which the runtime expects to be set before it fills the list.
  const auto images = List(
      "xrEnumerateSwapchainImages", XrSwapchainImageOpenGLKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR},
      [&](uint32_t capacity, uint32_t* count, XrSwapchainImageOpenGLKHR* items) {
        return xrEnumerateSwapchainImages(swapchain, capacity, count,
                                          reinterpret_cast<XrSwapchainImageBaseHeader*>(items));
      });
  std::vector<unsigned> textures;
  for (const XrSwapchainImageOpenGLKHR& image : images) textures.push_back(image.image);
  return textures;
}

}  // namespace vp::Xr
