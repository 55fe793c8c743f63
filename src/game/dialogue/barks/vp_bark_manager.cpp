/*
 * Makes a character react when the player touches or hits them. Collision triggers report to two
 * handlers: a hit with a held object draws a complaint, while contact with a hand draws a
 * complaint or a glance, depending on its speed. A complaint takes the next line of its category
 * and shows anger; a glance shows surprise and turns the look. The current bark and the fleeting
 * emotion together limit how often this happens.
 */
#include "game/dialogue/barks/vp_bark_manager.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

// In seconds.
constexpr float kAngerDuration = 1.5f;
constexpr float kGlanceDuration = 1.0f;

// Null when there is no player yet or the collider belongs to none of the hands.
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
  // An empty list fails here too, since 0 is not below its size; this also protects the remainder
  // below from dividing by zero.
  if (barkIndex < 0 || barkIndex >= std::ssize(dg_BarkClips)) {
    Fail("The {} barks have no line {}", category, barkIndex);
  }
  const Ref<VPDialogueData> line = dg_BarkClips[barkIndex];
  // Three lines go 0, 1, 2, 0. The index moves on even if the speaker then refuses the line.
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
    // A trigger may have been destroyed before this component is disabled.
    if (!trigger) continue;
    trigger->OnVPObjectCollision.RemoveAll(*this);
    trigger->OnAnyCollision.RemoveAll(*this);
  }
}

bool VPBarkManager::CanBark() const { return !activeBark || !activeBark->IsPlayingOrScheduled(); }

void VPBarkManager::OnVPObjectCollision(VPObject& object, ObjectTrigger::ImpactType impact) {
  // The object must still be in the player's grip, so a thrown one draws no complaint.
  if (impact == ObjectTrigger::ImpactType::Hit && CanBark() && object.IsGrabbedByPlayer()) {
    Complain(playerHitWithObjectBarks);
  }
}

void VPBarkManager::OnAnyCollision(ObjectTrigger&, const Collision& collision,
                                   ObjectTrigger::ImpactType) {
  // Contact can go on after the bark ends or without any bark, so a fleeting reaction still
  // showing blocks a new one as well.
  if (!CanBark() || IsStillReacting()) return;
  const Ref<IGrabber> hand = FindDataHand(collision.collider);
  if (!hand) return;
  const Ref<MindHandTool> trackedHand = hand.As<MindHandTool>();
  // A hand that is not a `MindHandTool` has no velocity to read and counts as still.
  const float speed = trackedHand ? trackedHand->GetVelocity().Length() : 0.0f;
  if (speed > whackedByObjectVelocityFilter) {
    Complain(playerPunchBarks);
  } else {
    GlanceAt(*hand);
  }
}

bool VPBarkManager::IsStillReacting() const {
  const Ref<NpcEmotionManager> emotions = ownerNpc ? ownerNpc->emotionManager : nullptr;
  // Lasting anger or surprise does not block reactions; only a fleeting one does.
  if (!emotions || !emotions->IsActiveEmotionFleeting()) return false;
  const NpcEmotion shown = emotions->GetActiveEmotion();
  return shown == NpcEmotion::Angry || shown == NpcEmotion::Surprised;
}

void VPBarkManager::Complain(BarkContainer& barks) {
  activeBark = source->TryInterruptWith(barks.TakeNextLine());
  // A refused bark leaves `activeBark` null, which `CanBark` takes as free, and shows no anger.
  if (activeBark && ownerNpc && ownerNpc->emotionManager) {
    ownerNpc->emotionManager->SetFleetingEmotion(NpcEmotion::Angry, kAngerDuration);
  }
}

void VPBarkManager::GlanceAt(const IGrabber& hand) {
  if (!ownerNpc) return;
  if (ownerNpc->emotionManager) {
    // Surprise and look share one duration. While the surprise shows, `IsStillReacting` ignores
    // further hand contact, but a hit with a held object can still draw a complaint.
    ownerNpc->emotionManager->SetFleetingEmotion(NpcEmotion::Surprised, kGlanceDuration);
  }
  if (ownerNpc->locomotion)
    ownerNpc->locomotion->GetLookAt()->SetTarget(hand.GetMb(), true, kGlanceDuration);
}

}  // namespace vp
