#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"

namespace vp {

/// The desktop window, and with it the real keyboard, mouse and gamepads. One exists at a time.
class Window {
 public:
  struct Options {
    std::string title;
    Vec2Int size{1280, 720};
    /// Shrinks the window, keeping its shape, where the display cannot show it whole.
    bool fitsDisplay = false;
    /// Makes an OpenGL context current, and attaches the renderer to it.
    bool hasGraphics = true;
    /// Off while a script plays, so that touching the devices cannot change the run.
    bool feedsInput = true;
  };

  /// Throws when there is no display, or no OpenGL 4.3.
  explicit Window(const Options& options);
  ~Window();

  /// Call it before each frame. Feeds `Input` and `Gamepad`, and carries out their cursor and motor
  /// settings.
  void PumpEvents();
  bool IsCloseRequested() const;
  /// True until the keyboard focus is lost for the first time.
  bool HasFocus() const;
  /// In pixels.
  Vec2Int GetSize() const;

  /// Draws the frame and shows it at the display's next refresh.
  void Draw();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace vp
