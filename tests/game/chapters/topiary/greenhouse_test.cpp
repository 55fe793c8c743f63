/*
 * Tests the chain from seed to larva: a seed snaps into a pot, water makes the pot's spawn group
 * supply a larva, and the pot holds that larva until a reset empties it. An empty pot can also
 * break and later mend itself. The lesson tests add a hologram that teaches these steps, while a
 * separate bed scene covers ordinary plants, pots and a watering can. The last tests run the chain
 * on the bundled templates through physics alone and carry a seeded pot to the crab's trigger.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"
#include "game/chapters/topiary/greenhouse/vp_scripted_sequence_greenhouse.h"
#include "game/chapters/topiary/props/pot_obj_behavior.h"
#include "game/chapters/topiary/props/water_can_obj_behavior.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using PotState = GreenhousePotObjBehavior::PotState;

// The seat serves both as the root a seed is attached to and as the centre for a stored larva, so
// a hatched larva appears where its seed was. The spawn argument is a path seen from the pot,
// hence the leading "../" at the callers.
std::string Pot(std::string_view name, float x, std::string_view spawn) {
  return fmt::format(R"({{"name": "{0}", "position": [{1}, 0.3, 3], "components": {{
    "RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": [0.4, 0.4, 0.4]}}, "VPObject": {{}},
    "LarvaeStoragePot": {{"potCenter": "Seat"}},
    "GreenhousePotObjBehavior": {{"lsp": ".", "seedLarvaeSpawn": "{2}", "seedAttachRoot": "Seat",
      "meshRoot": "Mesh", "smashPieces": ["Shard"]}}}},
   "children": [{{"name": "Seat", "position": [0, 0.2, 0]}}, {{"name": "Mesh"}},
     {{"name": "Shard", "active": false, "components": {{"RigidBody": {{}}, "BoxCollider": {{"size": [0.1, 0.1, 0.1]}},
       "VPObject": {{}}, "ShardObjBehavior": {{}}}}}}]}})",
                     name, x, spawn);
}

// Gravity is off so that a loose seed stays where the scene puts it until a test plants it.
std::string Seed(std::string_view name, float x) {
  return fmt::format(R"({{"name": "{}", "position": [{}, 0.2, 2], "components": {{
    "RigidBody": {{"useGravity": false}}, "SphereCollider": {{"radius": 0.05}}, "VPObject": {{}},
    "TransformFollow": {{}}, "GreenhouseSeedObjBehavior": {{"pottedFollow": "."}}}}}})",
                     name, x);
}

// Barren spawns nothing, which makes "Dud pot" the case where hatching fails. kLesson further down
// is built from this string, so it has to stay below it: objects in one file are initialised from
// top to bottom.
const std::string kGreenhouse = fmt::format(
    R"({{"name": "Hatchery", "position": [0, 0, 3], "components": {{"LarvaeSpawnGroup": {{"numToSpawn": 1}}}}}},
    {{"name": "Barren", "position": [3, 0, 3], "components": {{"LarvaeSpawnGroup": {{"numToSpawn": 0}}}}}},
    {}, {}, {}, {}, {})",
    Pot("Pot", 0, "../Hatchery"), Pot("Dud pot", 2, "../Barren"), Seed("Seed", 0),
    Seed("Spare seed", 1), Seed("Dud seed", 2));

class GreenhouseTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(kGreenhouse);
    RunFrames(2);
  }
  static GreenhousePotObjBehavior& PotOf(std::string_view name) {
    return *Find<GreenhousePotObjBehavior>(name);
  }
  static GreenhouseSeedObjBehavior& SeedOf(std::string_view name) {
    return *Find<GreenhouseSeedObjBehavior>(name);
  }
};

TEST_F(GreenhouseTest, ASeedSnapsIntoItsPotAndWateredHatchesALarvaThere) {
  GreenhousePotObjBehavior& pot = PotOf("Pot");
  int planted = 0, larvae = 0;
  // Both listeners are added before the first seed, so the counts cover everything that the pot
  // raises.
  pot.OnSeedPlanted.Add(pot, [&] { ++planted; });
  pot.OnLarvaePlanted.Add(pot, [&] { ++larvae; });
  SeedOf("Spare seed").Water();  // a loose seed takes no water
  pot.AddSeed(SeedOf("Seed"));
  EXPECT_EQ(pot.GetState(), PotState::Seeded);
  EXPECT_EQ(planted, 1);
  EXPECT_TRUE(Find<VPObject>("Seed")->ungrabbable);
  // The pot is already seeded, so this second seed must be turned away without replacing the first
  // or being marked as planted.
  pot.AddSeed(SeedOf("Spare seed"));
  EXPECT_EQ(pot.GetCurrentSeed(), Find<GreenhouseSeedObjBehavior>("Seed")) << "one seed a pot";
  EXPECT_FALSE(SeedOf("Spare seed").planted());
  // The snap takes 0.25 s, so 0.3 s is just enough for the seed to be at the seat.
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(Find("Seed")->GetTransform()->GetPosition(),
                     Find("Pot/Seat")->GetTransform()->GetPosition()))
      << "snapped in a quarter of a second";

  pot.BreakPot();
  EXPECT_EQ(pot.GetState(), PotState::Seeded) << "only an empty pot breaks";

  // No frame runs between this call and the checks: the seed is hidden, the larva attached and the
  // event raised before Water returns.
  SeedOf("Seed").Water();
  EXPECT_FALSE(Find("Seed")->IsActiveSelf());
  EXPECT_EQ(pot.GetState(), PotState::LarvaeInside);
  EXPECT_EQ(larvae, 1);
  const Ref<LarvaeBody> larva = Find<LarvaeStoragePot>("Pot")->GetAttachedLarvae();
  ASSERT_TRUE(larva);
  // A potted larva is not consumable and its brain is flagged as being in a greenhouse pot. The
  // reset test below checks that both are undone when the larva leaves.
  EXPECT_FALSE(larva->vpObject->isConsumable);
  EXPECT_TRUE(
      VPEnemy::GetEnemyFromCollider(larva->bodyCollider).As<EnemyLarvaeBrain>()->inGreenhousePot);
}

// The lesson of the shipped garden, over the pots and seeds above.
const std::string kLesson = kGreenhouse + R"(, {"name": "Lesson", "components": {
  "VPScriptedSequenceGreenhouse": {"allPots": ["../Pot"], "allSeeds": ["../Seed", "../Spare seed"],
    "instructions": ["@dialogue/topiary_garden#gh_cb_intro", "@dialogue/topiary_garden#gh_cb_pot",
                     "@dialogue/topiary_garden#gh_cb_water", "@dialogue/topiary_garden#gh_cb_success"],
    "instructionReminders": [null, "@dialogue/topiary_garden#gh_pot_reminders",
                             "@dialogue/topiary_garden#gh_water_reminders", null],
    "fakeBush": "Hologram"}},
  "children": [{"name": "Hologram", "template": "@templates/npc/character", "active": false,
                "components": {"VPNpc": {"identity": "Vuzi", "registerIdentOnAwake": false}}}]})";

class GreenhouseLessonTest : public GreenhouseTest {
 protected:
  using Tag = VPScriptedSequenceGreenhouse::GreenhouseHologramTag;

  void SetUp() override {
    // GreenhouseTest::SetUp is passed over because it boots the scene without the lesson.
    PlayerTest::SetUp();
    BootOnFoot(kLesson);
    RunFrames(2);
  }
  static VPScriptedSequenceGreenhouse& Lesson() {
    return *Find<VPScriptedSequenceGreenhouse>("Lesson");
  }
  /// Listed and not yet done.
  static bool Listed(AllTaksEnum task) {
    // A finished task can stay among the rows while its completion is queued or animated, so
    // finding the row is not enough and those two states count as done.
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [&](const auto& row) {
      return row->myTaskEnum == task && row->taskState != TaskSystem::TaskState::InCompleteQueue &&
             row->taskState != TaskSystem::TaskState::Animated_Completed;
    });
  }
};

TEST_F(GreenhouseLessonTest, VuzisHologramTeachesInRankOrderUntilASeedIsWatered) {
  Lesson().PlayInstruction(Tag::Introduction);
  RunFrames(2);
  EXPECT_TRUE(Find("Hologram")->IsActiveSelf());
  Ref<VPNpc> vuzi;
  // The scene sets registerIdentOnAwake to false for this character, so being active is not enough
  // for the directory to know it; showing the hologram for the lesson has to register it as Vuzi.
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Vuzi, vuzi));
  EXPECT_EQ(vuzi, Find<VPNpc>("Hologram")) << "the hologram speaks for Vuzi";
  EXPECT_TRUE(Listed(AllTaksEnum::Topiary_Plant_a_YesFriend));
  EXPECT_TRUE(Lesson().instructionPlaying());

  Lesson().PlayInstruction(Tag::Pot);
  RunFrames(2);
  EXPECT_EQ(Lesson().GetCurrentInstruction(), Tag::Pot) << "a later step cuts an earlier one";
  // Introduction ranks below Pot, whose line is still playing, so the request is dropped and not
  // queued.
  Lesson().PlayInstruction(Tag::Introduction);
  RunFrames(2);
  EXPECT_EQ(Lesson().GetCurrentInstruction(), Tag::Pot) << "never the reverse while it plays";
  RunSeconds(4.0f);
  // The line must be over before the same step is asked for again, otherwise the check below would
  // pass on the first playing.
  ASSERT_FALSE(Lesson().instructionPlaying());
  Lesson().PlayInstruction(Tag::Pot);
  RunFrames(2);
  EXPECT_TRUE(Lesson().instructionPlaying()) << "the same step again once it is over";

  // Nothing calls PlayInstruction here. The lesson hears of the planting itself and cuts the Pot
  // line, which has only just restarted, with the Water one.
  PotOf("Pot").AddSeed(SeedOf("Seed"));
  RunFrames(2);
  EXPECT_EQ(Lesson().GetCurrentInstruction(), Tag::Water) << "planted, the seed wants water";
  RunSeconds(0.3f);
  // Watering ends the lesson: the larva hatches, the success line starts and the task is
  // completed, all within the next two frames.
  SeedOf("Seed").Water();
  RunFrames(2);
  EXPECT_EQ(PotOf("Pot").GetState(), PotState::LarvaeInside);
  EXPECT_TRUE(Lesson().HasFinished());
  EXPECT_EQ(Lesson().GetCurrentInstruction(), Tag::Success);
  EXPECT_FALSE(Listed(AllTaksEnum::Topiary_Plant_a_YesFriend)) << "the task is done";
  Lesson().PlayInstruction(Tag::Water);
  RunFrames(2);
  EXPECT_EQ(Lesson().GetCurrentInstruction(), Tag::Success) << "nothing plays after the end";
}

TEST_F(GreenhouseTest, AWateredSeedWhoseGroupSpawnsNoLarvaStaysInItsPot) {
  GreenhousePotObjBehavior& pot = PotOf("Dud pot");
  pot.AddSeed(SeedOf("Dud seed"));
  RunSeconds(0.3f);
  // The group has no larva to give, so the watering must change nothing: the seed stays visible,
  // the pot stays seeded and the failure is logged once.
  SeedOf("Dud seed").Water();
  EXPECT_EQ(CountLogged("spawned no larva"), 1);
  EXPECT_TRUE(Find("Dud seed")->IsActiveSelf());
  EXPECT_EQ(pot.GetState(), PotState::Seeded);
  EXPECT_FALSE(Find<LarvaeStoragePot>("Dud pot")->GetAttachedLarvae());
}

TEST_F(GreenhouseTest, ADeathResetTakesTheHatchedLarvaOutOfItsPotAtOnce) {
  // The hatchery's larva goes back to the pool with the reset; the pot must not go on holding it,
  // hidden there until some other group happens to borrow it again.
  GreenhousePotObjBehavior& pot = PotOf("Pot");
  pot.AddSeed(SeedOf("Seed"));
  RunSeconds(0.3f);
  SeedOf("Seed").Water();
  // The larva and its brain are fetched before the reset, because afterwards the pot no longer
  // leads to them.
  const Ref<LarvaeBody> larva = Find<LarvaeStoragePot>("Pot")->GetAttachedLarvae();
  ASSERT_TRUE(larva);
  const Ref<EnemyLarvaeBrain> brain =
      VPEnemy::GetEnemyFromCollider(larva->bodyCollider).As<EnemyLarvaeBrain>();
  ASSERT_TRUE(brain);

  // The checks below run with no frame in between, so the reset has to empty the pot within this
  // call. Both directions of the link must go: the pot's hold on the larva and the brain's on the
  // pot.
  Find<LarvaeSpawnGroup>("Hatchery")->DoReset();
  EXPECT_TRUE(brain->isInPool);
  EXPECT_EQ(pot.GetState(), PotState::Empty);
  EXPECT_FALSE(Find<LarvaeStoragePot>("Pot")->GetAttachedLarvae());
  EXPECT_FALSE(brain->GetActivePot());
  EXPECT_FALSE(brain->inGreenhousePot);
  EXPECT_TRUE(larva->vpObject->isConsumable);
  // A few frames more show that no later update fills the pot again.
  RunFrames(3);
  EXPECT_EQ(pot.GetState(), PotState::Empty);
}

TEST_F(GreenhouseTest, AnEmptyPotShattersAndIsWholeAgainTenSecondsLater) {
  GreenhousePotObjBehavior& pot = PotOf("Pot");
  // The shard is looked up before the break, while its path under the pot is sure to hold. The
  // last checks expect it to be back under that parent.
  const Ref<SceneObject> shard = Find("Pot/Shard");
  pot.BreakPot();
  EXPECT_EQ(pot.GetState(), PotState::Broken);
  EXPECT_FALSE(Find("Pot/Mesh")->IsActiveSelf());
  EXPECT_TRUE(shard->IsActiveSelf());
  EXPECT_TRUE(Find<VPObject>("Pot")->ungrabbable);
  // The pot is still broken at 9.8 s and whole at 10.2 s, which brackets the ten seconds without
  // depending on the exact frame.
  RunSeconds(9.8f);
  EXPECT_EQ(pot.GetState(), PotState::Broken);
  RunSeconds(0.4f);
  EXPECT_EQ(pot.GetState(), PotState::Empty);
  EXPECT_TRUE(Find("Pot/Mesh")->IsActiveSelf());
  EXPECT_FALSE(shard->IsActiveSelf());
  EXPECT_EQ(shard->GetTransform()->GetParent(), Find("Pot")->GetTransform())
      << "back under the pot";
  EXPECT_FALSE(Find<VPObject>("Pot")->ungrabbable);
}

}  // namespace
}  // namespace vp

#include "engine/physics/collider.h"

namespace vp {
namespace {

// The can hangs 1 m straight above the flower, within its ray of 2 m, and the sprout hangs 0.8 m
// above the pot. The two pairs are 2 m apart, so that watering one leaves the other alone.
constexpr char kBed[] = R"(
  {"name": "Flower", "position": [0, 0.2, 3], "components": {"RigidBody": {"isKinematic": true},
    "BoxCollider": {"size": [0.3, 0.3, 0.3]}, "VPObject": {"ungrabbable": true},
    "PlantObjBehavior": {"sapling": "Sapling"}}, "children": [{"name": "Sapling"}]},
  {"name": "Can", "position": [0, 1.2, 3], "components": {"RigidBody": {"isKinematic": true},
    "VPObject": {}, "WaterCanObjBehavior": {"spout": "Spout", "rayDistance": 2}},
   "children": [{"name": "Spout"}]},
  {"name": "Pot", "position": [2, 0.2, 3], "components": {"RigidBody": {"isKinematic": true},
    "BoxCollider": {"size": [0.3, 0.3, 0.3]}, "VPObject": {}, "PotObjBehavior": {}}},
  {"name": "Sprout", "position": [2, 1, 3], "components": {"RigidBody": {"isKinematic": true},
    "BoxCollider": {"size": [0.2, 0.2, 0.2]}, "VPObject": {}, "PlantObjBehavior": {}}})";

TEST_F(PlayerTest, ATippedCanGrowsAFlowerInTwoSecondsOfWatering) {
  BootOnFoot(kBed);
  const auto flower = Find<PlantObjBehavior>("Flower");
  const Vec3 full = Vec3::One();
  EXPECT_TRUE(IsNear(Find("Flower")->GetTransform()->GetLocalScale(), full * 0.15f))
      << "a flower starts as a sapling";
  ASSERT_FALSE(Find<WaterCanObjBehavior>("Can")->IsPouring());
  // Only the spout is turned, by 90 degrees about x, so that its forward axis points straight down
  // at the flower; that is enough for the can to count as pouring.
  Find("Can/Spout")->GetTransform()->SetLocalEuler({90, 0, 0});
  ASSERT_TRUE(Find<WaterCanObjBehavior>("Can")->IsPouring());
  RunSeconds(1.0f);
  // Water builds up by one unit for each second under the can, and the flower is satisfied at 2.
  EXPECT_NEAR(flower->GetWaterCount(), 1.0f, 0.05f);
  EXPECT_FALSE(flower->isSatisfied);
  // About one more second is needed, so a limit of 1.5 s also fails a flower that grows too
  // slowly.
  ASSERT_TRUE(RunUntil([&] { return flower->isSatisfied; }, 1.5f));
  EXPECT_NEAR(flower->GetWaterCount(), 2.0f, 0.05f);
  EXPECT_FALSE(Find("Flower/Sapling")->IsActiveSelf());
  EXPECT_FALSE(Find<VPObject>("Flower")->ungrabbable);
  const float grown = flower->GetGrowthCount();
  // The spout is still tipped and pouring here, so the unchanged growth shows that the flower
  // itself has stopped taking water.
  RunSeconds(0.5f);
  EXPECT_EQ(flower->GetGrowthCount(), grown) << "a grown flower takes no more water";
  // It ends at its sapling's size plus its own.
  EXPECT_TRUE(IsNear(Find("Flower")->GetTransform()->GetLocalScale(), full * 1.15f));
}

TEST_F(PlayerTest, APotCatchesAPlantAndPotsItIn075Seconds) {
  BootOnFoot(kBed);
  const auto pot = Find<PotObjBehavior>("Pot");
  const auto sprout = Find<PlantObjBehavior>("Sprout");
  // The handler is called directly, because the pot in this scene has only a solid box and no
  // trigger volume to catch the plant.
  pot->OnPotTriggerEnter(*Find<Collider>("Sprout"));
  EXPECT_TRUE(pot->IsPlanting());
  EXPECT_TRUE(sprout->isPotted);
  // With the 0.1 s below this makes 0.7 s and then 0.8 s, on either side of the 0.75 s that the
  // planting takes.
  RunSeconds(0.7f);
  EXPECT_TRUE(pot->IsPlanting());
  RunSeconds(0.1f);
  EXPECT_FALSE(pot->IsPlanting());
  // The pot becomes the child and the plant the parent, so whoever moves the pair has to move the
  // plant.
  EXPECT_EQ(Find("Pot")->GetTransform()->GetParent(), Find("Sprout")->GetTransform())
      << "pot and plant move as one";
  EXPECT_NEAR(Find("Sprout")->GetTransform()->GetPosition().y, 0.2f, 0.03f)
      << "dropped into the pot's bottom";
  pot->OnPotTriggerEnter(*Find<Collider>("Flower"));
  EXPECT_EQ(Find<PlantObjBehavior>("Flower")->isPotted, false) << "a pot holds one plant";

  // Breaking lets the plant go: it is no longer potted, it remembers that its pot broke, and its
  // body is handed back to physics.
  pot->BreakPot();
  EXPECT_FALSE(sprout->isPotted);
  EXPECT_TRUE(sprout->potHasBroken);
  EXPECT_FALSE(Find("Pot")->IsActiveSelf());
  EXPECT_FALSE(Find<RigidBody>("Sprout")->IsKinematic());
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// Here neither AddSeed nor Water is called. The seed has to reach the pot by falling and the water
// by the can's own ray, which tests the colliders and wiring inside the templates. The bench is
// 0.1 thick and centred at -0.05, so its top is at y = 0, where the pot stands.
TEST_F(PlayerTest, ABundledSeedDroppedInABundledPotHatchesUnderTheBundledCan) {
  BootOnFoot(
      R"({"name": "Bench", "position": [0, -0.05, 3], "scale": [2, 0.1, 2], "layer": "ExteriorFixed",
      "static": true, "components": {"BoxCollider": {}}},
    {"name": "Greenhouse pot", "template": "@templates/topiary/greenhouse_pot", "position": [0, 0, 3]},
    {"name": "Greenhouse seed", "template": "@templates/topiary/greenhouse_seed", "position": [0, 1.2, 3]},
    {"name": "Watering can", "template": "@templates/topiary/watering_can", "position": [1.5, 1.3, 3],
     "components": {"RigidBody": {"isKinematic": true}}})");
  const auto pot = Find<GreenhousePotObjBehavior>("Greenhouse pot");
  // Even at a steady 1 m/s the seed would cover its 1.2 m in 1.2 s, so the 3 s limit leaves plenty
  // of room.
  Find<RigidBody>("Greenhouse seed")->SetVelocity({0, -1, 0});  // let go of
  ASSERT_TRUE(
      RunUntil([&] { return pot->GetState() == GreenhousePotObjBehavior::PotState::Seeded; }, 3.0f))
      << "the dropped seed falls into the pot's mouth";
  RunSeconds(0.5f);
  // The can is moved only after the seed is in and has had half a second to settle. It stands 0.3
  // m to the side of the pot and 1.3 m up, and the tilt of 70 degrees brings its spout over the
  // mouth.
  Find("Watering can")->GetTransform()->SetPose({0, 1.3f, 2.7f}, Quat::Euler(70, 0, 0));
  ASSERT_TRUE(RunUntil(
      [&] { return pot->GetState() == GreenhousePotObjBehavior::PotState::LarvaeInside; }, 3.0f))
      << "the can tipped over the pot waters the seed";
  EXPECT_TRUE(Find<LarvaeStoragePot>("Greenhouse pot")->GetAttachedLarvae());
}

}  // namespace
}  // namespace vp

#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"

namespace vp {
namespace {

TEST_F(GreenhouseTest, ASeededGreenhousePotCountsAtTheCrabsNose) {
  // The trigger is built in code 5 m beyond the pots, so none of them touches it at the start and
  // each entry is one that the test makes.
  const Ref<SceneObject> nose = SceneObject::Create("Crab nose");
  nose->GetTransform()->SetPosition({0, 0.3f, 8});
  nose->AddComponent<BoxCollider>()->SetTrigger(true);
  const auto trigger = nose->AddComponent<TopiaryCrabCollisionTrigger>();
  int enters = 0, exits = 0;
  trigger->OnPotEnter.Add(*trigger, [&] { ++enters; });
  trigger->OnPotExit.Add(*trigger, [&] { ++exits; });
  const Ref<Transform> pot = Find("Pot")->GetTransform();

  pot->SetPosition({0, 0.3f, 8});  // an empty pot is nothing to the crab
  RunFrames(3);
  EXPECT_EQ(enters, 0);
  // The pot leaves before it is seeded, so that its return is a fresh entry; a seed added inside
  // the box would test something else.
  pot->SetPosition({0, 0.3f, 3});
  RunFrames(3);
  PotOf("Pot").AddSeed(SeedOf("Seed"));
  RunSeconds(0.3f);
  pot->SetPosition({0, 0.3f, 8});
  RunFrames(3);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(trigger->IsValidPotInside());
  // A seeded pot is valid although it holds no larva yet. Code that acts on OnPotEnter must
  // therefore allow for an empty GetLarvaePot even while IsValidPotInside is true.
  EXPECT_FALSE(trigger->GetLarvaePot());
}

}  // namespace
}  // namespace vp
