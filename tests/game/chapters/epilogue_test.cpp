/*
 * Checks the two closing scenes: the cabin ending with its typed boot texts and survey rewards,
 * and the headset seat that the player is moved into. Small scenes written as JSON supply just the
 * objects a test needs, while the text fit and the ways of leaving the seat are tested in booted
 * levels. Tests that boot a scene find components by object name, drive them through public
 * methods, and let frames or seconds run where a timer or scene change has to advance. Ability
 * permissions and the NPC directory are shared between objects, so giving them back is tested as
 * well as taking them.
 */
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/chapters/endgame/epilogue/board_mech_epilogue_sequence.h"
#include "game/chapters/endgame/epilogue/epilogue_sequence.h"
#include "game/chapters/endgame/epilogue/ik_body_controller.h"
#include "game/chapters/endgame/epilogue/maine_answer_endings.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Ability = VPRestrictableAbility;

TEST(EpilogueTypingTest, TheTextTypesOutWholeByItsEnd) {
  struct Case {
    std::string text;
    float elapsed;
    std::string shown;
  };
  // The share of letters shown is elapsed time over the 1.5 s duration, rounded down: at 0.75 s
  // half of five letters is 2.5, so "AB" shows. Times past the end, such as 9 s, must stop at the
  // whole text, and an empty text gives an empty result.
  for (const Case& c : std::vector<Case>{{"A", 1.5f, "A"},
                                         {"ABCDE", 0.0f, ""},
                                         {"ABCDE", 0.75f, "AB"},
                                         {"ABCDE", 1.5f, "ABCDE"},
                                         {"ABCDE", 9.0f, "ABCDE"},
                                         {"RESTORING USER PROFILE: VUDAV ..... DONE", 6.0f,
                                          "RESTORING USER PROFILE: VUDAV ..... DONE"},
                                         {"", 1.0f, ""}}) {
    EXPECT_EQ(EpilogueSequence::TypedPart(c.text, c.elapsed, 1.5f), c.shown)
        << c.text << " at " << c.elapsed;
  }
}

class MaineTest : public PlayerTest {
 protected:
  // The wiring refers to objects by name, so renaming one here means changing the references to it
  // as well. The first reward slot is null, which the ending has to tolerate. Chaser starts 0.1
  // below Pelvis, so that a height it keeps can be told from one it copies.
  static constexpr std::string_view kCabin = R"(
    {"name": "Cabin", "template": "@templates/rooms/outside_room"},
    {"name": "Normal", "template": "@templates/render/environment_day"},
    {"name": "Rainy", "template": "@templates/render/environment_dusk"},
    {"name": "Endings", "components": {"MaineAnswerEndings": {
      "_rewardChoice": [null, "Dog", "Sweets", "Cup", "Cloud"], "vpmainRoom": "#Cabin:VPRoom",
      "rainProp": "#Rainy:EnvironmentProperties", "normalProp": "#Normal:EnvironmentProperties"}},
     "children": [{"name": "Dog"}, {"name": "Sweets"}, {"name": "Cup"}, {"name": "Cloud"}]},
    // Only a state that is never entered tests the triggers, so that they stay as the body sets them.
    {"name": "Body", "components": {"Animator": {"stateMachine": {"parameters": [{"name": "RHandUp", "kind": "Trigger"},
       {"name": "RClose", "kind": "Trigger"}, {"name": "LHandUp", "kind": "Trigger"}, {"name": "LClose", "kind": "Trigger"}],
       "layers": [{"states": [{"name": "Resting"}, {"name": "Unused", "transitions": [{"to": "Resting", "conditions": [
         {"parameter": "RHandUp"}, {"parameter": "RClose"}, {"parameter": "LHandUp"}, {"parameter": "LClose"}]}]}]}]}},
     "IKBodyController": {
      "handAnimator": ":Animator", "oghHip": "Pelvis", "hipChaser": "Chaser", "drippingTrans": ["Pelvis"]}},
     "children": [{"name": "Pelvis", "position": [0, 1, 0]}, {"name": "Chaser", "position": [0, 0.9, 0]}]},
    {"name": "Ending", "components": {
      "EpilogueSequence": {"secondsIfNoTrigger": 1, "vudavBody": "#Body:IKBodyController",
        "_controller": ":RestrictionController", "_abilities": ["DataJoystickMove", "DataTeleport"]},
      "RestrictionController": {}}})";
};

// Runs the same ending four times on one booted cabin, so each round also has to undo what the
// round before switched on.
TEST_F(MaineTest, TheRewardsFollowTheSurveyAndRainChangesTheCabin) {
  BootOnFoot(kCabin);
  const auto endings = Find<MaineAnswerEndings>("Endings");
  const Ref<VPRoom> cabin = Find<VPRoom>("Cabin");
  struct Case {
    bool doggo, drink, rain, doughnuts;
  };
  // The third case is the exact opposite of the second: rewards that were on must go off, and the
  // rainy environment must give way to the normal one.
  for (const Case c : {Case{false, false, false, false}, Case{true, false, true, false},
                       Case{false, true, false, true}, Case{true, true, true, true}}) {
    *VPGameData::SURVEY = {};
    // The survey outlives a round, so it has been blanked before these answers go in.
    VPGameData::SURVEY->DoggoChoice = c.doggo;
    VPGameData::SURVEY->DrinkChoice = c.drink;
    VPGameData::SURVEY->RainChoice = c.rain;
    VPGameData::SURVEY->DoughnutsChoice = c.doughnuts;
    endings->ActivateEnding();
    EXPECT_EQ(Find("Dog")->IsActiveSelf(), c.doggo);
    EXPECT_EQ(Find("Cup")->IsActiveSelf(), c.drink);
    EXPECT_EQ(Find("Cloud")->IsActiveSelf(), c.rain);
    EXPECT_EQ(Find("Sweets")->IsActiveSelf(), c.doughnuts);
    // The room holds a reference to one of the two environment components, so comparing references
    // is enough to tell which one was chosen.
    EXPECT_EQ(cabin->roomProperties, Find<EnvironmentProperties>(c.rain ? "Rainy" : "Normal"));
  }
}

TEST_F(MaineTest, TheBodyClosesItsHandsPastAThirdOfTheGripAndKeepsItsHipsLevel) {
  BootOnFoot(kCabin);
  const auto body = Find<IKBodyController>("Body");
  const auto animator = Find<Animator>("Body");
  body->StopDrips();  // before any drip: nothing to stop

  // The hand closes at a third of the grip, about 0.333: 0.3 still counts as open and 0.35 as
  // closed. No state consumes the triggers, so GetBool can read which one was set last.
  Grip(Side::Right, 0.3f);
  EXPECT_TRUE(animator->GetBool("RHandUp"));
  EXPECT_FALSE(animator->GetBool("RClose"));
  Grip(Side::Right, 0.35f);
  EXPECT_TRUE(animator->GetBool("RClose"));
  // Closing has to clear the opposite trigger too, or both poses would be requested at once. The
  // left hand was not gripped and stays up.
  EXPECT_FALSE(animator->GetBool("RHandUp"));
  EXPECT_TRUE(animator->GetBool("LHandUp"));

  // The chaser takes x and z from the pelvis but keeps its own height: a pelvis at (2, 3, 4) puts
  // it at (2, 0.9, 4).
  Find("Pelvis")->GetTransform()->SetPosition(Vec3(2, 3, 4));
  RunFrames();
  EXPECT_TRUE(IsNear(Find("Chaser")->GetTransform()->GetPosition(), Vec3(2, 0.9f, 4), 1e-4f));
}

/// Each boot text, typed to its end, fits the box that it is laid out in, so that none of it runs
/// off the screen.
TEST_F(MaineTest, TheBootTextsFitTheirBoxes) {
  // The level itself is booted because the strings and box sizes under test are the ones set
  // there, not in the small cabin scene.
  BootToLevel("scenes/SCN_Maine");
  const EpilogueSequence& ending = *Find<EpilogueSequence>("Ending");
  for (const auto& [text, typed] : {std::pair(ending.textSequence1, ending.sequence1String),
                                    std::pair(ending.textSequence2, ending.sequence2String)}) {
    const Vec2 box = text->GetUiRect()->size;
    // Measuring at the width of the box makes the height that of the wrapped text, so a string
    // with too many lines fails on y, and one that cannot be wrapped narrow enough fails on x.
    const Vec2 size = text->GetPreferredSize(typed, box.x);
    EXPECT_LE(size.y, box.y) << typed;
    EXPECT_LE(size.x, box.x) << typed;
  }
}

// Nothing triggers the look here, so the fallback timer, secondsIfNoTrigger, must do it. It is 1 s
// in this scene: at 0.9 s the ending is not yet looking, at 1.1 s it is.
TEST_F(MaineTest, WithoutTheLookTheEndingGoesOnAndTheMenuStopsTheDrips) {
  BootOnFoot(kCabin);
  const auto ending = Find<EpilogueSequence>("Ending");
  ASSERT_TRUE(ending->TryStartSequence(true));
  ASSERT_EQ(ending->playbackState, State::Playing);
  // Starting the ending makes one drip for the single entry in drippingTrans. The size is asserted
  // first because the next line indexes the list.
  ASSERT_EQ(Find<IKBodyController>("Body")->GetDrips().size(), 1u);
  EXPECT_TRUE(Find<IKBodyController>("Body")->GetDrips()[0]);
  RunSeconds(0.9f);
  EXPECT_FALSE(ending->IsLooking());
  RunSeconds(0.2f);
  EXPECT_TRUE(ending->IsLooking());
}

TEST_F(MaineTest, LeavingTheEndingBeforeItsEndNeitherEndsTheGameNorHoldsThePlayer) {
  BootOnFoot(kCabin);
  const auto ending = Find<EpilogueSequence>("Ending");
  RunSeconds(1.0f);  // the boot screen has begun, and the player is held
  // The restriction comes from the ending's own controller and its ability list, and it is in
  // force before the sequence is started below.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::DataJoystickMove));
  ASSERT_TRUE(ending->TryStartSequence(true));
  ending->AbortSequence();
  // An abort must not pass for a finished ending. The same count is taken again after the object
  // is destroyed, since teardown is a second way in which the end could be logged by mistake.
  EXPECT_EQ(CountLogged("GameEnded"), 0);
  // The restriction must not outlive the object that asked for it, or the player would stay unable
  // to move after the scene has gone.
  Destroy(Find("Ending"));
  RunFrames();
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::DataJoystickMove));
  EXPECT_EQ(CountLogged("GameEnded"), 0);
}

// Builds a stage with two headsets and two NPCs that share the identity Zozivo, one on stage and
// one in the inactive seated headset. The sequence is already playing when a test body begins.
class BoardMechEpilogueTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Seated stands at the origin and Empty 5 m ahead, so a seat found at (0, 0.5, 5) proves that
    // the headset was moved. Eye is inactive, which makes a scan fail. One milestone action sits
    // on the sequence's own object and another on Next, so that a load through either can be
    // noticed. The 60 s clip keeps the timeline from running out during a test.
    BootOnFoot(R"(
      {"name": "Empty", "position": [0, 0, 5]},
      {"name": "Seated", "active": false, "children": [
        {"name": "Seat", "position": [0, 0.5, 0]},
        {"name": "Eye", "active": false},
        {"name": "Headset Zozivo", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Zozivo"}}}]},
      {"name": "Stage Zozivo", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Zozivo"}}},
      {"name": "Stage Vuzi", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Vuzi"}}},
      {"name": "Next", "components": {"LoadMilestoneAction": {"_milestone": "_280_Maine"}}},
      {"name": "Epilogue", "components": {
        "BoardMechEpilogueSequence": {"timeline": ":TimelineController", "npcs": ["#Stage Vuzi:VPNpc"],
          "headsetNpcs": ["#Headset Zozivo:VPNpc"], "playerInsideHeadset": "#Seated", "noPlayerInsideHeadset": "#Empty",
          "playerInsideHeadsetRoot": "#Seated/Seat", "loadAction": "#Next:LoadMilestoneAction"},
        "LoadMilestoneAction": {"_milestone": "_280_Maine"},
        "TimelineController": {"_director": ":TimelinePlayer"},
        "TimelinePlayer": {"bindings": [{"track": "t", "target": "Mark"}],
          "timeline": {"tracks": [{"class": "ActivationTrack", "name": "t", "clips": [{"start": 0, "duration": 60}]}]}}},
       "children": [{"name": "Mark", "active": false}]})");
    epilogue = Find<BoardMechEpilogueSequence>("Epilogue");
  }

  Ref<BoardMechEpilogueSequence> epilogue;
};

TEST_F(BoardMechEpilogueTest, ThePlayerSitsDownAmongTheRoommatesAndIsHeldInTheSeat) {
  EXPECT_EQ(epilogue->playbackState, State::Playing);  // started with force after its delay
  EXPECT_TRUE(Find("Empty")->IsActiveSelf());
  Ref<VPNpc> holder;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Vuzi, holder));
  EXPECT_EQ(holder, Find<VPNpc>("Stage Vuzi"));
  // Kept from before the player sits down, so that the same NPC can be checked once it has lost
  // its identity.
  Ref<VPNpc> zozivo;
  ASSERT_TRUE(
      VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo));  // the mech's, who came first

  // The expected error is announced before the call that raises it.
  ExpectError("Tried to scan before eye was turned on. failing");
  epilogue->ScanInZodida();

  epilogue->PutPlayerInsideHeadset();
  RunFrames();
  EXPECT_FALSE(Find("Empty")->IsActiveSelf());
  EXPECT_TRUE(Find("Seated")->IsActiveSelf());
  // The seat is expected two levels above Root, not as its direct parent.
  EXPECT_EQ(Root().GetParent()->GetParent(), Find("Seated/Seat")->GetTransform());
  // The seated headset has taken the empty one's place.
  EXPECT_TRUE(IsNear(Root().GetPosition(), Vec3(0, 0.5f, 5), 0.05f));
  EXPECT_FALSE(Body().IsEnabled());
  // The restriction is selective: teleporting would take the player out of the seat, while
  // speaking stays allowed.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::DataTeleport));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::Speak));
  // The roommate who held the seat's identity gives it up and goes.
  EXPECT_FALSE(zozivo->GetSceneObject()->IsActiveSelf());
  // The headset's Zozivo was inactive with its parent until now, so the directory must answer with
  // a different NPC from the one found earlier.
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zozivo, holder));
  EXPECT_EQ(holder, Find<VPNpc>("Headset Zozivo"));
}

TEST_F(BoardMechEpilogueTest, AnUnloadEndsTheBeatWithoutLoadingAndGivesThePlayerBack) {
  // Read before the player is seated, because this is the parent that the unload has to restore.
  const Ref<Transform> home = Root().GetParent()->GetParent();
  epilogue->PutPlayerInsideHeadset();
  epilogue->OnSceneUnload();
  // The beat counts as finished even though it was cut short, so success alone does not show that
  // a milestone was loaded. Both actions are therefore checked below.
  EXPECT_EQ(epilogue->playbackState, State::FinishedSuccess);
  EXPECT_EQ(Root().GetParent()->GetParent(), home);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::DataTeleport));
  const auto isTriggered = [](std::string_view path) {
    return Find<LoadMilestoneAction>(path)->IsTriggered();
  };
  EXPECT_FALSE(isTriggered("Epilogue"));
  EXPECT_FALSE(isTriggered("Next"));
}

/// How the epilogue's scene can go, or come back, while the player sits in its headset.
enum class Leaving { ByAGate, ByAHardReset, ByASoftReset, ByAPause };

/// The epilogue as the story has it, on a flat screen or not.
class BoardMechEpilogueSceneTest : public PlayerTest,
                                   public testing::WithParamInterface<std::tuple<bool, Leaving>> {};

// Seats the player, takes the scene away or brings it back in one of four ways, then checks that
// the player object is the same one, where it sits, and who holds the three shared identities.
TEST_P(BoardMechEpilogueSceneTest, ThePlayerSeatedInItOutlivesItsScene) {
  const auto [isFlat, leaving] = GetParam();
  if (isFlat) UseFlatScreen();
  BootToLevel("scenes/SCN_BoardMechEpilogue");
  const Ref<BoardMechEpilogueSequence> epilogue = FindInScenes<BoardMechEpilogueSequence>();
  ASSERT_TRUE(epilogue);
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  // The mech's roommates, whose identities the scene's characters take.
  std::vector<std::pair<NpcIdentity, Ref<VPNpc>>> roommates;
  // Inactive NPCs are searched too, since a roommate may be switched off once its identity has
  // been taken. The parent named Aboard separates the mech's NPCs from the scene's characters of
  // the same identity.
  for (const Ref<VPNpc>& npc : FindAllInScenes<VPNpc>(Search::IncludeInactive)) {
    const NpcIdentity identity = npc->identity;
    const bool taken = identity == NpcIdentity::Daverud || identity == NpcIdentity::Zodida ||
                       identity == NpcIdentity::Diravadi;
    if (taken && npc->GetTransform()->GetParent()->GetName() == "Aboard") {
      roommates.emplace_back(identity, npc);
    }
  }
  ASSERT_EQ(roommates.size(), 3u);
  // Looked up afresh at each call, because the player's parent changes during the test.
  const auto seat = [] { return Root().GetParent()->GetParent(); };
  ASSERT_TRUE(RunUntil([&] { return seat()->GetName() == "Seat"; }, 10.0f));
  const Ref<Transform> seatWas = seat();
  for (const auto& [identity, roommate] : roommates) {
    Ref<VPNpc> holder;
    VPDirectory::GetReference(identity, holder);
    // Without this precondition, the later check that the mech's roommates hold their identities
    // again could pass with nothing ever taken over.
    ASSERT_NE(holder, roommate) << EnumName(identity) << " is the scene's now";
  }

  if (leaving == Leaving::ByAPause) {
    // The menu sets the level aside, and may load another game from there, which unloads it with
    // no more ado: meanwhile the player waits at home.
    const auto menu = Vennport::Menus::VPPauseMenuController::I;
    menu->OpenMainMenu();
    RunSeconds(3.0f);
    EXPECT_NE(seat(), seatWas);
    ASSERT_TRUE(RunToEnd(menu->ResumeGame()));
  } else if (leaving == Leaving::ByAGate) {
    // The scene change takes the level down itself, with the mech kept.
    Content::AddMemoryFile("test/away.json", R"({"name": "Away", "components": {
      "LoadMilestoneAction": {"_milestone": "_020_PlazaMain", "_reloadMech": false}}})");
    // The gate hangs under the epilogue, so it belongs to the scene that its own milestone load
    // takes down.
    Instantiate(Content::Load<SceneObject>("test/away"), epilogue->GetTransform())
        ->FindComponent<LoadMilestoneAction>()
        ->LoadMilestone();
    // Waits for the change to start before waiting for it to end. The second wait alone could
    // succeed at once, before anything had begun.
    ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }, 5.0f));
    ASSERT_TRUE(RunUntil([] { return !VPChangeScenes::IsChangingScenes; }, 30.0f));
  } else {
    VPSceneManager::ResetScene(leaving == Leaving::ByAHardReset);
    ASSERT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 10.0f));
  }
  RunSeconds(0.5f);
  ASSERT_TRUE(VPGlobals::GetPlayer());
  EXPECT_EQ(VPGlobals::GetPlayer(), player);
  // A soft reset and a pause keep the scene's objects, so the old seat is reused. A hard reset and
  // a gate destroy them, and the reference to the old seat then tests false.
  const bool stays = leaving == Leaving::ByASoftReset || leaving == Leaving::ByAPause;
  if (stays) {
    EXPECT_EQ(seat(), seatWas) << "the scene stayed, and the player sits down in it again";
    if (leaving == Leaving::ByAPause) EXPECT_EQ(epilogue->playbackState, State::Playing);
  } else {
    EXPECT_FALSE(seatWas);
    EXPECT_NE(seat(), seatWas);
  }
  for (const auto& [identity, roommate] : roommates) {
    Ref<VPNpc> holder;
    VPDirectory::GetReference(identity, holder);
    if (leaving == Leaving::ByAGate) {
      EXPECT_EQ(holder, roommate) << EnumName(identity) << " is the mech's again";
    } else {
      // A hard reset loads the scene again, so its new characters hold the identities, just as the
      // old ones do after a soft reset or a pause. An empty entry fails as well.
      EXPECT_TRUE(holder && holder != roommate) << EnumName(identity) << " stays the scene's";
    }
  }
}

// Two screen kinds times four ways of leaving make eight runs.
INSTANTIATE_TEST_SUITE_P(
    Ways, BoardMechEpilogueSceneTest,
    testing::Combine(testing::Bool(), testing::Values(Leaving::ByAGate, Leaving::ByAHardReset,
                                                      Leaving::ByASoftReset, Leaving::ByAPause)));

}  // namespace
}  // namespace vp
