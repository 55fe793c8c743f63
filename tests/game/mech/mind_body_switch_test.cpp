/*
 * Moves the player between the data body in the cockpit and possession of the mech, and checks
 * view, hands, levers, sound filter and body mode on both sides. A test boots a scene, starts a
 * switch by button, lever, script, teleport or hard cut, waits until it is over and then compares
 * the state with that at the controls or in the mech. Head and hand targets are given in the space
 * of the player's root, while the eye is read in the world. Tests that use the levers first have
 * to wait until the arms are ready.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_values.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/spawn/infinite_grid_mech_syncer.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

class MindBodySwitchTest : public PlayerTest {
 protected:
  static Vec3 Eye() { return VPCameraAccess::Get().GetMainCameraTransform()->GetPosition(); }

  static void Swap(Side side, bool down) {
    Device().SetButton(side, ControllerButton::Secondary, down);
  }

  /// The seconds until a transition has started and ended.
  static float TimeTransition() {
    EXPECT_TRUE(RunUntil([] { return Switch().IsPlayingTransition(); }, 0.1f));
    const float start = Time::Now();
    EXPECT_TRUE(RunUntil([] { return !Switch().IsPlayingTransition(); }, 1.0f));
    return Time::Now() - start;
  }

  static void BootPossessing(Vec3 position = {}, float yaw = 0.0f) {
    BootWith();
    Switch().TeleportMechAndBody(position, Quat::Euler(0, yaw, 0), SpawnConfig::PossessingMech);
    RunSeconds(0.2f);
  }

  static float Lowpass() { return VPGlobals::I->audioMixer->GetFloat("lowpass").value(); }
  static MindMechArmLever& Lever(int index) { return *Mech().controlCenter->ArmLevers.at(index); }

  static void BootAtTheLevers() {
    BootWith();
    RunSeconds(1.0f);
  }

  // The lever's place is converted into the root's space, where the tracked parts move. The hand
  // has to arrive before the grip closes, and a lever that was not caught is reported here, before
  // the test builds on it.
  static void TakeLever(Side side, int index) {
    const Vec3 grip = Root().InverseTransformPoint(Lever(index).GetTransform()->GetPosition());
    Glide(side == Side::Left ? TrackedPart::LeftHand : TrackedPart::RightHand, grip, 20);
    Grip(side, 0.8f, 40);
    EXPECT_TRUE(Lever(index).baseObj->IsGrabbedByPlayer());
  }

  // The state that any way out of the mech has to end in, whether played, cut or teleported: full
  // scale, head at the controls, body and hands shown.
  static void ExpectAtTheControls() {
    EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
    EXPECT_EQ(VPGlobals::GetPlayerSpace(), VPSpaces::MechInterior);
    EXPECT_TRUE(IsNear(Root().GetLocalScale(), Vec3::One()));
    EXPECT_TRUE(IsNear(HeadPosition(), {0, 1.6f, 4.25f}, 0.02f));
    EXPECT_TRUE(Player().GetDataBodyAndHandsActive());
    EXPECT_EQ(Body().capsule->GetSceneObject()->GetLayer(), 22);
  }
};

TEST_F(MindBodySwitchTest, ALeverLeadsIntoTheMechAndIsInHandOnTheWayOut) {
  BootAtTheLevers();
  TakeLever(Side::Right, 1);
  Swap(Side::Right, true);
  RunFrames(4);
  EXPECT_LT(Lowpass(), 7000.0f);
  // The button is let go after four frames and the way in still completes.
  Swap(Side::Right, false);
  EXPECT_NEAR(TimeTransition(), 0.39f, 0.04f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  EXPECT_EQ(Lowpass(), 22000.0f);
  EXPECT_TRUE(Lever(1).baseObj->renderers.at(0)->isForcedOff);
  // The right hand held lever 1, its own side, so the hands do not count as flipped. The lever has
  // been let go and hidden for the time in the mech.
  EXPECT_FALSE(Switch().GetExteriorHandsFlipped() || Lever(1).baseObj->isGrabbed);

  Swap(Side::Right, true);
  TimeTransition();
  ExpectAtTheControls();
  EXPECT_EQ(Lowpass(), 4000.0f);
  EXPECT_FALSE(Lever(1).baseObj->renderers.at(0)->isForcedOff);
  // The button is still down from the way out. Holding it must not start the way back in, even
  // though a lever is in the hand again.
  RunSeconds(0.5f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  EXPECT_EQ(Player().rightMindHand->GetGrabbedObject(), Lever(1).baseObj);
  EXPECT_TRUE(
      IsNear(Lever(1).GetTransform()->GetPosition(), Player().rightMindHand->GetPosition(), 0.15f));
  EXPECT_FALSE(Lever(0).baseObj->isGrabbed);

  // The mech's hand waits for real movement.
  EXPECT_LT(Lever(1).interiorLogicControlInterp, 0.3f);
  const Vec3 hand = Device().GetNextPose(TrackedPart::RightHand).position;
  // The targets share one starting point, so the hand travels 0.2, 0.3 and 0.3 m. The lever comes
  // back with little control, below 0.3, and only this movement brings it to 1.
  for (float y : {0.2f, -0.1f, 0.2f}) Glide(TrackedPart::RightHand, hand + Vec3::Up() * y, 20);
  EXPECT_EQ(Lever(1).interiorLogicControlInterp, 1.0f);
}

TEST_F(MindBodySwitchTest, CrossedHandsGetTheirLeverBackInAHardCut) {
  BootAtTheLevers();
  // The right hand takes lever 0, the one on the other side. The flip has to be remembered while
  // in the mech, or the cut back would put lever 1 into that hand.
  TakeLever(Side::Right, 0);
  Swap(Side::Right, true);
  TimeTransition();
  EXPECT_TRUE(Switch().GetExteriorHandsFlipped());

  RunFrames(3);
  Switch().HardCutToData(/*grabArmsIfAppropriate=*/true);
  RunFrames(10);
  ExpectAtTheControls();
  EXPECT_EQ(Player().rightMindHand->GetGrabbedObject(), Lever(0).baseObj);
  EXPECT_EQ(Lowpass(), 22000.0f);
}

TEST_F(MindBodySwitchTest, TheMechsHandFollowsItsLeverUntilThatIsFlickedAway) {
  BootAtTheLevers();
  TakeLever(Side::Right, 1);
  const Transform& mechHand = *Mech().handManager->rightMechHandRoot;
  const Vec3 rest = mechHand.GetPosition();
  const Vec3 hand = Device().GetNextPose(TrackedPart::RightHand).position;
  Glide(TrackedPart::RightHand, hand + Vec3(0, 0.2f, 0), 20);
  RunSeconds(0.4f);
  // The mech's hand moves 0.12 for 0.2 of the player's, a factor of 0.6.
  EXPECT_TRUE(IsNear(mechHand.GetPosition() - rest, {0, 0.12f, 0}, 0.03f));

  // The grip opens in the middle of a steady sideways move, about 0.014 m a frame before and 0.015
  // after, so the lever is let go at speed. The mech's hand must then return to rest.
  Glide(TrackedPart::RightHand, hand + Vec3(0.1f, 0.2f, 0), 7);
  Device().SetGrip(Side::Right, 0.0f);
  Glide(TrackedPart::RightHand, hand + Vec3(0.13f, 0.2f, 0), 2);
  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(mechHand.GetPosition(), rest, 0.03f));
}

TEST_F(MindBodySwitchTest, TheControlsAreReadyOnlyInTheControlArea) {
  using enum MechArmHandle::ArmState;
  BootAtTheLevers();
  EXPECT_EQ(Lever(0).mechArmHandle->CurrentState, Ready);
  Device().SetStick(Side::Left, {0, -1});
  ASSERT_TRUE(RunUntil([] { return HeadPosition().z < 1.0f; }));
  EXPECT_EQ(Lever(0).mechArmHandle->CurrentState, Inactive);

  Device().SetStick(Side::Left, {0, 1});
  int extensions = 0;
  // Taken from the current state, so that an arm still moving from the walk away is not counted as
  // a new movement.
  bool wasMoving = Lever(0).mechArmHandle->IsRetracting();
  for (int i = 0; i < 150; ++i) {
    RunFrames();
    const bool isMoving = Lever(0).mechArmHandle->IsRetracting();
    // Counts only changes from still to moving. More than one would mean that the arm starts and
    // stops again on the way back to the controls.
    if (!std::exchange(wasMoving, isMoving) && isMoving) ++extensions;
  }
  EXPECT_EQ(extensions, 1);
  EXPECT_EQ(Lever(0).mechArmHandle->CurrentState, Ready);
}

TEST_F(MindBodySwitchTest, TheHeadStaysPutOnTheWayOutAndBackIn) {
  // The head is off centre and turned before the boot. The eye must still end up exactly over the
  // requested place, so the teleport has to make up for the offset.
  Device().Teleport(TrackedPart::Head, {{0.4f, 1.6f, 0.2f}, Quat::Euler(0, 30, 0)});
  BootPossessing({10, 0, 5}, 90);
  const Vec3 eye = Eye();
  EXPECT_TRUE(IsNear(eye, {10, 1.6f, 5}));

  Switch().ForceTransitionToDataBody();
  // Checked in each frame, since a jump of the view in the middle would be gone by the end. The
  // body mode lerp in the message tells how far the switch had come.
  while (Switch().IsPlayingTransition()) {
    RunFrames();
    ASSERT_TRUE(IsNear(Eye(), eye, 0.01f)) << Switch().GetBodyModeLerp();
  }
  ExpectAtTheControls();
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetRotation(), Quat::Euler(0, 90, 0)));

  Switch().ForceTransitionToMech();
  EXPECT_NEAR(TimeTransition(), 0.43f, 0.02f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  EXPECT_TRUE(IsNear(Eye(), eye, 0.01f));
  EXPECT_TRUE(IsNear(Root().GetLossyScale(), Vec3::One()));
  EXPECT_FALSE(Player().GetDataBodyAndHandsActive());
}

TEST_F(MindBodySwitchTest, LettingGoOfTheButtonEarlyTurnsBack) {
  BootPossessing();
  Swap(Side::Left, true);
  // The mode turns to Data as soon as the way out begins, so it does not show that the switch is
  // final. Let go after 0.15 s, the switch runs back to the mech; after 0.27 s it goes through.
  RunSeconds(0.15f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  Swap(Side::Left, false);
  EXPECT_LT(TimeTransition(), 0.2f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  EXPECT_TRUE(IsNear(Root().GetLossyScale(), Vec3::One()));

  Swap(Side::Left, true);
  RunSeconds(0.27f);
  Swap(Side::Left, false);
  TimeTransition();
  ExpectAtTheControls();
}

TEST_F(MindBodySwitchTest, TheGroundCarriesATransitionAlong) {
  BootPossessing();
  Switch().ForceTransitionToDataBody();
  RunFrames(5);
  // The ground moves 2 m and turns by 90 degrees while the switch plays. The player stands at the
  // origin, so the turn adds no shift, and the eye must end at x = 2, facing right.
  Switch().AddMovingPlatformDelta({2, 0, 0}, 90);
  TimeTransition();
  ExpectAtTheControls();
  EXPECT_TRUE(IsNear(Eye(), {2, 1.6f, 0}, 0.02f));
  EXPECT_TRUE(IsNear(VPCameraAccess::Get().GetForward(false), Vec3::Right()));
}

TEST_F(MindBodySwitchTest, TheFishEyeCutsWhileTheViewIsBlack) {
  BootPossessing();
  // Held there: the headset manager lets its share decay.
  Find("Headset manager")->SetActive(false);
  FishEyeManager::SetHeadsetFishEyeContribution(0.5f);
  Switch().FishEyeToData();
  EXPECT_TRUE(VPGlobals::IsPlayingBodyTransition());
  // The blackout is read at the very moment the mode changes, because the cut is hidden only if
  // the view is already dark then.
  ASSERT_TRUE(RunUntil([] { return Switch().GetBodyMode() == BodyMode::Data; }, 0.35f));
  EXPECT_GT(ShaderGlobals::Get().GetFloat("_BlackOut"), 0.5f);
  RunSeconds(0.2f);
  ExpectAtTheControls();
  EXPECT_FALSE(VPGlobals::IsPlayingBodyTransition());
  // The transition adds its own fish eye and must take away just that, leaving the headset's share
  // of 0.5.
  EXPECT_EQ(ShaderGlobals::Get().GetFloat("_FishEyeStrength"), 0.5f);
}

TEST_F(MindBodySwitchTest, ARequestWithNoLeverInHandIsCountedAndDropped) {
  BootWith();
  Switch().RequestTransition(VPInput::Hand::left);
  RunFrames(2);
  EXPECT_FALSE(Switch().IsPlayingTransition());
  // The request is counted although no transition follows from it.
  EXPECT_EQ(VPGameData::GOO->EnteredPossesionCount, 1);
}

TEST_F(MindBodySwitchTest, EachSetUpCanFollowEachOther) {
  using enum SpawnConfig;
  BootWith();
  float x = 0.0f;
  // The order goes from standalone to possessing, to the cockpit, back to possessing, to
  // standalone and to the cockpit. The place moves on by 5 each time, so a position left over from
  // the step before shows up.
  for (SpawnConfig config : {StandaloneDataBody, PossessingMech, DataBodyInMech, PossessingMech,
                             StandaloneDataBody, DataBodyInMech}) {
    SCOPED_TRACE(EnumName(config));
    const Vec3 place(x += 5.0f, 0, 0);
    Switch().TeleportMechAndBody(place, Quat::Euler(0, 180, 0), config);
    RunSeconds(0.3f);
    EXPECT_EQ(Mech().containerRoot->GetSceneObject()->IsActiveSelf(), config != StandaloneDataBody);
    EXPECT_TRUE(IsNear(VPCameraAccess::Get().GetForward(false), Vec3::Back(), 0.05f));
    if (config == DataBodyInMech) {
      ExpectAtTheControls();
      // With the data body in the mech, the place is that of the mech and the head is somewhere in
      // its cockpit. Otherwise the eye itself is right above the place.
      EXPECT_TRUE(IsNear(Mech().GetRootPosition(), place, 0.1f));
    } else {
      EXPECT_TRUE(IsNear(Eye(), place.WithY(1.6f), 0.01f));
    }
  }
}

TEST_F(MindBodySwitchTest, AOneShotOverrideIsUsedOnceAndAResetKeepsTheBody) {
  BootWith(
      R"({"name": "Gate", "position": [20, 0, 0], "components": {"VPSpawnPoint": {"spawnConfig": "PossessingMech"}}})");
  Find<VPSpawnPoint>("Gate")->TeleportPlayer();
  RunFrames(3);
  EXPECT_TRUE(IsNear(Eye(), {20, 1.6f, 0}));

  VPSceneManager::ResetScene();
  // The reset does not return to the gate, so its override was good for one use. The player stays
  // in the mech, and only the explicit call to the active spawn puts them back at the controls.
  ASSERT_TRUE(RunUntil([] { return Eye().x < 1.0f; }));
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  VPSpawnManager::SendPlayerToActiveSpawn();
  RunFrames(3);
  ExpectAtTheControls();
}

TEST_F(MindBodySwitchTest, ADialogueLineTeleportsThePlayer) {
  BootWith(R"({"name": "Gate", "position": [20, 0, 0], "components": {
    "VPSpawnPoint": {"spawnConfig": "PossessingMech"}, "LookupableObject": {"lookupId": "gate"}}})");
  VPDialogueAction action;
  action.outputType = VPDialogueAction::OutputType::CustomString;
  action.functionName = "Player_Teleport";
  action.string1 = "gate";
  // The fields are filled in by hand, so the action is initialized after them. The teleport is
  // checked without running a frame and has to happen within the call.
  action.CheckInitialize(/*forceReInit=*/true);
  EXPECT_TRUE(VPDialogueSource::TryHandleActionAsGlobal(action));
  EXPECT_TRUE(IsNear(Eye(), {20, 1.6f, 0}));
}

TEST_F(MindBodySwitchTest, TheEndlessGridBringsTheMechBackAfterTwoSeconds) {
  BootWith(R"({"name": "Syncer", "components": {"InfiniteGridMechSyncer": {"_maxMag": 40}}})");
  // Neither axis passes 40, but the distance from the origin is 42.4, and that is what counts. The
  // mech is still there after 1.9 s and back after 2.1 s, with its heading kept.
  Switch().TeleportMechAndBody({30, 0, 30}, Quat::Euler(0, 45, 0), SpawnConfig::DataBodyInMech);
  RunSeconds(1.9f);
  EXPECT_NEAR(Mech().GetRootPosition().x, 30.0f, 0.01f);
  RunSeconds(0.2f);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), Vec3::Zero(), 0.1f));
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetRotation(), Quat::Euler(0, 45, 0)));
}

}  // namespace
}  // namespace vp
