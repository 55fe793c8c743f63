/*
 * Turns hand and object contacts into hits on the downed Vudav, moves a timeline's time on
 * request, and runs a short scene around one timeline. Hand contacts and object contacts end in
 * the same hit call, and the mutiny sequence decides whether to react to it. The scene manager
 * marks Daverud as mutinied and locks the sliding doors when it starts; CleanUp, passed as the
 * callback of the milestone load, undoes this from the lock states recorded at the start.
 */
#include "game/chapters/endgame/climb/mutiny_companions.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "engine/scene/searchable.h"
#include "game/chapters/endgame/climb/scripted_sequence_mutiny.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/sliding_door.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/story/sequences/simple_timeline_sequence_runner.h"
#include "game/vehicles/autowalk/autowalk_controller.h"

namespace vp {

namespace {

/// How recently the player must have held a thing that hits Vudav.
constexpr float kRecentlyHeld = 1.5f;  // seconds

}  // namespace

VP_DESCRIBE(MutinyVudavPunchTrigger, Component) {
  VP_FIELDS(objectTrigger, mutinySequence);
  VP_OPERATIONS(OnHit);
}

void MutinyVudavPunchTrigger::WhenStarted() {
  if (objectTrigger) {
    objectTrigger->OnVPObjectCollision.Add(*this, &MutinyVudavPunchTrigger::OnObjectTouched);
  }
}

void MutinyVudavPunchTrigger::OnHit() {
  if (mutinySequence) mutinySequence->HitGavenWhileHesDown();
}

void MutinyVudavPunchTrigger::OnHandCollider(const Collider& other) {
  // The touching collider may sit on a child of the hand, so the tool is looked for up the
  // hierarchy, inactive parents included.
  if (other.FindInParents<MindHandTool>(Search::IncludeInactive)) OnHit();
}

void MutinyVudavPunchTrigger::WhenTriggerEntered(Collider& other) { OnHandCollider(other); }
// Leaving counts as a hit just as entering does. The mutiny sequence spaces its reactions, so a
// swing that goes in and out within two seconds gets one reaction.
void MutinyVudavPunchTrigger::WhenTriggerExited(Collider& other) { OnHandCollider(other); }

void MutinyVudavPunchTrigger::OnObjectTouched(VPObject& object, ObjectTrigger::ImpactType impact) {
  // Contacts of the Given type do not count as blows, nor do objects the player has not held
  // lately: one let go a second ago counts, one let go three seconds ago does not.
  if (impact != ObjectTrigger::ImpactType::Given &&
      object.WasRecentlyGrabbedByPlayer(kRecentlyHeld)) {
    OnHit();
  }
}

VP_DESCRIBE(MutinyEndLoop, Component) {
  VP_FIELDS(director);
  VP_OPERATIONS(EndLoop);
}

void MutinyEndLoop::EndLoop() {
  if (director) director->SetTime(kLoopTime);
}

VP_DESCRIBE(OddIdeaSceneManager, Component) {
  VP_FIELDS(_autowalkController, timelineSequence, nextSceneMilestone);
  VP_OPERATIONS(GoToNextScene, CleanUp);
}

void OddIdeaSceneManager::WhenStarted() {
  if (timelineSequence) timelineSequence->TryStartSequence(false);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetRoommateMutinied(Roommate::Daverud, true);
  }
  // The lock state is read before the door is locked, because CleanUp must leave a door that was
  // locked from the start locked.
  doors.clear();
  for (const Ref<SlidingDoor>& door : FindAllInScenes<SlidingDoor>(Search::IncludeInactive)) {
    doors.push_back({door, door->IsLocked()});
    door->SetLocked(true);
  }
}

void OddIdeaSceneManager::GoToNextScene() {
  if (nextSceneMilestone) nextSceneMilestone->LoadMilestone([this] { CleanUp(); });
}

void OddIdeaSceneManager::CleanUp() {
  if (_autowalkController) _autowalkController->EarlyRelease();
  // The sequence must still hold its contents here, as they are reached through it.
  if (timelineSequence && timelineSequence->mechInteriorContents) {
    Destroy(timelineSequence->mechInteriorContents->GetSceneObject());
  }
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetRoommateMutinied(Roommate::Daverud, false);
    for (const Roommate costumed : {Roommate::Vuzi, Roommate::Rezovudov}) {
      if (const Ref<RoommateBrain> brain = roommates->GetRoommate(static_cast<int>(costumed))) {
        brain->SetOddIdeaFurHatEnabled(false);
        brain->SetOddIdeaWackyCostumeEnabled(false);
      }
    }
  }
  for (const LockedDoor& door : doors) {
    // The door may have been destroyed since the scene started, so the reference is tested again.
    if (door.door) door.door->SetLocked(door.wasLocked);
  }
}

}  // namespace vp
