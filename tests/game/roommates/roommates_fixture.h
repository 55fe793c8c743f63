/*
 * Gives roommate tests short ways to boot at a story milestone and to reach a character's brain,
 * body, legs and gaze. Each accessor starts from the sample mech's coordinator and dereferences as
 * it goes, so nothing is kept between boots, and a roommate must be aboard before it is asked for.
 * Who is aboard follows from the milestone passed to the boot helpers.
 */
#pragma once

#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/fidgets/fidget_tasks.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "support/player_test.h"

namespace vp {

/// The booted game, with the sample mech's roommates.
class RoommatesTest : public PlayerTest {
 protected:
  using enum Roommate;
  static constexpr Roommate kAll[] = {Daverud, Rezovudov, Vuzi, Zodida};

  static RoommateCoordinator& Coordinator() { return *Mech().roommateCoordinator; }
  static RoommateBrain& Brain(Roommate who) { return *Coordinator().GetRoommate(who); }
  static VPNpc& Npc(Roommate who) { return *Brain(who).npc; }
  static BaseNpcLocomotion& Legs(Roommate who) { return *Npc(who).locomotion; }
  static Vec3 PlaceOf(Roommate who) { return Npc(who).GetTransform()->GetPosition(); }
  static Vec3 PlaceOf(std::string_view name) { return Find(name)->GetTransform()->GetPosition(); }
  static const VPSpatialTarget& Gaze(Roommate who) { return Legs(who).GetLookAt()->GetTarget(); }
  static float Now() { return VPTimeInfo::I->PauseFriendlyTime; }

  // Compares the goal's transform by identity, not by distance, so it is already true while the
  // character is still on the way.
  static bool IsBoundFor(Roommate who, std::string_view socket) {
    return Legs(who).GetCurrentGoal().WrapsTransform(Find(socket)->GetTransform());
  }
  /// The name of the line that it is speaking, or "".
  static std::string Saying(Roommate who) {
    const DialogueInstancePtr line = Npc(who).dialogueSource->GetCurrentPlayBackInstance();
    return line ? line->data->GetName() : "";
  }

  /// The roommates that the milestone unlocks have just come aboard.
  static void BootAt(VPMilestone milestone, std::string_view objectsJson = {}) {
    BootWith(objectsJson);
    // The milestone manager is reached through its instance, so the game has to be booted first.
    // The two frames after it let the change take effect before a test asks for anyone.
    MilestoneManager::Instance->SetMilestone(milestone);
    RunFrames(2);
  }
  static void BootWithDaverud(std::string_view objectsJson = {}) {
    BootAt(VPMilestone::_040_PlazaEscape, objectsJson);
  }
  /// They stand still until told otherwise.
  static void BootWithAll() {
    BootAt(VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
    // This touches the brain of each of the four, so it relies on a milestone at which they are
    // all aboard.
    for (Roommate who : kAll) Brain(who).StopFidgetIdle();
  }
};

}  // namespace vp
