/*
 * Exercises headsets that carry the player from a level into the nest scene and back. A test boots
 * a level from JSON with floating headsets, loads a headset's scene, holds it before the face and
 * attaches it; then a simulated hand pulls it off or the manager removes the stack. The helpers
 * run the game for a while between steps, since loading and attaching need time, and the load has
 * to come before the attachment. Other tests check the snap rule and the way home of a headset
 * left lying.
 */
#include "engine/physics/rigid_body.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

constexpr std::string_view kNest = "scenes/SCN_Nest";

class WearableHeadsetTest : public PlayerTest {
 protected:
  /// A headset for the nest, floating at `at` in the level.
  static std::string FloatingHeadset(Vec3 at, std::string_view name = "Headset") {
    // Doubled braces come out of the formatter as single ones. Gravity is off so that the headset
    // stays at its position until a test moves it.
    return fmt::format(R"({{
      "name": "{}", "template": "@templates/objects/wearable_headset", "position": [{}, {}, {}],
      "components": {{"RigidBody": {{"useGravity": false}},
                     "VPHeadset": {{"TargetScene": "{}"}}}}}})",
                       name, at.x, at.y, at.z, kNest);
  }

  static VPHeadsetManager& Manager() { return *VPGlobals::I->headsetManager; }
  static VPHeadset& Headset(std::string_view name = "Headset") { return *Find<VPHeadset>(name); }
  static Ref<VPSceneRoot> NestRoot() { return VPSceneManager::GetVPSceneRoot(VPScene(kNest)); }
  static Vec3 PlayerPosition() { return Player().dataBodyRoot->GetPosition(); }

  static void LoadItsScene(VPHeadset& headset) {
    headset.StartSceneLoad();
    RunSeconds(1.0f);
    // A failed assertion leaves only this helper; the calling test still goes on.
    ASSERT_TRUE(headset.IsSceneLoaded());
  }

  /// Holds it in front of the face, looking back at it.
  static void BringToFace(VPHeadset& headset, float distance = 0.2f, float facing = 1.0f) {
    const Vec3 forward = VPHeadset::GetPlayerHeadForward();
    // Turned about the vertical so that the dot of the two forwards is `facing`.
    const float angle = Math::Acos(facing) * Math::kRadToDeg;
    // A facing of 1 gives no turn, 0.9 about 26 degrees and 0.8 about 37. The dot comes out exact
    // only while the head looks level, because a vertical part of the gaze is not turned.
    const Vec3 back = Quat::AngleAxis(angle, Vec3::Up()) * -forward;
    headset.GetTransform()->SetPose(VPHeadset::GetPlayerHeadPos() + forward * distance,
                                    Quat::LookRotation(back, Vec3::Up()));
  }

  static void PutOn(VPHeadset& headset) {
    LoadItsScene(headset);
    BringToFace(headset);
    headset.AttachToFace(false);
    RunSeconds(0.5f);
  }

  /// Grips beside the face and draws the hand away by `pull` metres, then lets go or not.
  static void PullOff(float pull, bool letGo) {
    // The head is read once and the offsets are along the world's axes, so the grip starts 0.1 to
    // the side in x and the pull runs along x whichever way the head is turned.
    const Vec3 head = Device().GetNextPose(TrackedPart::Head).position;
    Device().Teleport(TrackedPart::RightHand, {head + Vec3(0.1f, 0, 0.05f), Quat::Identity()});
    RunFrames(2);
    Grip(Side::Right, 1.0f);
    // Spread over 20 frames, a pull of 0.4 moves the hand 0.02 a frame.
    Glide(TrackedPart::RightHand, head + Vec3(0.1f + pull, 0, 0.05f), 20);
    // Without letting go the grip stays closed, so a headset that comes off is still in the hand.
    if (letGo) Grip(Side::Right, 0.0f);
  }
};

TEST_F(WearableHeadsetTest, SnapTestNeedsReachFacingTheLoadedSceneAndASecondAfterRemoval) {
  BootOnFoot(FloatingHeadset({0, 1, 2}));
  VPHeadset& headset = Headset();
  LoadItsScene(headset);
  const auto snaps = [&](float distance, float facing) {
    BringToFace(headset, distance, facing);
    return headset.ShouldSnapToFace(distance, false, VPInput::Hand::right);
  };
  // Each refusal changes one value from this accepted pose: first the facing, then the distance.
  // The limits therefore lie between 0.8 and 0.9 for facing and between 0.2 and 0.26 for reach.
  EXPECT_TRUE(snaps(0.2f, 0.9f));
  EXPECT_FALSE(snaps(0.2f, 0.8f));
  EXPECT_FALSE(snaps(0.26f, 1.0f));
  // Distance and facing are both well inside the limits here, which leaves the recent removal as
  // the reason to refuse.
  headset.TimeAtRemoval = VPTimeInfo::Now();
  EXPECT_FALSE(snaps(0.1f, 1.0f));
  RunSeconds(1.1f);
  EXPECT_TRUE(snaps(0.1f, 1.0f));
}

TEST_F(WearableHeadsetTest, PutOnTakesThePlayerIntoTheNestAndAPullBringsThemBack) {
  const Ref<VPSceneRoot> level = BootOnFoot(FloatingHeadset({0, 1, 2}));
  const Vec3 stoodAt = PlayerPosition();
  std::vector<Ref<VPHeadset>> tops;
  Manager().OnTopHeadsetChanged.Add(Manager(), [&](Ref<VPHeadset> top) { tops.push_back(top); });
  VPHeadset& headset = Headset();
  PutOn(headset);

  ASSERT_EQ(Manager().GetStackCount(), 1);
  EXPECT_EQ(Manager().GetTopHeadset(), &headset);
  EXPECT_FALSE(headset.GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(level->IsActive());
  EXPECT_TRUE(NestRoot()->IsActive());
  EXPECT_TRUE(
      IsNear(PlayerPosition(), NestRoot()->activateSpawn->GetTransform()->GetPosition(), 0.05f));
  EXPECT_FALSE(VPHeadset::HeadsetAttachingToFace);
  EXPECT_LT(Manager().GetCurrentFishEyeT(), Manager().GetMaxFisheyeStr());
  // Comparing the whole list also proves that putting on one headset reports exactly one change.
  EXPECT_EQ(tops, std::vector<Ref<VPHeadset>>{&headset});

  // Let go short of 0.7 of the pull, and it stays on.
  PullOff(0.2f, true);
  EXPECT_EQ(Manager().GetStackCount(), 1);
  EXPECT_FALSE(Manager().HeadsetBeingRemovedByHand());

  // The hand never opens this time: drawing far enough is what removes the headset, not the
  // release.
  PullOff(0.4f, false);
  EXPECT_EQ(Manager().GetStackCount(), 0);
  EXPECT_TRUE(level->IsActive());
  EXPECT_FALSE(NestRoot()->IsActive());
  EXPECT_TRUE(IsNear(PlayerPosition(), stoodAt, 0.05f));
  EXPECT_EQ(Player().rightMindHand->GetGrabbedObject(), headset.baseObj);
  RunFrames();
  EXPECT_EQ(tops.back(), nullptr);
}

TEST_F(WearableHeadsetTest, TheLockLevelRefusesTheLastPullAndShowsTheSign) {
  BootOnFoot(FloatingHeadset({0, 1, 2}));
  PutOn(Headset());
  // The same pull of 0.4 removes a lone headset when no lock level is set; a level of 1 holds on
  // to the last one.
  Manager().SetLockLevel(1);
  PullOff(0.4f, false);
  EXPECT_EQ(Manager().GetStackCount(), 1);
  EXPECT_FALSE(Manager().HeadsetBeingRemovedByHand());
  EXPECT_TRUE(Find("Access denied")->IsActiveSelf());
  RunSeconds(2.0f);
  EXPECT_FALSE(Find("Access denied")->IsActiveSelf());
}

TEST_F(WearableHeadsetTest, RemoveAllTakesOneEachHalfSecondAndEndsWhereTheFirstWentOn) {
  BootOnFoot(FloatingHeadset({0, 1, 2}));
  const Vec3 stoodAt = PlayerPosition();
  PutOn(Headset());
  // Not among the objects this test adds, so it is looked up only once the first headset has
  // opened the nest.
  VPHeadset& nested = Headset("Level/Nest headset");
  PutOn(nested);
  ASSERT_EQ(Manager().GetStackCount(), 2);
  Manager().SetLockLevel(2);

  Manager().RemoveAllHeadsets();
  // The first removal happens within the call, and the lock level of 2, equal to the stack, does
  // not stop it but is cleared.
  EXPECT_EQ(Manager().GetStackCount(), 1);
  EXPECT_EQ(Manager().GetLockLevel(), 0);
  // Checked at 0.4 and at 0.6 seconds, the second removal has to fall between the two.
  RunSeconds(0.4f);
  EXPECT_EQ(Manager().GetStackCount(), 1);
  RunSeconds(0.2f);
  EXPECT_EQ(Manager().GetStackCount(), 0);
  RunSeconds(0.6f);
  EXPECT_FALSE(Manager().HeadsetBeingRemoved());
  EXPECT_TRUE(IsNear(PlayerPosition(), stoodAt, 0.05f));
}

TEST_F(WearableHeadsetTest, OnePutOnWhilePossessingReturnsTheDataBodyInTheMech) {
  BootWith(FloatingHeadset({0, 3, 4}));
  // Away from the origin and turned, so that a mech put back at a default place would fail the
  // last check.
  Switch().TeleportMechAndBody(Vec3(3, 0, 0), Quat::Euler(0, 40, 0), SpawnConfig::PossessingMech);
  RunSeconds(0.3f);
  const Vec3 mechAt = Mech().motionRoot->GetPosition();
  PutOn(Headset());
  ASSERT_EQ(Manager().GetStackCount(), 1);
  // The player possessed the mech when putting the headset on, yet the way back is set to the data
  // body inside it.
  EXPECT_EQ(Headset().GetReturnWorldSpawnPoint()->GetConfig(), SpawnConfig::DataBodyInMech);

  Manager().RemoveAllHeadsets();
  RunSeconds(1.0f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_EQ(VPSpawnManager::Instance->GetLastSpawnedConfig(), SpawnConfig::DataBodyInMech);
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetPosition(), mechAt, 0.05f));
}

TEST_F(WearableHeadsetTest, AnOverrideSpawnOfTheLevelWaitsOutsideTheNest) {
  // The text opens with a comma because it continues the list of children after the headset.
  BootOnFoot(FloatingHeadset({0, 1, 2}) + R"(, {"name": "Checkpoint", "position": [5, 0, 5],
    "components": {"VPSpawnPoint": {"spawnConfig": "StandaloneDataBody"}}})");
  const Ref<VPSpawnPoint> checkpoint = Find<VPSpawnPoint>("Checkpoint");
  VPSpawnManager::SetOverrideSpawnPoint(checkpoint, false);
  PutOn(Headset());
  // The checkpoint at (5, 0, 5) is still set as the override when the headset goes on, but the
  // nest's own spawn has to win.
  EXPECT_TRUE(
      IsNear(PlayerPosition(), NestRoot()->activateSpawn->GetTransform()->GetPosition(), 0.05f));
  Manager().RemoveAllHeadsets();
  RunSeconds(1.0f);
  EXPECT_EQ(VPSpawnManager::Instance->GetOverrideSpawn(), checkpoint);
}

TEST_F(WearableHeadsetTest, AHeadsetWhoseRootIsGoneRefusesAndLeavesTheOthersFree) {
  BootOnFoot(FloatingHeadset({0, 1, 2}) + "," + FloatingHeadset({1, 1, 2}, "Other"));
  LoadItsScene(Headset());
  BringToFace(Headset());
  // Unloading after the load and the pose leaves the missing root as the obstacle to attaching.
  Manager().UnloadAllScenes();
  RunSeconds(0.5f);
  ExpectError("cannot go on: the root of its scene");
  Headset().AttachToFace(false);
  RunSeconds(0.5f);
  // The flag belongs to the class, not to one headset, so a refusal that left it set would concern
  // the others too.
  EXPECT_FALSE(VPHeadset::HeadsetAttachingToFace);
  EXPECT_EQ(Manager().GetStackCount(), 0);

  PutOn(Headset("Other"));
  EXPECT_EQ(Manager().GetStackCount(), 1);
}

TEST_F(WearableHeadsetTest, OneLeftLyingDriftsHomeFromFiveSecondsAndJumpsHomeAtFifteen) {
  BootOnFoot(FloatingHeadset({0, 1, 2}));
  VPHeadset& headset = Headset();
  const Vec3 home = headset.GetTransform()->GetPosition();
  const auto leaveAt = [&](Vec3 offset) {
    headset.GetTransform()->SetPosition(home + offset);
    // Body and transform are moved together, so that physics and scene agree on where the headset
    // lies.
    headset.baseObj->rb->SetPosition(home + offset);
  };
  const auto away = [&] { return Distance(headset.GetTransform()->GetPosition(), home); };

  // From a metre away it drifts in closer than 0.1, where it stops counting.
  leaveAt({1, 0, 0});
  // Just short of five seconds nothing has moved; the checks after it fall at 6.9 and 11.9
  // seconds.
  RunSeconds(4.9f);
  EXPECT_NEAR(away(), 1.0f, 0.01f);
  RunSeconds(2.0f);
  EXPECT_LT(away(), 0.9f);
  RunSeconds(5.0f);
  EXPECT_LT(away(), 0.1f);

  // From far off the drift is too slow, and it jumps home.
  leaveAt({5000, 0, 0});
  // The count starts afresh for this second stay: 14.8 seconds is still too early, 15.2 is past
  // the jump.
  RunSeconds(14.8f);
  EXPECT_GT(away(), 0.1f);
  RunSeconds(0.4f);
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), home, 1e-4f));
  // The jump also has to stop the body, or leftover speed would carry it away from home again.
  EXPECT_EQ(headset.baseObj->rb->GetVelocity(), Vec3::Zero());
}

}  // namespace
}  // namespace vp
