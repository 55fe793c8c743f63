#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "game/core/math/min_max_range.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class AudioSourceLoudness;
class Material;
class MeshRenderer;

/// The companion's eye: it blinks, swells with speech, and shows an emotion by pupil and colour.
class RoroEyeTalker final : public Component {
 public:
  /// The eye glides there. Before the first, the pupil shrinks away.
  void ApplyEmotion(NpcEmotion emotion);

 private:
  VP_DESCRIBED(RoroEyeTalker);

  void WhenWoken() override;
  void EveryFrame() override;
  void UpdateBlink();
  void UpdateShape(float level);
  void UpdateColor(float level);
  Routine C_Blink();

  Ref<AudioSourceLoudness> loudness;
  Ref<Transform> pupilTransform;
  Ref<Transform> baseRoot;
  Ref<MeshRenderer> irisRenderer;
  Ref<MeshRenderer> glowRenderer;  // optional
  float maxTalkerScale = 1.4f;
  // In the order of `NpcEmotion`.
  std::vector<Color> colorsByEmotion;
  std::vector<Vec2> targetScalesByEmotion;
  float colorChangeLerpMult = 15.0f;
  float scaleChangeLerpMult = 10.0f;
  MinMaxRange blinkInterval{3.0f, 4.0f};
  MinMaxRange blinkDuration{0.1f, 0.15f};
  Curve blinkYScaleOverTime{std::vector<CurveKey>{{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}};

  Color currentColor;
  Color targetColor;
  Vec2 smoothedBaseScale;
  Vec2 targetScale;
  Vec3 startPupliScale;
  Vec3 baseScale;
  float blinkVerticalMult = 1.0f;
  float blinkTimer = 0.0f;
  RoutineHandle blink;
  Ref<Material> eyeMat;
  Ref<Material> glowMat;
};

}  // namespace vp
