/*
 * Passes emotions on to the eye, twists the mouth between two fixed angles and makes a look target
 * that climbs with time. The dialogue action and `SetMouthExpression` end in the same tween.
 * `InitializeFromNpc` must come before `SetDriftingLookTarget`, which reaches the locomotion
 * through the owner stored there.
 */
#include "game/characters/daverud/daverud_emotion_manager.h"

#include "engine/scene/prelude.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/npc/attention/npc_attention_controller.h"

namespace vp {
namespace {

const VPCustomDialogueActionHandle cda_SetSmiling("Daverud_SetSmiling",
                                                  "Sets the daverud into smiling or non-smiling",
                                                  BoolCdaArg("Is Smiling"));

constexpr float kSmileAngle = 180.0f;  // degrees of mouth twist about its z axis

}  // namespace

VP_DESCRIBE(DaverudEmotionManager, NpcEmotionManager) {
  VP_FIELDS(eyeController, mouthTransform, mouthRotationTween, mouthTwistDuration, maxDriftHeight);
  VP_OPERATIONS(SetMouthExpression, SetDriftingLookTarget);
}

void DaverudEmotionManager::InitializeFromNpc(Ref<VPNpc> npcOwner) {
  NpcEmotionManager::InitializeFromNpc(npcOwner);
  daverudNpc = npcOwner.As<DaverudNpc>();
  const Ref<DaverudEmotionManager> self = this;
  npcOwner->SubscribeToOwnLines(cda_SetSmiling, [self](const VPDialogueAction& action) {
    self->SetExpressionSequence(action.bool1);
  });
}

void DaverudEmotionManager::ApplyEmotionEffects(NpcEmotion emotion) {
  eyeController->ApplyEmotion(emotion);
}

RoutineHandle DaverudEmotionManager::SetMouthExpression(bool shouldSmile) {
  return SetExpressionSequence(shouldSmile);
}

// Not guarded: a second twist runs beside the first, and the later write of a frame wins.
RoutineHandle DaverudEmotionManager::SetExpressionSequence(bool shouldSmile) {
  // Both ends are fixed, so a twist sets out from the opposite expression whatever angle the mouth
  // has at that moment.
  const float start = shouldSmile ? 0.0f : kSmileAngle;
  const float end = shouldSmile ? kSmileAngle : 0.0f;
  return ZoExtensions::zoTween(
      this,
      [this, start, end](float t) {
        // Unclamped, so a curve that overshoots carries the mouth past its end: a value of 1.1
        // gives 198 degrees on the way to a smile and -18 on the way back.
        mouthTransform->SetLocalRotation(Quat::AngleAxis(
            Math::LerpUnclamped(start, end, mouthRotationTween.Evaluate(t)), Vec3::Forward()));
      },
      mouthTwistDuration);
}

void DaverudEmotionManager::SetDriftingLookTarget() {
  const Ref<DaverudNpcLocomotion> legs = daverudNpc->GetDaverudLocomotion();
  // Read before the target is replaced, so the drift begins at the point he is looking at now.
  const Vec3 from = legs->GetLookAt()->GetTarget().GetPosition();
  legs->SetLookTarget(MakeDriftingLookTarget(from, maxDriftHeight, k_driftDuration), false,
                      NpcAttentionController::kDefaultFleetingDuration);
}

VPSpatialTarget DaverudEmotionManager::MakeDriftingLookTarget(Vec3 originalPos, float maxHeight,
                                                              float durationToMax) {
  // Copied into the function with the other values, so the target needs nothing from this call
  // later. With a height of 0.5 m over 2.5 s, one second after its making the rise is 0.4 and the
  // point stands 0.2 m up.
  const float madeAt = Time::Now();
  return VPSpatialTarget(std::function<VPTransform()>([=] {
    const float rise = Math::InverseLerp(0.0f, durationToMax, Time::Now() - madeAt);
    return VPTransform(originalPos + Vec3::Up() * maxHeight * rise);
  }));
}

}  // namespace vp
