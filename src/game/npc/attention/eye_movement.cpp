/*
 * Eases the pupil each frame toward one of two transforms: the player's head, or a second one that
 * glances move about. While followPlayer holds, a timer now and then draws for a glance or a brief
 * thoughtful expression. A glance clears followPlayer, tweens the second transform out and back to
 * the middle in a routine, and sets the flag again at its end.
 */
#include "game/npc/attention/eye_movement.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {
namespace {

constexpr float kPupilDepth = 0.013f;
constexpr float kGlanceChance = 0.5f;
constexpr float kPonderChance = 0.5f;  // when it does not glance
// Shares of a glance's duration.
constexpr float kPonderShare = 0.125f;
constexpr float kReturnShare = 0.5f;

}  // namespace

VP_DESCRIBE(EyeMovement, Component) {
  VP_FIELDS(transPos, speed, maxDistance, animDuration, eyeCurve, eyeEmotion, followPlayer,
            nonPlayerTarget, tryGazeTimer);
  VP_OPERATIONS(StartEyeAnimation);
}

void EyeMovement::WhenStarted() { startPos = GetTransform()->GetLocalPosition(); }

void EyeMovement::EveryFrame() {
  if (!followPlayer) return FollowTarget(*nonPlayerTarget);
  FollowTarget(*VPCameraAccess::Get().GetDataBodyHeadTransform());
  // Reached only while following the player, so the wait stands still during a glance.
  gazeTimer += Time::Delta();
  if (gazeTimer <= tryGazeTimer) return;
  gazeTimer = 0.0f;
  TryGaze();
}

void EyeMovement::TryGaze() {
  // Half the draws glance; the second draw halves the rest, so a quarter ponder and a quarter do
  // nothing.
  if (Random::Value() > 1.0f - kGlanceChance) {
    StartEyeAnimation(Random::Range(0, ToInt(eyeLook::randomNeutralEmotion)));
  } else if (Random::Value() < kPonderChance) {
    eyeEmotion->SetFleetingEmotion(NpcEmotion::Thoughtful, animDuration * kPonderShare);
  }
}

void EyeMovement::FollowTarget(const Transform& target) {
  Transform& pupil = *GetTransform();
  // The clamp counts all three axes before the depth is replaced, so a large gap in depth leaves
  // less sideways travel.
  const Vec3 offset =
      ClampLength(target.InverseTransformPoint(pupil.GetPosition()) - startPos, maxDistance);
  pupil.SetLocalPosition(
      Lerp(pupil.GetLocalPosition(), startPos + offset.WithZ(kPupilDepth), speed * Time::Delta()));
}

void EyeMovement::StartEyeAnimation(int whichEyeAnimation) {
  if (eyeMovingRoutine.IsActive()) return;
  // Cleared before the routine starts, because the routine's last step sets it again.
  followPlayer = false;
  eyeMovingRoutine = GlobalCoroutineContainer::AddThread(
      DoEyeAnimation(static_cast<eyeLook>(whichEyeAnimation), animDuration), this);
}

Routine EyeMovement::DoEyeAnimation(eyeLook whichEyeAnimation, float duration) {
  // randomNeutralEmotion has no position of its own: it skips both tweens and hands the eye
  // straight back to the player.
  if (whichEyeAnimation != eyeLook::randomNeutralEmotion) {
    const Vec3 from = nonPlayerTarget->GetPosition();
    const Vec3 to = transPos.at(ToInt(whichEyeAnimation))->GetPosition();
    const auto away = [this, from, to](float t) {
      nonPlayerTarget->SetPosition(Lerp(from, to, eyeCurve.Evaluate(t)));
    };
    // The middle is read at each step, so the way back tracks a moving one, while the outward goal
    // was fixed at the start. With an animDuration of 1 the glance takes 1 + 0.5 seconds.
    const auto back = [this, to](float t) {
      const Vec3 middle = transPos.at(ToInt(eyeLook::mid))->GetPosition();
      nonPlayerTarget->SetPosition(Lerp(to, middle, eyeCurve.Evaluate(t)));
    };
    co_yield ZoExtensions::zoTween(this, away, duration);
    co_yield ZoExtensions::zoTween(this, back, duration * kReturnShare);
  }
  followPlayer = true;
}

}  // namespace vp
