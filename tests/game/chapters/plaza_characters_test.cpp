/*
 * Puts plaza characters into small scenes and checks a salesman, his shop, a tube sequence and
 * groups that loop a conversation. The tests cause events as the game would: they play lines, fire
 * dialogue actions by name, teleport the player into triggers, or report that the player spoke.
 * They then wait for the sequences' own flags, because most reactions take several frames. A
 * looping group pauses its main conversation for an interruption and later resumes it. A final
 * test loads the real plaza level and checks where two voices are placed.
 */
#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/audio/audio_source_loudness.h"
#include "game/chapters/plaza/plaza_main_looping.h"
#include "game/chapters/plaza/plaza_npc.h"
#include "game/chapters/plaza/pneumatic_tube_sequence.h"
#include "game/chapters/plaza/razoze_small_sequences.h"
#include "game/chapters/plaza/shopping_sequences.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/shell/globals/vp_global_constants.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

class PlazaCharactersTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The looping groups differ in what they need. "CharLoop" uses stored conversations, while
    // "CharBench" spells out its own with exact start times and has two friends as speakers. Both
    // groups and Razoze point at the same tutorial controller, through which the sequences share
    // Razoze.
    BootOnFoot(R"({"name": "CharPlaza", "children": [
      {"name": "CharController", "components": {"TutorialController": {"razoze": "#Razoze", "wholeRazoze": "#CharRazozeRig"}},
       "children": [{"name": "CharTube", "position": [0, 0, 20], "components": {"PneumaticTubeSequence": {
         "razozeConversation": "@dialogue/plaza_side#tube_beat", "hu_dontMove": "@dialogue/plaza_side#tube_nag",
         "inTubeBark": "@dialogue/plaza_side#tube_in", "outTubeBark": "@dialogue/plaza_side#tube_out",
         "tubeBlocked": {"sound": "@sounds/thud"}, "shouldCheckIntent": false,
         "enterTrigger": "#CharTubeArea", "extiTrigger": "#CharTubeArea", "enteredTubeTrigger": "#CharTubeMouth"}}}]},
      {"name": "CharTubeArea", "position": [0, 1, 20], "components": {"BoxCollider": {"isTrigger": true, "size": [6, 3, 6]}, "DataBodyCollisionTrigger": {}}},
      {"name": "CharTubeMouth", "position": [0, 1, 22], "components": {"BoxCollider": {"isTrigger": true, "size": [1, 3, 1]}, "DataBodyCollisionTrigger": {}}},
      {"name": "CharVuzedizu", "position": [3, 0, 3], "components": {
         "Vuzedizu": {"dialogueSource": ":VPDialogueSource", "head": "Head", "loudness": ":AudioSourceLoudness",
                      "mouth": "Head/Mouth:MeshRenderer", "mouthFullyLitEmissive": "#ff8000"},
         "VPNpc": {"identity": "Vuzi", "dialogueSource": "."}, "VPDialogueSource": {}, "AudioSourceLoudness": {"dialogueSource": "."}},
       "children": [{"name": "Head", "position": [0, 1.7, 0], "children": [
         {"name": "Mouth", "position": [0, -0.1, 0.1], "scale": [0.1, 0.02, 0.02], "components": {"MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#white"]}}}]}]},
      {"name": "CharLook", "position": [3, 1.7, 8]},
      {"name": "CharShop", "components": {"ShoppingSequence": {"vuzedizu": "#CharVuzedizu",
         "mannequins": ["CharM1", "CharM2", "CharM3"], "curtains": "CharCurtains", "popSound": {"sound": "@sounds/pop"}}},
       "children": [{"name": "CharM1", "active": false}, {"name": "CharM2", "active": false},
                    {"name": "CharM3", "active": false}, {"name": "CharCurtains", "active": false}]},
      {"name": "CharGroup", "position": [-6, 0, 6], "components": {"PlazaMainLoopingManager": {"controller": "#CharController"}},
       "children": [{"name": "CharLoop", "components": {"PlazaMainLoopingSequences": {
         "mainLoopCovnersation": "@dialogue/plaza#plaza_arrival", "talkBark": "@dialogue/plaza_side#tube_in",
         "phisicalConversationInterrupts": ["@dialogue/plaza_side#tube_beat"]}}}]},
      {"name": "CharBench", "components": {"PlazaMainLoopingManager": {"controller": "#CharController"}},
       "children": [{"name": "CharBenchLoop", "components": {"PlazaMainLoopingSequences": {
         "mainLoopCovnersation": {"channelConfigs": [{"clips": [
           {"startOffset": 0.1, "dialogue": {"character": "Mary", "sound": "@sounds/voice_2s"}},
           {"startOffset": 2.3, "dialogue": {"character": "Shirlz", "sound": "@sounds/voice_2s"}}]}], "endPadding": 0.5},
         "phisicalConversationInterrupts": [{"channelConfigs": [{"clips": [
           {"startOffset": 0.1, "dialogue": {"character": "Razoze", "sound": "@sounds/voice_1s"}},
           {"startOffset": 1.3, "dialogue": {"character": "Mary", "sound": "@sounds/voice_1s"}}]}], "endPadding": 0.2}]}}},
         {"name": "CharFriend1", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Shirlz"}}},
         {"name": "CharFriend2", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Mary"}}}]},
      {"name": "CharRazozeRig", "template": "@templates/characters/razoze",
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#CharController"}}}}}]})");
  }
};

TEST_F(PlazaCharactersTest, VuzedizusMouthSwellsToItsLimitButGlowsPastItsFullColour) {
  const Ref<Vuzedizu> salesman = Find<Vuzedizu>("CharVuzedizu");
  const Ref<Transform> mouth = Find("CharVuzedizu/Head/Mouth")->GetTransform();
  const Vec3 rest = mouth->GetLocalScale();
  // Forces full loudness, so the mouth reaches its limit whatever the recorded line sounds like.
  Find<AudioSourceLoudness>("CharVuzedizu")->OverrideLoudness = 1.0f;
  salesman->dialogueSource->PlayDialogueImmediately(
      *Content::Load<VPDialogueData>("dialogue/plaza_side#vuzedizu_line"));
  RunSeconds(0.5f);
  // Only the size is capped, at 1.35 times the resting scale.
  EXPECT_NEAR(mouth->GetLocalScale().x, rest.x * 1.35f, 1e-4f);
  const Color glow = Find<Renderer>("CharVuzedizu/Head/Mouth")
                         ->GetMaterial()
                         ->GetColor(VPGlobalConstants::emissivePropId);
  // The colour set for the mouth has a red part of 1.0, so a value above 1 shows that the glow is
  // not capped as the size is.
  EXPECT_GT(glow.r, 1.0f);  // five times the full colour
  ASSERT_TRUE(RunUntil([&] { return !salesman->dialogueSource->IsPlaying(); }, 4.0f));
  RunFrames(1);
  // Compared exactly: the resting scale is put back as it was stored, not approached step by step.
  EXPECT_EQ(mouth->GetLocalScale(), rest);
}

TEST_F(PlazaCharactersTest, TheShopShowsNoMoreMannequinsThanItHasAndOneHideEndsBothHides) {
  const Ref<VPDialogueSource> salesman = Find<VPDialogueSource>("CharVuzedizu");
  // Sends a named action through the salesman's dialogue source, the way a line would while
  // playing. The shop reacts to the name, so these tests need no dialogue with actions in it.
  const auto fire = [&](std::string name) {
    VPDialogueAction action;
    action.outputType = VPDialogueAction::OutputType::CustomString;
    action.functionName = std::move(name);
    salesman->ManuallyTriggerDialogueAction(action);
  };
  // Five requests meet three mannequins: the index stops at 3, which is also the length of the
  // list, and the last two requests do nothing.
  for (int i = 0; i < 5; ++i) fire("SHOP_SpawnMannequin");
  EXPECT_EQ(Find<ShoppingSequence>("CharShop")->mannequinIndex, 3u);
  EXPECT_TRUE(Find("CharM3")->IsActiveSelf());
  fire("SHOP_ShowCurtains");
  EXPECT_TRUE(Find("CharCurtains")->IsActiveSelf());
  fire("SHOP_HideMannequins");  // the mannequins go one by one, the curtains at once
  // Read without running a frame, which proves that the curtains vanish within the action itself.
  // The mannequins are given a second.
  EXPECT_FALSE(Find("CharCurtains")->IsActiveSelf());
  RunSeconds(1.0f);
  EXPECT_FALSE(Find("CharM1")->IsActiveSelf() || Find("CharM2")->IsActiveSelf() ||
               Find("CharM3")->IsActiveSelf());
  // Each of these acts once.
  ExpectError("hit action <b>SHOP_ShowCurtains");
  // The one hide action has ended the curtains' part as well, so asking for them again logs an
  // error and leaves them hidden.
  fire("SHOP_ShowCurtains");
  EXPECT_FALSE(Find("CharCurtains")->IsActiveSelf());
  ExpectError("hit action <b>SHOP_HideMannequins");
  fire("SHOP_HideMannequins");
}

TEST_F(PlazaCharactersTest, ATimedLookOfNoTimeTurnsAtOnce) {
  const Ref<Vuzedizu> salesman = Find<Vuzedizu>("CharVuzedizu");
  // With a time of zero the turn is finished when the call returns, so no frame is run before the
  // check.
  salesman->LookAt(Find("CharLook")->GetTransform(), 0.0f);
  // The target is 5 m straight ahead and 1.7 m above the salesman's base. A body tilted up at it
  // would give about 0.95 here, so passing 0.999 means that he stays upright.
  EXPECT_GT(Dot(salesman->GetTransform()->GetForward(), Vec3::Forward()), 0.999f);
}

TEST_F(PlazaCharactersTest, TryingTheTubeEndsTheNaggingButTheChatWaitsForTheWalkOut) {
  // The tube's area covers z = 17 to 23 and its mouth z = 21.5 to 22.5, so the mouth lies inside
  // the area. Enter and exit use the same trigger: going in starts the sequence and leaving it
  // counts as walking out.
  const Ref<PneumaticTubeSequence> tube = Find<PneumaticTubeSequence>("CharTube");
  Switch().TeleportMechAndBody(Vec3(0, 0, 20), Quat::Identity(), SpawnConfig::StandaloneDataBody);
  ASSERT_TRUE(RunUntil([&] { return tube->playbackState == State::Playing; }, 3.0f));
  // At z = 22 the player is in the mouth but still within the area, so playerMoved is set while
  // walkedOut stays false.
  Switch().TeleportMechAndBody(Vec3(0, 0, 22), Quat::Identity(), SpawnConfig::StandaloneDataBody);
  ASSERT_TRUE(RunUntil([&] { return tube->playerMoved; }, 2.0f));
  EXPECT_FALSE(tube->walkedOut);
  // Four seconds in the mouth must not end the sequence, because it waits for the player to leave
  // the area.
  RunSeconds(4.0f);
  EXPECT_EQ(tube->playbackState, State::Playing);
  // The origin is outside both triggers, so this is the walk out that lets the conversation come
  // to an end.
  Switch().TeleportMechAndBody(Vec3(0, 0, 0), Quat::Identity(), SpawnConfig::StandaloneDataBody);
  ASSERT_TRUE(RunUntil([&] { return tube->walkedOut; }, 2.0f));
  ASSERT_TRUE(RunUntil([&] { return tube->playbackState != State::Playing; }, 8.0f));
}

TEST_F(PlazaCharactersTest, SpeakingToALoopingGroupPlaysItsConversationOnceThenBarks) {
  const Ref<PlazaMainLoopingSequences> loop = Find<PlazaMainLoopingSequences>("CharLoop");
  EXPECT_EQ(loop->tutorialController, TutorialController::instance);
  loop->InitializeLoopingSequence();
  // Taken right after the start, to measure the delay before the conversation begins.
  const float started = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return loop->IsMainConversationPlaying(); }, 3.0f));
  EXPECT_GE(Time::Now() - started, 0.5f);  // no place for Razoze: half a second first
  EXPECT_EQ(TutorialController::instance->razoze->state, Razoze::State::sequence);

  loop->OnPlayerSpeak(0.0f);
  RunFrames(2);
  // Despite its name, this flag marks the interrupting conversation; the later bark leaves it
  // false.
  EXPECT_TRUE(loop->isInMidBark);
  ASSERT_TRUE(RunUntil([&] { return !loop->isInMidBark; }, 15.0f));  // with the bump after
  EXPECT_TRUE(loop->canBarkNow);
  EXPECT_EQ(loop->convoCount, 0);
  // The main conversation has to be running again before the player speaks a second time, since it
  // is what the player interrupts.
  ASSERT_TRUE(RunUntil([&] { return loop->IsMainConversationPlaying(); }, 8.0f));
  loop->OnPlayerSpeak(0.0f);
  RunFrames(2);
  // The list of interrupting conversations has one entry and it has been used, so the group falls
  // back to a bark. That still counts as an interruption.
  EXPECT_FALSE(loop->isInMidBark);  // a bark this time
  EXPECT_TRUE(loop->IsInterrupt());
}

TEST_F(PlazaCharactersTest,
       AFriendWhoseLoopLineAWordPausedSpeaksInTheInterruptionAndTheLoopGoesOn) {
  const Ref<PlazaMainLoopingSequences> loop = Find<PlazaMainLoopingSequences>("CharBenchLoop");
  const Ref<VPDialogueSource> mary = Find<VPDialogueSource>("CharFriend2");
  loop->InitializeLoopingSequence();
  ASSERT_TRUE(RunUntil([&] { return mary->IsPlaying(); }, 3.0f));
  // Kept so that Mary's paused loop line can be told apart from the line she speaks in the
  // interruption.
  const DialogueInstancePtr loopLine = mary->GetCurrentPlayBackInstance();
  RunSeconds(0.5f);

  loop->OnPlayerSpeak(0.0f);
  RunFrames(2);
  ASSERT_TRUE(loop->isInMidBark);
  // The loop line must be paused and not stopped, or Mary could not finish it afterwards.
  EXPECT_EQ(loopLine->playbackState, VPDialoguePlaybackInstance::PlaybackState::Paused);
  // In the interruption Razoze speaks first and Mary's line starts at 1.3 s, which fits within the
  // limit of 4 s. The second condition rules out the paused loop line.
  ASSERT_TRUE(RunUntil(
      [&] { return mary->IsPlaying() && mary->GetCurrentPlayBackInstance() != loopLine; }, 4.0f));
  ASSERT_TRUE(RunUntil([&] { return !loop->isInMidBark; }, 10.0f));  // with the bump after
  EXPECT_TRUE(loop->IsMainConversationPlaying());
  // Mary finishes her line of the loop, and Shirlz answers.
  ASSERT_TRUE(RunUntil([&] { return Find<VPDialogueSource>("CharFriend1")->IsPlaying(); }, 4.0f));
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

using PlazaBenchSceneTest = PlayerTest;

// The fixture is an alias of the plain player test: it gives the suite its own name and adds no
// setup, because this test loads a whole level instead of building a scene.
TEST_F(PlazaBenchSceneTest, TheBenchFriendsSpeakFromTheBenchRatherThanFromTheMech) {
  BootToLevel(kOpeningPlazaScene);
  const Ref<Transform> groups = Find("Plaza groups")->GetTransform();
  const auto beat = Content::Load<VPConversationBeatData>("dialogue/plaza_side#group_loop");
  // The list of speakers is read only after this call, which prepares the beat. The next line
  // stops the test if the list is not two long, so the loop cannot pass by having nothing to
  // check.
  beat->CheckInitialize(false);
  ASSERT_EQ(beat->involvedNpcs.size(), 2u);
  for (const NpcIdentity friendOnTheBench : beat->involvedNpcs) {
    // Looks the voice up by character, as opposed to by object name, so a speaker of the same
    // identity placed elsewhere in the level would be caught by the parent check.
    const Ref<VPDialogueSource> voice = VPDialogueSource::OfCharacter(friendOnTheBench);
    ASSERT_TRUE(voice) << fmt::format("{}", friendOnTheBench);
    EXPECT_TRUE(voice->GetTransform()->IsChildOf(*groups)) << fmt::format("{}", friendOnTheBench);
  }
}

}  // namespace
}  // namespace vp
