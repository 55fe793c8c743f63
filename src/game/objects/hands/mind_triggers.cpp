/*
 * Reacts to parts of the player entering and leaving trigger volumes. HandPoseTrigger gives an
 * allowed hand its pose on entry, lists it, and sets the idle pose back on exit or when the
 * trigger itself is disabled. MindHeadTrigger only raises an event for the head.
 */
#include "game/objects/hands/mind_triggers.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/mech/player/player_mind_head_effect.h"
#include "game/objects/hands/mind_hand_tool.h"

namespace vp {

VP_DESCRIBE(HandPoseTrigger, Component) { VP_FIELDS(poseBounds, pose, handsAllowed); }

void HandPoseTrigger::WhenWoken() {
  if (!poseBounds) poseBounds = FindComponent<Collider>();
  poseBounds->SetTrigger(true);
}

void HandPoseTrigger::WhenDisabled() {
  // Hands still inside are set back here, without waiting for an exit.
  for (Ref<MindHandTool> hand : allAffectedHands) {
    if (hand) hand->idlePose = HandPose::idle;
  }
  allAffectedHands.clear();
}

Ref<MindHandTool> HandPoseTrigger::FindAllowedHand(const Collider& collider) const {
  const Ref<MindHandTool> hand = collider.FindInParents<MindHandTool>();
  return hand && Allows(handsAllowed, hand->handSide) ? hand : nullptr;
}

void HandPoseTrigger::WhenTriggerEntered(Collider& other) {
  if (const Ref<MindHandTool> hand = FindAllowedHand(other)) {
    hand->ChangePose(pose);
    // Listed once for each entry; an exit takes a single entry off again.
    allAffectedHands.push_back(hand);
  }
}

void HandPoseTrigger::WhenTriggerExited(Collider& other) {
  const Ref<MindHandTool> hand = FindAllowedHand(other);
  if (!hand) return;
  hand->idlePose = HandPose::idle;
  // A hand that has taken another pose since it entered keeps that one.
  if (hand->pose == pose) hand->LeavePose();
  const auto listed = std::ranges::find(allAffectedHands, hand);
  if (listed != allAffectedHands.end()) allAffectedHands.erase(listed);
}

VP_DESCRIBE(MindHeadTrigger, Component) { VP_FIELDS(playerHeadInTrigger, playerHeadOutOfTrigger); }

void MindHeadTrigger::WhenTriggerEntered(Collider& other) {
  if (other.FindInParents<PlayerMindHeadEffect>()) playerHeadOutOfTrigger.Raise();
}

void MindHeadTrigger::WhenTriggerExited(Collider& other) {
  if (other.FindInParents<PlayerMindHeadEffect>()) playerHeadInTrigger.Raise();
}

}  // namespace vp
