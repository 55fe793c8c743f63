/*
 * Checks how a blob enemy eats loose objects, grows with them and loses them again by spitting,
 * bumping, dropping or bursting. Most tests boot it with a row of balls, reset, spawn and wake it,
 * then hand it objects directly, so that what it eats does not depend on its own hunting. An
 * object's release time decides whether it counts as fed by the player, and only then does a spit
 * follow. Sizes change gradually, so a test waits before it measures them. The last tests let the
 * blob hunt by itself and put it in the mech's claw.
 */
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/robots/spa/blob_enemy.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "support/arms_test.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Impact = ObjectTrigger::ImpactType;

// A blob far enough from the mech that its charges never reach it, and loose balls well beyond
// what it senses, fed to it by hand.
class SpaBlobTest : public GameTest {
 protected:
  // `blobFields` goes inside the braces of the BlobEnemy component, so it is a bare list of JSON
  // fields. The balls lie in a row at z = 40, half a metre apart: "Snack 0" at x = 2, "Snack 16"
  // at x = 10, which is still about 21 m from the blob.
  static Ref<BlobEnemy> BootBlob(int ballCount, std::string_view blobFields = "") {
    std::string json = fmt::format(
        R"({{"name": "Test blob", "template": "@templates/enemies/spa/blob", "position": [25, 0.6, 25],
             "components": {{"BlobEnemy": {{{}}}}}}})",
        blobFields);
    for (int i = 0; i < ballCount; ++i) {
      // The leading comma continues the list that the blob's own entry began.
      json += fmt::format(
          R"(, {{"name": "Snack {}", "template": "@templates/objects/ball", "position": [{}, 0.12, 40]}})",
          i, 2 + i * 0.5f);
    }
    BootWith(json);
    return Find<BlobEnemy>("Test blob");
  }

  static Ref<VPObject> Snack(int i) { return Find<VPObject>(fmt::format("Snack {}", i)); }

  static void Reset(BlobEnemy& blob) { blob.baseObj->DoReset(false); }

  // The reset comes first because Spawn brings back a blob that is gone. The wait outlasts the one
  // second before it is alive, so callers can feed it right away.
  static void SpawnAndWake(BlobEnemy& blob) {
    Reset(blob);
    blob.Spawn();
    RunSeconds(1.1f);
  }

  // As though the player had just let go of it: it counts as fed.
  static void ThrowIn(BlobEnemy& blob, VPObject& obj) {
    obj.lastReleaseTimestamp = VPTimeInfo::Now();
    blob.TryConsumeObject(obj, Impact::Thrown);
  }

  // Released ten seconds ago, the object is eaten without counting as fed. No spit is scheduled,
  // so a test can fill the blob and rely on the contents staying put.
  static void LeaveIn(BlobEnemy& blob, VPObject& obj) {
    obj.lastReleaseTimestamp = VPTimeInfo::Now() - 10.0f;
    blob.TryConsumeObject(obj, Impact::Given);
  }
};

TEST_F(SpaBlobTest, AResetBlobIsGoneUntilItSpawnsAndThinksOneSecondLater) {
  const Ref<BlobEnemy> blob = BootBlob(0);
  Reset(*blob);
  EXPECT_EQ(Find("Test blob/Body")->GetTransform()->GetLocalScale().x, 0.0f);
  EXPECT_FALSE(blob->baseObj->rb->DetectsCollisions());
  EXPECT_TRUE(blob->baseObj->rb->IsKinematic());
  // Time alone does not bring it back: two seconds after the reset it is still not alive, for want
  // of a Spawn.
  RunSeconds(2.0f);
  EXPECT_FALSE(blob->IsAlive());

  blob->Spawn();
  // Collisions return at once with Spawn, a full second before the blob counts as alive.
  EXPECT_TRUE(blob->baseObj->rb->DetectsCollisions());
  RunSeconds(0.9f);
  EXPECT_FALSE(blob->IsAlive());
  RunSeconds(0.2f);
  EXPECT_TRUE(blob->IsAlive());
  RunSeconds(1.0f);
  EXPECT_NEAR(blob->GetCurrentSize(), 0.5f, 0.01f);
}

TEST_F(SpaBlobTest, GrowsATenthAnObjectAndBurstsOnTheOneThatWouldPassItsKillSize) {
  const Ref<BlobEnemy> blob = BootBlob(17, R"("searchFrequency": 1000)");  // no charges
  SpawnAndWake(*blob);
  int destroyed = 0;
  blob->OnBlobDestroyed.Add(ListenerOwner::Forever(), [&] { ++destroyed; });
  int fed = 0;
  // The second condition ends the loop after the last of the 17 balls, should the blob never
  // burst.
  while (blob->IsAlive() && fed < 17) {
    LeaveIn(*blob, *Snack(fed++));
    // Time for the growth to finish, so that the size can be compared closely: after three
    // objects, 0.5 + 0.1 * 3 = 0.8.
    RunSeconds(1.6f);
    if (blob->IsAlive()) EXPECT_NEAR(blob->GetCurrentSize(), 0.5f + 0.1f * fed, 0.01f);
  }
  // The fifteenth object would bring it to 0.5 + 1.5 = 2.0 and the sixteenth to 2.1. Tenths added
  // as floats need not land exactly on 2.0, so either may be the one that bursts it.
  EXPECT_TRUE(fed == 15 || fed == 16) << fed;
  EXPECT_TRUE(blob->IsDying());
  const Ref<VPObject> burster = Snack(fed - 1);
  EXPECT_TRUE(burster->rb->DetectsCollisions()) << "the object that burst it is not kept";
  EXPECT_FALSE(burster->rb->IsKinematic());
  ASSERT_TRUE(RunUntil([&] { return destroyed == 1; }, 2.0f));
  EXPECT_TRUE(blob->GetEatenObjects().empty());
  // Everything swallowed before the burster must be loose again: moved by physics and no longer a
  // child of the blob.
  for (int i = 0; i < fed - 1; ++i) {
    EXPECT_FALSE(Snack(i)->rb->IsKinematic()) << i;
    EXPECT_NE(Snack(i)->GetTransform()->GetParent(), blob->GetTransform()) << i;
  }
}

TEST_F(SpaBlobTest, TheBurstGivesBackAQuarterSecondInAndReportsAboutThreeQuartersAfterDeath) {
  const Ref<BlobEnemy> blob = BootBlob(2);
  SpawnAndWake(*blob);
  LeaveIn(*blob, *Snack(0));
  RunSeconds(1.6f);
  float destroyedAt = -1.0f;
  blob->OnBlobDestroyed.Add(ListenerOwner::Forever(), [&] { destroyedAt = Time::Now(); });
  const float diedAt = Time::Now();
  blob->Die();
  // The checks at 0.2 s and 0.3 s after death lie on either side of the quarter second. Until then
  // the ball stays kinematic, as it is while swallowed.
  RunSeconds(0.2f);
  EXPECT_TRUE(Snack(0)->rb->IsKinematic());
  RunSeconds(0.1f);
  EXPECT_FALSE(Snack(0)->rb->IsKinematic());
  ASSERT_TRUE(RunUntil([&] { return destroyedAt >= 0.0f; }, 2.0f));
  EXPECT_NEAR(destroyedAt - diedAt, 0.75f, 0.05f);
  EXPECT_FALSE(blob->baseObj->rb->DetectsCollisions());
}

TEST_F(SpaBlobTest, ItSparesItsOwnTargetWhenThatWouldBurstItButNotWhenThePlayerThrowsItIn) {
  // One object would take the blob from 0.5 to 0.6, past this limit, so the very first meal is
  // fatal.
  const Ref<BlobEnemy> blob = BootBlob(1, R"("killSize": 0.55)");
  SpawnAndWake(*blob);
  const Ref<VPObject> snack = Snack(0);
  // Makes the ball the blob's own target, which is what earns it the refusal below. The same ball,
  // just released by the player, is then eaten all the same and bursts the blob.
  blob->FindNewObject(*snack, Impact::Given);
  ASSERT_EQ(blob->GetTargetObject(), snack);
  LeaveIn(*blob, *snack);
  EXPECT_TRUE(blob->IsAlive());
  EXPECT_FALSE(blob->HasEatenObject(snack));
  ThrowIn(*blob, *snack);
  EXPECT_TRUE(blob->IsDying());
}

TEST_F(SpaBlobTest, FeedingSchedulesOneSpitTwoSecondsLaterThatHurtsTheMechForAWhile) {
  const Ref<BlobEnemy> blob = BootBlob(2);
  SpawnAndWake(*blob);
  ThrowIn(*blob, *Snack(0));
  RunSeconds(1.0f);
  ThrowIn(*blob, *Snack(1));  // moves the spit back
  // Counted from the first throw, the spit was due at 2 s, and the second throw at 1 s moved it to
  // 3 s. At 2.5 s both balls are still inside; at 3.1 s one is out.
  RunSeconds(1.5f);
  EXPECT_EQ(blob->GetEatenObjects().size(), 2u);
  RunSeconds(0.6f);
  ASSERT_EQ(blob->GetEatenObjects().size(), 1u);
  EXPECT_FALSE(blob->IsSpitDue());
  // Which of the two gets spat is left open, so the test finds it by the hitter that the spit put
  // on it.
  const int spat = Snack(0)->FindComponent<TemporaryMechHitter>() ? 0 : 1;
  EXPECT_TRUE(Snack(spat)->FindComponent<TemporaryMechHitter>());
  EXPECT_FALSE(Snack(spat)->rb->IsKinematic());
  blob->FindNewObject(*Snack(spat), Impact::Given);  // never sensed while it may hurt
  EXPECT_TRUE(blob->GetSensedObjects().empty());
  // Long enough for the spat ball to stop being harmful, and for a second spit to have shown
  // itself if one were scheduled.
  RunSeconds(4.0f);
  EXPECT_FALSE(Snack(spat)->FindComponent<MechHitter>());
  EXPECT_EQ(blob->GetEatenObjects().size(), 1u) << "one spit only";
}

TEST_F(SpaBlobTest, BumpingTheMechWithFourInsideLosesTheFirstThreeAndKeepsTheFourth) {
  const Ref<BlobEnemy> blob = BootBlob(4);
  SpawnAndWake(*blob);
  for (int i = 0; i < 4; ++i) {
    LeaveIn(*blob, *Snack(i));
    RunSeconds(1.6f);
  }
  // Raises the hit by hand, so the blob need not be steered into the mech. The losses and the
  // ragdoll state follow within this call.
  Find<MechHitter>("Test blob")->onHit.Raise();
  ASSERT_EQ(blob->GetEatenObjects().size(), 1u);
  EXPECT_EQ(blob->GetEatenObjects().front().first, Snack(3));
  EXPECT_EQ(blob->GetState(), BlobEnemy::BlobState::Ragdoll);
  // The hitter is off during the cooldown, so one bump cannot hurt the mech several times over.
  EXPECT_FALSE(Find<MechHitter>("Test blob")->IsEnabled());
  RunSeconds(1.2f);  // the cooldown of the template
  EXPECT_TRUE(Find<MechHitter>("Test blob")->IsEnabled());
  RunSeconds(1.0f);
  // Four objects had made it 0.9; with one left it is 0.5 + 0.1 = 0.6. Shrinking takes time too,
  // hence the further second.
  EXPECT_NEAR(blob->GetCurrentSize(), 0.6f, 0.02f) << "shrunk to one object's worth";
}

TEST_F(SpaBlobTest, DroppingTheLastObjectKeepsTheSizeAndDroppingOneOfSeveralShrinks) {
  const Ref<BlobEnemy> blob = BootBlob(3);
  SpawnAndWake(*blob);
  for (int i = 0; i < 3; ++i) {
    LeaveIn(*blob, *Snack(i));
    RunSeconds(1.6f);
  }
  // Each is taken well away, as a spit or a bump would fling it, lest it be eaten again.
  const auto dropAway = [&](int i) {
    blob->DropObject(Snack(i));
    Snack(i)->GetTransform()->SetPosition({-20.0f + i, 0.2f, 40.0f});
    RunSeconds(1.2f);
  };
  // From 0.8 with three objects, each of the first two drops takes off a tenth. The last leaves
  // 0.6 as it is, so an emptied blob does not return to its starting 0.5.
  dropAway(0);
  EXPECT_NEAR(blob->GetCurrentSize(), 0.7f, 0.01f);
  dropAway(1);
  EXPECT_NEAR(blob->GetCurrentSize(), 0.6f, 0.01f);
  dropAway(2);
  EXPECT_NEAR(blob->GetCurrentSize(), 0.6f, 0.01f);
}

TEST_F(SpaBlobTest, ItNeverTargetsWhatIsWellAboveItOrBehindAWall) {
  // One ball hangs 0.7 m above the blob. The other is level with it and 2.5 m away, with the wall
  // standing between them at z = 9.5.
  BootWith(
      R"({"name": "Test blob", "template": "@templates/enemies/spa/blob", "position": [8, 0.6, 8]},
    {"name": "High snack", "template": "@templates/objects/ball", "position": [9, 1.3, 8]},
    {"name": "Walled snack", "template": "@templates/objects/ball", "position": [8, 0.6, 10.5]},
    {"name": "Wall", "layer": "ExteriorFixed", "position": [8, 1, 9.5], "components": {"BoxCollider": {"size": [4, 3, 0.2]}}})");
  const Ref<BlobEnemy> blob = Find<BlobEnemy>("Test blob");
  SpawnAndWake(*blob);
  blob->FindNewObject(*Find<VPObject>("High snack"), Impact::Given);
  blob->FindNewObject(*Find<VPObject>("Walled snack"), Impact::Given);
  // Sensing and targeting are separate: both balls are on the sensed list, yet neither qualifies
  // as the closest object or as the target.
  EXPECT_EQ(blob->GetSensedObjects().size(), 2u);
  EXPECT_FALSE(blob->GetClosestObjectInTrigger());
  EXPECT_FALSE(blob->GetTargetObject());
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// The whole hunt with nothing handed over: the ball lies 2 m away, and the blob has to sense it,
// draw it in and eat it by itself.
TEST_F(SpaBlobTest, AWakeBlobSensesALooseObjectNearbyPullsItInAndSwallowsIt) {
  BootWith(
      R"({"name": "Test blob", "template": "@templates/enemies/spa/blob", "position": [25, 0.3, 25]},
    {"name": "Near snack", "template": "@templates/objects/ball", "position": [27, 0.12, 25]})");
  const Ref<BlobEnemy> blob = Find<BlobEnemy>("Test blob");
  SpawnAndWake(*blob);
  const Ref<VPObject> snack = Find<VPObject>("Near snack");
  ASSERT_TRUE(RunUntil([&] { return blob->HasEatenObject(snack); }, 8.0f));
  EXPECT_EQ(snack->GetTransform()->GetParent(), blob->GetTransform());
  // Looks at the size it is heading for, since the growth has hardly begun at the moment of
  // swallowing.
  EXPECT_NEAR(blob->GetTargetSize(), 0.6f, 0.01f);
  RunSeconds(2.0f);
  EXPECT_LT((snack->GetTransform()->GetPosition() - blob->GetTransform()->GetPosition()).Length(),
            0.5f)
      << "settled inside";
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// A fixture of its own, because the claw needs the mech's arms and controllers, which the other
// blob tests do without.
class SpaBlobClawTest : public ArmsTest {};

TEST_F(SpaBlobClawTest, HeldByTheClawItZapsItAfterItsCooldownAndLetsGo) {
  Possess(
      R"({"name": "Test blob", "template": "@templates/enemies/spa/blob", "position": [30, 0.6, 30],
              "components": {"BlobEnemy": {"shockCooldown": 2}}})");
  ClawManipulator& claw = *Mech().clawManipulatorTool;
  Hands().SetToolQuickForMechHand(claw, Hand::left);
  RunSeconds(0.4f);
  const Ref<BlobEnemy> blob = Find<BlobEnemy>("Test blob");
  // The same reset, spawn and wait as in SpawnAndWake, which belongs to the other fixture.
  blob->baseObj->DoReset(false);
  blob->Spawn();
  RunSeconds(1.1f);
  const Ref<Transform> arm = claw.GetTransform();
  // Places the blob 5 m straight ahead of the claw, so that the trigger pull below catches it. The
  // two frames after it let the new position take effect first.
  blob->GetTransform()->SetPosition(arm->GetPosition() + arm->GetForward() * 5.0f);
  RunFrames(2);
  Tap(Side::Left, ControllerButton::Trigger);
  RunFrames();
  ASSERT_TRUE(claw.IsGrabbing());
  // Taken once the grab has begun, so that any loss measured later comes from the time the blob is
  // held.
  const float health = Duzu9000::i->GetHealth();
  // The shock is due about 2 + 1 = 3 s after the grab. At 2.8 s the claw still holds and health is
  // untouched; the wait below leaves room for the shock to land and break the grip.
  RunSeconds(2.8f);  // the cooldown and most of the 1 s charge
  EXPECT_TRUE(claw.IsGrabbing());
  EXPECT_EQ(Duzu9000::i->GetHealth(), health);
  ASSERT_TRUE(RunUntil([&] { return !claw.IsGrabbing(); }, 1.5f));
  EXPECT_LT(Duzu9000::i->GetHealth(), health) << "the claw was shocked";
  EXPECT_FALSE(blob->baseObj->isGrabbed);
}

}  // namespace
}  // namespace vp
