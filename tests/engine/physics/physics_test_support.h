/*
 * Gives the physics tests a component that records the contact, controller and joint messages sent
 * to its object, and a fixture that builds common shapes. A test attaches the log before it runs
 * frames, then reads the counts and the details kept. Boxes, floors and crates build on one
 * another, so a crate is a unit box with a rigid body added.
 */
#pragma once

#include "engine/physics/physics.h"
#include "support/world_test.h"

namespace vp {

/// Counts what the physics tells its object.
class ContactLog final : public Component {
 public:
  struct Counts {
    int entered = 0;
    int stayed = 0;
    int exited = 0;
  };

  Counts triggers;
  Counts collisions;
  Collision firstCollision;
  std::vector<ControllerHit> controllerHits;
  float breakingForce = 0.0f;
  // Runs at each enter, for triggers and collisions alike, once the counts and firstCollision are
  // up to date. The empty default lets it be called without a check.
  std::function<void(Collider&)> onEntered = [](Collider&) {};

 private:
  VP_DESCRIBED(ContactLog);

  void WhenTriggerEntered(Collider& other) override {
    ++triggers.entered;
    onEntered(other);
  }
  void WhenTriggerStayed(Collider&) override { ++triggers.stayed; }
  void WhenTriggerExited(Collider&) override { ++triggers.exited; }
  void WhenCollisionEntered(const Collision& collision) override {
    // The old count is tested, so the first collision is kept and later ones do not overwrite it.
    if (collisions.entered++ == 0) firstCollision = collision;
    onEntered(*collision.collider);
  }
  void WhenCollisionStayed(const Collision&) override { ++collisions.stayed; }
  void WhenCollisionExited(const Collision&) override { ++collisions.exited; }
  void WhenControllerHit(const ControllerHit& hit) override { controllerHits.push_back(hit); }
  void WhenJointBroke(float force) override { breakingForce = force; }
};

class PhysicsTest : public WorldTest {
 protected:
  // The position is the centre of the box, so half of its size lies to each side.
  static Ref<BoxCollider> AddBox(Vec3 position, Vec3 size = Vec3::One(), Vec3 euler = {}) {
    const Ref<BoxCollider> box = Spawn<BoxCollider>("Box");
    box->SetSize(size);
    box->GetTransform()->SetPose(position, Quat::Euler(euler));
    return box;
  }
  /// Its top is at height 0.
  static Ref<BoxCollider> AddFloor() { return AddBox({0, -0.5f, 0}, {100, 1, 100}); }
  static Ref<RigidBody> AddCrate(Vec3 position) {
    return AddBox(position)->AddComponent<RigidBody>();
  }
};

}  // namespace vp
