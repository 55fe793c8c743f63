/*
 * Turns an eye state into its animator trigger and fires it on the animator that is passed in,
 * keeping no state of its own. The switch has no default, so a new state fires nothing until it
 * gets a case here.
 */
#include "game/enemies/sculptures/body/sculpture_eye.h"

#include "engine/animation/animator.h"

namespace vp {

void SculptureEye::Play(Animator& animator, SculptureEyeState state) {
  switch (state) {
    case SculptureEyeState::OpenEye:
      return animator.SetTrigger(eye_animatorOpenEye);
    case SculptureEyeState::CloseEye:
      return animator.SetTrigger(eye_animatorCloseEye);
    case SculptureEyeState::Watching:
      return animator.SetTrigger(eye_animatorWatching);
    case SculptureEyeState::Startle:
      return animator.SetTrigger(eye_animatorStartle);
    case SculptureEyeState::Blink:
      return animator.SetTrigger(eye_animatorBlink);
    case SculptureEyeState::NotHappy:
      return animator.SetTrigger(eye_animatorNotHappy);
    case SculptureEyeState::WideOpen:
      return animator.SetTrigger(eye_animatorWideOpen);
  }
}

}  // namespace vp
