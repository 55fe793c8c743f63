/*
 * Gives the eye two ears: SetEarTargets stores a rotation for each, and EaseEars moves them there
 * with the easing step that the base class's Tick passes in.
 */
#include "game/enemies/robots/turret/owl_face.h"

#include "engine/scene/prelude.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(OwlFace, OwlEyeBase) { VP_FIELDS(leftEar, rightEar); }

float OwlFace::Now() const { return VPTimeInfo::Now(); }

void OwlFace::SetEarTargets(EarAngles angles, bool atOnce) {
  leftEarTargetRot = Quat::Euler(0.0f, 0.0f, angles.left);
  rightEarTargetRot = Quat::Euler(0.0f, 0.0f, angles.right);
  if (!atOnce) return;
  // The inactive eye's Tick stops before EaseEars, so the ears are placed here.
  leftEar->SetLocalRotation(leftEarTargetRot);
  rightEar->SetLocalRotation(rightEarTargetRot);
}

void OwlFace::EaseEars(float t) {
  leftEar->SetLocalRotation(Lerp(leftEar->GetLocalRotation(), leftEarTargetRot, t));
  rightEar->SetLocalRotation(Lerp(rightEar->GetLocalRotation(), rightEarTargetRot, t));
}

}  // namespace vp
