#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class Animator;
class RestrictionController;
class VPAudioEvent;

/// The headset prop that sits over the player's face in a cutscene: it follows the head smoothly,
/// plays its going-on or coming-off animation and holds the player still. Lifting the restrictions
/// is left to whoever ends the cutscene.
class CabinHeadsetSequence final : public Component {
 public:
  void PlayOnSequence();
  /// With a five-second fade in.
  void PlayHeadsetSFX();
  void MovementRestriction(bool areRestricted);
  /// The fish-eye of the mind and body switch, for a prop that comes off.
  void startFisheye();
  void OnPause();
  void OnResume();
  Ref<Animator> GetHeadsetAnimator() const { return headsetAnimator; }

 private:
  VP_DESCRIBED(CabinHeadsetSequence);

  void WhenEnabled() override;
  void WhenStarted() override;
  void AfterFrame() override;
  void WhenDisabled() override;
  void AimAtHead();
  Routine C_Play();

  Vec3 camPos;
  Quat camRot;
  float lerpSpeed = 10.0f;  // per second
  Ref<Transform> root;
  Ref<VPAudioEvent> headsetMonoSource;
  Ref<Animator> headsetAnimator;
  bool headsetOnOff = false;  // true puts the headset on
  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  bool playOnStart = true;

  RoutineHandle playRoutine;
};

}  // namespace vp
