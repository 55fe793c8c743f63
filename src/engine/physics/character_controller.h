#pragma once

#include "engine/physics/collider.h"

namespace vp {

/// Where a controller was touched in a move.
struct ControllerContacts {
  bool sides = false;
  bool above = false;
  bool below = false;
};

/// An upright capsule that is moved by hand: it slides along what it meets, climbs steps and keeps
/// one skin away from everything. It has no gravity of its own. Writing its transform teleports it.
class CharacterController final : public Collider {
 public:
  /// Moves at once, against what its object's present layer collides with, and then calls
  /// `WhenControllerHit` once for each collider in the way. A disabled controller stays put.
  ControllerContacts Move(Vec3 motion);

  // These describe the last move, even one of no length. A move that does not rise and ends resting
  // on the ground is grounded.
  bool IsGrounded() const { return contacts.below; }
  ControllerContacts GetContacts() const { return contacts; }
  /// The distance covered, over the length of that frame or step.
  Vec3 GetVelocity() const { return velocity; }

  Vec3 GetCenter() const { return center; }
  void SetCenter(Vec3 value) { SetMeasure(center, value); }
  float GetRadius() const { return radius; }
  void SetRadius(float value) { SetMeasure(radius, value); }
  /// From tip to tip.
  float GetHeight() const { return height; }
  void SetHeight(float value) { SetMeasure(height, value); }
  /// Degrees: the steepest ground that it walks up and stands on.
  float GetSlopeLimit() const { return slopeLimit; }
  /// World metres, as is the skin.
  float GetStepHeight() const { return stepHeight; }
  void SetStepHeight(float value) { SetMeasure(stepHeight, value); }
  float GetSkinWidth() const { return skinWidth; }
  void SetSkinWidth(float value) { SetMeasure(skinWidth, value); }

  /// Refuses a negative radius, which the shape would take as positive and the game's ground
  /// probes would not.
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(CharacterController);
  void Describe(Vec3 scale, physics::Geometry& geometry) const override;

  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;
  float stepHeight = 0.3f;
  float skinWidth = 0.08f;

  ControllerContacts contacts;
  Vec3 velocity;
};

}  // namespace vp
