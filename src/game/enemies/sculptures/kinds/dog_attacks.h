#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "game/audio/vp_audio_event.h"

namespace vp {

class DropArmAndDamage;
class HingeJoint;
class PhysicsFetch;
class SculptureLegs;

/// The dog sculpture's spin attack: its joints spin fast while its fetch closes in, and turn
/// slowly while it sleeps.
class DogYellowAttack_Sculpture final : public Component {
 public:
  bool _isAttacking = false;

  void StartAttacking();
  /// The dog stands where it is.
  void PauseAttack();
  void StopAttacking();
  void Sleeping();
  void Spinning(bool isSpinning);
  void ArmWasDroppedEvent(Ref<SceneObject> completeArm);

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(DogYellowAttack_Sculpture);

  static constexpr float kSpinSpeed = 150.0f;
  static constexpr float kSpinForce = 140.0f;
  static constexpr float kSleepSpeed = 50.0f;
  static constexpr float kSleepForce = 10.0f;

  std::vector<Ref<HingeJoint>> jointsAttk;
  Ref<PhysicsFetch> physicsFetch;
  float attkSpeed = 0.5f;  // the fetch's metres a frame while attacking
  Ref<VPAudioEvent> attackSound;
  Ref<VPAudioEvent::Emitter> attackSoundCache;
  std::vector<Ref<DropArmAndDamage>> armsD;
  Ref<SceneObject> ogTarget;
  float ogSpeed = 0.0f;
};

/// The Wheeler's simpler spin attack, which the go-to task switches on and off.
class WheelerAttack final : public Component {
 public:
  void StartAttacking();
  void Spinning(bool isSpinning);
  void ArmWasDroppedEvent(Ref<SceneObject> completeArm);

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(WheelerAttack);

  void EveryFrame() override;

  std::vector<Ref<HingeJoint>> jointsAttk;
  std::vector<Ref<SculptureLegs>> leg;
  Ref<PhysicsFetch> physicsFetch;
  float attkSpeed = 0.5f;
  std::array<float, 3> ogmovedDistance{};
  std::array<float, 3> ogDistance{};
  std::array<float, 3> ogspeedToMove{};
  std::vector<Ref<DropArmAndDamage>> armsD;
  bool startAttack = false;
};

}  // namespace vp
