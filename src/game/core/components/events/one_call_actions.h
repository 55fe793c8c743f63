#pragma once

#include "engine/scene/component.h"

// Components whose operations animations and wired events call.

namespace vp {

class Animator;
class VPAudioEvent;
class VPObject;

class SlammerChallengeAnimationEventWrapper final : public Component {
 public:
  void PlayVerticalSlammerAudio();
  void PlayHorizontalSlammerAudio();
  void PlayClapperAudio();

 private:
  VP_DESCRIBED(SlammerChallengeAnimationEventWrapper);

  Ref<VPAudioEvent> verticalSlammerSFX;
  Ref<VPAudioEvent> horizontalSlammerSFX;
  Ref<VPAudioEvent> clapperSFX;
};

class AnimatorSpeedController final : public Component {
 public:
  void SetAnimationSpeed(float speed);

 private:
  VP_DESCRIBED(AnimatorSpeedController);

  Ref<Animator> animator;
};

/// Lets the mech pass once the obstacle is gone.
class VPDestroyableBlocker final : public Component {
 public:
  void OnObjectSmashed() { Unblock(); }
  void OnObjectVacuumed() { Unblock(); }

 private:
  VP_DESCRIBED(VPDestroyableBlocker);
  void Unblock();

  Ref<Collider> mechBlocker;
  // Kept for content; nothing reads them.
  Ref<VPObject> vpObj;
  float distanceToDisable = 1.0f;
};

}  // namespace vp
