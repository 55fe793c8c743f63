#pragma once

#include "engine/scene/component.h"

namespace vp {

class DataBodyCollisionTrigger;
class HeadsetCollisionTrigger;
class MechCollisionTrigger;

/// A volume in the world that tells whether the player is in it, in any of the bodies it accepts.
/// Each body needs a trigger on its own layer, so it makes a copy of one collider for each.
class WSPlayerCollisionTrigger final : public Component {
 public:
  /// Bits.
  enum class WSPlayerCollisionTypes { StandaloneDataBody = 1, Mech = 2, Headset = 4 };

  WSPlayerCollisionTypes SupportedCollisions{};
  Event<> OnPlayerEnter;  ///< The first body came in.
  Event<> OnPlayerExit;   ///< A body left, and none is in.
  Ref<Collider> BaseTrigger;

  bool IsOccupied() const { return occupiedSubTriggers != 0; }
  /// Replaces the copies.
  void GenerateSubScripts();

 private:
  VP_DESCRIBED(WSPlayerCollisionTrigger);

  void WhenStarted() override;

  template <class Trigger>
  Ref<Trigger> Generate(WSPlayerCollisionTypes type, std::string name, int layer);
  template <class Trigger>
  void Listen(Ref<Trigger> trigger, void (WSPlayerCollisionTrigger::*onEnter)(),
              void (WSPlayerCollisionTrigger::*onExit)());
  void ListenToSubTriggers();
  void OnSubTriggerEnter(WSPlayerCollisionTypes type);
  void OnSubTriggerExit(WSPlayerCollisionTypes type);
  void OnDataBodyEnter() { OnSubTriggerEnter(WSPlayerCollisionTypes::StandaloneDataBody); }
  void OnDataBodyExit() { OnSubTriggerExit(WSPlayerCollisionTypes::StandaloneDataBody); }
  void OnMechEnter() { OnSubTriggerEnter(WSPlayerCollisionTypes::Mech); }
  void OnMechExit() { OnSubTriggerExit(WSPlayerCollisionTypes::Mech); }
  void OnHeadsetEnter() { OnSubTriggerEnter(WSPlayerCollisionTypes::Headset); }
  void OnHeadsetExit() { OnSubTriggerExit(WSPlayerCollisionTypes::Headset); }

  int occupiedSubTriggers = 0;
  Ref<SceneObject> generatedObjects;
  Ref<HeadsetCollisionTrigger> headsetTrigger;
  Ref<MechCollisionTrigger> mechTrigger;
  Ref<DataBodyCollisionTrigger> databodyTrigger;
};
VP_ENUM(WSPlayerCollisionTrigger::WSPlayerCollisionTypes, StandaloneDataBody, Mech, Headset);

}  // namespace vp
