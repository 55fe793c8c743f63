#pragma once

#include "engine/scene/component.h"

namespace vp {

class OnTriggerEnterExitHelper;

/// An area made of several trigger colliders, which the mech's own body enters and leaves as one.
class MechCollisionZone final : public Component {
 public:
  Event<> OnZoneEntered;
  /// Two frames after it left the last collider, unless it came back.
  Event<> OnZoneExited;

 private:
  VP_DESCRIBED(MechCollisionZone);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override { Enter(other, *this); }
  void WhenTriggerExited(Collider& other) override { Exit(other, *this); }

  void OnChildEntered(Collider& other, OnTriggerEnterExitHelper& reporter);
  void OnChildExited(Collider& other, OnTriggerEnterExitHelper& reporter);
  bool Counts(const Collider& other) const;
  void Enter(const Collider& other, Ref<Component> reporter);
  void Exit(const Collider& other, Ref<Component> reporter);
  Routine C_DelayedExit();

  bool _useChildColliders = true;

  bool _isMechInZone = false;
  std::vector<Ref<Component>> occupiedBounds;
};

}  // namespace vp
