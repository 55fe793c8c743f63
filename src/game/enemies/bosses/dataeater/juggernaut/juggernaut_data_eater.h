#pragma once

#include "engine/scene/component.h"
#include "game/core/components/contacts/object_trigger.h"

namespace vp {

class Collider;
class DataEaterPerception;

/// On a worm of the juggernaut chase: the mech entering its mouth resets the scene.
class JuggernautDataEater final : public Component {
 private:
  VP_DESCRIBED(JuggernautDataEater);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void OnMouthEntered(ObjectTrigger& trigger, Collider& other, ObjectTrigger::ImpactType type);

  Ref<DataEaterPerception> _PerceptionScript;
  Ref<ObjectTrigger> subscribedTrigger;
};

}  // namespace vp
