#pragma once

#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/hands/hand_pose.h"

namespace vp {

class MindHandTool;

/// A volume in which a mind hand rests in another pose, such as pointing near a button.
class HandPoseTrigger final : public Component {
 public:
  HandPose pose = HandPose::idle;
  HandAllow handsAllowed = HandAllow::both;

 private:
  VP_DESCRIBED(HandPoseTrigger);

  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  Ref<MindHandTool> FindAllowedHand(const Collider& collider) const;

  Ref<Collider> poseBounds;
  std::vector<Ref<MindHandTool>> allAffectedHands;
};

/// A volume that watches the data body's head. Content relies on the events' swapped names.
class MindHeadTrigger final : public Component {
 public:
  Event<> playerHeadInTrigger;     ///< As the head leaves.
  Event<> playerHeadOutOfTrigger;  ///< As the head enters.

 private:
  VP_DESCRIBED(MindHeadTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

}  // namespace vp
