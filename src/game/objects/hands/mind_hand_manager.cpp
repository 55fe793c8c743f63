/*
 * Runs the teleporters during the frame and the animators after it, each in list order, so poses
 * are drawn from what the hands did in that frame.
 */
#include "game/objects/hands/mind_hand_manager.h"

#include "engine/scene/prelude.h"
#include "game/mech/data_body/data_body_ballistic_teleport.h"
#include "game/objects/hands/mind_hand_animator.h"

namespace vp {

VP_DESCRIBE(MindHandManager, Component) { VP_FIELDS(animators, teleporters); }

void MindHandManager::EveryFrame() {
  for (Ref<DataBodyBallisticTeleport> teleporter : teleporters) teleporter->TickAlternating();
}

void MindHandManager::AfterFrame() {
  for (Ref<MindHandAnimator> animator : animators) animator->Tick();
}

}  // namespace vp
