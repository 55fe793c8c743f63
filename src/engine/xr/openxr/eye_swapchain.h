#pragma once

#include "engine/xr/openxr/runtime.h"

namespace vp::Xr {

/// The textures that one eye is drawn into in turn, and a depth buffer for them.
class EyeSwapchain {
 public:
  /// `scale` applies to the size that the runtime recommends.
  EyeSwapchain(const Runtime& runtime, XrSession session, const XrViewConfigurationView& view,
               float scale);
  ~EyeSwapchain();

  XrSwapchain GetHandle() const { return swapchain.get(); }

  /// Draws the frame into a part of the next texture, and answers that part.
  XrSwapchainSubImage Draw(const Graphics::Eye& eye, float viewportScale);

 private:
  Owned<XrSwapchain, xrDestroySwapchain> swapchain;
  std::vector<unsigned> textures;
  Vec2Int size;
  unsigned framebuffer = 0;
  unsigned depthBuffer = 0;
};

}  // namespace vp::Xr
