/*
 * Plays the topiary boss fight in a templated arena and checks its phases, restrictions,
 * conversations, audio and worm from the first call to the last. BootArena loads the arena with or
 * without the intro, StartSequenceFromDirectLoad sets the fight going, and EatScales takes the
 * larvae's part by raising a scale's event. Phases change over many frames, so the tests wait for
 * them with RunUntil. One test takes the short way in and aborts the fight; the other follows it
 * through each lost spot to the worm's death.
 */
#include <algorithm>
#include <vector>

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_platform.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Controller = TopiaryDataEaterBossController;
using Phase = Controller::FightPhase;
using Ability = VPRestrictableAbility;

// Both tests share the arena template and the fixed difficulty, so their counts of scales, chunks
// and speeds belong to one setting.
class TopiaryBossFightTest : public GameTest {
 protected:
  // The flag is written into the template's overrides, where fmt prints a bool as true or false
  // and so yields valid JSON.
  static Ref<Controller> BootArena(bool skipIntro) {
    BootWith(fmt::format(
        R"({{"name": "Arena", "template": "@templates/enemies/bosses/topiary_boss_arena",
        "overrides": {{"Boss fight": {{"components": {{"TopiaryDataEaterBossController": {{
          "shouldSkipIntro": {}}}}}}}}}}})",
        skipIntro));
    RunFrames(1);
    Duzu9000::i->SetDifficulty(false);
    return Find<Controller>("Arena/Boss fight");
  }

  static Ref<DataEaterTopiaryBossBrain> Brain() {
    return Find<DataEaterTopiaryBossBrain>("Arena/Boss worm");
  }

  /// Larvae eat `count` scales of the worm.
  static void EatScales(int count) {
    // The same scale raises the event each time, so the fight must count events and not distinct
    // scales. Four of them cost the worm a spot.
    const Ref<DataEater> body = Brain()->body;
    const Ref<DataEaterScale> scale = body->GetBodySegments()[0]->GetIndividualScales()[0];
    for (int i = 0; i < count; ++i) scale->onEaten.Raise(*scale);
  }

  // Looks every 0.1 s and once more after the last step, so a change in that step still counts.
  // The timeout adds up the seconds run in the game, not wall-clock time.
  static bool RunUntil(const std::function<bool()>& condition, float timeout) {
    for (float t = 0; t < timeout; t += 0.1f) {
      if (condition()) return true;
      RunSeconds(0.1f);
    }
    return condition();
  }
};

TEST_F(TopiaryBossFightTest, ADirectLoadRestrictsTheIntroTunesThePuppetAndEatsTheFirstChunk) {
  const Ref<Controller> fight = BootArena(true);
  const Ref<PuppetTool> puppet = VPPlayerGlobals::Mech->puppetTool;
  // The puppet's own values are kept here because the fight overwrites them and has to give them
  // back when it is destroyed.
  const MinMaxRange ownRange = puppet->projectileVelocityRange;
  const float ownRadius = puppet->larvaeCharmRadius;

  fight->StartSequenceFromDirectLoad();
  EXPECT_EQ(fight->playbackState, VPScriptedSequence::PlaybackState::Playing);
  EXPECT_EQ(MilestoneManager::CurrentMilestone(), VPMilestone::_125_Topiary_DataEaterFight);
  EXPECT_FLOAT_EQ(Brain()->GetBaseEnviroPropT(), 1);
  EXPECT_EQ(fight->GetFightPhase(), Phase::Intro);
  // The intro restricts some abilities and leaves others alone. MechThrottle is looked at again
  // below, once fighting has begun and the restriction must be gone.
  EXPECT_FALSE(fight->IsPermitted(Ability::MechThrottle));
  EXPECT_FALSE(fight->IsPermitted(Ability::ScrunchBud));
  EXPECT_TRUE(fight->IsPermitted(Ability::ShopVacTool));
  EXPECT_EQ(fight->GetPlatforms().size(), 3u) << "every kinematic object below the root";
  EXPECT_FLOAT_EQ(puppet->projectileVelocityRange.min, 35);
  EXPECT_FLOAT_EQ(puppet->projectileVelocityRange.max, 160);
  EXPECT_FLOAT_EQ(puppet->larvaeCharmRadius, 20);

  // No bark while the intro lasts.
  fight->NoticeEvent(Controller::CombatEvent::ScaleEaten);
  // The allowed time staying at 0 is what shows that the event was ignored.
  EXPECT_FLOAT_EQ(fight->GetNextBarkAllowedTs(Controller::CombatEvent::ScaleEaten), 0);

  ASSERT_TRUE(RunUntil([&] { return fight->GetFightPhase() == Phase::Fighting; }, 20));
  // The index names the next chunk to eat, so 1 means that chunk 0 has had its turn.
  EXPECT_EQ(fight->GetNextLabChunkEatIndex(), 1);
  EXPECT_FALSE(Find("Arena/Lab chunk 0/Chunk piece")->IsActiveSelf()) << "eaten on the way";
  EXPECT_TRUE(fight->IsPermitted(Ability::MechThrottle));
  std::vector<bool> spawned;
  for (int i = 0; i < 5; ++i) {
    const auto group = Find<BaseEnemyGroup>(fmt::format("Arena/Larvae group {}", i));
    // Of the indices 0 to 4, those that divide by 4 are 0 and 4, which gives the pattern expected
    // below.
    spawned.push_back(group->spawnStatus == BaseEnemyGroup::SpawnStatus::HasSpawned);
  }
  EXPECT_EQ(spawned, (std::vector<bool>{true, false, false, false, true})) << "every fourth group";

  // A conversation in the fight muffles the music; the fight's end, even an abort, restores it.
  EatScales(4);
  ASSERT_TRUE(RunUntil([&] { return fight->GetActiveConvo()->IsPlaying(); }, 5));
  // The half second gives the mixer groups time to fall. They need only be below 0.8, while the
  // base music volume is compared exactly.
  RunSeconds(0.5f);
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  const auto groupVolume = [&](VPAudio::VPMixer name) {
    return audio->mixer->GetMixerGroup(name)->GetVolume();
  };
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 0.45f);
  EXPECT_LT(groupVolume(VPAudio::VPMixer::BossFightBackgroundFx), 0.8f);
  EXPECT_LT(groupVolume(VPAudio::VPMixer::BossFightForegroundFx), 0.8f);
  fight->AbortSequence();
  // No frame runs after the abort, so the volumes must be restored within that call itself.
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 1);
  EXPECT_FLOAT_EQ(groupVolume(VPAudio::VPMixer::BossFightBackgroundFx), 1);
  EXPECT_FLOAT_EQ(groupVolume(VPAudio::VPMixer::BossFightForegroundFx), 1);

  Destroy(fight->GetSceneObject());
  RunFrames(1);
  EXPECT_FLOAT_EQ(puppet->projectileVelocityRange.min, ownRange.min);
  EXPECT_FLOAT_EQ(puppet->projectileVelocityRange.max, ownRange.max);
  EXPECT_FLOAT_EQ(puppet->larvaeCharmRadius, ownRadius);
}

TEST_F(TopiaryBossFightTest, TheIntroLineBringsTheWormInAndEachLostSpotEatsTheNextChunkUntilDeath) {
  const Ref<Controller> fight = BootArena(false);
  const Ref<DataEaterTopiaryBossBrain> brain = Brain();
  fight->StartSequenceFromDirectLoad();
  // No frame has run since the start, so the intro conversation must be active as soon as the call
  // returns.
  ASSERT_TRUE(fight->GetActiveConvo());
  EXPECT_EQ(fight->GetActiveConvo()->data->GetName(), "tpde_cb_intro");
  // The wait is twice that of the skipped intro, because here the line has to play first.
  ASSERT_TRUE(RunUntil([&] { return fight->GetFightPhase() == Phase::Fighting; }, 40));
  EXPECT_EQ(fight->GetActiveConvo()->data->GetName(), "tpde_cb_react");
  EXPECT_EQ(fight->GetNextLabChunkEatIndex(), 1);

  // Read before a further spot is lost, as the base for the 1.25 times expected after two of them.
  const float speed = brain->body->moveSpeed;
  EatScales(4);
  // The index and the conversation must change while the fourth event is being raised, since no
  // frame runs in between.
  EXPECT_EQ(fight->GetNextLabChunkEatIndex(), 2);
  EXPECT_EQ(fight->GetActiveConvo()->data->GetName(), "tpde_cb_stage1");
  RunSeconds(4);  // the chunk is eaten before larvae finish the next scales
  EatScales(4);
  EXPECT_EQ(fight->GetNextLabChunkEatIndex(), 3);
  EXPECT_EQ(fight->GetActiveConvo()->data->GetName(), "tpde_cb_stage2");
  EXPECT_FLOAT_EQ(brain->body->moveSpeed, speed * 1.25f);

  RunSeconds(4);
  EatScales(4);
  // The third lost spot ends the fight: 3 * 4 = 12 scales in all.
  EXPECT_EQ(fight->GetFightPhase(), Phase::Victory);
  EXPECT_EQ(fight->GetNextLabChunkEatIndex(), 3) << "no chunk for the last spot";
  // The crash slows over the spline's second half.
  const auto crash = std::dynamic_pointer_cast<DataEater::SplineTask>(brain->body->GetActiveTask());
  // The cast yields null when the active task is of another kind, and the loop below would then
  // have nothing to read.
  ASSERT_TRUE(crash);
  RunFrames(2);
  EXPECT_TRUE(fight->IsDying());
  // Starting at the full modifier of 5.5 holds the first pass to that maximum as well; from then
  // on the speed may stay level or fall, but not rise.
  float lastSpeed = 5.5f;
  // The cap on frames keeps a crash that does not end from hanging the test; the assertion after
  // the loop tells which of the two conditions stopped it.
  for (int frame = 0; frame < 72 * 20 && crash->IsRunning(); ++frame) {
    const float t = crash->currentT;
    // Full speed up to the middle, then a straight line down to 0.333. At t = 0.75 the blend is
    // (0.75 - 0.5) * 2 = 0.5, which gives 5.5 - 5.167 * 0.5 = 2.9165.
    const float expected = 5.5f + (0.333f - 5.5f) * std::clamp((t - 0.5f) * 2, 0.0f, 1.0f);
    // On the falling half the speed drops by 10.334 per unit of t, so 0.6 tolerates a lag of about
    // 0.058 in t.
    EXPECT_NEAR(crash->speedModifier, expected, 0.6f) << "at " << t;  // set a frame before
    EXPECT_LE(crash->speedModifier, lastSpeed);
    lastSpeed = crash->speedModifier;
    RunFrames(1);
  }
  ASSERT_FALSE(crash->IsRunning());
  // One more frame lets the fight react to the finished task before the death is checked.
  RunFrames(1);
  EXPECT_TRUE(brain->IsDead());
  EXPECT_FALSE(fight->IsDying());
  EXPECT_TRUE(Find("Arena/Fight effects/End particles")->IsActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return !fight->IsPlayingOrPaused(); }, 20));
  EXPECT_EQ(fight->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
  EXPECT_TRUE(fight->IsSeen());
  // The post-fight conversation muffled the music; the end of the fight gives it back.
  EXPECT_FLOAT_EQ(VPAudio::VPAudioManager::Find()->baseMusicVolume, 1);
}

}  // namespace
}  // namespace vp
