/*
 * Turns a part's rotation into the height of a nut and kills the sculpture when the nut reaches
 * the top. WhenStarted records the mass, motor speed and starting yaw that the later steps work
 * from. Each frame CountRotation adds up the yaw change; brain and hit events meanwhile switch the
 * heavier, motor-driven spin on and off, and the death event lets the nut fall.
 */
#include "game/enemies/sculptures/parts/sculpture_rotation.h"

#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(SculptureRotation, Component) {
  VP_FIELDS(nut, brain, hinge, rb, sculptHit, _isScrew, _spinsClockWise, heightLimit, heightSpeed);
  VP_OPERATIONS(OnSculptureAttack, OnSculptureStartle, OnSculptureDeath);
  VP_READOUT("heightMovement", self.heightMovement);
}

void SculptureRotation::WhenStarted() {
  if (rb) initialMass = rb->GetMass();
  if (hinge) jointSpeed = hinge->GetMotor().targetSpeed;
  if (!nut) _isScrew = false;
  if (_isScrew) initialPos = nut->GetLocalPosition().y + heightLimit.min;
  lastPos = initialPos + heightLimit.max;
  prevAngle = GetTransform()->GetEuler().y;
}

void SculptureRotation::WhenEnabled() {
  if (brain) {
    brain->attackEvent.AddUnique(*this, &SculptureRotation::OnSculptureAttack);
    brain->deathEvent.AddUnique(*this, &SculptureRotation::OnSculptureDeath);
  }
  for (Ref<SculptHit> hit : sculptHit) {
    if (hit) hit->startleEvent.AddUnique(*this, &SculptureRotation::OnSculptureStartle);
  }
}

void SculptureRotation::WhenDisabled() {
  if (brain) {
    brain->attackEvent.Remove(*this, &SculptureRotation::OnSculptureAttack);
    brain->deathEvent.Remove(*this, &SculptureRotation::OnSculptureDeath);
  }
  for (Ref<SculptHit> hit : sculptHit) {
    if (hit) hit->startleEvent.Remove(*this, &SculptureRotation::OnSculptureStartle);
  }
}

void SculptureRotation::CountRotation() {
  currAngle = GetTransform()->GetEuler().y;
  // The signed shorter way round, so passing from 10 to 350 degrees counts as -20 rather than 340.
  diffAngle = Math::DeltaAngle(prevAngle, currAngle);
  diffAngleCout += diffAngle;
  prevAngle = currAngle;
  // Only turning that lowers the yaw counts.
  const float turns = diffAngleCout / (360.0f / heightSpeed);
  // With heightSpeed 1, a start height of 0 and a travel of 3, a total of -720 degrees gives turns
  // of -2 and a height of 2; -1080 gives 3, the limit.
  rotations = turns <= 0.0f ? -turns : 0.0f;
  heightMovement = std::min(std::max(rotations, initialPos), lastPos);
  if (!_isScrew) return;
  // An exact comparison works because std::min hands back lastPos itself once the limit is
  // reached.
  if (heightMovement != lastPos) {
    Vec3 place = nut->GetLocalPosition();
    place.y = heightMovement;
    nut->SetLocalPosition(place);
  } else if (brain) {
    brain->SetState(SculptureBrain::State::Dead);
  }
}

void SculptureRotation::SpinAttack(bool useMotor) {
  // Worked out from the saved mass, so repeated attacks do not pile up the extra.
  if (rb) rb->SetMass(useMotor ? initialMass + kSpinExtraMass : initialMass);
  if (!hinge) return;
  HingeJoint::Motor motor = hinge->GetMotor();
  // From the speed that content set, so that spinning again does not turn it round.
  motor.targetSpeed = _spinsClockWise ? jointSpeed : -jointSpeed;
  hinge->SetMotor(motor);
  hinge->SetUseMotor(useMotor);
}

void SculptureRotation::OnSculptureDeath() {
  if (_isScrew && nut) {
    if (const Ref<RigidBody> nutBody = nut->GetSceneObject()->FindComponent<RigidBody>()) {
      nutBody->SetUseGravity(true);
      nutBody->SetKinematic(false);
    }
    if (const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject())) {
      nut->SetParent(root->GetTransform());
    }
  }
  // Stops CountRotation, which would otherwise go on placing the nut or setting Dead each frame.
  SetEnabled(false);
}

}  // namespace vp
