#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "engine/scene/transform.h"

namespace vp {

class NpcEmotionManager;

/// The pupil of Razoze's eye: it follows the player's head, and now and then glances away.
class EyeMovement final : public Component {
 public:
  enum class eyeLook { up, down, mid, righ, left, randomNeutralEmotion };

  void FollowTarget(const Transform& target);
  /// Takes an `eyeLook`. Ignored during a glance.
  void StartEyeAnimation(int whichEyeAnimation);

 private:
  VP_DESCRIBED(EyeMovement);

  void WhenStarted() override;
  void EveryFrame() override;
  void TryGaze();
  Routine DoEyeAnimation(eyeLook whichEyeAnimation, float duration);

  std::vector<Ref<Transform>> transPos;  // by eyeLook
  float speed = 5.0f;
  float maxDistance = 0.04f;
  float animDuration = 0.0f;
  Curve eyeCurve;
  Ref<NpcEmotionManager> eyeEmotion;
  bool followPlayer = true;
  Ref<Transform> nonPlayerTarget;  // glances move it
  float tryGazeTimer = 2.0f;

  Vec3 startPos;
  RoutineHandle eyeMovingRoutine;
  float gazeTimer = 0.0f;
};
VP_ENUM(EyeMovement::eyeLook, up, down, mid, righ, left, randomNeutralEmotion);

}  // namespace vp
