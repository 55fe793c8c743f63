#pragma once

#include "engine/xr/openxr/runtime.h"

namespace vp::Xr {

/// The OpenGL context that a session draws with. It must outlive the session.
class GraphicsBinding {
 public:
  /// Opens a surfaceless EGL context where the runtime takes one. Otherwise it uses the GLX context
  /// that is current.
  explicit GraphicsBinding(const Runtime& runtime);
  ~GraphicsBinding();

  XrSession CreateSession(const Runtime& runtime) const;

 private:
  struct EglContext;
  std::unique_ptr<EglContext> egl;
};

/// The names of a swapchain's textures, by image index.
std::vector<unsigned> ListTextures(XrSwapchain swapchain);

}  // namespace vp::Xr
