/*
 * Gives animations and wired events simple calls that play a sound, set an animator's speed or
 * open a blocked path. Each operation passes straight on to one wired reference without testing
 * it, so content has to fill in that reference before the operation is called.
 */
#include "game/core/components/events/one_call_actions.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(SlammerChallengeAnimationEventWrapper, Component) {
  VP_FIELDS(verticalSlammerSFX, horizontalSlammerSFX, clapperSFX);
  VP_OPERATIONS(PlayVerticalSlammerAudio, PlayHorizontalSlammerAudio, PlayClapperAudio);
}

void SlammerChallengeAnimationEventWrapper::PlayVerticalSlammerAudio() {
  verticalSlammerSFX->PlayOnSelf();
}

void SlammerChallengeAnimationEventWrapper::PlayHorizontalSlammerAudio() {
  horizontalSlammerSFX->PlayOnSelf();
}

void SlammerChallengeAnimationEventWrapper::PlayClapperAudio() { clapperSFX->PlayOnSelf(); }

VP_DESCRIBE(AnimatorSpeedController, Component) {
  VP_FIELDS(animator);
  VP_OPERATIONS(SetAnimationSpeed);
}

void AnimatorSpeedController::SetAnimationSpeed(float speed) { animator->SetSpeed(speed); }

VP_DESCRIBE(VPDestroyableBlocker, Component) {
  VP_FIELDS(vpObj, mechBlocker, distanceToDisable);
  VP_OPERATIONS(OnObjectSmashed, OnObjectVacuumed);
}

// Smashing and vacuuming both end here. Only the collider is switched off, and nothing in this
// class switches it on again.
void VPDestroyableBlocker::Unblock() { mechBlocker->SetEnabled(false); }

}  // namespace vp
