#pragma once

#include "engine/scene/component.h"

namespace vp {

class RigidBody;
class VPObject;

/// Relays the contacts of its object, each classed by how fast the other side moves and whether the
/// player holds it.
class ObjectTrigger final : public Component {
 public:
  enum class ImpactType {
    Hit,     ///< Fast, and in the player's hand.
    Given,   ///< Gentle.
    Thrown,  ///< Fast, and not in the player's hand.
  };

  /// What a grabbable object's contact carries.
  using ObjectEnter = Event<VPObject&, ImpactType>;
  using OnAnyCollisionDelegate = Event<ObjectTrigger&, const Collision&, ImpactType>;
  using OnAnyTriggerEnterDelegate = Event<ObjectTrigger&, Collider&, ImpactType>;
  using OnAnyTriggerExitDelegate = Event<ObjectTrigger&, Collider&>;

  /// `object` may be empty.
  ImpactType GetImpactType(Ref<VPObject> object, float sqrCollisionVelocity) const;
  /// The body that its object had as it woke.
  Ref<RigidBody> GetRb() const { return rb; }

  /// Metres a second above which a contact is no longer gentle.
  float rudeSpeedThreshold = 2.0f;

  /// For grabbable objects only; each is raised before the general event.
  ObjectEnter OnVPObjectTrigger;
  ObjectEnter OnVPObjectCollision;
  OnAnyCollisionDelegate OnAnyCollision;
  OnAnyTriggerEnterDelegate OnAnyTriggerEnter;
  OnAnyTriggerExitDelegate OnAnyTriggerExit;

 private:
  VP_DESCRIBED(ObjectTrigger);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void WhenCollisionEntered(const Collision& collision) override;

  /// Classes the contact, and raises `objectEvent` if it is with a grabbable object.
  ImpactType Classify(Ref<RigidBody> body, Ref<Collider> collider,
                      const ObjectEnter& objectEvent) const;

  Ref<RigidBody> rb;
};
VP_ENUM(ObjectTrigger::ImpactType, Hit, Given, Thrown);

}  // namespace vp
