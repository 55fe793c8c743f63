#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class HingeJoint;
class RigidBody;
class SculptHit;
class SculptureBrain;

/// The part of a brain-driven sculpture that spins during attacks, with a nut that screws off
/// as the part is turned toward lower yaw; off, the sculpture dies.
class SculptureRotation final : public Component {
 public:
  float heightMovement = 0.0f;  ///< The nut's local height.
  float initialPos = 0.0f;      ///< Its lowest.
  float lastPos = 0.0f;         ///< Its highest; reaching it kills the sculpture.

  void CountRotation();
  void SpinAttack(bool useMotor);
  void OnSculptureAttack() { SpinAttack(true); }
  void OnSculptureStartle() { SpinAttack(false); }
  void OnSculptureDeath();

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(SculptureRotation);

  static constexpr float kSpinExtraMass = 30.0f;

  void EveryFrame() override { CountRotation(); }

  Ref<Transform> nut;
  Ref<SculptureBrain> brain;
  Ref<HingeJoint> hinge;
  Ref<RigidBody> rb;
  std::vector<Ref<SculptHit>> sculptHit;
  float initialMass = 0.0f;
  bool _isScrew = true;
  bool _spinsClockWise = false;
  MinMaxRange heightLimit{0.0f, 3.0f};  // the nut's start offset and its travel
  float heightSpeed = 1.0f;             // nut travel per full turn
  float currAngle = 0.0f;
  float prevAngle = 0.0f;
  float diffAngle = 0.0f;
  float rotations = 0.0f;
  float diffAngleCout = 0.0f;  // degrees turned since the first frame, signed
  float jointSpeed = 0.0f;     // the hinge motor's speed as content set it
};

}  // namespace vp
