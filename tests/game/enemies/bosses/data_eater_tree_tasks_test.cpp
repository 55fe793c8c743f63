/*
 * Runs the worm's behaviour tree tasks one at a time, each in a small tree that the test writes as
 * JSON. BootWithTask stores that tree as an in-memory file and boots the scene, the test then
 * places the worm or its prey, and RunTask loads the tree into the worm and starts it. From there
 * the tests step frames and judge the task by the worm's active move, its mouth and gullet, the
 * tree's status and the listeners on the scene root.
 */
#include <optional>
#include <string>

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_detritus_manager.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// The topiary worm over a wide floor, running a tree of one task given by the test.
class DataEaterTreeTasksTest : public GameTest {
 protected:
  static Ref<DataEater> BootWithTask(std::string_view task, std::string extra = {}) {
    // The path is the same for each test, so a boot replaces the tree of the one before. The file
    // has to be there before RunTask loads it, by the same path without its extension.
    Content::AddMemoryFile("trees/data_eater_task_test.json",
                           fmt::format(R"({{"class": "BehaviorTreeAsset", "root": {}}})", task));
    root = BootWith(fmt::format(
        R"({{"name": "Tree worm", "template": "@templates/enemies/bosses/data_eater_topiary",
            "position": [0, 2.35, 40]}}{})",
        extra));
    RunFrames(1);
    return Find<DataEater>("Tree worm");
  }

  /// A search-and-eat task, and a detritus manager with one kind of bit and none out yet.
  static Ref<DataEater> BootWithSearchAndEat() {
    // The bit has no gravity and a starting speed of 0, so it stays where the test puts it.
    return BootWithTask(R"({"class": "BtdeTask_SearchAndEat", "castFromPlayerChance": 0})", R"(,
      {"name": "Tree detritus", "position": [0, 3, 48], "components": {"DataBossDetritusManager": {
        "detritusTemplates": ["Bit"], "detritusSpawnCenter": ".", "preloadedDetritus": 0,
        "maxDetritus": 0, "detritusStartVelRange": {"min": 0, "max": 0}}},
        "children": [{"name": "Bit", "layer": "ExteriorDynamic", "components": {
          "RigidBody": {"useGravity": false}, "BoxCollider": {"size": 0.5}, "VPObject": {}}}]})");
  }

  /// One bit of detritus, 6 m before the worm's mouth.
  static Ref<VPObject> SpawnBitBeforeTheMouth(DataEater& worm) {
    const Ref<DataBossDetritusManager> manager = Find<DataBossDetritusManager>("Tree detritus");
    manager->SpawnDetritus();
    const Ref<VPObject> bit = manager->GetActiveDetritus().front();
    // Moved only after the spawn, which places the bit by the manager's own settings. Taking the
    // front of the active list also relies on that spawn having come first.
    bit->GetTransform()->SetPosition(worm.GetCenterMouthLocator()->GetPosition() + Vec3(0, 0, 6));
    return bit;
  }

  static Ref<VPBehaviorTree> RunTask() {
    const Ref<VPBehaviorTree> tree = Find<VPBehaviorTree>("Tree worm");
    tree->SetAsset(Content::Load<BehaviorTreeAsset>("trees/data_eater_task_test"));
    tree->EnableBehavior();
    // Gives the task time to start, so that callers can read the active move or the listener count
    // right after this returns.
    RunFrames(2);
    return tree;
  }

  static Vec3 MechEye() { return VPPlayerGlobals::Mech->eyeCenter->GetPosition(); }

  // Set anew by each boot; the reset tests need the root the worm was booted under, even after
  // another one is activated.
  static inline Ref<VPSceneRoot> root;
};

TEST_F(DataEaterTreeTasksTest, AChargeLevelsWithTheEyeLumbersWithAWideMouthAndChargesPastTheMech) {
  const Ref<DataEater> worm = BootWithTask(R"({"class": "BtdeTask_ChargePlayer"})");
  // Lets the worm keep to the heights the test and the task give it, here 60 m above the mech's
  // eye.
  worm->isGroundBound = false;
  const Vec3 start = MechEye() + Vec3(0, 60, 30);
  worm->Teleport(VPTransform(start));
  const Ref<Transform> inMouth = worm->GetPerception()->GetInMouthTrigger()->GetTransform();
  // Has to be read before the task runs, because the charge widens this trigger while it lasts.
  const Vec3 baseScale = inMouth->GetLocalScale();
  RunTask();

  // 10 m down to the top of the range, and a third of that outward, away from the mech.
  const auto leveling = worm->GetActiveMoveTask();
  ASSERT_TRUE(leveling);
  const Vec3 goal = leveling->goal.GetPosition();
  EXPECT_NEAR(goal.y, start.y - 10, 0.2f);
  // A third of the 10 m drop is about 3.3 m. The worm starts on the positive z side of the mech,
  // so outward means a larger z.
  EXPECT_NEAR(goal.z - start.z, 3.3f, 0.2f);
  EXPECT_NEAR(goal.x, start.x, 0.2f);

  bool sawWideMouth = false;
  bool charged = false;
  // Ends once a charge was seen and no move is left, or after 1440 frames. The two flags tell
  // apart a loop that saw both phases from one that ran out.
  for (int i = 0; i < 72 * 20 && !(charged && !worm->GetActiveMoveTask()); ++i) {
    const auto move = worm->GetActiveMoveTask();
    // The phases are told apart by their moves: a speed modifier of 6 marks the charge, following
    // without end marks the lumbering.
    if (move && move->speedModifier == 6) charged = true;
    if (move && move->followIndefinitely) {
      EXPECT_NEAR(inMouth->GetLocalScale().x, baseScale.x * 1.3f, 1e-4f) << "while lumbering";
      sawWideMouth = true;
    }
    RunFrames(1);
  }
  EXPECT_TRUE(sawWideMouth);
  EXPECT_TRUE(charged);
  RunFrames(2);
  EXPECT_NEAR(inMouth->GetLocalScale().x, baseScale.x, 1e-4f) << "restored once the charge ends";
  // The start was 30 m from the eye along z, so a head more than 25 m further on is less than 5 m
  // short of the mech or beyond it.
  EXPECT_LT(worm->GetHead()->GetPosition().z, start.z - 25) << "it came a long way at the mech";
}

TEST_F(DataEaterTreeTasksTest, ASceneResetMidChargeEndsItInSuccessWithTheScreamClosing) {
  // A Sequence goes on to its next child only after a success, so the logged line proves how the
  // charge ended. The long lumber keeps the charge running well past the 3 seconds before the
  // reset.
  const Ref<DataEater> worm = BootWithTask(R"({"class": "Sequence", "children": [
      {"class": "BtdeTask_ChargePlayer", "lumberDuration": 30},
      {"class": "Log", "text": "The charge succeeded"}]})");
  RunTask();
  RunSeconds(3);
  // Read through the scream's own handle, so that other causes of an open mouth don't count. The
  // ASSERT makes sure there is an open scream to close.
  ASSERT_GT(worm->GetMouthController()->GetOpennessByHandle(worm->GetScreamMouthOpennessHandle()),
            0.5f);
  root->InvokeOnResetStart();
  RunFrames(2);
  EXPECT_EQ(CountLogged("The charge succeeded"), 1);
  RunSeconds(2.2f);
  EXPECT_NEAR(worm->GetMouthController()->GetOpennessByHandle(worm->GetScreamMouthOpennessHandle()),
              0, 1e-3f);
}

TEST_F(DataEaterTreeTasksTest, AChargeLetsGoOfTheRootItJoinedThoughAnotherCameSince) {
  BootWithTask(
      R"({"class": "BtdeTask_ChargePlayer", "lumberDuration": 30})",
      R"(, {"name": "Next level", "components": {"VPSceneRoot": {"sceneType": "Level"}}})");
  const Ref<VPSceneRoot> next = Find<VPSceneRoot>("Next level");
  const int before = root->OnResetStart.GetListenerCount();
  const int nextBefore = next->OnResetStart.GetListenerCount();
  const Ref<VPBehaviorTree> tree = RunTask();
  EXPECT_EQ(root->OnResetStart.GetListenerCount(), before + 1);
  // The order matters: a charge that looked up the current root only when it ended would now reach
  // this one and leave its listener on the first.
  next->Activate();  // now the last activated root
  tree->DisableBehavior();
  RunFrames(1);
  EXPECT_EQ(root->OnResetStart.GetListenerCount(), before);
  EXPECT_EQ(next->OnResetStart.GetListenerCount(), nextBefore);
}

TEST_F(DataEaterTreeTasksTest, SearchAndEatSwimsToTheNearestDetritusEatsItAndFailsWithoutAny) {
  const Ref<DataEater> worm = BootWithSearchAndEat();
  const Ref<VPObject> bit = SpawnBitBeforeTheMouth(*worm);
  const Ref<VPBehaviorTree> tree = RunTask();
  RunSeconds(6);
  EXPECT_TRUE(worm->GetObjectsInGullet().contains(bit) || !bit->GetSceneObject()->IsActiveSelf());

  // Nothing in reach: the next run fails at once.
  bit->GetTransform()->SetPosition(Vec3(0, 3, -80));
  // The same asset is set again so that the task starts over after its first run.
  tree->SetAsset(tree->GetAsset());
  tree->EnableBehavior();
  RunFrames(3);
  EXPECT_EQ(worm->GetActiveMoveTask(), nullptr);
}

TEST_F(DataEaterTreeTasksTest, SearchAndEatEatsItsTargetOnceAndPlowsOnThroughBeforeSucceeding) {
  const Ref<DataEater> worm = BootWithSearchAndEat();
  const Ref<VPObject> bit = SpawnBitBeforeTheMouth(*worm);
  const Ref<VPBehaviorTree> tree = RunTask();

  std::optional<Vec3> eatenAt;
  for (int frame = 0; frame < 72 * 20 && tree->GetExecutionStatus() == BehaviorTreeStatus::Running;
       ++frame) {
    // Keeps only the first sighting in the gullet; later frames must not move the point from which
    // the distance is measured.
    if (!eatenAt && worm->GetObjectsInGullet().contains(bit)) {
      eatenAt = worm->GetHead()->GetPosition();
    }
    RunFrames(1);
  }
  // Guards the dereference below: without a sighting there is no point to measure from.
  ASSERT_TRUE(eatenAt);
  EXPECT_EQ(tree->GetExecutionStatus(), BehaviorTreeStatus::Success);
  EXPECT_GT(Distance(worm->GetHead()->GetPosition(), *eatenAt), 4) << "plowed on past the bit";
}

TEST_F(DataEaterTreeTasksTest, AWanderGoesToAPointRoundTheSpawnPoint) {
  const Ref<DataEater> worm = BootWithTask(R"({"class": "Repeater", "count": 3, "children": [
      {"class": "BtdeTask_Wander", "wanderRadius": 20, "reachRadius": 2}]})");
  worm->isGroundBound = false;
  const Vec3 home = worm->GetHeadSpawnTrans().position;
  RunTask();
  for (int i = 0; i < 3; ++i) {
    const auto move = worm->GetActiveMoveTask();
    ASSERT_TRUE(move);
    const Vec3 goal = move->goal.GetPosition();
    // Height is flattened out because it has its own limit. With a radius of 20, the goal lies 6
    // to 20 m away across the ground and at most 10 m up or down.
    const float across = Distance(Vec3(goal.x, 0, goal.z), Vec3(home.x, 0, home.z));
    EXPECT_GE(across, 0.3f * 20 - 1e-3f);
    EXPECT_LE(across, 20 + 1e-3f);
    EXPECT_LE(std::abs(goal.y - home.y), 10 + 1e-3f);
    // The task is held here, so its state can still be read after the worm has finished with it.
    for (int frame = 0; frame < 72 * 30 && move->IsRunning(); ++frame) RunFrames(1);
    ASSERT_EQ(move->GetState(), DataEater::TaskState::Success);
    // Time for the Repeater to start its next run, so that the following pass finds a new move.
    RunFrames(2);
  }
}

}  // namespace
}  // namespace vp
