#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class RigidBody;

/// Reports the fire extinguisher's spray on its body, in episodes. One ends once the frames without
/// spray add up to `stopExtinguishTimeBuffer`.
class ExtinguishableObjectBehavior final : public Component {
 public:
  Event<Ref<RigidBody>> OnStartExtinguish;
  Event<Ref<RigidBody>> ExtinguishUpdate;
  Event<Ref<RigidBody>> OnStopExtinguish;
  float stopExtinguishTimeBuffer = 0.25f;  ///< Seconds.

  /// For each frame of spray.
  void Extinguish(Ref<RigidBody> body);
  bool IsBeingExtinguished() const { return hitWithExtinguisher; }
  /// Seconds since the episode began.
  float GetExtinguishTime() const { return _extinguishTime; }

 private:
  VP_DESCRIBED(ExtinguishableObjectBehavior);

  void EveryFrame() override;

  void StartExtinguish(Ref<RigidBody> body);

  bool hitWithExtinguisher = false;
  bool hitWithExtinguisherThisFrame = false;
  Ref<RigidBody> objRB;
  float _extinguishTime = 0.0f;
  float _notExtinguishedTimer = 0.0f;
};

}  // namespace vp
