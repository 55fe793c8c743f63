#pragma once

#include <memory>
#include <optional>

#include "app/options.h"

namespace vp {

/// What the game runs on: a headset, a window or nothing. It gives the frames their pace and input,
/// and shows them.
class Host {
 public:
  /// The one that the options ask for. Without a headset it says why, and opens a window.
  static std::unique_ptr<Host> Open(const Options& options);

  virtual ~Host() = default;

  virtual bool IsFlatScreen() const = 0;
  /// Takes the devices' events and answers the frame's length in seconds, or nothing when no frame
  /// is due. It may ask the application to quit.
  virtual std::optional<float> BeginFrame() = 0;
  /// In the frame's render phase.
  virtual void Draw() = 0;
};

}  // namespace vp
