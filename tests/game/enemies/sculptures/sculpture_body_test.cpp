/*
 * Sculpture bodies are tested from waking to death: movement tasks, sight of the mech, legs,
 * vulnerable points, resets and respawns. The fixture registers in-memory templates and spawns
 * either an older sculpture under a handle or a newer one with a chosen number of points; other
 * tests boot their own scenes. Hits are delivered by calling DamageMade on a point, and the result
 * is read from the sculpture, its handle or a defeat counter. Timed effects are bracketed by
 * running just short of the expected moment and then just past it.
 */
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "game/enemies/sculptures/body/npc_base.h"
#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"
#include "game/enemies/sculptures/body/sculpture_legs.h"
#include "game/enemies/sculptures/body/sculpture_respawn.h"
#include "game/enemies/sculptures/body/tresk_sculpture.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/enemies/sculptures/kinds/vobbin_sculpture.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

// Shares the templates and the two spawners among the tests. The in-memory files are registered in
// the constructor because the scenes booted later refer to them by path. The behaviour tree holds
// just an idle root and does not start when enabled, so what the tests see comes from the
// sculpture code and not from a tree's decisions.
class SculptureBodyTest : public GameTest {
 protected:
  SculptureBodyTest() {
    Content::AddMemoryFile("trees/sculpture_test.json", R"({"class": "BehaviorTreeAsset",
        "variables": [{"name": "IsAggroed", "kind": "Bool"}], "root": {"class": "Idle"}})");
    // The point gets 100 health so that it outlasts the sculpture: six hits of 2 take 12 from it,
    // while the sculpture starts with 10.
    Content::AddMemoryFile("templates/test_sculpture.json", R"({"name": "Sculpture",
        "components": {"SculptureBase": {"body": ".", "vulnerableTargets": ["Point"]},
                       "BehaviorTreeComponent": {"asset": "@trees/sculpture_test", "startWhenEnabled": false}},
        "children": [{"name": "Point", "components": {"VulnerablePointSculpture": {"vulnerableSpotHealth": 100}}}]})");
  }

  /// An older sculpture under its handle, placed at `x`.
  static Ref<SculptureEnemyHandle> SpawnOlder(float x = 0.0f) {
    // The same template serves as the handle's prefab and as its first sculpture, so a reset makes
    // a like one. The position goes to the sculpture, not the handle. Doubled braces are literal
    // braces to fmt::format; the single pair takes `x`.
    BootWith(fmt::format(R"({{"name": "Handle", "components": {{"SculptureEnemyHandle": {{
        "sculpture": "Sculpture", "behaviorRunner": "Sculpture:BehaviorTreeComponent",
        "sculpturePrefab": "@templates/test_sculpture"}}}},
        "children": [{{"name": "Sculpture", "template": "@templates/test_sculpture", "position": [{}, 0, 0]}}]}})",
                         x));
    RunFrames(1);
    return Find<SculptureEnemyHandle>("Handle");
  }

  // A newer sculpture with `points` vulnerable points named P0, P1 and so on, plus an eye, its
  // forcefield and a separate rolling part.
  static Ref<VPSculptureEnemyBase> SpawnNewer(int points) {
    std::string list;
    std::string children;
    for (int i = 0; i < points; ++i) {
      // The name list puts commas between entries only: two points give "P0", "P1". Each child
      // object instead ends with a comma, which stays valid JSON because the eye always follows
      // the points.
      list += fmt::format(R"({}"P{}")", i ? ", " : "", i);
      children += fmt::format(
          R"({{"name": "P{}", "components": {{"VPVulnerableSculpture": {{"objectsToDrop": 0}}}}}},)",
          i);
    }
    BootWith(fmt::format(R"({{"name": "Wheeler", "components": {{"VPSculptureEnemyBase": {{
        "body": ".", "bodyPartTop": "Top", "rollingPart": "Roller", "myBrain": ".:BehaviorTreeComponent", "animator": ".",
        "newVulnerableTargets": [{}], "eyeVulnerable": "Wheeler eye", "eyeForcefield": "Eye field"}},
        "BehaviorTreeComponent": {{"asset": "@trees/sculpture_test", "startWhenEnabled": false}},
        "Animator": {{"stateMachine": {{"layers": [{{"states": [{{"name": "Still"}}]}}]}}}}}},
        "children": [{} {{"name": "Wheeler eye", "components": {{"VulnerablePointSculpture": {{}}}}}},
          {{"name": "Eye field"}}, {{"name": "Top"}}, {{"name": "Roller"}}]}})",
                         list, children));
    RunFrames(1);
    return Find<VPSculptureEnemyBase>("Wheeler");
  }
};

TEST_F(SculptureBodyTest, AMoveTaskIsReachedOnTheGroundPlaneAndEndsBeforeItsCallback) {
  BootWith(R"({"name": "Npc body", "components": {"NPCBase": {"body": "."}}})");
  const Ref<NPCBase> npc = Find<NPCBase>("Npc body");
  std::vector<bool> outcomes;
  // The target is 0.09 m away on the ground and 5 m up. It counts as reached, so height is left
  // out of the distance.
  npc->AssignMovementTask(VPSpatialTarget(Vec3(0.09f, 5.0f, 0.0f)), [&](bool reached) {
    outcomes.push_back(reached);
    EXPECT_FALSE(npc->HasMoveTask()) << "gone before its callback";
  });
  // No frame runs between the two assignments, so the first task is settled inside this call. Its
  // callback sees no task, which means the new one is not yet in place at that moment.
  npc->AssignMovementTask(VPSpatialTarget(Vec3(9.0f, 0.0f, 0.0f)), 0.5f,
                          [&](bool reached) { outcomes.push_back(reached); });
  EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the first ended as the second came";
  RunFrames(2);
  EXPECT_TRUE(npc->HasMoveTask());
  // With a reach of 0.5, x = 8.6 is 0.4 m from the target at x = 9, and the height of 3 again does
  // not matter.
  npc->GetTransform()->SetPosition({8.6f, 3.0f, 0.0f});
  RunFrames(2);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
  EXPECT_FALSE(npc->HasMoveTask());
}

TEST_F(SculptureBodyTest, AnOlderSculptureDiesAtItsPointsAndItsHandleReportsEachDeath) {
  const Ref<SculptureEnemyHandle> handle = SpawnOlder();
  const Ref<SculptureBase> sculpture = handle->sculpture;
  const Ref<VulnerablePointSculpture> point = Find<VulnerablePointSculpture>("Point");
  int defeats = 0;
  handle->OnDefeated().Add(*handle, [&] { ++defeats; });
  EXPECT_FALSE(point->_isAwake) << "asleep from the first frame";

  handle->TakeDamage(50.0f, nullptr);
  EXPECT_FALSE(handle->IsDefeated()) << "the handle's damage never kills";
  // Puts the health back to a known 10, whatever the handle's damage did to it, so that the hits
  // below can be counted.
  sculpture->sculptHealth = 10.0f;

  handle->Aggro();
  // The checks at 0.45 s and 0.55 s enclose the half-second delay.
  RunSeconds(0.45f);
  EXPECT_FALSE(point->_isAwake);
  RunSeconds(0.1f);
  EXPECT_TRUE(point->_isAwake) << "woken half a second after the aggro";
  EXPECT_TRUE(handle->IsAggroed());

  // Four hits of 2 bring 10 down to 2 with no defeat. The fifth reaches 0 and defeats it, and a
  // sixth raises the event again, so listeners must cope with more than one report.
  for (int hit = 0; hit < 4; ++hit) point->DamageMade(2.0f, Vec3::Up());
  EXPECT_EQ(sculpture->sculptHealth, 2.0f);
  EXPECT_EQ(defeats, 0);
  point->DamageMade(2.0f, Vec3::Up());
  EXPECT_TRUE(handle->IsDefeated());
  EXPECT_EQ(defeats, 1);
  point->DamageMade(2.0f, Vec3::Up());
  EXPECT_EQ(defeats, 2) << "every later hit is reported again";
}

// A group's kill-all kills each of its enemies: an older sculpture dies as at its points.
TEST_F(SculptureBodyTest, AGroupsKillOfAnOlderSculptureIsItsDeath) {
  const Ref<SculptureEnemyHandle> handle = SpawnOlder();
  int defeats = 0;
  handle->OnDefeated().Add(*handle, [&] { ++defeats; });
  // No aggro comes first: the kill has to work on a sculpture that is still asleep.
  handle->Kill();
  EXPECT_TRUE(handle->IsDefeated());
  EXPECT_EQ(defeats, 1);
}

TEST_F(SculptureBodyTest, AResetMakesAFreshSculptureWhereTheOldOneStoodAndAggroesIt) {
  const Ref<SculptureEnemyHandle> handle = SpawnOlder(3.0f);
  const Ref<SculptureBase> old = handle->sculpture;
  handle->Aggro();
  RunSeconds(1.0f);
  // The place and health are changed from their spawn values, so the checks can tell that the
  // reset keeps the old sculpture's last position, not the spawn point at x = 3, and restores the
  // full 10 health.
  old->GetTransform()->SetPosition({5.0f, 0.0f, 2.0f});
  old->sculptHealth = 1.0f;
  handle->DoReset();
  RunFrames(1);
  // The old Ref tests false once its sculpture has been destroyed, which is checked a frame after
  // the reset.
  EXPECT_FALSE(old);
  ASSERT_TRUE(handle->sculpture);
  EXPECT_EQ(handle->sculpture->sculptHealth, 10.0f);
  EXPECT_TRUE(IsNear(handle->sculpture->GetTransform()->GetPosition(), {5.0f, 0.0f, 2.0f}));
  EXPECT_EQ(handle->sculpture->enemyHandle, handle);
  // The test does not call Aggro again. The new point is awake after the half-second delay because
  // the reset aggroes the new sculpture itself.
  RunSeconds(0.6f);
  EXPECT_TRUE(handle->sculpture->vulnerableTargets.front()->_isAwake);

  // Below the world the sculpture is switched off without counting as a defeat, so falling out
  // must not raise the handle to defeated.
  handle->sculpture->GetTransform()->SetPosition({0.0f, -1001.0f, 0.0f});
  RunFrames(1);
  EXPECT_FALSE(handle->sculpture->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(handle->IsDefeated()) << "lost, not defeated";
}

TEST_F(SculptureBodyTest, ANewerSculptureOpensItsEyeWhenFewerThanTwoPointsAreLeft) {
  const Ref<VPSculptureEnemyBase> wheeler = SpawnNewer(4);
  const Ref<SceneObject> field = Find("Eye field");
  const Ref<VulnerablePointSculpture> eye = Find<VulnerablePointSculpture>("Wheeler eye");
  int defeats = 0;
  wheeler->OnDefeated().Add(*wheeler, [&] { ++defeats; });
  EXPECT_TRUE(wheeler->GetIsAsleep());
  // The forcefield is off while the sculpture sleeps and comes on with the aggro, together with
  // the eye's invincibility.
  EXPECT_FALSE(field->IsActiveSelf());

  wheeler->Aggro();
  RunFrames(2);
  EXPECT_FALSE(wheeler->GetIsAsleep());
  EXPECT_TRUE(field->IsActiveSelf());
  EXPECT_TRUE(eye->GetIsInvinceable());

  // Two of four points gone leaves two, which is not fewer than two, so the eye stays shielded. P2
  // leaves one, and then the field drops and the eye can be hurt.
  for (int i = 0; i < 2; ++i)
    Find<VPVulnerableSculpture>(fmt::format("P{}", i))->DamageMade(2.0f, {});
  EXPECT_TRUE(field->IsActiveSelf()) << "two still stand";
  EXPECT_EQ(wheeler->GetEyeState(), VPSculptureEnemyBase::EyeAnimState::NotHappy);
  Find<VPVulnerableSculpture>("P2")->DamageMade(2.0f, {});
  EXPECT_FALSE(field->IsActiveSelf());
  EXPECT_EQ(wheeler->GetEyeState(), VPSculptureEnemyBase::EyeAnimState::WideOpen);
  EXPECT_FALSE(eye->GetIsInvinceable());

  // P3 was never hit: the open eye is enough to defeat the sculpture, and its brain is disabled
  // with it.
  eye->DamageMade(5.0f, {});
  EXPECT_TRUE(wheeler->IsDefeated());
  EXPECT_EQ(defeats, 1);
  EXPECT_FALSE(wheeler->myBrain->IsEnabled());
  // A kill after the defeat must not raise the event a second time, unlike the later hits on an
  // older sculpture.
  wheeler->ForceKill();
  EXPECT_EQ(defeats, 1) << "spent points only mark it dead";
}

TEST_F(SculptureBodyTest, FallingToTheKillFloorDestroysEveryPointLeft) {
  const Ref<VPSculptureEnemyBase> wheeler = SpawnNewer(2);
  // Just the rolling part is moved, while the root stays at the origin, so the fall is judged by
  // the roller. The sculpture was never aggroed, and its points and eye are still brought to zero
  // health or below.
  Find("Roller")->GetTransform()->SetPosition({0.0f, -113.0f, 0.0f});
  RunFrames(2);
  EXPECT_TRUE(wheeler->IsDefeated());
  EXPECT_LE(Find<VPVulnerableSculpture>("P0")->vulnerableSpotHealth, 0.0f);
  EXPECT_LE(Find<VulnerablePointSculpture>("Wheeler eye")->vulnerableSpotHealth, 0.0f);
}

TEST_F(SculptureBodyTest, TheMechIsSeenStrictlyWithinTheRadius) {
  // The selector first tries the sequence, which sets Seen to true if the mech is seen. If that
  // check fails, the fallback sets it to false. The tree restarts when complete, so Seen follows
  // each new position instead of keeping its first answer.
  Content::AddMemoryFile("trees/sees.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Seen", "kind": "Bool"}], "root": {"class": "Selector", "children": [
        {"class": "Sequence", "children": [{"class": "BTNPCCanSeeMech"},
            {"class": "SetBool", "variable": {"var": "Seen"}, "value": true}]},
        {"class": "SetBool", "variable": {"var": "Seen"}, "value": false}]}})");
  BootWith(R"({"name": "Watcher", "components": {"NPCBase": {"body": "."},
      "BehaviorTreeComponent": {"asset": "@trees/sees", "restartWhenComplete": true}}})");
  const Ref<NPCBase> npc = Find<NPCBase>("Watcher");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Watcher");
  const Vec3 mech = VPPlayerGlobals::Mech->GetRootPosition();
  // Exactly 10 m is outside and 9.9 m inside. The unseen case comes first, so the second one also
  // proves that Seen changes.
  for (const auto& [offset, sees] : {std::pair{10.0f, false}, std::pair{9.9f, true}}) {
    npc->GetTransform()->SetPosition(mech + Vec3(offset, 0.0f, 0.0f));
    RunFrames(3);
    EXPECT_EQ(tree->GetVariable("Seen")->Get<bool>(), sees) << offset;
  }
}

TEST_F(SculptureBodyTest, AFootStepsOnlyWhenCarriedBeyondItsDistance) {
  BootWith(R"({"name": "Legs", "position": [40, 0, 0], "components": {"SculptureLegs": {
      "aim": "Foot", "target": "Spot", "checkTouchLeg": []}},
      "children": [{"name": "Foot"}, {"name": "Spot", "position": [2, 0, 0]}]})");
  const Ref<Transform> foot = Find("Legs/Foot")->GetTransform();
  // The spot lies exactly 2 m from the foot, and the limit itself does not start a step.
  RunSeconds(1.5f);
  EXPECT_TRUE(IsNear(foot->GetLocalPosition(), Vec3::Zero())) << "2 m is not too far";
  Find("Legs/Spot")->GetTransform()->SetLocalPosition({2.01f, 0.0f, 0.0f});
  // One centimetre more starts it. The foot travels over time rather than jumping: it has left its
  // place after 0.5 s and is at the spot after 1.6 s.
  RunSeconds(0.5f);
  EXPECT_GT(foot->GetLocalPosition().x, 0.2f);
  RunSeconds(1.1f);
  EXPECT_TRUE(IsNear(foot->GetLocalPosition(), {2.01f, 0.0f, 0.0f}, 0.05f));
}

TEST_F(SculptureBodyTest, EachHitLowersTheTreskRootOnePlaceUntilNoneIsLeft) {
  BootWith(R"({"name": "Root", "components": {"MoveDownRootTresk": {"moveTime": 0.5,
      "positionsToMove": ["../Places/A", "../Places/B", "../Places/C"]}}},
      {"name": "Places", "children": [{"name": "A", "position": [0, -1, 0]},
        {"name": "B", "position": [0, -2, 0]}, {"name": "C", "position": [0, -3, 0]}]})");
  const Ref<MoveDownRootTresk> root = Find<MoveDownRootTresk>("Root");
  // The first hit goes to B at -2, not to A at -1, so A stands for the starting place. The second
  // reaches C at -3, and the third finds no further place and leaves the root there. Each wait of
  // 0.6 s covers the 0.5 s move.
  for (const float height : {-2.0f, -3.0f, -3.0f}) {
    root->GotDamage();
    RunSeconds(0.6f);
    EXPECT_NEAR(root->GetTransform()->GetPosition().y, height, 0.01f);
  }
}

// In flat-screen play W walks: it must not wake every Tresk in the loaded scenes.
TEST_F(SculptureBodyTest, TheWalkingKeyLeavesATreskAsleep) {
  UseFlatScreen();
  BootWith(R"({"name": "Sleeping tresk", "template": "@templates/enemies/sculptures/tresk",
      "position": [60, 0, 60]})");
  RunFrames(2);
  const Ref<SculptureEnemyHandleTresk> tresk = Find<SculptureEnemyHandleTresk>("Sleeping tresk");
  // The key is pressed and released through the input feed, and a further second passes, so a
  // delayed aggro would show as well.
  Input::Feed::SetKey(Key::W, true);
  RunFrames(3);
  Input::Feed::SetKey(Key::W, false);
  RunSeconds(1);
  EXPECT_FALSE(tresk->IsAggroed());
}

// Content may give a point fewer entries than it drops or hides: what is missing is skipped.
TEST_F(SculptureBodyTest, PointsWithShortListsSkipWhatIsMissing) {
  BootWith(R"({"name": "Short point", "components": {"VPVulnerableSculpture": {
      "vulnerableSpotHealth": 1, "objectsToDrop": 2, "vpObjectToDrop": ["Piece A", "Piece B"],
      "hideObjects": ["Shell"]}},
      "children": [{"name": "Shell"},
        {"name": "Piece A", "active": false, "components": {"VPObject": {}}},
        {"name": "Piece B", "active": false, "components": {"VPObject": {}}}]},
    {"name": "Bare hand", "components": {"VobbinDamageHandVulnerable": {"vulnerableSpotHealth": 2}}})");
  RunFrames(1);
  const Ref<VPVulnerableSculpture> point = Find<VPVulnerableSculpture>("Short point");
  // The pieces start inactive, so an active piece shows that it was dropped. One hit spends the
  // single point of health, which releases Piece A and hides the Shell.
  point->DamageMade(1.0f, Vec3::Up());
  EXPECT_TRUE(Find("Short point/Piece A")->IsActiveSelf());
  EXPECT_FALSE(Find("Short point/Shell")->IsActiveSelf());
  // The reset lets the point break a second time. That break uses the second entry of each list,
  // and hideObjects has just one, so Piece B must drop without a partner to hide.
  point->ResetPart();
  point->DamageMade(1.0f, Vec3::Up());
  EXPECT_TRUE(Find("Short point/Piece B")->IsActiveSelf()) << "dropped with nothing to hide";

  const Ref<VobbinDamageHandVulnerable> hand = Find<VobbinDamageHandVulnerable>("Bare hand");
  int dropped = 0;
  // The hand has nothing set but its health, so the event must be raised even though its other
  // parts are absent.
  hand->vulnerableSpotWasDropped.Add(*hand, [&](Ref<SceneObject>) { ++dropped; });
  hand->DamageMade(2.0f, Vec3::Up());
  EXPECT_EQ(dropped, 1) << "a hand with no pivot, spring, line or arm still falls";
}

TEST_F(SculptureBodyTest, ARespawnWithoutAGroupStillReplacesItsSculpture) {
  Content::AddMemoryFile("templates/test_wheeler.json", R"({"name": "Wheeler", "components": {
      "VPSculptureEnemyBase": {"body": "."}}})");
  BootWith(R"({"name": "Respawner", "components": {"SculptureRespawn": {
      "sculpturePrefab": ["@templates/test_wheeler"], "currSculptures": ["First"]}},
      "children": [{"name": "First", "position": [4, 0, 1], "template": "@templates/test_wheeler"}]})");
  const Ref<SculptureRespawn> respawn = Find<SculptureRespawn>("Respawner");
  // Taken before the respawn, because GetCurrent returns the replacement afterwards.
  const Ref<VPSculptureEnemyBase> first = respawn->GetCurrent(SculptureRespawn::Sculpture::Wheeler);
  respawn->InstantiateSculpture(SculptureRespawn::Sculpture::Wheeler);
  RunFrames(1);
  const Ref<VPSculptureEnemyBase> second =
      respawn->GetCurrent(SculptureRespawn::Sculpture::Wheeler);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_TRUE(IsNear(second->GetTransform()->GetLocalPosition(), {4, 0, 1}));
  // Moving the second sculpture before another respawn shows that the place is read from the
  // current one each time, not remembered from the first.
  second->GetTransform()->SetLocalPosition({-2, 0, 0});
  respawn->InstantiateSculpture(SculptureRespawn::Sculpture::Wheeler);
  RunFrames(1);
  EXPECT_TRUE(IsNear(
      respawn->GetCurrent(SculptureRespawn::Sculpture::Wheeler)->GetTransform()->GetLocalPosition(),
      {-2, 0, 0}));
}

}  // namespace
}  // namespace vp
