#pragma once

#include "engine/math/curve.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class DaverudEye;
class DaverudNpc;

/// Shows Daverud's feelings in his eye, twists his mouth between smile and frown, and lets his gaze
/// drift upward.
class DaverudEmotionManager final : public NpcEmotionManager {
 public:
  void InitializeFromNpc(Ref<VPNpc> npcOwner) override;
  RoutineHandle SetMouthExpression(bool shouldSmile);
  /// Replaces his look target by one that rises `maxDriftHeight` over `k_driftDuration`.
  void SetDriftingLookTarget();
  /// Rises from the point in game time since it was made, and then stays up.
  static VPSpatialTarget MakeDriftingLookTarget(Vec3 originalPos, float maxHeight,
                                                float durationToMax);

 protected:
  void ApplyEmotionEffects(NpcEmotion emotion) override;

 private:
  VP_DESCRIBED(DaverudEmotionManager);

  static constexpr float k_driftDuration = 2.5f;  // seconds

  RoutineHandle SetExpressionSequence(bool shouldSmile);

  Ref<DaverudEye> eyeController;
  Ref<Transform> mouthTransform;
  Curve mouthRotationTween = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float mouthTwistDuration = 1.0f;  // seconds
  float maxDriftHeight = 0.5f;      // metres
  Ref<DaverudNpc> daverudNpc;
};

}  // namespace vp
