/*
 * Creates the textures of one eye through the runtime and draws frames into them. All the textures
 * share one framebuffer and one depth buffer, which works because they have the same size and only
 * one is drawn at a time. Each draw acquires a texture, waits for it, renders and releases it, in
 * that order.
 */
#include "engine/xr/openxr/eye_swapchain.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/xr/openxr/graphics_binding.h"

namespace vp::Xr {
namespace {

// Our order of preference decides, not the runtime's: if it offers GL_RGBA8 and GL_SRGB8, the
// result is GL_SRGB8.
int64_t ChooseFormat(XrSession session) {
  const auto offered = XR_LISTED(int64_t{}, xrEnumerateSwapchainFormats, session);
  for (int64_t format : {GL_SRGB8_ALPHA8, GL_SRGB8, GL_RGBA8}) {
    if (std::ranges::count(offered, format) > 0) return format;
  }
  Fail("xrEnumerateSwapchainFormats offers no 8-bit colour format");
}

// Rounds and keeps at least one pixel: 1000 at 1.5 with a limit of 1200 gives 1200, and a scale of
// 0 gives 1.
int ScaleSide(int pixels, float scale, int most) {
  return Math::Clamp(Math::RoundToInt(pixels * scale), 1, most);
}

}  // namespace

EyeSwapchain::EyeSwapchain(const Runtime& runtime, XrSession session,
                           const XrViewConfigurationView& view, float scale)
    : size{ScaleSide(view.recommendedImageRectWidth, scale, view.maxImageRectWidth),
           ScaleSide(view.recommendedImageRectHeight, scale, view.maxImageRectHeight)} {
  // Must outlive the creation call, as `info` only points to it. It is chained only if the runtime
  // has the extension.
  const XrSwapchainCreateInfoFoveationFB foveation{
      .type = XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_FB,
      .flags = XR_SWAPCHAIN_CREATE_FOVEATION_SCALED_BIN_BIT_FB};
  const XrSwapchainCreateInfo info{
      .type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
      .next = runtime.HasFoveation() ? &foveation : nullptr,
      .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT,
      .format = ChooseFormat(session),
      .sampleCount = 1,
      .width = static_cast<uint32_t>(size.x),
      .height = static_cast<uint32_t>(size.y),
      .faceCount = 1,
      .arraySize = 1,
      .mipCount = 1};
  XrSwapchain created = XR_NULL_HANDLE;
  XR_CHECKED(xrCreateSwapchain, session, &info, &created);
  swapchain.reset(created);
  textures = ListTextures(created);

  glGenRenderbuffers(1, &depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer);
}

// The swapchain is a member and goes after this body, hence after the wait.
EyeSwapchain::~EyeSwapchain() {
  glFinish();  // a swapchain may not go while commands that use it are under way
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depthBuffer);
}

XrSwapchainSubImage EyeSwapchain::Draw(const Graphics::Eye& eye, float viewportScale) {
  uint32_t index = 0;
  const XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
  XR_CHECKED(xrAcquireSwapchainImage, GetHandle(), &acquire, &index);
  // The compositor may still be reading the texture. An endless timeout matters because an expired
  // wait is a success code, which the check would let through.
  const XrSwapchainImageWaitInfo wait{.type = XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO,
                                      .timeout = XR_INFINITE_DURATION};
  XR_CHECKED(xrWaitSwapchainImage, GetHandle(), &wait);

  const XrExtent2Di drawn{ScaleSide(size.x, viewportScale, size.x),
                          ScaleSide(size.y, viewportScale, size.y)};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The runtime chooses the index, so the colour texture is attached anew for each draw.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures.at(index),
                         0);
  Graphics::DrawFrame({framebuffer, drawn.width, drawn.height}, &eye);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
  XR_CHECKED(xrReleaseSwapchainImage, GetHandle(), &release);
  return {.swapchain = GetHandle(), .imageRect = {.extent = drawn}};
}

}  // namespace vp::Xr
