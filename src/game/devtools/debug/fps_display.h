#pragma once

#include "engine/scene/component.h"

namespace vp {

class Text;

/// Shows the average frame rate of each measurement and logs unusually long frames. It counts
/// unscaled time, so slow motion and a stopped clock do not skew it.
class FPSDisplay final : public Component {
 public:
  /// A frame this long or longer is logged.
  static constexpr float kLongFrameSeconds = 0.05f;

  Ref<Text> _displayText;
  /// Seconds for each measurement.
  float measurmentTime = 3.0f;
  /// {0} is the rate as a whole number.
  std::string display = "{0}";
  float timer = 0.0f;
  int frameCount = 0;

  /// One frame of the given length.
  void CountFrame(float seconds);

 private:
  VP_DESCRIBED(FPSDisplay);

  void EveryFrame() override;
};

}  // namespace vp
