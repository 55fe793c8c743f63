#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class EnvironmentProperties;

/// The light of Zodida's bath: a slow cycle of the horizon colour while she talks, a flash for
/// her taser, a fade to a dark room and a long flicker of the contrast.
class LerpingColors final : public Component {
 public:
  /// The cycle from `indexColor`.
  void StartLerpingColor();
  void StartLightningRoom(float time);
  void RoomGoesDark();
  void FlickerContrastNow();

  /// Seconds the contrast flickers.
  static constexpr float k_flickerDuration = 500.0f;

  int IndexColor() const { return indexColor; }
  bool IsCycling() const { return ZoExtensions::IsNonNullAndRunningOrPaused(colorLerpRoutine); }

  Ref<EnvironmentProperties> roomColor;
  std::vector<Color> lerpingColors;
  float timeBetweenColors = 2.0f;  // seconds per blend, and of the fade to dark
  Color nearHerizonDark;

 private:
  VP_DESCRIBED(LerpingColors);

  void StopCycle();
  Routine C_Cycle();
  Routine C_Lightning(float time);
  Routine C_GoDark();
  Routine C_Flicker();

  int indexColor = 0;
  RoutineHandle colorLerpRoutine;
};

}  // namespace vp
