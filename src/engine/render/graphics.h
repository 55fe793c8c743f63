#pragma once

#include <string>

#include "engine/math/mat4.h"
#include "engine/render/texture.h"

/// The last step to the screen, for the host. Nothing here is needed by a run without pictures.
namespace vp::Graphics {

/// Makes an OpenGL 4.5 core context on surfaceless EGL current, and attaches it. Does nothing when
/// one is attached already. Throws when there is no driver.
void OpenOffscreenContext();
/// Tells the renderer that the host made an OpenGL 4.3 or later core context current on this
/// thread.
void AttachContext();
/// Call it before the host's context goes away. Closes an off-screen one.
void DetachContext();
bool HasContext();

/// Compiles off screen every shader of the content, also with each of its keywords alone, and every
/// kernel of its compute programs. Logs each failure with the file and line of its errors, and
/// answers false when there was one.
bool CheckShaders();

/// A framebuffer with a colour and a depth attachment; 0 is the window's. What is written is
/// sRGB-encoded already, so an sRGB attachment stores it unchanged.
struct Target {
  unsigned framebuffer = 0;
  int width = 0;
  int height = 0;
};

/// One eye of a headset.
struct Eye {
  Mat4 eyeToHead;  ///< The head is the camera.
  /// Tangents of the four half angles: left and down are negative.
  float left = -1.0f;
  float right = 1.0f;
  float down = -1.0f;
  float up = 1.0f;
};

/// Draws every enabled camera and then the screen overlay; black when there is no camera. Call it
/// from a `FramePhase::Render` task or after the frame, once or once per eye. An eye gets no
/// overlay.
void DrawFrame(const Target& target, const Eye* eye = nullptr);

/// Draws the frame off screen at the size of `Screen`, opening a context if there is none.
Bitmap Capture(const Eye* eye = nullptr);
/// `Capture` into a PNG file. Throws when it cannot be written.
void WriteScreenshot(const std::string& file);

/// Counted since the start.
struct Statistics {
  int draws = 0;
  int meshUploads = 0;
  int textureUploads = 0;
  int programsCompiled = 0;
};
const Statistics& GetStatistics();

}  // namespace vp::Graphics
