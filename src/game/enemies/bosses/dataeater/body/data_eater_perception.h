#pragma once

#include "engine/scene/component.h"

namespace vp {

class Collider;
class ObjectTrigger;
class VPObject;

/// Tells of every grabbable object that touches the trigger in front of the mouth. It never eats
/// and does not filter by kind.
class DataEaterPerception final : public Component {
 public:
  Event<VPObject&> onMouthHitVpObject;

  Ref<ObjectTrigger> GetNearMouthTrigger() const { return nearMouthTrigger; }
  /// Others attach their own handlers to it, and the charge scales it.
  Ref<ObjectTrigger> GetInMouthTrigger() const { return inMouthTrigger; }

 private:
  VP_DESCRIBED(DataEaterPerception);

  void WhenStarted() override;
  void OnNearMouthCollider(Collider& other);

  Ref<ObjectTrigger> nearMouthTrigger;
  Ref<ObjectTrigger> inMouthTrigger;
};

}  // namespace vp
