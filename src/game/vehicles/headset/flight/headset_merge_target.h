#pragma once

#include "engine/scene/component.h"

namespace vp {

class Collider;
class LoadMilestoneAction;
class VPNpc;

/// A character that the headset flies into to merge with it, which loads the next milestone.
class HeadsetMergeTarget final : public Component {
 public:
  /// Where the headset flies into.
  Ref<Transform> target;

  /// Tells the character and starts the player's headset's merge with this target.
  void StartHeadsetMerge();
  void EnableCollider(bool enable);
  /// Loads the milestone, readying the headset once the view is covered. Repeated calls while the
  /// load runs are ignored by the load.
  void OnMerge();

 private:
  VP_DESCRIBED(HeadsetMergeTarget);

  Ref<Collider> startTrigger;
  Ref<LoadMilestoneAction> sceneToLoad;
  Ref<VPNpc> npc;
};

}  // namespace vp
