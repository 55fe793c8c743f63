/*
 * Tests the limbo part of the plaza announcement, from its looping timeline to the loading of the
 * next chapter, and the switching of its two pieces of music. The fixture boots the player on foot
 * and places the announcement 20 m away, so the limbo stays empty until a test teleports the
 * player in. Entering releases the timeline from its loop, but Razoze may first have to finish a
 * line.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "engine/content/content.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/announcement_of_apocalypse_sequence.h"
#include "game/chapters/plaza/aoa_new_sequence.h"
#include "game/chapters/plaza/apocalypse_timeline_controller.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The announcement's template beside the progress controller and Razoze, some way off the player.
class AnnouncementTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The controller's sequence is the object Limbo inside the template, so the controller and the
    // tests work on the same sequence. Razoze and the controller refer to each other in the same
    // way, by name.
    BootOnFoot(R"({"name": "AoAPlaza", "children": [
      {"name": "AoAController", "components": {"TutorialController": {
          "razoze": "#Razoze", "wholeRazoze": "#AoARazozeRig", "AoAObject": "#AoARoot", "aoaSequence": "#Limbo"}}},
      {"name": "AoARoot", "template": "@templates/plaza/announcement", "position": [0, 0, 20],
       "overrides": {"Limbo": {"components": {"AoANewSequence": {"razoze": "#Razoze"}}}}},
      {"name": "AoARazozeRig", "template": "@templates/characters/razoze",
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#AoAController"}}}}}]})");
    controller = TutorialController::instance;
    limbo = Find<AoANewSequence>("Limbo");
    timeline = Find<TimelinePlayer>("Limbo timeline");
  }

  /// As the controller does once both beats are over.
  void SetUpTheEnd() {
    // The root is made active before its timeline is started, and two frames let the timeline take
    // its first steps.
    Find("AoARoot")->SetActive(true);
    controller->aoaSequence->controllerTimeline->StartLimboTimeline();
    RunFrames(2);
  }

  // Puts the player at the root's position and waits until the sequence has noticed. A failed
  // assertion here ends just this helper, so the calling test would still go on.
  void WalkIntoLimbo() {
    Switch().TeleportMechAndBody(Vec3(0, 0, 20), Quat::Identity(), SpawnConfig::StandaloneDataBody);
    ASSERT_TRUE(RunUntil([&] { return limbo->playerInLimbo; }, 2.0f));
  }

  Ref<TutorialController> controller;
  Ref<AoANewSequence> limbo;
  Ref<TimelinePlayer> timeline;
};

TEST_F(AnnouncementTest, TheLimboPartLoopsUntilThePlayerEntersThenTheHeadsetLoadsTheUpload) {
  SetUpTheEnd();
  // Five seconds at 72 frames each. The time is checked in each frame because the timeline jumps
  // back, and a single look at the end could miss an overrun past 2 s.
  for (int i = 0; i < 5 * 72; ++i) {
    RunFrames();
    ASSERT_LE(timeline->GetTime(), 2.01) << "frame " << i;
  }
  EXPECT_GE(timeline->GetTime(), ApocalypseTimelineController::kLimboLoopStart);

  WalkIntoLimbo();
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));
  // The timeline runs on to its end, which sends the headset; once it is on, the timeline stops
  // and the upload loads.
  ASSERT_TRUE(RunUntil([&] { return VPHeadset::HeadsetAttachingToFace; }, 4.0f));
  ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }, 6.0f));
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_TRUE(RunUntil(
      [] {
        // The manager can be absent while scenes change, so it is checked before its milestone is
        // read.
        return MilestoneManager::Instance && MilestoneManager::Instance->GetCurrentMilestone() ==
                                                 VPMilestone::_030_Upload_Daverud;
      },
      20.0f));
}

TEST_F(AnnouncementTest, RazozeFinishesHerLineBeforeSheFliesToHerSpot) {
  SetUpTheEnd();
  const Ref<Razoze> razoze = controller->razoze;
  razoze->canCount = false;  // no idle chatter of her own over the line
  const Ref<VPDialogueData> line =
      *Content::Load<VPDialogueData>("dialogue/plaza_announcement#razoze_musing");
  razoze->dialogue->PlayDialogueImmediately(line);
  RunSeconds(0.5f);
  WalkIntoLimbo();
  // The line may be cut only at 2.5 s: until then she does not move.
  const float entered = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return limbo->controllerTimeline->playerHasEntered; }, 4.0f));
  // The line has run for 0.5 s before the walk. With the cut allowed at 2.5 s about two seconds
  // remain, less the time taken to enter, so 1.5 s leaves a margin.
  EXPECT_GT(Time::Now() - entered, 1.5f);
  EXPECT_FALSE(razoze->dialogue->IsPlaying());
  EXPECT_EQ(razoze->state, Razoze::State::sequence);
}

TEST_F(AnnouncementTest, LimboMusicJoinsTheApocalypseAndTheApocalypseEndsTheLimbo) {
  LoadObjects(R"({"name": "AoAMusic", "components": {"AnnouncementOfApocalypseSequence": {
      "_limboMusic": {"sound": "@sounds/hum_loop", "data": {"eventType": "Loop"}},
      "_apocalypseMusic": {"sound": "@sounds/motor_loop", "data": {"eventType": "Loop"}}}}})");
  const Ref<AnnouncementOfApocalypseSequence> music =
      Find<AnnouncementOfApocalypseSequence>("AoAMusic");
  using Music = AnnouncementOfApocalypseSequence::Music;
  // The order matters: choosing Limbo while the apocalypse music plays adds to it, whereas
  // choosing Apocalypse afterwards stops the limbo music.
  music->SetMusic(Music::Apocalypse);
  music->SetMusic(Music::Limbo);
  RunFrames(2);
  EXPECT_TRUE(music->_limboMusic->IsPlaying());
  EXPECT_TRUE(music->_apocalypseMusic->IsPlaying());
  music->SetMusic(Music::Apocalypse);
  RunFrames(2);
  EXPECT_FALSE(music->_limboMusic->IsPlaying());
  // None ends the piece that is left.
  music->SetMusic(Music::None);
  RunFrames(2);
  EXPECT_FALSE(music->_apocalypseMusic->IsPlaying());
}

}  // namespace
}  // namespace vp
