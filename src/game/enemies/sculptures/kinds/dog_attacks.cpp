/*
 * Switches hinge motors and a fetch's approach rate for two spinning sculptures. Neither class
 * moves the body itself: PhysicsFetch reads moveTowardsRate and target in its own frame update, so
 * writing them is how an attack speeds up, halts or changes its goal. Both also listen to the arms
 * in armsD and forget the joints of an arm that falls.
 */
#include "game/enemies/sculptures/kinds/dog_attacks.h"

#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/enemies/sculptures/body/sculpture_legs.h"
#include "game/enemies/sculptures/kinds/drop_arm_and_damage.h"
#include "game/enemies/sculptures/kinds/physics_fetch.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

void DriveJoints(std::vector<Ref<HingeJoint>>& joints, float speed, float force, bool on) {
  for (Ref<HingeJoint> joint : joints) {
    if (!joint) continue;
    joint->SetMotor({speed, force, true});
    joint->SetUseMotor(on);
  }
}

void ForgetArm(std::vector<Ref<HingeJoint>>& joints, Ref<SceneObject> completeArm) {
  // A joint matches only if it sits on the dropped object itself, not on a child of it. Null
  // entries stay in the list, as the loops over it skip them.
  std::erase_if(joints, [&](Ref<HingeJoint> joint) {
    return joint && joint->GetSceneObject() == completeArm;
  });
}

}  // namespace

VP_DESCRIBE(DogYellowAttack_Sculpture, Component) {
  VP_FIELDS(jointsAttk, physicsFetch, attkSpeed, attackSound, armsD);
  VP_OPERATIONS(StartAttacking, PauseAttack, StopAttacking, Sleeping);
}

VP_DESCRIBE(WheelerAttack, Component) {
  VP_FIELDS(jointsAttk, leg, physicsFetch, attkSpeed, armsD);
  VP_OPERATIONS(StartAttacking);
}

void DogYellowAttack_Sculpture::WhenStarted() {
  if (!physicsFetch) return;
  // The resting rate must be read before StartAttacking overwrites it with attkSpeed, because
  // StopAttacking writes this value back.
  ogSpeed = physicsFetch->moveTowardsRate;
  ogTarget = physicsFetch->target ? physicsFetch->target->GetSceneObject() : nullptr;
}

void DogYellowAttack_Sculpture::WhenEnabled() {
  for (Ref<DropArmAndDamage> arm : armsD) {
    if (arm) arm->armWasDropped.AddUnique(*this, &DogYellowAttack_Sculpture::ArmWasDroppedEvent);
  }
}

void DogYellowAttack_Sculpture::WhenDisabled() {
  for (Ref<DropArmAndDamage> arm : armsD) {
    if (arm) arm->armWasDropped.Remove(*this, &DogYellowAttack_Sculpture::ArmWasDroppedEvent);
  }
}

void DogYellowAttack_Sculpture::StartAttacking() {
  _isAttacking = true;
  if (physicsFetch) physicsFetch->moveTowardsRate = attkSpeed;
  Spinning(true);
}

// Only the approach rate drops to zero. The joints keep spinning and _isAttacking stays true, so
// StartAttacking can take up the approach again.
void DogYellowAttack_Sculpture::PauseAttack() {
  if (physicsFetch) physicsFetch->moveTowardsRate = 0.0f;
}

void DogYellowAttack_Sculpture::StopAttacking() {
  _isAttacking = false;
  Spinning(false);
  if (physicsFetch) physicsFetch->moveTowardsRate = ogSpeed;
}

void DogYellowAttack_Sculpture::Spinning(bool isSpinning) {
  DriveJoints(jointsAttk, kSpinSpeed, kSpinForce, isSpinning);
  // An emitter that finished stays held, and keeps a new attack sound from playing.
  if (isSpinning && !attackSoundCache) {
    if (attackSound) attackSoundCache = attackSound->PlayOnSelf();
  } else if (attackSoundCache && attackSoundCache->IsPlaying()) {
    attackSoundCache->Stop();
    attackSoundCache = nullptr;
  }
}

// Drives the same motors as the attack, at 50 instead of 150, and leaves the fetch's rate and
// _isAttacking alone.
void DogYellowAttack_Sculpture::Sleeping() {
  DriveJoints(jointsAttk, kSleepSpeed, kSleepForce, true);
}

void DogYellowAttack_Sculpture::ArmWasDroppedEvent(Ref<SceneObject> completeArm) {
  ForgetArm(jointsAttk, completeArm);
}

void WheelerAttack::WhenEnabled() {
  for (Ref<DropArmAndDamage> arm : armsD) {
    if (arm) arm->armWasDropped.AddUnique(*this, &WheelerAttack::ArmWasDroppedEvent);
  }
}

void WheelerAttack::WhenDisabled() {
  for (Ref<DropArmAndDamage> arm : armsD) {
    if (arm) arm->armWasDropped.Remove(*this, &WheelerAttack::ArmWasDroppedEvent);
  }
}

void WheelerAttack::StartAttacking() {
  startAttack = true;
  Spinning(true);
}

void WheelerAttack::Spinning(bool isSpinning) {
  for (Ref<HingeJoint> joint : jointsAttk) {
    // Unlike the dog's version, this switches the motor flag only, so speed and force are those
    // already set on the joints.
    if (joint) joint->SetUseMotor(isSpinning);
  }
  // Nothing gives the fetch its old rate back.
  if (isSpinning && physicsFetch) physicsFetch->moveTowardsRate = attkSpeed;
}

void WheelerAttack::EveryFrame() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Written again each frame once StartAttacking has run, so the fetch follows the current mech
  // even if it is replaced. With no mech, the last target stays.
  if (startAttack && physicsFetch && mech) physicsFetch->target = mech->motionRoot;
}

void WheelerAttack::ArmWasDroppedEvent(Ref<SceneObject> completeArm) {
  ForgetArm(jointsAttk, completeArm);
}

}  // namespace vp
