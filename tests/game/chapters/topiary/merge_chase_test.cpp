/*
 * Exercises the merge sequence together with the controller that streams larvae out of the vents.
 * Starting the sequence takes abilities away from the player and EmergeVentLarvae starts the
 * stream; a reset or an abort has to undo what was begun. The tests therefore read the state on
 * both objects, the global ability permissions and the mixer volume before and after. The count of
 * deaths is checked apart from playback.
 */
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_mixer.h"
#include "game/chapters/topiary/labs/bush_merge_sequence.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"
#include "support/timeline_objects.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Ability = VPRestrictableAbility;

// The lair with its two timelines and three vents of larvae.
const std::string kLair = fmt::format(
    R"({}, {},
    {{"name": "Vent A", "position": [-3, 0, 6], "components": {{"LarvaeSpawnGroup": {{"numToSpawn": 1}}}}}},
    {{"name": "Vent B", "position": [3, 0, 6], "components": {{"LarvaeSpawnGroup": {{"numToSpawn": 1}}}}}},
    {{"name": "Vents", "components": {{"BushLarvaeFightController": {{"spawners": ["../Vent A", "../Vent B"],
      "numLarvaeToSpawn": 3, "ventLarvaeSpawnDuration": 0.3}}}}}},
    {{"name": "Merge", "components": {{"BushMergeSequence": {{"preFloorCollapseTimeline": "../Collapse",
      "introTimeline": "../Intro", "larvaeFightController": "../Vents"}}}}}})",
    MarkingTimeline("Collapse", 0.5f), MarkingTimeline("Intro", 2.0f));

// Holds the sequence and its vents from one booted lair. SetUp has to boot before it looks them
// up, since both objects come from kLair.
class MergeChaseTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(kLair);
    merge = Find<BushMergeSequence>("Merge");
    vents = Find<BushLarvaeFightController>("Vents");
  }
  Ref<BushMergeSequence> merge;
  Ref<BushLarvaeFightController> vents;
};

TEST_F(MergeChaseTest, ADeathBeforeTheChaseLetsTheLairStartTheSequenceAgain) {
  ASSERT_TRUE(merge->TryStartSequence(true));
  // Starting takes away damage to the mech but leaves the throttle; the throttle goes only with
  // LockPlayerMovement.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::TakeMechDamage));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  merge->LockPlayerMovement();
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechThrottle));
  RunSeconds(1.0f);
  vents->EmergeVentLarvae();
  // Two vents have to deliver three larvae, so at least one of them is used more than once.
  ASSERT_TRUE(RunUntil([&] { return vents->CountLivingLarvae() >= 3; }, 2.0f));
  // The wait above ends as soon as the third larva lives, so this extra half second gives a fourth
  // the time to show up if the stream ran on.
  RunSeconds(0.5f);
  EXPECT_EQ(vents->CountLivingLarvae(), 3) << "the stream keeps to its number";

  // The sequence is still in its intro, so the reset takes it back to NotPlaying and a new start
  // is possible.
  merge->DoReset();
  EXPECT_EQ(merge->playbackState, State::NotPlaying);
  EXPECT_EQ(merge->GetState(), BushMergeSequence::SequenceState::Intro);
  EXPECT_FALSE(vents->IsSpawning()) << "the reset ends the vent stream";
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::TakeMechDamage));
  ASSERT_TRUE(merge->TryStartSequence(true)) << "the lair can start it again";
  EXPECT_EQ(merge->playbackState, State::Playing);

  merge->DoReset();
  merge->DoReset();  // a reset of a sequence that is not under way aborts nothing
  EXPECT_EQ(merge->playbackState, State::NotPlaying);
}

// The larvae stream hushes the larvae's mixer group; an abort ends the stream and gives the group
// its volume back, as the scene's own signal would.
TEST_F(MergeChaseTest, AnAbortEndsTheVentStreamAndGivesTheLarvaeTheirVolumeBack) {
  const auto larvaeVolume = [] {
    // The mixer is looked up on each call, so every check reads the current volume. The larvae's
    // group is picked by its position in the list, so reordering the groups would make this read
    // another one.
    return VPAudio::VPAudioManager::Find()->mixer->allMixers.at(5)->GetVolume();
  };
  ASSERT_TRUE(merge->TryStartSequence(true));
  RunSeconds(0.5f);
  vents->EmergeVentLarvae();
  RunFrames(2);
  ASSERT_TRUE(vents->IsSpawning());
  EXPECT_FLOAT_EQ(larvaeVolume(), 0.5f);
  merge->AbortSequence();
  RunFrames(2);
  EXPECT_FALSE(vents->IsSpawning());
  EXPECT_FLOAT_EQ(larvaeVolume(), 1.0f);
}

TEST_F(MergeChaseTest, OnlyDeathsNearTheGauntletCount) {
  merge->IncrementTimesDied(false);
  EXPECT_EQ(merge->GetTimesDied(), 0);
  merge->SetNearGauntlet();
  // The death before SetNearGauntlet is not made up for later: seven calls in all give a count of
  // 6.
  for (int death = 0; death < 6; ++death) merge->IncrementTimesDied(false);
  EXPECT_EQ(merge->GetTimesDied(), 6);
}

}  // namespace
}  // namespace vp
