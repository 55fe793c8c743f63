#include "engine/content/content.h"
#include "game/chapters/topiary/labs/bush_merge_sequence.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

// The labs as they are shipped; once the lockdown is over the mech is set down at the top of the
// ramp into Vuzi's lair.
class ResearchLabsLairTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootToLevel("scenes/SCN_ResearchLabs");
    merge = Find<BushMergeSequence>("Merge sequence");
    vents = Find<BushLarvaeFightController>("Vents");
  }
  Ref<BushMergeSequence> merge;
  Ref<BushLarvaeFightController> vents;
};

TEST_F(ResearchLabsLairTest, TheLairStartsTheMergeTheFloorGivesWayAndTheChaseBegins) {
  ASSERT_EQ(merge->playbackState, State::NotPlaying);
  // Rivu's first talks and the lockdown come first, on the way from the entrance.
  const Ref<VPScriptedSequence> lockdown = Find<VPScriptedSequence>("Lockdown");
  ASSERT_TRUE(RunUntil([&] { return lockdown->playbackState == State::FinishedSuccess; }, 30.0f));
  EXPECT_FALSE(Find("Laser room")->IsActiveSelf()) << "the laser room waits for the chase";
  Switch().TeleportMechAndBody(Vec3(0, 3.1f, 5), Quat::Identity(), SpawnConfig::DataBodyInMech);
  ASSERT_TRUE(RunUntil([&] { return merge->playbackState == State::Playing; }, 3.0f));
  EXPECT_TRUE(Find("Laser room")->IsActiveSelf());
  EXPECT_TRUE(Find("Vuzi at her desk")->IsActiveSelf());

  // The collapse's timeline runs out, the floor goes and the player is cut back to the body; once
  // they take the mech again it drops into the pit, and the landing locks its legs.
  ASSERT_TRUE(RunUntil([] { return !Find("Lair floor")->IsActiveSelf(); }, 8.0f));
  RunFrames(2);
  Switch().TeleportMechAndBody(Mech().GetRootPosition(), Quat::Identity(),
                               SpawnConfig::PossessingMech);
  ASSERT_TRUE(RunUntil([] { return Find("Confrontation")->IsActiveSelf(); }, 5.0f))
      << "the mech stands at " << Mech().GetRootPosition().y;
  EXPECT_LT(Mech().GetRootPosition().y, 2.5f) << "it dropped off the lair's floor";
  EXPECT_TRUE(Find("Vuzi over the pit")->IsActiveSelf());
  EXPECT_FALSE(Find("Vuzi at her desk")->IsActiveSelf());
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));

  // The confrontation: the vents rumble, then pour larvae, and the blob flies at the windshield.
  ASSERT_TRUE(RunUntil([&] { return vents->IsSpawning(); }, 8.0f));
  ASSERT_TRUE(RunUntil([&] { return vents->CountLivingLarvae() > 0; }, 6.0f));
  ASSERT_TRUE(RunUntil([] { return Find("Goo pile")->IsActiveSelf(); }, 6.0f));

  // The timeline's end lets Vuzi run off along her path while the mech waits for the headset.
  ASSERT_TRUE(RunUntil(
      [&] { return merge->GetState() == BushMergeSequence::SequenceState::ChaseSequence; }, 8.0f));
  EXPECT_TRUE(Find("Vuzi")->IsActiveInHierarchy());
  EXPECT_FALSE(Find("Vuzi over the pit")->IsActiveSelf());
  // Left out of the headset, the player is reminded to get into it, ten seconds on.
  const Ref<VPDialogueData> reminder =
      *Content::Load<VPDialogueData>("dialogue/topiary_labs#lair_go_to_headset_1");
  RunSeconds(8.0f);
  EXPECT_FALSE(reminder->IsPlaying());
  EXPECT_TRUE(RunUntil([&] { return reminder->IsPlaying(); }, 4.0f));
  EXPECT_EQ(merge->playbackState, State::Playing);
  // A death in the chase keeps it going from the checkpoint, with the vents' stream over.
  ASSERT_TRUE(vents->IsSpawning());
  merge->DoReset();
  RunFrames(2);
  EXPECT_EQ(merge->playbackState, State::Playing);
  EXPECT_FALSE(vents->IsSpawning());
}

}  // namespace
}  // namespace vp
