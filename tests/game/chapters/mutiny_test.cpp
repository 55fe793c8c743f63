/*
 * Runs the mutiny sequence on a small scene and checks what it forbids, when it accepts hits and
 * how it throws the roommates out. The fixture creates the craft, the sequence and a one-second
 * timeline, then registers the craft with the player globals. Starting the sequence puts its
 * restrictions in force, the end of the timeline opens it to hits, and aborting lifts the
 * restrictions. The permission table and the ejection are tested directly, without starting the
 * sequence.
 */
#include <set>

#include "game/chapters/endgame/climb/scripted_sequence_mutiny.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

class MutinyTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(R"(
      {"name": "Mutiny craft", "components": {"PilotableHeadset": {}}},
      {"name": "Table", "position": [0, 0, 6]},
      {"name": "Board", "position": [3, 0, 6]},
      {"name": "Mutiny", "components": {
        "ScriptedSequenceMutiny": {"boardTarget": "#Table", "_goalToLook": "#Board",
          "interiorTimeline": ":TimelineController"},
        "TimelineController": {"_director": ":TimelinePlayer"},
        "TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 1}]}]}}}})");
    headset = Find<PilotableHeadset>("Mutiny craft");
    // The craft is registered by hand, before a test can start the sequence, so that code looking
    // it up in the player globals finds this one.
    VPGlobals::GetPlayerGlobals()->pilotableHeadset = headset;
    mutiny = Find<ScriptedSequenceMutiny>("Mutiny");
  }

  Ref<PilotableHeadset> headset;
  Ref<ScriptedSequenceMutiny> mutiny;
};

// The single clip lasts one second, so the five seconds allowed for the timeline leave ample room.
TEST_F(MutinyTest, TheMechIsTakenAndVudavAnswersHitsOnlyAfterTheTimelineAtMostEveryTwoSeconds) {
  // The expected error has to be announced before the call that logs it.
  ExpectError("coPilots has no entry for Zozivo");
  ASSERT_TRUE(mutiny->TryStartSequence(true));
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::Speak));
  mutiny->HitGavenWhileHesDown();  // before the timeline's end: nothing
  // Holds the time stored before an accepted hit. The early hit above must leave it as it is,
  // which is checked once the timeline has ended.
  const float never = mutiny->GetTimeLastHitVudav();
  ASSERT_TRUE(RunUntil([&] { return mutiny->HasFinishedTimeline(); }, 5.0f));
  EXPECT_TRUE(mutiny->IsOnTable());
  EXPECT_EQ(mutiny->GetTimeLastHitVudav(), never);

  mutiny->HitGavenWhileHesDown();
  const float first = mutiny->GetTimeLastHitVudav();
  EXPECT_GT(first, never);
  RunSeconds(1.0f);
  mutiny->HitGavenWhileHesDown();
  EXPECT_EQ(mutiny->GetTimeLastHitVudav(), first);
  // This hit comes 1.0 + 1.2 = 2.2 s after the accepted one but only 1.2 s after the refused one.
  // It counts, so a refused hit does not restart the two-second wait.
  RunSeconds(1.2f);
  mutiny->HitGavenWhileHesDown();
  EXPECT_GT(mutiny->GetTimeLastHitVudav(), first);

  // The headset's turn-on conversation plays once.
  const int listeners = headset->OnTurnOn.GetListenerCount();
  headset->OnTurnOn.Raise();
  // One listener fewer after the event shows that the handler removed itself, so a second turn-on
  // would not start the conversation again.
  EXPECT_EQ(headset->OnTurnOn.GetListenerCount(), listeners - 1);
  mutiny->AbortSequence();
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
}

TEST_F(MutinyTest, ForbidsTheToolsThePerspectiveSwapTheMechsMovementAndItsDamageOnly) {
  using enum VPRestrictableAbility;
  const std::set<VPRestrictableAbility> forbidden = {
      AnyTool,         SwapPerspective, ShopVacTool,  HackingGloveTool, SimpleManipulatorTool,
      MechTurnPulleys, MechArmLevers,   MechThrottle, MechJump,         TakeMechDamage};
  // Walks the whole enum from AnyTool up to COUNT and checks both directions: listed abilities
  // must be forbidden and the others permitted. An ability added to that range is expected to be
  // permitted until it is put in the set.
  for (int i = static_cast<int>(AnyTool); i < static_cast<int>(COUNT); ++i) {
    const auto ability = static_cast<VPRestrictableAbility>(i);
    EXPECT_EQ(mutiny->IsPermitted(ability), !forbidden.contains(ability)) << i;
  }
}

TEST_F(MutinyTest, TheRoommatesArePoppedOutInTurnAFewFramesApart) {
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  ASSERT_TRUE(roommates);
  // The parent of one roommate stands for home for them all, so this relies on the roommates
  // sharing a parent before they are ejected. It must be read before EjectRoommates changes it.
  const Ref<Transform> home =
      roommates->GetRoommate(static_cast<int>(Roommate::Daverud))->npc->GetTransform()->GetParent();
  const auto isOut = [&](Roommate r) {
    return roommates->GetRoommate(static_cast<int>(r))->npc->GetTransform()->GetParent() != home;
  };
  // The first roommate leaves within the call itself, the second by 0.17 s, and the other two by
  // 0.17 + 0.32 = 0.49 s.
  mutiny->EjectRoommates();
  EXPECT_TRUE(isOut(Roommate::Daverud));
  EXPECT_FALSE(isOut(Roommate::Rezovudov));
  RunSeconds(0.17f);
  EXPECT_TRUE(isOut(Roommate::Rezovudov));
  EXPECT_FALSE(isOut(Roommate::Vuzi));
  RunSeconds(0.32f);
  EXPECT_TRUE(isOut(Roommate::Vuzi));
  EXPECT_TRUE(isOut(Roommate::Zodida));
}

}  // namespace
}  // namespace vp
