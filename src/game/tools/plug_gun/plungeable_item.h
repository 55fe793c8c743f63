#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;
class VPObject;

/// A drain, clogged about every other time it is enabled, that a stroke of the plunger clears.
class PlungeableItem final : public Component {
 public:
  bool Plunged = false;

 private:
  VP_DESCRIBED(PlungeableItem);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenTriggerEntered(Collider& other) override;
  bool IsPlungingStroke(Collider& other) const;
  void SetClogSize(float share);

  Ref<VPObject> Plunger;
  Ref<VPAudioEvent> FlushSound;
  Ref<Transform> PlungeableRoot;      // the clog
  float PlungeVelThreshold = 0.0f;    // m/s down the plunger's own axis
  float PlungeAlignThreshold = 0.0f;  // the cosine of its greatest tilt

  float defScale = 1.0f;
  RoutineHandle plungeRoutine;
};

}  // namespace vp
