#include "game/dialogue/barks/vp_bark_manager.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

Ref<IGrabber> FindDataHand(Ref<Collider> collider) {
  if (!VPPlayerGlobals::I || !VPPlayerGlobals::I->player) return nullptr;
  for (const Ref<IGrabber> hand : VPPlayerGlobals::I->player->AllDataHands) {
    if (hand && std::ranges::count(hand->GetGrabberColliders(), collider) > 0) return hand;
  }
  return nullptr;
}

}  // namespace

VP_DESCRIBE(VPBarkManager::BarkContainer) { VP_FIELDS(category, dg_BarkClips, barkIndex); }

Ref<VPDialogueData> VPBarkManager::BarkContainer::TakeNextLine() {
  if (barkIndex < 0 || barkIndex >= std::ssize(dg_BarkClips)) {
    Fail("The {} barks have no line {}", category, barkIndex);
  }
  const Ref<VPDialogueData> line = dg_BarkClips[barkIndex];
  barkIndex = (barkIndex + 1) % static_cast<int>(dg_BarkClips.size());
  return line;
}

VP_DESCRIBE(VPBarkManager, Component) {
  VP_FIELDS(source, collisionListeners, whackedByObjectVelocityFilter, playerHitWithObjectBarks,
            playerPunchBarks, ownerNpc);
}

void VPBarkManager::WhenEnabled() {
  for (const auto trigger : collisionListeners) {
    trigger->OnVPObjectCollision.Add(*this, &VPBarkManager::OnVPObjectCollision);
    trigger->OnAnyCollision.Add(*this, &VPBarkManager::OnAnyCollision);
  }
}

void VPBarkManager::WhenDisabled() {
  for (const auto trigger : collisionListeners) {
    if (!trigger) continue;
    trigger->OnVPObjectCollision.RemoveAll(*this);
    trigger->OnAnyCollision.RemoveAll(*this);
  }
}

bool VPBarkManager::CanBark() const { return !activeBark || !activeBark->IsPlayingOrScheduled(); }

void VPBarkManager::OnVPObjectCollision(VPObject& object, ObjectTrigger::ImpactType impact) {
  if (impact == ObjectTrigger::ImpactType::Hit && CanBark() && object.IsGrabbedByPlayer()) {
    Complain(playerHitWithObjectBarks);
  }
}

void VPBarkManager::OnAnyCollision(ObjectTrigger&, const Collision& collision,
                                   ObjectTrigger::ImpactType) {
  if (!CanBark() || IsStillReacting()) return;
  const Ref<IGrabber> hand = FindDataHand(collision.collider);
  if (!hand) return;
  const Ref<MindHandTool> trackedHand = hand.As<MindHandTool>();
  const float speed = trackedHand ? trackedHand->GetVelocity().Length() : 0.0f;
  if (speed > whackedByObjectVelocityFilter) {
    Complain(playerPunchBarks);
  } else {
    GlanceAt(*hand);
  }
}

bool VPBarkManager::IsStillReacting() const {
  // TODO(npc): true while ownerNpc's emotion manager shows a fleeting Angry or Surprised.
  return false;
}

void VPBarkManager::Complain(BarkContainer& barks) {
  activeBark = source->TryInterruptWith(barks.TakeNextLine());
  // TODO(npc): when accepted, the emotion manager, if any, shows a fleeting Angry for 1.5 s.
}

void VPBarkManager::GlanceAt(const IGrabber& /*hand*/) {
  // TODO(npc): the emotion manager, if any, shows a fleeting Surprised for 1 s, and the locomotion's
  // lookAt takes a fleeting target that follows the hand's transform, for 1 s.
}

}  // namespace vp
