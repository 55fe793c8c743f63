/*
 * Draws a frame off screen and returns it as a bitmap or writes it as a PNG file. Capture makes
 * sure of a context, draws into a multisampled target, resolves that into a plain one of the same
 * size and reads the pixels back. Both targets live for one call only.
 */
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/gl/gl_object.h"

namespace vp {
namespace {

using gl::Handle;

constexpr int kSamples = 4;

class OffscreenTarget {
 public:
  // Leaves the new framebuffer bound, and throws when the driver does not accept its size or
  // sample count.
  OffscreenTarget(Vec2Int size, int samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Attach(color, GL_RGBA8, GL_COLOR_ATTACHMENT0, size, samples);
    Attach(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, size, samples);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Fail("cannot draw off screen at {} by {} pixels", size.x, size.y);
    }
  }

  Handle framebuffer{Handle::Kind::Framebuffer};

 private:
  static void Attach(GLuint buffer, GLenum format, GLenum attachment, Vec2Int size, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
  }

  Handle color{Handle::Kind::Renderbuffer};
  Handle depth{Handle::Kind::Renderbuffer};
};

}  // namespace

Bitmap Graphics::Capture(const Eye* eye) {
  OpenOffscreenContext();
  const auto [width, height] = Screen::GetSize();
  const OffscreenTarget drawn({width, height}, kSamples);
  const OffscreenTarget resolved({width, height}, 0);
  DrawFrame({drawn.framebuffer, width, height}, eye);

  // glReadPixels cannot read a multisampled framebuffer, so its samples are first merged into the
  // plain one. Source and destination match in size, as such a blit requires.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  Bitmap bitmap = Bitmap::Filled(width, height, Color::Black());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.framebuffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
  return bitmap;
}

void Graphics::WriteScreenshot(const std::string& file) {
  const std::string png = Capture().EncodePng();
  std::ofstream out(file, std::ios::binary);
  out << png;
  // Closed before the test, so that a failure to write the last buffered bytes is noticed too.
  out.close();
  if (!out) Fail("cannot write the screenshot {}", file);
}

}  // namespace vp
