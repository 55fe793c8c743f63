/*
 * Looks for a MindHandTool on the collider or above it, and raises the enter or exit event only if
 * handsAllowed admits that hand's side.
 */
#include "game/objects/buttons/data_hand_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/objects/hands/mind_hand_tool.h"

namespace vp {

VP_DESCRIBE(DataHandTrigger, Component) { VP_FIELDS(handsAllowed, OnHandEnter, OnHandExit); }

bool DataHandTrigger::IsAllowedHand(const Collider& collider) const {
  const Ref<MindHandTool> hand = collider.FindInParents<MindHandTool>();
  // Colliders that belong to no hand stop at the null test, before GetHandSide.
  return hand && Allows(handsAllowed, hand->GetHandSide());
}

void DataHandTrigger::WhenTriggerEntered(Collider& other) {
  if (IsAllowedHand(other)) OnHandEnter.Raise();
}

void DataHandTrigger::WhenTriggerExited(Collider& other) {
  if (IsAllowedHand(other)) OnHandExit.Raise();
}

}  // namespace vp
