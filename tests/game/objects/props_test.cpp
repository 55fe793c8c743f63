/*
 * Builds small scenes from inline JSON, disturbs their props with thrown balls, simulated hands or
 * direct calls, lets simulated time pass and reads the state that results. Scenes are loaded
 * before Find is used, and time moves on through the frame and second runners, so the waits
 * between an action and its check are part of what is tested. The tests that shoot share one
 * helper, which expects a ball in the scene. Later groups use a plain world for detaching and
 * shaking, and tracked hands and head for trigger zones.
 */
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/behaviors/bbq_lighter_behaviour.h"
#include "game/objects/behaviors/return_object_to_position.h"
#include "game/objects/behaviors/small_behaviors.h"
#include "game/objects/behaviors/stickable_object_behavior.h"
#include "game/objects/behaviors/vp_object_shake_vac.h"
#include "game/objects/behaviors/vp_ticker_dispenser.h"
#include "game/objects/breakables/breakable.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/detach/detach_controllers.h"
#include "game/objects/device_test_support.h"
#include "game/objects/hands/mind_triggers.h"
#include "game/tools/plug_gun/plungeable_item.h"

namespace vp {
namespace {

// Shoot dereferences the ball without a check, so a test that calls it has to load an object named
// "Shot" with a RigidBody first. The target has to be near (5, 0, 0), because the aim is fixed.
class PropsTest : public DeviceTest {
 protected:
  /// Throws "Shot" along +z at a target that stands at (5, 0, 0), and takes it away again.
  static void Shoot(float speed, float from) {
    RigidBody& shot = *Find<RigidBody>("Shot");
    shot.SetPosition({5, 0.4f, from});
    shot.SetVelocity(Vec3::Forward() * speed);
    RunFrames(8);
    // The ball goes back to the spot where the scenes first place it and loses its speed, so that
    // it cannot touch the target again while the caller waits. The frame after that runs with the
    // ball already parked.
    shot.SetPosition({20, 0.12f, 0});
    shot.SetVelocity({});
    RunFrames();
  }
};

TEST_F(PropsTest, AVaseShattersUnderAHardHitOnly) {
  // Both shots aim at the same fixed point, so the pot must still stand there for the second one.
  // A mass of 100 makes the slow first hit shift it less.
  BootOnFoot(R"({"name": "Shot", "template": "@templates/objects/ball", "position": [20, 0.12, 0]},
    {"name": "Pot", "template": "@templates/objects/vase", "position": [5, 0, 0],
     "components": {"RigidBody": {"mass": 100}}})");
  const Ref<Breakable> vase = Find<Breakable>("Pot");
  // The shard is looked up while it is still below the pot. Breaking moves it out to the pot's own
  // parent, after which the path "Pot/Shard 1" would no longer lead to it.
  const Ref<SceneObject> shard = Find("Pot/Shard 1");
  // A speed of 3 leaves the vase whole and 6 breaks it, so the limit has to stay between the two.
  Shoot(3.0f, -0.3f);
  EXPECT_FALSE(vase->IsBroken());
  Shoot(6.0f, -0.3f);
  ASSERT_TRUE(vase->IsBroken());
  EXPECT_TRUE(shard->IsActiveInHierarchy());
  EXPECT_EQ(shard->GetTransform()->GetParent(), At("Pot").GetParent());
  // The emptied pot stays behind as a kinematic body, with the foot drawn in place of the whole
  // vase.
  EXPECT_TRUE(Find<RigidBody>("Pot")->IsKinematic());
  EXPECT_TRUE(Find<Renderer>("Pot/Foot")->IsEnabled() && !Find<Renderer>("Pot/Whole")->IsEnabled());

  // Culling goes by the renderers that it was broken into.
  VPObject& pot = *Find<VPObject>("Pot");
  pot.SetCulled(true);
  EXPECT_FALSE(Find<Renderer>("Pot/Foot")->IsEnabled());
  // Coming back from culling must restore the renderers of the broken state. Enabling the full set
  // again would show the whole vase over its foot.
  pot.SetCulled(false);
  EXPECT_TRUE(Find<Renderer>("Pot/Foot")->IsEnabled() && !Find<Renderer>("Pot/Whole")->IsEnabled());
}

TEST_F(PropsTest, AResetOrADestructionEndsTheWayOut) {
  BootOnFoot(R"({"name": "Crate", "template": "@templates/objects/crate",
    "position": [5, 0.15, 0], "components": {"VPObject": {"shouldReset": true}}})");
  const Ref<VPObject> crate = Find<VPObject>("Crate");
  // One crate goes through both ways of being destroyed, first the glitch and then the laser, so
  // the second round also shows that the first reset left it fit for use.
  for (const bool isLaser : {false, true}) {
    SCOPED_TRACE(isLaser);
    if (isLaser) {
      crate->LazerExplode(Vec3::Zero());
    } else {
      crate->GlitchDestroy();
    }
    // Five frames put the reset in the middle of the way out. The 1.5 seconds after it give a
    // routine that was not stopped the time to switch the crate off, which the checks below would
    // catch.
    RunFrames(5);
    crate->DoReset();
    RunSeconds(1.5f);
    EXPECT_TRUE(crate->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(crate->GetCurrentLife(), 10.0f);
    EXPECT_FALSE(crate->IsDeadOrDying());
  }

  // Here the object itself goes while its routine is running. The handle is kept apart from the
  // crate, so it can still be asked after the destruction, and it must report that the routine has
  // stopped.
  const RoutineHandle away = crate->GlitchDestroy();
  RunFrames(5);
  Destroy(crate->GetSceneObject());
  RunFrames(2);
  EXPECT_TRUE(away.IsStopped());
}

TEST_F(PropsTest, ASmashObjectCountsHitsShattersAndBreaksAgainAfterAReset) {
  BootOnFoot(R"({"name": "Shot", "template": "@templates/objects/ball", "position": [20, 0.12, 0]},
    {"name": "Target", "template": "@templates/objects/smash_block", "position": [5, 0, 0]})");
  const Ref<SmashObject> block = Find<SmashObject>("Target/Block");
  // Count hands back a reference to a running tally, so these three keep rising through both
  // rounds and are not set back by the reset.
  const int& smashes = Count(block->OnSmash);
  const int& hits = Count(block->OnHit);
  const int& breaks = Count(block->OnObjBroken);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Shoot(2.0f, -0.6f);  // too slow
    Shoot(6.0f, -0.6f);
    Shoot(6.0f, -0.6f);  // too soon
    // Of the three shots so far one has counted: the block is cracked but not broken. Had the
    // early third shot counted as well, the block would be in pieces here.
    EXPECT_TRUE(IsShown("Target/Block/Cracked") && !block->IsBroken());
    // Half a second outlasts the pause in which a further hit is ignored, so the next shot is the
    // second that counts and breaks the block.
    RunSeconds(0.5f);
    Shoot(6.0f, -0.6f);
    // A round adds two smashes, one hit and one break. The tallies therefore read 2, 1, 1 after
    // the first round and 4, 2, 2 after the second.
    EXPECT_EQ(std::tuple(smashes, hits, breaks), std::tuple(2 * round, round, round));
    EXPECT_TRUE(IsShown("Target/Piece 1") && !IsShown("Target/Block"));

    // The second round needs the same two hits as the first, so the reset has to clear the hits
    // counted so far as well as bring back the whole block.
    block->baseObj->DoReset();
    RunSeconds(1.0f);
    EXPECT_TRUE(IsShown("Target/Block/Whole") && !IsShown("Target/Piece 1"));
  }
}

TEST_F(PropsTest, AStickerKeepsItsHomeAcrossBeingEnabledAnew) {
  BootOnFoot(R"({"name": "Board", "position": [0, 1, 2], "layer": "ExteriorFixed", "components": {
      "BoxCollider": {"size": [2, 2, 0.2]}, "StickableRoot": {"_colliders": ["."]}}},
    {"name": "Sticker", "position": [0, 1, 0.5], "layer": "ExteriorDynamic", "components": {
      "RigidBody": {}, "BoxCollider": {"size": 0.05}, "VPObject": {}, "StickableObjectBehavior": {}}})");
  const auto sticker = Find<StickableObjectBehavior>("Sticker");
  const auto board = Find<StickableRoot>("Board");
  // The parent is noted before the sticking, since this is what the sticker has to return to at
  // the end.
  const Ref<Transform> home = At("Sticker").GetParent();
  Hold("Sticker", {0, 1, 0.5f});
  Grip(Side::Right, 1.0f);  // a lighter grip would take it again at once
  PutHand({0, 1, 1.6f});
  // The sticker is still in the hand after 2.5 seconds near the board and must be stuck within 0.6
  // more, so a change to the sticking delay has to fit this window.
  RunSeconds(2.5f);
  EXPECT_TRUE(sticker->baseObj->isGrabbed);
  ASSERT_TRUE(RunUntil([&] { return sticker->IsStuckToObject(board); }, 0.6f));
  // The board is centred at z = 2 and is 0.2 deep, so its near face lies at 2 - 0.1 = 1.9. The
  // sticker's centre comes to rest on that face.
  EXPECT_NEAR(At("Sticker").GetPosition().z, 1.9f, 1e-3f);
  EXPECT_EQ(board->GetStuckObjCount(), 1);
  LetGo();

  // Switching the board off and on must not make the sticker take a new parent for its home.
  // Unsticking then has to give back the first parent, lower the board's count to 0 and let the
  // body move freely again.
  Find("Board")->SetActive(false);
  Find("Board")->SetActive(true);
  sticker->ForceUnStick();
  EXPECT_EQ(At("Sticker").GetParent(), home);
  EXPECT_EQ(board->GetStuckObjCount(), 0);
  EXPECT_FALSE(sticker->baseObj->rb->IsKinematic());
}

// The doubled braces are the JSON's own, escaped for fmt::format. The wait is printed with twelve
// decimals so that the parsed value stays very close to two whole frames.
TEST_F(PropsTest, AStrayObjectGlidesHomeFromWhereItLies) {
  // The wait is exactly two frames.
  BootOnFoot(fmt::format(R"({{"name": "Stray", "template": "@templates/objects/crate",
      "position": [5, 0.15, 0], "components": {{"ReturnObjectToPosition": {{"_VPObjectScript": ".",
        "timeBeforeReturningToPosition": {:.12f}, "timeToReturnToPosition": 0.5}}}}}})",
                         2.0f * Time::kSimulatedFrame));
  const int& returns = Count(Find<ReturnObjectToPosition>("Stray")->HasReturned);
  // An offset of 0.4 from home does not count as astray. The 0.7 seconds would cover the short
  // wait and the whole 0.5 second glide, so a return would have been counted by then.
  At("Stray").SetPosition({5.4f, 0.15f, 0});
  RunSeconds(0.7f);
  EXPECT_EQ(returns, 0);
  At("Stray").SetPosition({9, 0.15f, 0});
  // The glide should be about half done here: from 9 towards 5 the middle is 7. Had it begun at
  // the earlier place, 5.4, the crate would be near 5.2 instead.
  RunFrames(19);
  EXPECT_NEAR(At("Stray").GetPosition().x, 7.0f, 0.15f);
  RunSeconds(0.7f);
  EXPECT_EQ(returns, 1);
  EXPECT_NEAR(At("Stray").GetPosition().x, 5.0f, 0.01f);
}

TEST_F(PropsTest, LarvaeEatTogetherAndTheObjectHealsOnlyIfItSurvives) {
  BootOnFoot(R"({"name": "Crate", "template": "@templates/objects/crate",
    "position": [5, 0.15, 0]})");
  VPObject& crate = *Find<VPObject>("Crate");
  LoadObjects(
      R"({"name": "Larva A", "template": "@templates/enemies/larva", "position": [8, 0.2, 0]},
    {"name": "Larva B", "template": "@templates/enemies/larva", "position": [9, 0.2, 0]},
    {"name": "Larva C", "template": "@templates/enemies/larva", "position": [10, 0.2, 0]})");
  const Ref<LarvaeBody> larvae[] = {Find<LarvaeBody>("Larva A"), Find<LarvaeBody>("Larva B")};
  // One tick is made for each of the two larvae, so a bite of 1 takes 2 from the life and leaves 8
  // of 10.
  const auto eat = [&](float bite) {
    for (size_t i = 0; i < std::size(larvae); ++i) crate.TickInfest(bite, 0.3f);
  };
  for (Ref<LarvaeBody> larva : larvae) crate.AddEnemy(larva);
  eat(1.0f);
  EXPECT_FLOAT_EQ(crate.GetCurrentLife(), 8.0f);
  // Larva C was not added, so taking it out must not lower the number inside. Otherwise removing
  // the first larva would seem to empty the crate and healing would start too early.
  crate.RemoveEnemy(Find<LarvaeBody>("Larva C"), false);  // never came in
  crate.RemoveEnemy(larvae[0], false);
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(crate.GetCurrentLife(), 8.0f) << "one is still inside";
  // With the last larva gone the crate heals, and 2.5 seconds are enough to bring it from 8 back
  // to 10.
  crate.RemoveEnemy(larvae[1], false);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(crate.GetCurrentLife(), 10.0f);

  for (Ref<LarvaeBody> larva : larvae) crate.AddEnemy(larva);
  // Two bites of 3.6 take 7.2 from 10 and leave 2.8, which is under the limit of 3. The first bite
  // alone leaves 6.4.
  eat(3.6f);  // below three tenths: it glitches away
  EXPECT_TRUE(crate.IsDeadOrDying());
  // The crate is already dying when the larvae leave, so this must not start the healing seen
  // above. It still ends up switched off.
  crate.RemoveAllEnemies(false);
  RunSeconds(1.5f);
  EXPECT_FALSE(crate.GetSceneObject()->IsActiveSelf());
}

TEST_F(PropsTest, ASnappablePartKeepsItsTurnUntilLetGoAndThenSnapsHome) {
  BootOnFoot(R"({"name": "Home", "position": [0, 1, 0.5]},
    {"name": "Part", "position": [0, 1, 0.5], "rotation": [0, 45, 0], "layer": "ExteriorDynamic",
     "components": {"RigidBody": {"useGravity": false}, "BoxCollider": {"size": 0.05},
       "VPObject": {}, "SnappableObjBehavior": {"_snapTarget": "#Home"}}})");
  // The part lies exactly on its target but is turned by 45 degrees. It has not been held yet, so
  // it must keep that turn and not snap at the start.
  RunFrames(3);
  EXPECT_TRUE(IsNear(At("Part").GetRotation(), Quat::Euler(0, 45, 0)));
  Hold("Part", {0, 1, 0.5f});
  PutHand({0.3f, 1.2f, 0.5f});
  // The hand moved by 0.3 and 0.2, about 0.36 in all. This makes sure that the part really
  // followed it, or the check of the snap would pass with a part that had not left home.
  ASSERT_GT(Distance(At("Part").GetPosition(), {0, 1, 0.5f}), 0.2f);
  LetGo();
  RunFrames(2);
  EXPECT_TRUE(IsNear(At("Part").GetPosition(), {0, 1, 0.5f}, 0.05f));
}

TEST_F(PropsTest, FoodIsBittenOnceForEachApproach) {
  BootOnFoot(R"({"name": "Cake", "position": [0, 1, 0.5], "layer": "ExteriorDynamic",
    "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}], "components": {
      "RigidBody": {"useGravity": false}, "BoxCollider": {"size": 0.05}, "VPObject": {},
      "MultipleBiteEdibleObject": {"biteVisuals": ["0", "1", "2"], "particleToEat": "Poof"}}})");
  const auto holdAt = [](Vec3 position) {
    PutHand(position);
    RunSeconds(0.4f);
  };
  Hold("Cake", {0, 1, 0.5f});
  // The cake stays near the face for 0.4 seconds and still loses one bite, going from visual 0 to
  // visual 1.
  holdAt({0, 1.6f, 0.1f});
  EXPECT_TRUE(IsShown("Cake/1") && !IsShown("Cake/0"));
  // Moving away ends the first approach, so that the next one can bite again. With three visuals
  // the second bite finishes the cake.
  holdAt({0, 1.6f, 0.5f});
  holdAt({0, 1.6f, 0.1f});
  EXPECT_FALSE(IsShown("Cake") || Hand().GetGrabbedObject());
  // The first visual is switched on again although the cake itself is hidden, so this looks at the
  // object's own flag and not at whether it can be seen.
  EXPECT_TRUE(Find("Cake/0")->IsActiveSelf());
}

TEST_F(PropsTest, TicketsWaitForTheirTurnAndNeverRepeatANumber) {
  // The index gives both the name and the x position. The result is put into the desk's JSON as an
  // argument, and fmt does not read arguments for braces again, so its single braces are fine
  // there.
  const auto ticket = [](int i) {
    return fmt::format(
        R"({{"name": "T{0}", "template": "@templates/objects/crate", "position": [{0}, 0, 0],
        "components": {{"Text": {{}}, "VPTicket": {{"number": "."}}}}}})",
        i);
  };
  BootOnFoot(fmt::format(R"({{"name": "Desk", "position": [3, 1, 0], "children": [{}, {}],
      "components": {{"VPTickerDispenser": {{"vPObjects": ["T1", "T2"], "spawnPoint": ".",
                                            "startTicketNumber": 41}}}}}})",
                         ticket(1), ticket(2)));
  VPTickerDispenser& desk = *Find<VPTickerDispenser>("Desk");
  EXPECT_TRUE(Find<VPObject>("T1")->ungrabbable);
  // Until this call the tickets cannot be grabbed, so holding T2 has to come after it.
  desk.CanGrabNow();
  Hold("T2", {0, 1, 0.5f});
  LetGo();
  // The numbers start at 41 in the order of the list, so T2 in second place reads 42. Handing it
  // back gives it the next unused number, 43, puts it below the desk again and locks it.
  EXPECT_EQ(Find<Text>("T2")->GetText(), "42");
  desk.AddTicketBack(*Find<VPObject>("T2"), *Find<VPTicket>("T2"));
  EXPECT_EQ(Find<Text>("Desk/T2")->GetText(), "43");
  EXPECT_TRUE(Find<VPObject>("T2")->ungrabbable);
}

TEST_F(PropsTest, ASignReadsTheSameFromBehind) {
  // The overrides set the two front texts alone, so the back ones must get theirs from the front.
  // The turn of 30 degrees keeps the direction checks from relying on world axes.
  BootOnFoot(R"({"name": "Sign", "template": "@templates/ui/place_sign", "rotation": [0, 30, 0],
    "overrides": {"Name": {"components": {"Text": {"text": "Varidid's Dock"}}},
                  "Detail": {"components": {"Text": {"text": "boat rides down the river"}}}}})");
  for (const auto [front, back] :
       {std::pair{"Sign/Name", "Sign/Back name"}, std::pair{"Sign/Detail", "Sign/Back detail"}}) {
    SCOPED_TRACE(back);
    const Ref<Text> shown = Find<Text>(front);
    const Ref<Text> behind = Find<Text>(back);
    EXPECT_EQ(behind->GetText(), shown->GetText());
    // Each is read from its own -z: the back's faces the way that the board's back does.
    EXPECT_NEAR(Dot(behind->GetTransform()->GetForward(), shown->GetTransform()->GetForward()), -1,
                1e-4f);
    // In front of the post, which stands behind the board.
    const Vec3 post = At("Sign/Post").GetPosition();
    const Vec3 out = -behind->GetTransform()->GetForward();
    // The offset from the post is measured along the way the text faces. It must be more than half
    // the post's depth, or the text would be inside the post or behind it.
    EXPECT_GT(Dot(behind->GetTransform()->GetPosition() - post, out),
              0.5f * At("Sign/Post").GetLossyScale().z);
  }
  // The loop compares front with back, which two empty texts would also pass. This pins the actual
  // words.
  EXPECT_EQ(Find<Text>("Sign/Back name")->GetText(), "Varidid's Dock");
}

TEST_F(PropsTest, ALighterSetsWhatItPointsAtOnFire) {
  // The mug is 1.2 in front of the lighter, within the ray's reach of 2, and both are kinematic so
  // that neither falls out of line.
  BootWith(R"({"name": "Tinder", "template": "@templates/objects/mug", "position": [0.2, 1.2, 3.2],
               "components": {"RigidBody": {"isKinematic": true}}},
    {"name": "Lighter", "position": [0.2, 1.2, 2], "layer": "InteriorDynamic",
     "children": [{"name": "Trigger"}], "components": {
      "RigidBody": {"isKinematic": true}, "SphereCollider": {"radius": 0.02},
      "VPObject": {"isInside": true, "useOwnMovementControls": true}, "GrabHandle": {"hands": "right"},
      "VPAudioEvent": {"sound": "@sounds/click"},
      "BBQLighterBehaviour": {"igniteChance": -1, "raycastDistance": 2, "ignitionSpeed": 0.5,
        "mask": ["InteriorDynamic"], "trigger": "Trigger", "raycastOrigin": ".", "tip": ".",
        "triggerHandle": ".", "triggerSFX": ".", "flameSFX": "."}}})");
  BBQLighterBehaviour& lighter = *Find<BBQLighterBehaviour>("Lighter");
  Hand().Grab(*lighter.baseObj, {0.2f, 1.2f, 2});
  Device().SetGrip(Side::Right, 1.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  // At 0.4 seconds the flame is lit and has a target, and by 0.6 the mug burns. A burning object
  // no longer counts as a target, so FindTarget comes back empty.
  RunSeconds(0.4f);
  EXPECT_TRUE(lighter.IsLit() && lighter.FindTarget());
  RunSeconds(0.2f);
  EXPECT_FALSE(lighter.FindTarget());
  EXPECT_TRUE(Find<VPObject>("Tinder")->isBurning);
  LetGo();
  EXPECT_FALSE(lighter.IsLit());
}

using DetachTest = WorldTest;

// With RecursiveIterations at 1 the children and one level below them are offered, so D is left
// out. Joining the names checks the order too: C1 comes directly after its parent B1 and before
// B2.
TEST_F(DetachTest, ChildrenAreOfferedDepthFirstDownToALimit) {
  LoadObjects(
      R"({"name": "A", "components": {"VPDetachChildren": {"RecursiveIterations": 1}}, "children": [
    {"name": "B1", "children": [{"name": "C1", "children": [{"name": "D"}]}]}, {"name": "B2"}]})");
  std::string names;
  for (auto offered : Find<VPDetachChildren>("A")->GetDynamicDetachables())
    names += offered->GetName();
  EXPECT_EQ(names, "B1C1B2");
  EXPECT_TRUE(Find<VPDetachChildren>("A")->GetStaticDetachables().empty());
}

using ShakeTest = WorldTest;

TEST_F(ShakeTest, TheAirStreamJittersOnlyWhatIsNearEnoughAndOnlyWithForce) {
  LoadObjects(R"({"name": "Sign", "components": {"VPObjectShakeVac": {"shakeDist": 5}}})");
  VPObjectShakeVac& shake = *Find<VPObjectShakeVac>("Sign");
  const struct {
    float distance;
    float strength;
    bool moves;
  } cases[] = {{5.0f, 1.0f, false}, {4.9f, 0.0f, false}, {4.9f, 1.0f, true}};
  // The reach is exclusive: at exactly 5 nothing moves, at 4.9 it does. The middle case is within
  // reach but has no strength, so it must stay still too.
  for (const auto& [distance, strength, moves] : cases) {
    SCOPED_TRACE(distance);
    // The pose is copied before the shake, so that a jitter in either position or rotation shows
    // up in the comparison.
    const VPTransform before = *shake.GetTransform();
    shake.Shake(distance, strength);
    const VPTransform after = *shake.GetTransform();
    EXPECT_EQ(after.position != before.position || after.rotation != before.rotation, moves);
  }
}

using ZoneTest = DeviceTest;

TEST_F(ZoneTest, OnlyAHeldUprightDownStrokeClearsADrain) {
  BootOnFoot(R"(
    {"name": "Test plunger", "template": "@templates/objects/crate", "position": [0, 1.5, 0.6],
     "components": {"RigidBody": {"useGravity": false}}},
    {"name": "Test drain", "position": [0, 1, 0.6], "children": [{"name": "Clog", "scale": 2}],
     "components": {"BoxCollider": {"isTrigger": true, "size": 0.1},
                    "PlungeableItem": {"Plunger": "#Test plunger", "PlungeableRoot": "Clog",
                                       "PlungeVelThreshold": 1, "PlungeAlignThreshold": 0.8}}})");
  PlungeableItem& drain = *Find<PlungeableItem>("Test drain");
  // The drain can come up already plunged, and enabling it anew can change that. The loop repeats
  // this until the drain starts out clogged, which the strokes below depend on.
  while (drain.Plunged) {
    drain.SetEnabled(false);
    drain.SetEnabled(true);
  }
  EXPECT_EQ(At("Test drain/Clog").GetLocalScale().x, 2.0f);

  Hold("Test plunger", {0, 1.5f, 0.6f});
  // This stroke covers 0.6 in 60 steps, or 0.01 a step. The later one covers 0.8 in 20, or 0.04 a
  // step, four times as fast.
  Glide(TrackedPart::RightHand, {0, 0.9f, 0.6f}, 60);
  // The plunger must really have come down to the drain, or the next check would pass without a
  // stroke having been made.
  ASSERT_LT(At("Test plunger").GetPosition().y, 1.15f);
  EXPECT_FALSE(drain.Plunged) << "too slow";
  Glide(TrackedPart::RightHand, {0, 1.6f, 0.6f}, 10);
  RunFrames(5);
  Glide(TrackedPart::RightHand, {0, 0.8f, 0.6f}, 20);
  ASSERT_TRUE(drain.Plunged);
  RunSeconds(1.3f);
  EXPECT_NEAR(At("Test drain/Clog").GetLocalScale().x, 0.0f, 1e-3f);
}

TEST_F(ZoneTest, AHandPointsInAPoseZoneAndAHeadZoneSeesTheHead) {
  BootOnFoot(R"(
    {"name": "Pointing zone", "position": [0, 1, 1], "components": {
       "BoxCollider": {"size": 0.4}, "HandPoseTrigger": {"pose": "point", "handsAllowed": "right"}}},
    {"name": "Head zone", "position": [1, 1.6, 0], "layer": "InteriorControls", "components": {
       "BoxCollider": {"size": 0.4, "isTrigger": true}, "MindHeadTrigger": {}}})");
  PutHand({0, 1, 1});
  // Both hands are in the zone, but it allows the right one, so the left must keep its idle pose.
  PutHand({0, 1, 1}, Quat::Identity(), Side::Left);
  EXPECT_EQ(Hand().pose, HandPose::point);
  EXPECT_EQ(Hand(Side::Left).pose, HandPose::idle);
  PutHand({0, 1, 0.3f});
  EXPECT_EQ(Hand().pose, HandPose::idle);
  PutHand({0, 1, 1});
  // The zone is switched off with the hand still inside, so the hand does not move out of it. The
  // pointing pose must be taken back all the same.
  Find("Pointing zone")->SetActive(false);
  EXPECT_EQ(Hand().idlePose, HandPose::idle);

  // The tallies are named for the moment at which the events are raised: playerHeadOutOfTrigger as
  // the head comes in, playerHeadInTrigger as it leaves.
  const int& entries = Count(Find<MindHeadTrigger>("Head zone")->playerHeadOutOfTrigger);
  const int& exits = Count(Find<MindHeadTrigger>("Head zone")->playerHeadInTrigger);
  Glide(TrackedPart::Head, {1, 1.6f, 0}, 15);
  EXPECT_EQ(std::pair(entries, exits), std::pair(1, 0));
  Glide(TrackedPart::Head, {0, 1.6f, 0}, 15);
  EXPECT_EQ(std::pair(entries, exits), std::pair(1, 1));
}

}  // namespace
}  // namespace vp
