#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/render/shader_values.h"
#include "game/core/math/min_max_range.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class Material;
class MeshRenderer;

/// One big eye: its colour and pupil size follow the emotion, it blinks now and then, and it tells
/// whether something is in sight.
class DaverudEye final : public Component {
 public:
  static constexpr float DISTANCE_DAVERUD_SEE_GOO = 2.0f;  // metres
  static constexpr float ANGLE_DAVERUD_SEE_GOO = 60.0f;    // degrees off the pupil's forward

  /// Within sight range and angle; with `doRaycast`, also not hidden behind another collider.
  bool CanSeeObject(Ref<Transform> objectToCheckSeeing, bool doRaycast) const;
  /// An emotion without an entry in both arrays is logged and changes nothing.
  void ApplyEmotion(NpcEmotion emotion);
  Ref<Transform> GetPupilTransform() const { return pupilTransform; }
  /// Schedules the next blink, and starts one unless one runs.
  void Blink();

 private:
  VP_DESCRIBED(DaverudEye);

  static constexpr float k_sightRayLength = 3.0f;  // metres

  void WhenWoken() override;
  void EveryFrame() override;
  Routine C_Blink(float duration);

  Ref<Transform> pupilTransform;
  Ref<MeshRenderer> pupilRenderer;
  std::vector<Color> colorsByEmotion;  // by `NpcEmotion`
  std::vector<Vec2> targetScalesByEmotion;
  float colorChangeLerpMult = 15.0f;
  float scaleChangeLerpMult = 10.0f;
  MinMaxRange blinkInterval{3.0f, 4.0f};   // seconds
  MinMaxRange blinkDuration{0.1f, 0.15f};  // seconds
  Curve blinkYScaleOverTime{{{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}};

  Color currentColor;
  Color targetColor;
  float blinkVerticalMult = 1.0f;
  float blinkTimer = 0.0f;  // so that he blinks on his first frame
  RoutineHandle blinkCoroutine;
  Vec2 targetScale;
  Vec2 smoothedBaseScale;
  Ref<Material> eyeMat;
  PropertyId vertColorPropId{"_OverrideVertexColor"};
  PropertyId overrideColorWeightId{"_OverrideVertexColorWeight"};
};

}  // namespace vp
