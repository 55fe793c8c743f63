/*
 * Boots the bar template in front of the player and plays its characters through short scenes,
 * then reads their public state. Each test calls Boot() first, which fills the references to Vude
 * and her arm manager; the tests about contestants look those up by name. A test either runs for a
 * fixed time or waits, up to a limit, until a condition holds. Where no frames run between a call
 * and its check, the check shows what the call does at once, before any routine can go on.
 */
#include "engine/input/input.h"
#include "game/characters/bar/npc_animation_controller.h"
#include "game/characters/bar/vp_dating_game_npc.h"
#include "game/characters/bar/vude_arm_manager.h"
#include "game/characters/bar/vude_npc.h"
#include "game/characters/bar/vude_npc_emotion_manager.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/identity/id_tags.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Vude's bar 3 m in front of the player, who stands at the origin.
class BarTest : public PlayerTest {
 protected:
  // Both references are empty until this has run, so it has to be the first call in a test. The
  // arm manager is taken from Vude's own field, so the tests steer the arm she really uses.
  void Boot() {
    BootOnFoot(
        R"({"name": "Bar", "template": "@templates/characters/bar", "position": [0, 0, 3]})");
    vude = Find<VudeNPC>("Vude");
    arm = vude->vudeArmManager;
  }

  // Looks at her first hand only, and gives an empty reference while that hand holds nothing.
  Ref<VPObject> Held() const { return vude->hands.front()->GetGrabbedObject(); }
  int ItemsMade() const { return vude->propsRoot->GetChildCount(); }

  Ref<VudeNPC> vude;
  Ref<VudeArmManager> arm;
};

TEST_F(BarTest, SheSwingsAndAfterEnoughSwingsServesAnItemOnTheBar) {
  Boot();
  // Short idle cycles, set before SetIdle() starts idling, bring the serving on within the ten
  // seconds allowed below.
  vude->idleTimerPerCycle = Vec2(0.2f, 0.3f);
  vude->idleRotationCycleRange = Vec2(1, 2);
  vude->SetIdle();
  ASSERT_TRUE(RunUntil([&] { return vude->idling; }, 5));
  const Quat before = arm->rotationBaseRoot->GetRotation();
  ASSERT_TRUE(RunUntil([&] { return ItemsMade() == 1; }, 10));
  EXPECT_GT(Angle(before, arm->rotationBaseRoot->GetRotation()), 1.0f);
  EXPECT_FALSE(vude->idling);
  // She carries it over and lets it go, then idles again.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Held()); }, 10));
  ASSERT_TRUE(RunUntil([&] { return vude->idling; }, 15));
  EXPECT_FALSE(Held());

  // With serving switched off she may go on idling, but four seconds, many times the shortened
  // cycle, must not add a second item.
  vude->shouldServeConcessions = false;
  RunSeconds(4);
  EXPECT_EQ(ItemsMade(), 1);
}

TEST_F(BarTest, ASnackHeldOutIsLetGoAfterFiveSecondsOrWhenAnotherOperationStarts) {
  Boot();
  RunSeconds(1);
  vude->GiveRandomSnackToPlayer();
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Held()); }, 10));
  const Ref<VPObject> snack = Held();
  const float grabbed = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return !static_cast<bool>(Held()); }, 15));
  // The hand-over holds out to the hand first, then waits 5 s.
  EXPECT_GT(Time::Now() - grabbed, 5.0f);

  // A new operation ends the whole hand-over, not only its present step.
  vude->GiveRandomSnackToPlayer();
  // No frame runs between the two calls, so the hand-over is ended at its very start. The six
  // seconds after it outlast the five-second wait, so a step that had survived would show up as a
  // held snack.
  vude->SetIdle();
  RunSeconds(6);
  EXPECT_FALSE(Held());
  EXPECT_EQ(snack->GetNumGrabbers(), 0);
}

TEST_F(BarTest, OnceATimelineHasHerSheIgnoresEveryOperation) {
  Boot();
  vude->introTimeline = nullptr;
  vude->VudeTimelineControlled(true);
  RunSeconds(1.3f);
  ASSERT_TRUE(vude->usedByTimeline);
  vude->TimelineComeplete();
  RunFrames(2);
  // The baseline is taken once the timeline has let go and two frames have passed, so that only
  // the operations called below could change the count.
  const int items = ItemsMade();
  vude->SetIdle();
  vude->TuckAway();
  vude->DoHype(true);
  vude->GiveRandomDrinkToPlayer();
  // Read after the four calls but before any frame, so a swing started by one of them would turn
  // the arm away from this value during the next two seconds.
  const Quat swing = arm->rotationBaseRoot->GetRotation();
  RunSeconds(2);
  EXPECT_EQ(arm->rotationBaseRoot->GetRotation(), swing);
  EXPECT_EQ(ItemsMade(), items);
  EXPECT_FALSE(vude->actionCoroutine.IsActive());
}

TEST_F(BarTest, TheClawKeepsInFrontOfAHeadThatLooksAway) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return vude->idling; }, 5));
  vude->StopIdle();
  const Ref<Transform> head = SceneObject::Create("Head")->GetTransform();
  head->SetPosition(Vec3(0, 1.6f, 0));
  head->SetRotation(Quat::LookRotation(Vec3(0, 0, 1)));  // facing Vude
  arm->lookAtTransform = VPSpatialTarget(head);
  arm->lookingAtTargetHead = true;
  arm->lookingAt = true;
  RunSeconds(8);
  // The head is at height 1.6 and looks along +Z, so a point 1.65 m in front of it is (0, 1.6,
  // 1.65). After the turn towards +X below, the same rule gives (1.65, 1.6, 0).
  EXPECT_TRUE(IsNear(arm->ikTarget->GetPosition(), Vec3(0, 1.6f, 1.65f), 0.1f));
  EXPECT_FALSE(arm->adjustingOutsideFOV);

  head->SetRotation(Quat::LookRotation(Vec3(1, 0, 0)));  // 90 degrees away
  RunSeconds(8);
  EXPECT_TRUE(IsNear(arm->ikTarget->GetPosition(), Vec3(1.65f, 1.6f, 0), 0.1f));
  EXPECT_TRUE(arm->adjustingOutsideFOV);
  // 35 degrees off: past the lowered threshold, so still in front of the eyes.
  head->SetRotation(Quat::LookRotation(Vec3(std::sin(0.61f), 0, std::cos(0.61f))));
  // 0.61 radians is about 35 degrees, which puts the expected point near (0.95, 1.6, 1.35), well
  // over the 0.1 m tolerance from both earlier places.
  RunSeconds(8);
  EXPECT_TRUE(
      IsNear(arm->ikTarget->GetPosition(), Vec3(0, 1.6f, 0) + head->GetForward() * 1.65f, 0.1f));
}

TEST_F(BarTest, ContestantsSpinInTakeAFreeDrinkAndLetGoWhenItIsPulled) {
  Boot();
  const Ref<VPDatingGameNPC> contestant = *Find("Contestant A")->FindComponent<VPDatingGameNPC>();
  EXPECT_FALSE(contestant->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(contestant->GetTransform()->GetLocalScale(), Vec3::Zero());

  contestant->SpawnNPC(true);
  EXPECT_TRUE(contestant->GetSceneObject()->IsActiveSelf());
  // The id stays hidden while the contestant grows and is shown only by the time the full scale is
  // reached.
  EXPECT_FALSE(contestant->myId->GetSceneObject()->IsActiveSelf());
  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(contestant->GetTransform()->GetLocalScale(), contestant->initialScale));
  EXPECT_TRUE(contestant->myId->GetSceneObject()->IsActiveSelf());

  contestant->LookForDrinkNow();
  RunFrames(2);
  const Ref<VPObject> drink = contestant->currentDrinkToGrab;
  ASSERT_TRUE(drink);
  EXPECT_EQ(contestant->hands.front()->GetGrabbedObject(), drink);
  contestant->LookForDrinkNow();  // holding one, it looks for no other
  EXPECT_EQ(contestant->currentDrinkToGrab, drink);

  // Raising the event by hand stands in for a player's pull. No frame follows before the checks,
  // so the contestant must let go and forget the drink inside the handler.
  drink->onBeingPulled.Raise();
  EXPECT_FALSE(contestant->currentDrinkToGrab);
  EXPECT_EQ(drink->GetNumGrabbers(), 0);

  contestant->SpawnNPC(false);
  RunSeconds(1.2f);
  // Spinning out leaves the object active at zero scale, unlike the state before the first spawn,
  // where it is inactive as well.
  EXPECT_TRUE(contestant->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(IsNear(contestant->GetTransform()->GetLocalScale(), Vec3::Zero()));
  EXPECT_FALSE(contestant->myId->GetSceneObject()->IsActiveSelf());
}

TEST_F(BarTest, TheSpawnKeysWorkOnlyInTheHeadsetGame) {
  Boot();
  const Ref<VPDatingGameNPC> contestant = *Find("Contestant A")->FindComponent<VPDatingGameNPC>();
  contestant->SpawnNPC(true);
  RunSeconds(1.2f);
  // Holds the key down while frames run, releases it, then waits long enough for a whole spin in
  // or out to finish before the scale is read.
  const auto tapD = [] {
    Input::Feed::SetKey(Key::D, true);
    RunFrames();
    Input::Feed::SetKey(Key::D, false);
    RunSeconds(1.2f);
  };
  VPGlobals::I->currentGameMode = VPGameMode::NonVr;  // there the keys walk the player
  tapD();
  EXPECT_TRUE(IsNear(contestant->GetTransform()->GetLocalScale(), contestant->initialScale));
  VPGlobals::I->currentGameMode = VPGameMode::VR;
  tapD();
  EXPECT_TRUE(IsNear(contestant->GetTransform()->GetLocalScale(), Vec3::Zero()));
}

TEST_F(BarTest, ABuzzerPressWithItsOwnAnimationOnlyPlaysIt) {
  Boot();
  const Ref<VPDatingGameNPC> contestant = *Find("Contestant B")->FindComponent<VPDatingGameNPC>();
  const Ref<VudeNpcEmotionManager> emotions = contestant->emotionManagerVudeNPC;
  const Ref<NPCAnimationController_> controller = emotions->npcController;
  emotions->hasPushAnim = true;
  emotions->PushAnimationNow();
  EXPECT_EQ(controller->statePlaying, NPCAnimationController_::NPCAnimations::Button);
  emotions->SetFleetingEmotion(NpcEmotion::Cheery, 1);
  EXPECT_EQ(controller->statePlaying, NPCAnimationController_::NPCAnimations::Happy);
  // Cheery moves the controller on to Happy, but Sad leaves it there, so a new feeling does not
  // always change the animation.
  emotions->SetFleetingEmotion(NpcEmotion::Sad, 1);
  EXPECT_EQ(controller->statePlaying, NPCAnimationController_::NPCAnimations::Happy);
}

}  // namespace
}  // namespace vp
