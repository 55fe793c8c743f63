/*
 * Boots a small spa hub, puts the mech before a larva locker or calls its spawner directly, and
 * checks what follows second by second. A locker's Approach child decides when to open and its
 * Larvae child holds the encounter; results are counted through listeners on the level controller
 * and the spawner. The sequence test adds Daverud, whose current line is read back by the name of
 * its data. The wardrobe test boots a scene of its own, without larvae. Listeners are added before
 * the spawn they are to count, since a listener hears nothing that was raised before it.
 */
#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/components/pools/locker_spawner.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/spa/locker_larvae_sequence.h"
#include "game/enemies/robots/spa/locker_larvae_spawner.h"
#include "game/enemies/robots/spa/locker_object_spawner.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The hub with its Daverud, the locker sequence, a locker that the mech can step before and one far
// off; the larvae stay in their lockers until let out.
constexpr char kLockerRoom[] = R"(
  {"name": "Spa hub", "components": {"SpaLevelController": {}, "SteamManager": {}}},
  {"name": "Locker room Daverud", "template": "@templates/npc/daverud", "position": [4, 0, 4],
   "components": {"DaverudNpc": {"registerIdentOnAwake": true}}},
  {"name": "Locker beat", "components": {"LockerLarvaeSequence": {
    "ReactToLarvae": "@dialogue/spa_lockers#lockers_react",
    "openLockerHurry": "@dialogue/spa_lockers#lockers_open_hurry",
    "killLarvaeHurry": "@dialogue/spa_lockers#lockers_kill_hurry",
    "larvaeSpawnBark": "@dialogue/spa_lockers#lockers_spawn_barks",
    "larvaeKillBark": "@dialogue/spa_lockers#lockers_kill_barks"}}},
  {"name": "Near locker", "template": "@templates/enemies/spa/larva_locker", "position": [-20, 0, -3]},
  {"name": "Far locker", "template": "@templates/enemies/spa/larva_locker", "position": [30, 0, 30]})";

class SpaLockersTest : public PlayerTest {
 protected:
  /// The mech steps before the near locker.
  static void WalkUp() {
    // At z 0 the mech stands 3 m from the near locker at z -3 and about 58 m from the far one at
    // (30, 30), so one approach sets off the near locker alone.
    Switch().TeleportMechAndBody({-20, 0, 0}, Quat::Identity(), SpawnConfig::PossessingMech);
  }
  // The spawner sits on the template's Approach child, whereas LockerBehaviour is found on the
  // locker's root by its bare name.
  static Ref<LockerLarvaeSpawner> Spawner(std::string_view locker) {
    return Find<LockerLarvaeSpawner>(fmt::format("{}/Approach", locker));
  }
  static Ref<EnemyEncounterGroup> Larvae(std::string_view locker) {
    return Find<EnemyEncounterGroup>(fmt::format("{}/Larvae", locker));
  }
  static void KillAll(std::string_view locker) {
    // Five of damage finishes a larva in one call; the tests rely on this when they expect a
    // defeat within a few frames.
    for (const Ref<VPEnemy>& larva : Larvae(locker)->GetEnemies()) larva->TakeDamage(5, nullptr);
  }
  static std::string DaverudSays() {
    // Both the playback and its data are checked before the name is read, so a silent Daverud
    // fails a comparison instead of dereferencing null.
    const auto playing =
        Find<DaverudNpc>("Locker room Daverud")->dialogueSource->GetCurrentPlayBackInstance();
    return playing && playing->data ? playing->data->GetName() : "";
  }
};

TEST_F(SpaLockersTest, TheMechWalkingUpRattlesTheLockerASecondThenOpensItAndLetsTheLarvaeOut) {
  BootWith(kLockerRoom);
  const Ref<LockerLarvaeSpawner> spawner = Spawner("Near locker");
  int spawns = 0;
  int nextLocker = 0;
  SpaLevelController::i->OnLarvaeSpawn.Add(ListenerOwner::Forever(), [&] { ++spawns; });
  spawner->NextLarvaeLockerToSpawn.Add(ListenerOwner::Forever(), [&] { ++nextLocker; });
  RunSeconds(1.0f);
  EXPECT_FALSE(spawner->IsSpawned()) << "nobody near";
  WalkUp();
  // Half a second is inside the one-second rattle; the 0.7 s further down brings the total to 1.2
  // s, just past it.
  RunSeconds(0.5f);
  EXPECT_FALSE(Find<LockerBehaviour>("Near locker")->IsOpen()) << "still rattling";
  EXPECT_FALSE(spawner->IsSpawned());
  RunSeconds(0.7f);
  EXPECT_TRUE(Find<LockerBehaviour>("Near locker")->IsOpen());
  EXPECT_TRUE(spawner->IsSpawned());
  EXPECT_EQ(spawns, 1);
  EXPECT_EQ(Larvae("Near locker")->GetEnemies().size(), 2u);
  EXPECT_FALSE(Spawner("Far locker")->IsSpawned());
  // The locker opened about 1 s after the approach. This wait ends near 3.9 s, some 2.9 s after
  // the opening, and the next near 4.4 s, so the pair brackets a call due 3 s after the larvae
  // come out.
  RunSeconds(2.7f);
  EXPECT_EQ(nextLocker, 0);
  RunSeconds(0.5f);
  EXPECT_EQ(nextLocker, 1);
  spawner->SpawnLarvae();  // once only
  EXPECT_EQ(spawns, 1);
}

TEST_F(SpaLockersTest, AGrabLockerRattlesEveryThreeSecondsUntilItsDoorIsTakenAndStaysShut) {
  std::string room = kLockerRoom;
  // The 25 characters replaced are the whole searched text, including the brace that closes the
  // locker object, so the replacement has to close that object again after its four nested ones.
  // If the position in kLockerRoom is reworded, find returns npos and replace throws.
  room.replace(room.find(R"("position": [-20, 0, -3]})"), 25,
               R"("position": [-20, 0, -3], "overrides": {"Approach": {"components": {
                   "LockerLarvaeSpawner": {"spawnOnGrab": true}}}}})");
  BootWith(room);
  const Ref<LockerLarvaeSpawner> spawner = Spawner("Near locker");
  // The rattle turns the locker's root, so a rotation away from identity is how the test sees one.
  const Ref<Transform> body = Find("Near locker")->GetTransform();
  WalkUp();
  int rattles = 0;
  bool wasStill = true;
  // At 72 frames a second this is 7 s: long enough for rattles at 0, 3 and 6 s, too short for the
  // one due at 9 s.
  for (int frame = 0; frame < 72 * 7; ++frame) {
    RunFrames();
    const bool still = IsNear(body->GetRotation(), Quat::Identity(), 0.01f);
    // Counts the change from still to turned, not the turned frames, so a rattle lasting many
    // frames adds one. Starting with wasStill true lets the rattle at 0 s count as well.
    if (wasStill && !still) ++rattles;
    wasStill = still;
  }
  EXPECT_TRUE(spawner->IsRattling());
  EXPECT_EQ(rattles, 3) << "at 0, 3 and 6 s";
  EXPECT_FALSE(Find<LockerBehaviour>("Near locker")->IsOpen());
  EXPECT_FALSE(spawner->IsSpawned());
  spawner->SpawnLarvae();  // as the door's grab calls it
  // Runs from 7 s to 11 s, past the 9 s at which the next rattle would have begun.
  RunSeconds(4.0f);
  EXPECT_TRUE(IsNear(body->GetRotation(), Quat::Identity(), 0.01f)) << "no more rattles";
  EXPECT_FALSE(Find<LockerBehaviour>("Near locker")->IsOpen());
}

// A reset ends the defeat watch and the next-locker call too: after a reload and a second spawn
// one encounter's defeat is reported once, and a reset within 3 s calls no next locker.
TEST_F(SpaLockersTest, AResetStopsTheWatchAndTheNextLockerCall) {
  BootWith(kLockerRoom);
  const Ref<LockerLarvaeSpawner> spawner = Spawner("Far locker");
  int deaths = 0;
  int nextLocker = 0;
  SpaLevelController::i->OnLarvaeDie.Add(ListenerOwner::Forever(), [&] { ++deaths; });
  spawner->NextLarvaeLockerToSpawn.Add(ListenerOwner::Forever(), [&] { ++nextLocker; });
  // The mech is nowhere near this locker, so the direct call starts the spawn without an approach
  // or a rattle, and the 3 s to the next-locker call run from here.
  spawner->SpawnLarvae();
  RunSeconds(1.0f);
  spawner->DoReset();
  EXPECT_FALSE(spawner->IsSpawned());
  // Ends 4 s after the first spawn, beyond the 3 s at which its next-locker call would have come
  // had the reset not ended it.
  RunSeconds(3.0f);
  EXPECT_EQ(nextLocker, 0);
  spawner->SpawnLarvae();
  KillAll("Far locker");
  RunSeconds(0.5f);
  EXPECT_EQ(deaths, 1);
  // With the half second above this is 3.5 s after the second spawn, so that spawn's own call has
  // come, and it is the single one counted.
  RunSeconds(3.0f);
  EXPECT_EQ(nextLocker, 1);
}

TEST_F(SpaLockersTest, DaverudReactsToTheFirstLarvaeBarksAtTheNextAndCutsInOnADefeat) {
  BootWith(kLockerRoom);
  const Ref<LockerLarvaeSequence> beat = Find<LockerLarvaeSequence>("Locker beat");
  // The beat is started before the approach, so it is already running when the first larvae come
  // out.
  beat->ExecuteSequenceStart();
  WalkUp();
  RunSeconds(1.3f);  // the near locker opens
  ASSERT_TRUE(beat->AreLarvaeSpawned());
  RunFrames(2);
  EXPECT_EQ(DaverudSays(), "lockers_react");
  // The count goes by encounters, not by single larvae: the near locker lets out two larvae and
  // adds one, and the far locker then makes it two.
  EXPECT_EQ(beat->GetLarvaeCount(), 1);
  RunSeconds(3.5f);
  Spawner("Far locker")->SpawnLarvae();
  RunFrames(2);
  EXPECT_EQ(DaverudSays(), "lockers_spawn_1");
  EXPECT_EQ(beat->GetLarvaeCount(), 2);
  RunSeconds(2.0f);
  KillAll("Far locker");
  RunFrames(3);
  // The defeat comes about two seconds after the spawn bark was asked for, and its own bark has to
  // be the current line three frames later.
  EXPECT_EQ(DaverudSays(), "lockers_killed_1");
  EXPECT_EQ(beat->GetLarvaeCount(), 1);
  KillAll("Near locker");
  RunFrames(3);
  EXPECT_EQ(beat->GetLarvaeCount(), 0);
  RunSeconds(20.0f);  // nobody left: no kill reminders
  EXPECT_EQ(CountLogged("lockers_kill_hurry"), 0);
  // Running out of larvae does not end the beat; it plays on until EndSequence is called.
  EXPECT_TRUE(beat->IsPlayingOrPaused());
  beat->EndSequence();
  RunFrames(2);
  EXPECT_FALSE(beat->IsPlayingOrPaused());
}

TEST_F(SpaLockersTest, ClothesComeByFourRollsAndTwoOrMoreAreReported) {
  BootWith(R"({"name": "Wardrobe", "components": {
      "LockerObjectPool": {"shoeObjects": "Shoes", "coatObjects": "Coats", "drawerObjects": "Drawer", "hatObjects": "Hats"},
      "LockerObjectSpawner": {"pool": ".", "drawerSpawn": "Shelf", "hatSpawn": "Shelf", "coatSpawn": "Rail", "shoeSpawn": "Floor", "spawnChance": 101}},
    "children": [
      {"name": "Shoes", "components": {"LockerSpawner": {"objectPool": ["@templates/objects/ball"]}}},
      {"name": "Coats", "components": {"LockerSpawner": {"objectPool": ["@templates/objects/ball"]}}},
      {"name": "Drawer", "components": {"LockerSpawner": {"objectPool": ["@templates/objects/ball"]}}},
      {"name": "Hats", "components": {"LockerSpawner": {"objectPool": ["@templates/objects/ball"]}}},
      {"name": "Shelf", "position": [0, 1.5, 0]}, {"name": "Rail", "position": [0, 1, 0]}, {"name": "Floor"}]},
    {"name": "Empty wardrobe", "components": {
      "LockerObjectPool": {"shoeObjects": "Shoes", "coatObjects": "Shoes", "drawerObjects": "Shoes", "hatObjects": "Shoes"},
      "LockerObjectSpawner": {"pool": ".", "drawerSpawn": ".", "hatSpawn": ".", "coatSpawn": ".", "shoeSpawn": ".", "spawnChance": 0}},
    "children": [{"name": "Shoes", "components": {"LockerSpawner": {"objectPool": ["@templates/objects/ball"]}}}]})");
  // With a chance of 101 all four rolls succeed here, and with 0 none does, so neither wardrobe
  // depends on luck.
  const Ref<LockerObjectSpawner> full = Find<LockerObjectSpawner>("Wardrobe");
  int reports = 0;
  full->OnObjectSpawned.Add(ListenerOwner::Forever(), [&] { ++reports; });
  full->SpawnObject();
  // Four garments came out of one call, yet the listener hears a single report for the lot.
  EXPECT_EQ(reports, 1);
  // The drawer and the hat share the Shelf as their spawn point, hence two children there against
  // one on the Rail and one on the Floor.
  EXPECT_EQ(Find("Wardrobe/Shelf")->GetTransform()->GetChildCount(), 2);
  EXPECT_EQ(Find("Wardrobe/Rail")->GetTransform()->GetChildCount(), 1);
  EXPECT_EQ(Find("Wardrobe/Floor")->GetTransform()->GetChildCount(), 1);
  full->SpawnObject();  // once per locker
  EXPECT_EQ(Find("Wardrobe/Shelf")->GetTransform()->GetChildCount(), 2);

  const Ref<LockerObjectSpawner> empty = Find<LockerObjectSpawner>("Empty wardrobe");
  empty->SpawnObject();
  // The spawn points of this wardrobe are the wardrobe itself, so a garment would become its
  // child. The one child counted is the Shoes pool from the scene.
  EXPECT_EQ(Find("Empty wardrobe")->GetTransform()->GetChildCount(), 1);
}

}  // namespace
}  // namespace vp
