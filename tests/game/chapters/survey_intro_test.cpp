#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/survey_menu_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/selectables/buttons.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Vennport::Menus::BaseContext;
using Vennport::Menus::BaseSelectable;

/// The upload room and the gazebo of the plaza's templates, with the progress controller and
/// Razoze, as a new game finds them.
class SurveyIntroTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(R"({"name": "SurveyPlaza", "children": [
      {"name": "SurveyController", "components": {"TutorialController": {
          "razoze": "#Razoze", "wholeRazoze": "#SurveyRazozeRig", "surveyUpload": "#Survey",
          "intro": "#Intro", "surveySpawn": "#Survey spawn", "introSequenceSpawn": "#Gazebo spawn",
          "uploadRoom": "#Lab"}}},
      {"name": "SurveyFog", "components": {"EnvironmentProperties": {"fullOpacityDistance": 500}}},
      {"name": "SurveyGazebo", "template": "@templates/plaza/gazebo", "position": [0, 0, 10],
       "overrides": {"Intro": {"components": {"RazozeIntroSequence": {"environmentFog": "#SurveyFog"}}}}},
      {"name": "SurveyUploadRoom", "template": "@templates/plaza/upload_room", "position": [-24, 0, 40],
       "overrides": {"Survey": {"components": {"SurveyMenuSequence": {
         "controller": "#SurveyController", "introRazoze": "#Intro", "gazeboGO": "#SurveyGazebo"}}}}},
      {"name": "SurveyRazozeRig", "template": "@templates/characters/razoze",
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#SurveyController"}}}}}]})");
    controller = TutorialController::instance;
    survey = Find<SurveyMenuSequence>("Survey");
    intro = Find<RazozeIntroSequence>("Intro");
    context = Find<BaseContext>("Survey menu");
  }

  /// Presses the first active selectable below the path, or the given one of them.
  void Press(std::string_view below, size_t index = 0, float settle = 0.3f) {
    ASSERT_TRUE(RunUntil([&] { return !context->IsContextBusy(); }, 5.0f));
    const auto found = Find(below)->FindAllInChildren<BaseSelectable>();
    ASSERT_GT(found.size(), index) << below;
    context->ClearActiveSelectable(found[index]);  // the waiver keeps one button for its pages
    ASSERT_TRUE(context->SetActiveSelectable(found[index]));
    context->SelectActiveSelectable();
    RunSeconds(settle);
  }

  /// Answers the next question, once its view shows it.
  void Answer(size_t index) {
    const Ref<SceneObject> page = Find("Choice view/Choice");
    const Ref<Text> question = Find<Text>("Choice view/Choice/Question");
    ASSERT_TRUE(RunUntil(
        [&] { return page->IsActiveInHierarchy() && question->GetText() != lastQuestion; }, 15.0f));
    lastQuestion = question->GetText();
    Press("Choice view/Choice/Answers", index);
  }

  /// From a new game to the ending conversation, answering the award question with that index.
  void PlaySurvey(size_t award) {
    VPGameData::SURVEY->DrinkChoice = true;  // the choice of an earlier survey is cleared
    controller->LoadFromSave(PlazaMainSaveData{});
    ASSERT_TRUE(RunUntil([&] { return survey->playbackState == State::Playing; }, 2.0f));
    for (int page = 0; page < 3; ++page) {
      ASSERT_TRUE(
          RunUntil([&] { return Find("Waiver view/Waiver")->IsActiveInHierarchy(); }, 10.0f));
      Press("Waiver view/Waiver");
    }
    ASSERT_TRUE(RunUntil([&] { return survey->acceptedLastQ; }, 20.0f));
    Answer(0);
    Answer(1);
    ASSERT_TRUE(RunUntil([&] { return Find("Block view/Block")->IsActiveInHierarchy(); }, 10.0f));
    Press("Block view/Block/Block accept");
    Answer(award);
    Answer(2);
  }

  Ref<TutorialController> controller;
  Ref<SurveyMenuSequence> survey;
  Ref<RazozeIntroSequence> intro;
  Ref<BaseContext> context;
  std::string lastQuestion;
};

TEST_F(SurveyIntroTest, ANewGamePlaysTheSurveyKeepsTheAwardAndUploadsIntoTheFog) {
  PlaySurvey(1);
  const VPGameData::SurveySelectionSaveData& kept = *VPGameData::SURVEY;
  EXPECT_TRUE(kept.DoughnutsChoice);
  EXPECT_FALSE(kept.DoggoChoice || kept.DrinkChoice || kept.RainChoice);

  // The ending beat starts the 14 s fade; the body waits for the intro before it ends.
  ASSERT_TRUE(RunUntil([&] { return survey->C_delayedStart.IsActive(); }, 15.0f));
  const RoutineHandle fade = survey->C_delayedStart;
  survey->CompletedUpload(14.0f);  // a second upload signal restarts nothing
  EXPECT_EQ(survey->C_delayedStart, fade);
  RunSeconds(7.0f);
  EXPECT_EQ(survey->playbackState, State::Playing);
  EXPECT_GT(Find<EnvironmentProperties>("Survey fog/Environment")->fullOpacityDistance, 10.0f);
  ASSERT_TRUE(RunUntil([&] { return survey->hasCompletedUploadSequence; }, 8.0f));
  EXPECT_EQ(Find<EnvironmentProperties>("Survey fog/Environment")->fullOpacityDistance, 0.0f);
  EXPECT_TRUE(Find("SurveyGazebo")->IsActiveInHierarchy());
  EXPECT_EQ(intro->playbackState, State::Playing);
  EXPECT_FALSE(VPRoomManager::GetInstance()->overrideOutsideRoom);
  ASSERT_TRUE(RunUntil([&] { return survey->playbackState == State::FinishedSuccess; }, 2.0f));
}

/// Every answer of a question and every choice of the block page has a row of its own, where all
/// stood on one spot and only the last of them could be seen and chosen; and each page's first
/// button stands where the last page's did, so that the view need not look for it again.
TEST_F(SurveyIntroTest, EachAnswerHasARowAndEachPagesFirstButtonStandsAtOneHeight) {
  VPGameData::SURVEY->DrinkChoice = true;
  controller->LoadFromSave(PlazaMainSaveData{});
  ASSERT_TRUE(RunUntil([&] { return survey->playbackState == State::Playing; }, 2.0f));
  ASSERT_TRUE(RunUntil([&] { return Find("Waiver view/Waiver")->IsActiveInHierarchy(); }, 10.0f));
  const float first = Find("Waiver view/Waiver/Waiver accept")->GetTransform()->GetPosition().y;
  // The heights of the buttons below the path, top first, once the page is laid out.
  const auto rows = [](std::string_view below) {
    RunFrames(2);
    std::vector<float> heights;
    for (const Ref<BaseSelectable>& button : Find(below)->FindAllInChildren<BaseSelectable>()) {
      heights.push_back(button->GetTransform()->GetPosition().y);
    }
    return heights;
  };
  const auto expectRows = [&](std::string_view below, size_t count) {
    const std::vector<float> heights = rows(below);
    ASSERT_EQ(heights.size(), count) << below;
    EXPECT_NEAR(heights.front(), first, 0.01f) << below;
    for (size_t i = 1; i < heights.size(); ++i) {
      EXPECT_LT(heights[i], heights[i - 1] - 0.1f) << below << " row " << i;
    }
  };
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(RunUntil([&] { return Find("Waiver view/Waiver")->IsActiveInHierarchy(); }, 10.0f));
    Press("Waiver view/Waiver");
  }
  ASSERT_TRUE(RunUntil([&] { return survey->acceptedLastQ; }, 20.0f));
  ASSERT_TRUE(RunUntil([&] { return Find("Choice view/Choice")->IsActiveInHierarchy(); }, 15.0f));
  expectRows("Choice view/Choice/Answers", 3);
  Answer(0);
  Answer(1);
  ASSERT_TRUE(RunUntil([&] { return Find("Block view/Block")->IsActiveInHierarchy(); }, 10.0f));
  expectRows("Block view/Block/Toggles", 3);
}

TEST_F(SurveyIntroTest, PausingTheAmbientBeatAgainCancelsAPendingResume) {
  survey->currQueue = survey->ambientQueue[0]->Play(survey);
  RunFrames(2);
  ASSERT_TRUE(survey->currQueue->IsPlaying());
  survey->SetStopQueue(true);
  EXPECT_EQ(survey->currQueue->playbackState, VPConversationBeatInstance::PlaybackState::Paused);

  survey->SetStopQueue(false);  // resumes 4 s later...
  RunSeconds(2.0f);
  survey->SetStopQueue(true);  // ...unless the next reply pauses it first
  RunSeconds(3.0f);
  EXPECT_EQ(survey->currQueue->playbackState, VPConversationBeatInstance::PlaybackState::Paused);

  survey->SetStopQueue(false);
  RunSeconds(4.1f);
  EXPECT_TRUE(survey->currQueue->IsPlaying());
}

TEST_F(SurveyIntroTest, ASilentPlayerHearsThreeSpeakRemindersThenNothing) {
  controller->LoadFromSave([] {
    PlazaMainSaveData saved;
    saved.ActiveSequence = PlazaMainSaveData::PlazaSequences::Intro;
    return saved;
  }());
  ASSERT_TRUE(RunUntil([&] { return intro->playbackState == State::Playing; }, 3.0f));
  // The first clearing of the fog.
  RunSeconds(3.1f);
  EXPECT_FLOAT_EQ(Find<EnvironmentProperties>("SurveyFog")->fullOpacityDistance, 80.0f);
  ASSERT_TRUE(RunUntil([&] { return Find("Speak panel/Panel")->IsActiveInHierarchy(); }, 15.0f));

  const Ref<VPDialogueSource> voice = controller->razoze->dialogue;
  std::vector<float> heard;
  Ref<VPDialogueData> last;
  const float start = Time::Now();
  while (Time::Now() - start < 40.0f) {
    RunFrames();
    const DialogueInstancePtr playing = voice->GetCurrentPlayBackInstance();
    const Ref<VPDialogueData> line = playing ? playing->data : nullptr;
    if (line && line != last && line->GetName().find("speak_reminder") != std::string::npos) {
      heard.push_back(Time::Now() - start);
    }
    last = line;
  }
  ASSERT_EQ(heard.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(heard[i], 10.0f * (i + 1), 0.5f) << i;
}

TEST_F(SurveyIntroTest, SpeakingTeleportingAndWalkingToTheHologramsEndTheIntroInTheClearedFog) {
  PlazaMainSaveData saved;
  saved.ActiveSequence = PlazaMainSaveData::PlazaSequences::Intro;
  controller->LoadFromSave(saved);
  ASSERT_TRUE(RunUntil([&] { return Find("Speak panel/Panel")->IsActiveInHierarchy(); }, 15.0f));
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, true);
  Device().SetButton(Side::Right, ControllerButton::Secondary, true);
  RunFrames(3);
  Device().SetButton(Side::Right, ControllerButton::Secondary, false);
  ASSERT_TRUE(RunUntil([&] { return Find("Teleport panel/Panel")->IsActiveInHierarchy(); }, 30.0f));
  EXPECT_FALSE(Find("Gazebo walls")->IsActiveSelf());

  Body().TeleportDataPlayer(Vec3(0, 0, 13.5f), false, false);
  ASSERT_TRUE(RunUntil([&] { return !Find("Teleport panel/Panel")->IsActiveInHierarchy(); }, 3.0f));
  ASSERT_TRUE(RunUntil([&] { return intro->closeToHolograms; }, 3.0f));
  ASSERT_TRUE(RunUntil([&] { return intro->playbackState == State::FinishedSuccess; }, 15.0f));
  EXPECT_FLOAT_EQ(Find<EnvironmentProperties>("SurveyFog")->fullOpacityDistance, 185.0f);
  EXPECT_FALSE(Find("Hologram director")->IsActiveSelf());
  // The gate opens over 10 s from the timeline's signal, and then Razoze is free.
  ASSERT_TRUE(RunUntil([&] { return !Find("Gazebo gate")->IsActiveSelf(); }, 12.0f));
  EXPECT_EQ(controller->razoze->state, Razoze::State::idle);
}

/// The same, at a desk.
class SurveyIntroDeskTest : public SurveyIntroTest {
 protected:
  void SetUp() override {
    UseFlatScreen();
    SurveyIntroTest::SetUp();
  }
};

/// At a desk the first view in the gazebo looks a little down, as it looked at the survey's
/// buttons, where a headset player looks about: the panels that say to speak and to walk out of the
/// gazebo stand in that view, where they hung above its top edge, unseen, and a player who saw no
/// key to walk with waited for a minute.
TEST_F(SurveyIntroDeskTest, TheGazebosHintsStandInTheFirstView) {
  PlazaMainSaveData saved;
  saved.ActiveSequence = PlazaMainSaveData::PlazaSequences::Intro;
  controller->LoadFromSave(saved);
  Input::Feed::MoveMouse({0.0f, -150.0f});  // 15 degrees down
  RunFrames(3);
  const auto inView = [](std::string_view panel) {
    const Vec3 seen = Camera::GetMain()->WorldToViewport(
        Find(fmt::format("{}/Panel", panel))->GetTransform()->GetPosition());
    return seen.z > 0.0f && seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.5f && seen.y < 0.85f;
  };
  ASSERT_TRUE(RunUntil([&] { return Find("Speak panel/Panel")->IsActiveInHierarchy(); }, 20.0f));
  RunSeconds(2.5f);
  EXPECT_TRUE(inView("Speak panel"));
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, true);
  Input::Feed::SetKey(Key::O, true);
  RunFrames(3);
  Input::Feed::SetKey(Key::O, false);
  ASSERT_TRUE(RunUntil([&] { return Find("Teleport panel/Panel")->IsActiveInHierarchy(); }, 40.0f));
  RunSeconds(2.5f);
  EXPECT_TRUE(inView("Teleport panel"));
}

TEST_F(SurveyIntroTest, TheScanCirclesThePlayerInSeventyDegreeSteps) {
  Find("SurveyGazebo")->SetActive(true);
  RunFrames(2);
  const Ref<Razoze> razoze = controller->razoze;
  intro->StartScan();
  const Transform& root = Root();
  Vec3 forward = root.GetForward();
  forward.y = 0.0f;
  RunSeconds(0.1f);  // look just after each step
  for (int step = 0; step < 6; ++step) {
    RunSeconds(1.5f);
    const Vec3 goal = razoze->dummyMovementTarget->GetPosition() - root.GetPosition();
    const Vec3 around = Quat::AngleAxis(70.0f * step, Vec3::Up()) * forward;
    EXPECT_NEAR(goal.x, around.x, 0.05f) << step;
    EXPECT_NEAR(goal.z, around.z, 0.05f) << step;
    EXPECT_GE(goal.y, 2.0f);
    EXPECT_LE(goal.y, 4.0f);
  }
  RunSeconds(1.6f);
  EXPECT_FALSE(Find("Razoze scan")->IsActiveSelf());
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

using PlazaSceneTest = PlayerTest;

TEST_F(PlazaSceneTest, ANewGameInTheGreyBoxPlazaSitsInTheUploadRoomAndStartsTheSurvey) {
  BootToLevel("scenes/SCN_PlazaMain");
  const Ref<SurveyMenuSequence> survey = Find<SurveyMenuSequence>("Survey");
  ASSERT_TRUE(RunUntil([&] { return survey->playbackState == State::Playing; }, 5.0f));
  EXPECT_TRUE(IsNear(Root().GetPosition(), Vec3(-24, 0.1f, 40), 1.0f));
  EXPECT_FALSE(Find("Razoze rig")->IsActiveSelf());
  EXPECT_FALSE(Find("Gazebo")->IsActiveSelf());
  EXPECT_FALSE(Find("Announcement")->IsActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return Find("Waiver view/Waiver")->IsActiveInHierarchy(); }, 10.0f));
}

}  // namespace
}  // namespace vp
