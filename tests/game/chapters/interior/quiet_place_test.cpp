/*
 * Plays the quiet place chapter from the wake-up through the battery puzzle and the vacuum
 * tutorial to the walk along the heap and the spa's reception. The fixtures boot the real scene,
 * on a fresh slot or after an earlier run that has stored a step, and start sequences through the
 * stage manager. Tests steer with player positions, button presses, mech teleports and battery
 * power, then read back the lines spoken, the playback state, the ability permissions and the
 * saved step. That step names what plays next, so each sequence that ends hands over to the
 * following one.
 */
#include <vector>

#include "engine/content/content.h"
#include "engine/render/renderer.h"
#include "game/chapters/interior/quietplace/battery_puzzle_sequence.h"
#include "game/chapters/interior/quietplace/quiet_place_save_manager.h"
#include "game/chapters/interior/quietplace/scripted_sequence_quiet_place_vacuum_tutorial.h"
#include "game/chapters/interior/quietplace/scripted_sequence_tutorial_quiet_place.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/plaza/tutorial_popup.h"
#include "game/chapters/spa/reception/mech_to_rezovudov_gym_sequence.h"
#include "game/chapters/spa/reception/reception_sequence.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_segment.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/batteries/battery_manager.h"
#include "support/earlier_run.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Ability = VPGameData::AbilitiesSaveData::Ability;
using Step = QuietPlaceSaveData::ActiveSequence;

constexpr std::string_view kQuietPlace = "scenes/SCN_QuietPlace";

/// The quiet place on a fresh slot. The wake-up that the scene starts is played again from the top
/// by `Restart`, with or without the voice box.
class QuietPlaceTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootToLevel(kQuietPlace);
    // Collects the name of each line spoken from here on. Nothing empties the list, so a line
    // heard before `Restart` still counts for `Spoke`.
    VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [this](DialogueInstancePtr line) {
      spoken.push_back(line->data->GetName());
    });
  }

  // Gives null when no sequence plays, which is how a test can tell that the wake-up is over. It
  // is looked up anew on each call, because `Restart` replaces the one that plays.
  static Ref<ScriptedSequenceTutorialQuietPlace> WakeUp() {
    const Ref<VPScriptedSequence> playing = VPStageManager::Find()->playingSequence;
    return playing ? playing.As<ScriptedSequenceTutorialQuietPlace>() : nullptr;
  }

  // The running sequence is aborted first and given two frames to clear up. The voice box is set
  // before the new wake-up starts, so that it finds the ability in place from its beginning.
  static void Restart(bool hasVoiceBox) {
    VPStageManager::Find()->AbortActiveSequence();
    RunFrames(2);
    VPGameData::ABILITIES->SetAbility(Ability::VoiceBox, hasVoiceBox);
    ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(
        Content::Load<ScriptedSequenceTutorialQuietPlace>("templates/interior/wake_up")));
  }

  /// The speak pop-up of the wake-up that plays, whose contents went into the mech last.
  static Ref<TutorialPopup> SpeakPopup() {
    // Searches from the newest child back, since contents of an earlier wake-up may still be under
    // the same parent. Null means that none of the children holds the pop-up.
    const std::vector<Ref<Transform>> moved = Mech().sequenceGeoParent->GetChildren();
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (const Ref<Transform> popup = (*it)->FindChild("Speak popup")) {
        return popup->GetSceneObject()->FindComponent<TutorialPopup>();
      }
    }
    return nullptr;
  }

  bool Spoke(std::string_view line) const { return std::ranges::count(spoken, line) > 0; }

  /// The speak button, on both controllers.
  static void Speak() {
    // Presses and then releases, with two frames for each so that both edges are seen. Using both
    // hands makes the press independent of which one speaks.
    for (const bool down : {true, false}) {
      Device().SetButton(Side::Left, ControllerButton::Secondary, down);
      Device().SetButton(Side::Right, ControllerButton::Secondary, down);
      RunFrames(2);
    }
  }

  // Reads the step that the chapter would take up next, not the last one finished: after the
  // wake-up it is `BatteryRoom`.
  static Step SavedStep() {
    return VPSceneSaveManagerBase::Get<QuietPlaceSaveManager>()->GetData()->activeSequence;
  }

  std::vector<std::string> spoken;
};

TEST_F(QuietPlaceTest, APlayerWhoSpeaksDuringTheIntroSkipsTheSidebarAndTheNameRequest) {
  ASSERT_TRUE(WakeUp()) << "the scene starts the step that its record holds";
  Restart(true);
  ASSERT_TRUE(RunUntil([&] { return Spoke("tqpt_intro_1"); }, 15.0f));
  EXPECT_FALSE(WakeUp()->DidPlayerSayName());
  // The press has to come while the first intro line is the latest one, or there would be no rest
  // of the intro to cut short.
  Speak();
  EXPECT_TRUE(WakeUp()->DidPlayerSayName());
  EXPECT_FALSE(VPGameData::ABILITIES->CanUseVoiceBox()) << "the voice box goes at once";

  // The limit of 5 s is part of the test, as the unshortened way through the sidebar and the
  // request would put more before this line.
  ASSERT_TRUE(RunUntil([&] { return Spoke("tqpt_voicebox_1"); }, 5.0f))
      << "no 1.5 s wait, no sidebar, no name request";
  EXPECT_FALSE(Spoke("tqpt_intro_2")) << "the intro was cut short";
  EXPECT_FALSE(Spoke("tqpt_sidebar_1"));
  EXPECT_FALSE(Spoke("dg_c_prpRequestName"));

  ASSERT_TRUE(RunUntil([&] { return Spoke("dg_e_HouseRules"); }, 30.0f));
  RunSeconds(5.0f);
  // The slides have to move on by themselves while the rules are read, without further input.
  EXPECT_GE(WakeUp()->GetCurrentRulesIndex(), 3);
  ASSERT_TRUE(RunUntil([&] { return !WakeUp(); }, 40.0f)) << "the lift is already down";
  EXPECT_EQ(SavedStep(), Step::BatteryRoom);
}

TEST_F(QuietPlaceTest, TheRulesSlidesGoWithTheWakeUpThatShowedThem) {
  Restart(true);
  // The last child holds the contents of the wake-up just started, as `Restart` adds them after
  // those of the scene's own.
  const Ref<Transform> screen =
      Mech().sequenceGeoParent->GetChildren().back()->FindChild("Rules screen");
  ASSERT_TRUE(screen);
  // The renderer may show an instance of the material, so the base behind it is taken, which is
  // the one that must not be left over.
  const Ref<Material> slides = VPMaterialManager::GetBaseMaterial(
      screen->GetSceneObject()->FindComponent<Renderer>()->GetMaterial());
  ASSERT_TRUE(slides);
  Restart(true);
  // A `Ref` turns false once its object is destroyed, so these two need no lookup to show that the
  // screen and its slides are gone.
  EXPECT_FALSE(screen);
  EXPECT_FALSE(slides) << "the wake-up that was played over took its slides with it";
}

TEST_F(QuietPlaceTest, ASilentPlayerIsAskedAndShownTheSpeakPopupOnceAfterFiveSeconds) {
  Restart(true);
  ASSERT_TRUE(RunUntil([&] { return Spoke("dg_c_prpRequestName"); }, 30.0f));
  EXPECT_TRUE(Spoke("tqpt_sidebar_1"));
  const Ref<TutorialPopup> popup = SpeakPopup();
  // The checks at 4 s and 7.5 s after the request enclose the five seconds of silence, with slack
  // for the line itself.
  RunSeconds(4.0f);
  EXPECT_FALSE(popup->isActive());
  RunSeconds(3.5f);
  EXPECT_TRUE(popup->isActive());
  // Its words are read from their -z, which faces away from the eye that reads them.
  const Transform& words = *popup->GetTransform()->FindChild("Canvas");
  const Transform& eye = *VPCameraAccess::Get().GetMainCameraTransform();
  // Both vectors have length one, so a product above 0.9 means that they point the same way to
  // within about 26 degrees.
  EXPECT_GT(Dot(words.GetForward(), (words.GetPosition() - eye.GetPosition()).Normalized()), 0.9f)
      << "the words read the right way round";
  EXPECT_TRUE(Spoke("hu_c_playerSayName_1")) << "Daverud hurries the player meanwhile";
  Speak();
  // The pop-up may take a moment to close, and the answer to the name has to follow in the same
  // 2.5 s.
  RunSeconds(2.5f);
  EXPECT_FALSE(popup->isActive());
  EXPECT_TRUE(Spoke("tqpt_voicebox_1"));
}

TEST_F(QuietPlaceTest, AMutePlayerAfterAReloadIsNotAskedForANameThatCannotBeSaid) {
  Restart(false);
  // The voice box line is the one that comes after the request, so once it is heard the two checks
  // below cannot be too early.
  ASSERT_TRUE(RunUntil([&] { return Spoke("tqpt_voicebox_1"); }, 25.0f));
  EXPECT_FALSE(Spoke("dg_c_prpRequestName"));
  EXPECT_FALSE(Spoke("tqpt_sidebar_1"));
}

/// A game continued later, whose earlier run has played until `reached` was stored.
class QuietPlaceContinuedTest : public PlayerTest {
 protected:
  static void ContinueAt(Step reached) {
    // The earlier run stores the step before `reached` as completed, which makes `reached` the
    // active one. This counts on the enumerators following one another in story order, and
    // `reached` must not be the first of them. The second boot then finds that record as a
    // continued game would.
    PlayEarlierRun([reached] {
      BootToLevel(kQuietPlace);
      VPSceneSaveManagerBase::Get<QuietPlaceSaveManager>()->MarkSequenceCompleted(
          static_cast<Step>(static_cast<int>(reached) - 1));
    });
    BootToLevel(kQuietPlace);
    RunFrames(2);
  }
};

TEST_F(QuietPlaceContinuedTest, AGameLeftInTheVacuumTutorialTakesItUpAgainWithoutAnError) {
  // The tutorial starts as the scene's root activates, before the crash's cinematic has woken.
  ContinueAt(Step::VacuumTutorial);
  // Compares with the scene's own object, so a copy started in its place would not pass.
  EXPECT_EQ(VPStageManager::Find()->playingSequence,
            Find<ScriptedSequenceQuietPlaceVacuumTutorial>("Quiet place/Vacuum tutorial"));
  Ref<LookupableObject> crash;
  EXPECT_TRUE(LookupableObject::GetFromId("CinematicDataEater", crash, true))
      << "there for the crash to find";
}

/// A game continued after the tutorials, with the mech taken along the heap by the metre.
class HeapWalkTest : public QuietPlaceContinuedTest {
 protected:
  using State = VPScriptedSequence::PlaybackState;

  void ContinueOnTheHeap(Step reached) {
    ContinueAt(reached);
    walk = Find<MechToRezovudovGymSequence>("Heap walk");
    reception = Find<ReceptionSequence>("Reception");
  }
  // Moves the mech along z alone, the way on which the heap's tiles are laid, with the player at
  // its controls. The three frames let the walk and the grid react to the new place.
  static void WalkTo(float z) {
    Switch().TeleportMechAndBody({0.0f, 0.0f, z}, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
  // Repeated here because this fixture does not descend from `QuietPlaceTest`, which has the same
  // helper.
  static Step SavedStep() {
    return VPSceneSaveManagerBase::Get<QuietPlaceSaveManager>()->GetData()->activeSequence;
  }

  Ref<MechToRezovudovGymSequence> walk;
  Ref<ReceptionSequence> reception;
};

TEST_F(HeapWalkTest, TheWalkBeginsAsTheMechWalksOffAndTheThirdMoveOnHandsOverToTheReception) {
  ContinueOnTheHeap(Step::FinishedAll);
  EXPECT_FALSE(VPStageManager::Find()->playingSequence) << "no tutorial is left to play";
  const Ref<InfiniteGridController> heap = Find<InfiniteGridController>("Heap");
  // Standing still for a second must start neither the walk nor the heap; only the mech's move
  // does.
  RunSeconds(1.0f);
  EXPECT_EQ(walk->playbackState, State::NotPlaying) << "Zozivo's quests keep the standing mech";
  EXPECT_FALSE(heap->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_EQ(SavedStep(), Step::FinishedAll);

  // 20 m out the heap is laid out about the mech. Its tiles are 80 m along the way, and it moves
  // on 60 m further and every 80 m after.
  WalkTo(20.0f);
  ASSERT_EQ(walk->playbackState, State::Playing);
  EXPECT_EQ(SavedStep(), Step::SpaReception) << "the quiet place is done with";
  EXPECT_EQ(heap->GetGridShiftCount(), 1);
  // The heap moves on at 20 + 60 = 80 m, then at 160 and 240 m. The stops at 81 and 161 each pass
  // one of these marks by a metre, so none is jumped over.
  WalkTo(81.0f);
  WalkTo(161.0f);
  // Lies 210 m from the start at 20 m, enough for the talk's 200 m, yet short of the 240 m at
  // which the third move would end the walk.
  WalkTo(230.0f);
  // Once the roommates have talked it over, more than 200 m from where the walk began.
  EXPECT_TRUE(RunUntil([&] { return walk->GetMsgIndex() == 1; }, 30.0f));
  EXPECT_EQ(walk->playbackState, State::Playing);
  EXPECT_EQ(reception->playbackState, State::NotPlaying);

  // One metre past the third mark: the steam field becomes the centre tile, the walk ends with
  // success and the reception takes over in the same few frames.
  WalkTo(241.0f);
  EXPECT_EQ(heap->GetCenterSegment(), Find<InfiniteGridSegment>("Steam field"))
      << "Rezovudov's steaming ground under the mech";
  EXPECT_EQ(walk->playbackState, State::FinishedSuccess);
  ASSERT_EQ(reception->playbackState, State::Playing);

  // On the far half of that ground lies the fire's reach: once Rezovudov's whispers and Zozivo's
  // look are over, the fire starts and the mech is locked.
  WalkTo(280.0f);
  // The wait is long because the whispers and the look have to play out first. The throttle
  // checked below is what the lock takes away.
  ASSERT_TRUE(RunUntil([&] { return reception->IsMechLocked(); }, 60.0f));
  EXPECT_GT(FireManager::GetInstance()->GetNumObjectsBurning(), 0);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
}

TEST_F(HeapWalkTest, AGameContinuedOnTheWayWalksFromTheStartAgain) {
  ContinueOnTheHeap(Step::SpaReception);
  EXPECT_FALSE(VPStageManager::Find()->playingSequence);
  // The stored step is already the reception's, yet the walk itself has to begin again at the same
  // 20 m.
  WalkTo(20.0f);
  EXPECT_EQ(walk->playbackState, State::Playing);
}

/// The battery puzzle straight away, with the player in the main room.
class BatteryPuzzleTest : public QuietPlaceTest {
 protected:
  static constexpr Vec3 kInMainRoom{0.0f, 0.0f, 2.5f};
  static constexpr Vec3 kInDoorway{1.7f, 0.0f, -0.4f};
  static constexpr Vec3 kInBatteryRoom{2.6f, 0.0f, -3.7f};

  // The order matters: the wake-up is aborted, Daverud is shown again and the player is placed
  // before the puzzle starts, so that it begins with both where the story has them.
  void SetUp() override {
    QuietPlaceTest::SetUp();
    VPStageManager::Find()->AbortActiveSequence();
    // The wake-up had hidden Daverud until he walks in.
    Ref<VPNpc> daverud;
    ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Daverud, daverud));
    daverud->GetSceneObject()->SetActive(true);
    RunFrames(2);
    StandAt(kInMainRoom);
    // The scene's own, which goes inactive as it ends, as in the story.
    puzzle = Find<BatteryPuzzleSequence>("Quiet place/Battery puzzle");
    ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(puzzle));
    Ref<VPNpc> zozivo;
    ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo));
    // The rat component sits on Zozivo himself, so it is there before and after the puzzle and can
    // be checked once that has ended.
    rat = zozivo->FindComponent<RoroRat>();
  }

  static void StandAt(Vec3 place) {
    Root().SetPosition(place);
    RunFrames(5);
  }

  /// Through the doorway, which sets Zozivo scurrying ahead, into the battery room.
  static void EnterBatteryRoom() {
    // The stop in the doorway cannot be left out, as a jump straight into the room would never
    // touch the place that sets Zozivo off.
    StandAt(kInDoorway);
    StandAt(kInBatteryRoom);
  }

  // A total of 3 is enough to power the mech, while the 1 used further down leaves it without
  // power.
  static void PowerUp() { BatteryManager::instance->UpdateTotalPower(3, false, true); }

  Ref<BatteryPuzzleSequence> puzzle;
  Ref<RoroRat> rat;
};

TEST_F(BatteryPuzzleTest, AnIdlePlayerIsToldOffFifteenSecondsAfterTheScurryAlongTheWires) {
  EnterBatteryRoom();
  Ref<RatVent> wires;
  ASSERT_TRUE(VPDirectory::GetReference(RatVentId::Battery_WiresScurry, wires));
  // Both conditions are needed: the vent alone could hold while he is still on his way, and hiding
  // alone could be at another vent.
  ASSERT_TRUE(RunUntil([&] {
    return rat->CurrentVent() == wires && rat->GetRatState() == RoroRat::RatState::hiding;
  }));
  const float scurried = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return Spoke("btr_NotHowYouDoThat"); }, 20.0f));
  // Timed from the moment he hides, the telling-off comes half a second after the fifteen, and the
  // tolerance of 0.1 s keeps that delay fixed.
  EXPECT_NEAR(Time::Now() - scurried, 15.5f, 0.1f);
  // The idle player is not left stuck: after the telling-off the puzzle goes on to the repair
  // without any input.
  ASSERT_TRUE(RunUntil([&] { return puzzle->IsInMainSequence(); }, 15.0f));
  EXPECT_TRUE(Spoke("btr_areBatteriesOnlineYet"));
  EXPECT_TRUE(Spoke("btr_GoOnTalkLater"));
}

TEST_F(BatteryPuzzleTest, LeavingDuringTheRepairPausesItAndZozivoAsksWhere) {
  EnterBatteryRoom();
  // Waits for the repair to begin, since it is then that leaving the room pauses the puzzle.
  ASSERT_TRUE(RunUntil([&] { return puzzle->IsInMainSequence(); }, 30.0f));
  StandAt(kInMainRoom);
  EXPECT_EQ(puzzle->playbackState, VPScriptedSequence::PlaybackState::Paused);
  // Checked without a further wait, so the question has to start within the five frames of
  // `StandAt`.
  EXPECT_TRUE(Spoke("btr_askWherePlayerIsGoing"));
  StandAt(kInBatteryRoom);
  EXPECT_EQ(puzzle->playbackState, VPScriptedSequence::PlaybackState::Playing);
}

TEST_F(BatteryPuzzleTest, ItEndsOnlyWithTheMechPoweredAndThePlayerBackInTheMainRoom) {
  EnterBatteryRoom();
  ASSERT_TRUE(RunUntil([&] { return puzzle->IsInMainSequence(); }, 30.0f));
  PowerUp();
  ASSERT_TRUE(RunUntil([&] { return Spoke("btr_daverudCallPlayerUp"); }, 10.0f));
  EXPECT_TRUE(Duzu9000::i->IsMechPowered());
  StandAt(kInMainRoom);
  EXPECT_EQ(puzzle->playbackState, VPScriptedSequence::PlaybackState::Playing)
      << "after the repair, leaving the room pauses nothing";
  // The player is back in the main room already, so taking the power away leaves it as the only
  // thing that holds up the end.
  BatteryManager::instance->UpdateTotalPower(1, false, true);
  RunSeconds(3.0f);
  EXPECT_EQ(VPStageManager::Find()->playingSequence, puzzle) << "an unpowered mech keeps it going";
  PowerUp();
  // The puzzle's object goes inactive as it ends, which makes its activity the sign to wait for.
  ASSERT_TRUE(RunUntil([&] { return !puzzle->GetSceneObject()->IsActiveInHierarchy(); }, 10.0f));
  EXPECT_EQ(SavedStep(), Step::VacuumTutorial);
}

TEST_F(BatteryPuzzleTest, ZozivoStopsFleeingThePlayerWithThePuzzleThatEndsAtOnce) {
  // Already upstairs as Daverud's call ends, the player ends the puzzle the moment it does.
  EnterBatteryRoom();
  ASSERT_TRUE(RunUntil([&] { return puzzle->IsInMainSequence(); }, 30.0f));
  // Makes sure that he is fleeing at this point, or the last check would pass without showing
  // anything.
  EXPECT_TRUE(rat->IsVentPopping());
  PowerUp();
  ASSERT_TRUE(RunUntil([&] { return Spoke("btr_daverudCallPlayerUp"); }, 10.0f));
  // Moves while the call is still being spoken, so that both conditions for the end are met when
  // it finishes.
  StandAt(kInMainRoom);
  ASSERT_TRUE(RunUntil([&] { return !puzzle->GetSceneObject()->IsActiveInHierarchy(); }, 20.0f));
  // The wait gives anything that the puzzle left running time to set him off again before the
  // check.
  RunSeconds(3.0f);
  EXPECT_FALSE(rat->IsVentPopping());
}

/// The vacuum tutorial that the scene keeps, with Daverud about and the player in the main room.
class VacuumTutorialTest : public BatteryPuzzleTest {
 protected:
  // Skips the parent's `SetUp`, which would start the battery puzzle, and goes to the one above
  // it. `puzzle` and `rat` therefore stay empty in these tests; only the helpers and places are
  // shared.
  void SetUp() override {
    QuietPlaceTest::SetUp();
    VPStageManager::Find()->AbortActiveSequence();
    Ref<VPNpc> daverud;
    ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Daverud, daverud));
    daverud->GetSceneObject()->SetActive(true);
    RunFrames(2);
  }

  static Ref<ScriptedSequenceQuietPlaceVacuumTutorial> Start() {
    const Ref<ScriptedSequenceQuietPlaceVacuumTutorial> tutorial =
        Find<ScriptedSequenceQuietPlaceVacuumTutorial>("Quiet place/Vacuum tutorial");
    // An `EXPECT` is used because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(VPStageManager::Find()->TryStartSequence(tutorial));
    return tutorial;
  }

  static bool ArmLeversAllowed() {
    return VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechArmLevers);
  }
};

TEST_F(VacuumTutorialTest, DaverudNoticesANearPlayerOnlyFromTwoSecondsAfterTheStart) {
  StandAt({-1.5f, 0.0f, -1.0f});
  const Ref<ScriptedSequenceQuietPlaceVacuumTutorial> tutorial = Start();
  EXPECT_FALSE(ArmLeversAllowed()) << "the arms wait for the lesson";
  // Stops 0.2 s short of the two seconds; the next wait then allows one second more, which
  // encloses the moment of notice.
  RunSeconds(1.8f);
  EXPECT_FALSE(tutorial->HasNoticedPlayer());
  ASSERT_TRUE(RunUntil([&] { return tutorial->HasNoticedPlayer(); }, 1.0f));
  EXPECT_TRUE(RunUntil([] { return ArmLeversAllowed(); }, 10.0f));
  EXPECT_TRUE(RunUntil([&] { return Spoke("vact_IntroToTutorial"); }, 5.0f));
  // The lesson gives back the arm levers only, so the throttle must still be withheld while it
  // runs.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
}

TEST_F(VacuumTutorialTest, APlayerFartherThanFiveAndAHalfMetresIsNotNoticed) {
  StandAt({3.0f, 0.0f, -5.0f});  // at the battery room's back wall
  const Ref<ScriptedSequenceQuietPlaceVacuumTutorial> tutorial = Start();
  // Four times the two seconds of the start, so it is the distance and not the delay that keeps
  // him from noticing.
  RunSeconds(8.0f);
  EXPECT_FALSE(tutorial->HasNoticedPlayer());
  StandAt(kInMainRoom);
  EXPECT_TRUE(RunUntil([&] { return tutorial->HasNoticedPlayer(); }, 1.0f));
}

TEST_F(VacuumTutorialTest, TheFinishStoresItAndFreesTheThrottleForTheWalk) {
  const Ref<ScriptedSequenceQuietPlaceVacuumTutorial> tutorial = Start();
  RunFrames(2);
  // Ends the tutorial directly, without playing the lesson, as only what the finish stores and
  // permits is of interest.
  tutorial->MarkFinished();
  RunFrames(2);
  EXPECT_EQ(SavedStep(), Step::FinishedAll);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_FALSE(VPStageManager::Find()->playingSequence)
      << "the walk waits for the mech to walk off, and Zozivo's quests may play";
}

}  // namespace
}  // namespace vp
