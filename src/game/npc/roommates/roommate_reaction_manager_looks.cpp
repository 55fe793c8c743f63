/*
 * Chooses where a roommate looks, when someone speaks and while it idles before the player.
 * NoticeAnyNpcSpeak answers a line of dialogue with a lasting look, unless a look set from
 * elsewhere still holds. TickIdleLooks breaks up a lasting look at the player's head with fleeting
 * glances at a hand, an object or empty space. Both set their targets through SetLookTarget, whose
 * flag lets OnNewLookTarget tell these looks from those of others, whose time it records.
 */
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/random_helpers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/npc/roommates/roommate_reaction_manager.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

// In seconds.
constexpr float kScriptedLookHold = 20.0f;
constexpr float kRoomStaysKnown = 1.0f;
constexpr float kSilenceBetweenConversations = 15.0f;
constexpr float kIntercomFaceDuration = 3.0f;

// An idle glance goes to a hand below the first, to an object above the second, and else into
// space.
constexpr float kHandGlanceUpTo = 0.33f;
constexpr float kObjectGlanceFrom = 0.66f;
constexpr MinMaxRange kVacantGlanceDistance{3.0f, 6.0f};
constexpr Vec3 kMinHandOffset{0.0f, 0.2f, 0.0f};
constexpr Vec3 kMaxHandOffset{0.5f, 0.4f, 0.5f};

VPSpatialTarget OutOfIris() { return RoommateBrain::kOutOfIris; }
Ref<Transform> PlayerHead() { return VPCameraAccess::Get().GetDataBodyHeadTransform(); }

}  // namespace

bool RoommateReactionManager::IsObjectInFov(Vec3 objectPosition) const {
  return Dot((objectPosition - GetLookerOrigin()).Normalized(), eyeTrans->GetForward()) > 0.0f;
}

// The flag must be up around SetTarget: a look reported to OnNewLookTarget with the flag down
// counts as scripted and would mute reactions to speech for the next 20 seconds.
void RoommateReactionManager::SetLookTarget(const VPSpatialTarget& target, bool isFleeting,
                                            float fleetingTimer) {
  NpcAttentionController& attention = *locomotion->GetLookAt();
  currentlySettingTargetFlag = true;
  attention.SetTarget(target, isFleeting, fleetingTimer, /*dontDisableAutochoreography=*/true);
  currentlySettingTargetFlag = false;
}

// Silent looks and targets that are unset or already gone leave the time alone, so they do not
// prolong the hold on reactions to speech.
void RoommateReactionManager::OnNewLookTarget(const VPSpatialTarget& newTarget, bool /*isFleeting*/,
                                              bool isSilent) {
  if (currentlySettingTargetFlag || isSilent || !newTarget.IsSetAndValid()) return;
  lastManualChoreographyLookDirSetTs = VPTimeInfo::Now();
}

void RoommateReactionManager::NoticeAnyNpcSpeak(const DialogueInstancePtr& dialogue,
                                                Ref<VPRoom> room) {
  if (!owner) return;  // unlocked, but not aboard yet
  // The time starts at minus infinity, so nothing is held before the first scripted look. After
  // one at 100 s, lines are ignored up to and including 120 s.
  if (!owner->forceAutochoreography &&
      VPTimeInfo::Now() - lastManualChoreographyLookDirSetTs <= kScriptedLookHold) {
    return;
  }

  const Ref<VPRoom> ownRoom = FindOwnRoom();
  // Must come before the comparison of rooms, which would drop an outside line for a roommate in
  // the main room.
  if (room->outside) {
    if (ownRoom == VPGlobals::GetMech()->MainRoom) SetLookTarget(OutOfIris(), false, 0.0f);
    return;
  }
  if (room != ownRoom) return;
  if (dialogue->owner == npc->dialogueSource) {
    LookAtListener(*dialogue);
  } else {
    SetLookTarget(dialogue->owner->audioTarget, false, 0.0f);
  }
}

Ref<VPRoom> RoommateReactionManager::FindOwnRoom() const {
  // An assignment more than a second old, say 1.5 s, no longer counts, and the position decides
  // instead.
  if (npc->GetCurrentRoom() &&
      VPTimeInfo::Now() - npc->LastTimeOfRoomAssignment <= kRoomStaysKnown) {
    return npc->GetCurrentRoom();
  }
  return VPRoomManager::GetInstance()->GetRoomForPosition(npc->GetTransform()->GetPosition(),
                                                          VPSpaces::MechInterior, false, false,
                                                          RoomFilters::InsideOnly);
}

void RoommateReactionManager::LookAtListener(const VPDialoguePlaybackInstance& ownLine) {
  if (ownLine.data->speakingAsRoro) {
    SetLookTarget(OutOfIris(), false, 0.0f);
    emotionManager->SetFleetingEmotion(NpcEmotion::Thoughtful, kIntercomFaceDuration);
    return;
  }
  const RoommateCoordinator& coordinator = *owner->GetCoordinator();
  // Asked before the last speaker is considered: after 15 seconds without talk inside, the line is
  // meant for the player and not for whoever spoke long ago.
  if (coordinator.NoInteriorDialoguePlayedWithinTimeDelta(kSilenceBetweenConversations)) {
    SetLookTarget(PlayerHead(), false, 0.0f);
    return;
  }

  const Ref<VPDialogueSource> lastSpeaker = coordinator.GetLastPlayedDialogue()->owner;
  if (lastSpeaker == npc->dialogueSource) return;
  // The outside case needs nothing from the speaker, so it holds even if that source is gone. An
  // absent inside speaker leaves the look as it was.
  if (!coordinator.GetLastPlayedDialogueWasInside()) {
    SetLookTarget(OutOfIris(), false, 0.0f);
  } else if (lastSpeaker) {
    SetLookTarget(lastSpeaker->audioTarget, false, 0.0f);
  }
}

void RoommateReactionManager::TickIdleLooks() {
  NpcAttentionController& attention = *locomotion->GetLookAt();
  // A glance ends early once its target is no longer in front of the eye. The face of a grab or
  // throw goes with it; a fleeting emotion other than those two stays.
  if (attention.IsLookTargetFleeting() && !IsObjectInFov(attention.GetTarget().GetPosition())) {
    attention.ClearFleetingTarget();
    const NpcEmotion face = emotionManager->GetActiveEmotion();
    if (emotionManager->IsActiveEmotionFleeting() &&
        (face == grabLookReactEmotion || face == throwLookReactEmotion)) {
      emotionManager->ClearFleetingEmotion();
    }
  }

  // The timer measures unbroken time on the player's head, so each glance starts the wait afresh.
  // Only a target made from that very transform counts, not a point at the same place.
  if (attention.IsLookTargetFleeting() || !attention.GetTarget().WrapsTransform(PlayerHead())) {
    lookingAtPlayerTimer = 0.0f;
    return;
  }
  lookingAtPlayerTimer += Time::Delta();
  if (lookingAtPlayerTimer > nextIdleLookAtInterval) StartNewIdleLook();
}

void RoommateReactionManager::StartNewIdleLook() {
  lookingAtPlayerTimer = 0.0f;
  nextIdleLookAtInterval = idleLookAtIntervalRange.RandomInRange();

  VPSpatialTarget glance;
  const float choice = Random::Value();
  // A draw of 0.2 picks a hand, 0.5 a point in space and 0.8 an object, or a hand if no object is
  // found.
  if (choice <= kHandGlanceUpTo) {
    glance = GetIdlePlayerHandTarget();
  } else if (choice < kObjectGlanceFrom) {
    // The point can fall behind the eye: with the centre 3 m ahead, 5 m straight back ends 2 m
    // behind. TickIdleLooks then drops the glance.
    const Vec3 direction = Random::UnitVector();
    glance = VPSpatialTarget(GetIdleLookSphereCenter() +
                             direction * kVacantGlanceDistance.RandomInRange());
  } else {
    const Ref<VPObject> object = FindRandomVPObjectInFrontOfMe();
    glance = object ? object->GetTransform() : GetIdlePlayerHandTarget();
  }
  SetLookTarget(glance, true, idleLookAtDuration.RandomInRange());
}

VPSpatialTarget RoommateReactionManager::GetIdlePlayerHandTarget() {
  const std::vector<Ref<IGrabber>>& hands = VPGlobals::GetPlayer()->AllDataHands;
  // With a flat screen there may be fewer than two.
  if (hands.empty()) return PlayerHead();
  const Ref<Transform> hand =
      hands[Random::Index(std::min<size_t>(hands.size(), 2))]->GetMb()->GetTransform();
  // Drawn here and not inside the function, so that the point keeps its place relative to the hand
  // instead of jumping at each request.
  idleHandOffset = ZoUtil::RandomBetween(kMinHandOffset, kMaxHandOffset);
  // Two references fit within the function itself, where the offset would not: the look takes
  // nothing from the heap. It lapses with this manager, whose offset it reads.
  const Ref<RoommateReactionManager> self = this;
  return VPSpatialTarget(
      std::function<Vec3()>([hand, self] { return hand->GetPosition() + self->idleHandOffset; }),
      self);
}

// One radius ahead, so the sphere begins at the eye and reaches two radii out, 6 m by default.
Vec3 RoommateReactionManager::GetIdleLookSphereCenter() const {
  return GetLookerOrigin() + locomotion->GetTransform()->GetForward() * idleVPObjectSweepRadius;
}

Ref<VPObject> RoommateReactionManager::FindRandomVPObjectInFrontOfMe() {
  const int count =
      Physics::OverlapSphere(GetIdleLookSphereCenter(), idleVPObjectSweepRadius, sweepAlloc,
                             LayerMask::Of({GameLayers::kInteriorFixed}), Triggers::Ignore);
  // The array is reused, so slots past the count may hold colliders of earlier sweeps. The first
  // collider whose body carries a VPObject is taken.
  for (Ref<Collider> collider : std::span(sweepAlloc).first(count)) {
    const Ref<RigidBody> body = collider->GetBody();
    if (const Ref<VPObject> object = body ? body->FindComponent<VPObject>() : nullptr)
      return object;
  }
  return nullptr;
}

}  // namespace vp
