/*
 * Boots small scenes through the fixture and checks what the roommate coordinator decides: who is
 * aboard at a story milestone, which panel spot each roommate walks to, and where one out of sight
 * reappears. The later tests cover mutiny, voice settings and material reset values. Placement is
 * forced by warping, and frames are run wherever a result appears only in a later update.
 */
#include <set>

#include "engine/content/content.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/roommates/reset_for_roomates.h"
#include "game/render/materials/material_drivers.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_directory.h"
#include "roommates_fixture.h"

namespace vp {
namespace {

using CoordinatorTest = RoommatesTest;

TEST_F(CoordinatorTest, ARoommateComesAboardOnlyAfterItsUpload) {
  BootWith();
  // The number is how many roommates are aboard, compared with the enum index. At _075 it is 2, so
  // indices 0 and 1 must be unlocked, active and walking, while 2 and 3 must ignore the send. An
  // upload milestone itself does not yet raise the number; the entry after it does.
  const std::pair<VPMilestone, int> cases[] = {
      {VPMilestone::_030_Upload_Daverud, 0},
      {VPMilestone::_040_PlazaEscape, 1},
      {VPMilestone::_070_Upload_Rezovudov, 1},
      {VPMilestone::_075_RezovudovWellness_PostUpload, 2},
      {VPMilestone::_220_Upload_Zodida, 3},
      {VPMilestone::_225_PlazaDestroyed_AfterUploadZodida, 4}};
  for (const auto& [milestone, aboard] : cases) {
    MilestoneManager::Instance->SetMilestone(milestone);
    RunFrames(2);
    Coordinator().SendAllRoommatesToControlPanel(true);
    for (Roommate who : kAll) {
      SCOPED_TRACE(fmt::format("{} at {}", who, milestone));
      EXPECT_EQ(Brain(who).IsMilestoneUnlocked(), ToInt(who) < aboard);
      EXPECT_EQ(Brain(who).IsActiveAndEnabled(), ToInt(who) < aboard);
      EXPECT_EQ(Legs(who).HasTask(), ToInt(who) < aboard);
    }
  }
  // Count is not a roommate, so the query throws rather than answering false. An identity with no
  // roommate behind it gives null instead.
  EXPECT_THROW(RoommateCoordinator::IsRoommateMilestoneUnlocked(Count), Error);
  EXPECT_EQ(Coordinator().GetRoommate(NpcIdentity::Diravadi), &Brain(Rezovudov));
  EXPECT_FALSE(Coordinator().GetRoommate(NpcIdentity::Razoze));
}

TEST_F(CoordinatorTest, FourWalkToFourSpotsAndLeaveThePilotAlone) {
  BootToLevel("scenes/SCN_FullHouse");
  Coordinator().AddIdleRestricter(Mech());
  Coordinator().SendAllRoommatesToControlPanel(true);
  // Goals are copied while the walks are running, because the wait below ends only once no
  // roommate has a task.
  std::vector<Vec3> goals;
  for (Roommate who : kAll) goals.push_back(Legs(who).GetCurrentGoal().GetPosition());

  const Vec3 pilot = PlaceOf("Data body start");
  ASSERT_TRUE(RunUntil(
      [&] {
        // Checked inside the predicate so the distance holds at every poll along the way, not just
        // on arrival.
        for (Roommate who : kAll) EXPECT_GT(Distance(PlaceOf(who), pilot), 1.2f);
        return std::ranges::none_of(kAll, [](Roommate who) { return Legs(who).HasTask(); });
      },
      15.0f));

  // Two roommates sent to one spot would collapse into a single entry and leave the set smaller
  // than four.
  std::set<std::pair<float, float>> spots;
  for (Roommate who : kAll) {
    const Vec3 goal = goals[ToInt(who)];
    spots.emplace(goal.x, goal.z);
    EXPECT_TRUE(IsNear(PlaceOf(who), goal, 0.5f));
  }
  EXPECT_EQ(spots.size(), 4u);
}

TEST_F(CoordinatorTest, NearSpotsGoFirstToWhoeverIsNearerAndFarOnesByDistance) {
  BootWithAll();
  Legs(Daverud).WarpNpc({-2.0f, 0.0f, 3.2f});
  Legs(Rezovudov).WarpNpc({-2.0f, 0.0f, 4.2f});
  // Daverud is listed twice and must still take just one spot. Zodida is not listed and must stay
  // without a task.
  Coordinator().SendRoommatesToControlPanel({Daverud, Rezovudov, Daverud}, false);
  EXPECT_TRUE(IsBoundFor(Rezovudov, "Window left"));
  EXPECT_TRUE(IsBoundFor(Daverud, "Window right"));
  EXPECT_FALSE(Legs(Zodida).HasTask());

  // Sending Zodida alone also reissues Daverud's walk: his task index rises by exactly one while
  // his spot stays the same.
  const int earlierTask = Legs(Daverud).LastMoveTaskIdx;
  Coordinator().SendRoommateToControlPanel(Zodida, false);
  EXPECT_TRUE(IsBoundFor(Zodida, "Behind right"));
  EXPECT_TRUE(IsBoundFor(Daverud, "Window right"));
  EXPECT_EQ(Legs(Daverud).LastMoveTaskIdx, earlierTask + 1);
}

TEST_F(CoordinatorTest, ARoommateOutOfSightStartsInsideTheDoor) {
  BootWithAll();
  Find<MechSlidingDoor>("Battery door")->ConnectedPortal = Find<VPPortal>("Battery doorway");
  EXPECT_FALSE(Brain(Vuzi).TeleportBehindClosestDoorToLocation(PlaceOf("Window left"), false));

  Legs(Vuzi).WarpNpc({3.0f, 0.0f, -3.0f});
  RunFrames(3);
  Coordinator().SendRoommateToControlPanel(Vuzi, true);
  // No frame runs between the send and this check, so the move of about 3 units from (3, -3) is a
  // jump, not a walk. The task that remains covers the rest of the way.
  EXPECT_TRUE(IsNear(PlaceOf(Vuzi), {1.7f, 0.0f, -0.3f}, 0.3f));
  EXPECT_TRUE(Legs(Vuzi).HasTask());
}

TEST_F(CoordinatorTest, DialogueTakesARoommateOutOfTheMechAndCodePutsItBack) {
  BootWithAll();
  VPDialogueAction action;
  action.outputType = VPDialogueAction::OutputType::CustomString;
  action.functionName = "Mutiny_DisableRoommate";
  // The action is fired from Daverud's dialogue, but enum1 picks who is removed, here Vuzi.
  action.enum1 = ToInt(Vuzi);
  Npc(Daverud).dialogueSource->ManuallyTriggerDialogueAction(action);
  EXPECT_FALSE(Brain(Vuzi).IsActiveAndEnabled());
  EXPECT_EQ(Npc(Vuzi).GetTransform()->GetParent()->GetName(), "Mutinied");

  Coordinator().SetRoommateMutinied(Vuzi, false);
  EXPECT_TRUE(Brain(Vuzi).IsActiveAndEnabled());

  Ref<VPNpc> found;
  EXPECT_TRUE(VPDirectory::GetReference(Vuzi, found));
  Coordinator().DeregisterAllRoommateIdents();
  EXPECT_FALSE(VPDirectory::GetReference(Vuzi, found));
}

TEST_F(CoordinatorTest, VoicesFollowWhereThePlayerIs) {
  BootWithAll();
  Legs(Vuzi).WarpNpc({3.0f, 0.0f, -3.0f});
  Legs(Zodida).WarpNpc({2.0f, 0.0f, 5.3f});
  Legs(Daverud).WarpNpc({0.0f, 0.0f, 1.0f});
  RunSeconds(0.3f);
  const auto voice = [](Roommate who) { return Npc(who).dialogueSource->backingEvent->GetData(); };
  EXPECT_FLOAT_EQ(voice(Zodida).spatialBlend, 0.7f);
  Npc(Zodida).SetCurrentRoom(Mech().MainRoom);
  Npc(Vuzi).SetCurrentRoom(Mech().BatteryRoom);
  RunFrames();
  // Compared as a ratio, so the test does not depend on the base distance: a voice in the main
  // room gets twice the minimum distance of one in the battery room.
  EXPECT_FLOAT_EQ(voice(Zodida).minDistance, 2.0f * voice(Vuzi).minDistance);
}

TEST_F(CoordinatorTest, ResetValuesReachTheBodiesAfterTheStartUpWait) {
  BootWithAll();
  // The value is set right after spawning, before the wait is over. The group still reads 0 after
  // 0.1 s and has 0.5 by 0.3 s in total.
  Spawn<ResetForRoomates>()->resetValBush = 0.5f;
  const auto group = Npc(Vuzi).FindComponent<LocalResetRendererGroup>();
  RunSeconds(0.1f);
  EXPECT_EQ(group->resetVal, 0.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(group->resetVal, 0.5f);
}

}  // namespace
}  // namespace vp
