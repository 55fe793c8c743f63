/*
 * Boots a small scene holding a furnace, a conveyor belt and a spawner, then runs the game by
 * frames or seconds and checks what each does to crates. Crates reach the furnace and belt by
 * being loaded inside their trigger boxes, while the spawner makes its own from a hidden template
 * once it is switched on. The last test chains all three and runs ten minutes of game time, so
 * that spawning, carrying and burning have to balance.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/hotel/merge/boiler_room_machinery.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

// The furnace's mouth and the belt's area lie apart, well away from the player.
constexpr std::string_view kBoiler = R"(
  {"name": "Furnace", "position": [20, 1, 20], "components": {
     "BoxCollider": {"isTrigger": true, "size": 1}, "FurnaceController": {
       "_burnAreaBounds": ".", "_fireParticles": ["FireA", "FireB", "FireC"]}},
   "children": [{"name": "FireA", "components": {"ParticleSystem": {}}},
                {"name": "FireB", "components": {"ParticleSystem": {}}},
                {"name": "FireC", "components": {"ParticleSystem": {}}}]},
  {"name": "Belt", "position": [30, 1, 20], "components": {
     "BoxCollider": {"isTrigger": true, "size": 2}, "ConveyorBeltController": {
       "_moveAreaBounds": ".", "_movementSpeed": 0.5}}},
  {"name": "Spawner", "active": false, "position": [40, 1, 20], "components": {"ConveyorSpawner": {
     "_spawnObjects": ["Crate"]}},
   "children": [{"name": "Crate", "template": "@templates/objects/crate"}]})";

class BoilerRoomTest : public GameTest {
 protected:
  void SetUp() override { BootWith(kBoiler); }

  // Loads a crate from the template and finds it again by name, so each name has to be new within
  // its test. The flag is set after loading, before the caller runs its frames. In the format
  // string the doubled braces stand for literal JSON braces.
  static Ref<VPObject> Drop(const char* name, Vec3 at, bool glitchable = true) {
    LoadObjects(fmt::format(R"({{"name": "{}", "template": "@templates/objects/crate",
        "position": [{}, {}, {}]}})",
                            name, at.x, at.y, at.z));
    const auto crate = Find<VPObject>(name);
    crate->isGlitchable = glitchable;
    return crate;
  }
};

TEST_F(BoilerRoomTest, OnlyGlitchableObjectsBurnAndEachFlaresAnotherFire) {
  const auto furnace = Find<FurnaceController>("Furnace");
  int burned = 0;
  furnace->OnObjBurned.Add(ListenerOwner::Forever(), [&] { ++burned; });
  Drop("Keep", {20, 1, 20}, false);
  RunFrames(3);
  EXPECT_EQ(burned, 0);

  // "Keep" still lies in the burn area, so a count of exactly one also shows that it goes on being
  // refused.
  Drop("BurnA", {20, 1, 20});
  RunFrames(3);
  EXPECT_EQ(burned, 1);
  const int first = furnace->GetLastFire();
  EXPECT_TRUE(furnace->IsFlaring(first));
  Drop("BurnB", {20, 1.2f, 20});
  RunFrames(3);
  EXPECT_EQ(burned, 2);
  EXPECT_NE(furnace->GetLastFire(), first);
  RunSeconds(1.0f);
  EXPECT_FALSE(furnace->IsFlaring(first));
}

TEST_F(BoilerRoomTest, TheBeltCarriesWhatLiesOnItAndForgetsWhatIsDestroyed) {
  const auto belt = Find<ConveyorBeltController>("Belt");
  const auto crate = Drop("OnBelt", {30, 1, 20});
  RunFrames(3);
  ASSERT_EQ(belt->GetAffectedObjects().size(), 1u);
  // The belt is placed without a rotation, so its push shows along z at the 0.5 set in the scene.
  EXPECT_NEAR(crate->rb->GetVelocity().z, 0.5f, 0.05f);
  // The crate is destroyed while still inside the trigger, so the belt has to drop it without the
  // crate ever being carried out.
  Destroy(crate->GetSceneObject());
  RunFrames(3);
  EXPECT_TRUE(belt->GetAffectedObjects().empty());
}

TEST_F(BoilerRoomTest, TheSpawnerDropsItsFirstCopyAfterThreeSecondsAndStopsWhenTold) {
  const auto spawner = Find<ConveyorSpawner>("Spawner");
  Find("Spawner")->SetActive(true);  // starts running now
  EXPECT_FALSE(Find("Spawner/Crate")->IsActiveSelf()) << "the template stays hidden";
  // Copies are made as children of the spawner, beside the template. The template is inactive and
  // so is not counted.
  const auto copies = [] {
    int active = 0;
    for (const auto& child : Find("Spawner")->GetTransform()->GetChildren()) {
      if (child->GetSceneObject()->IsActiveSelf()) ++active;
    }
    return active;
  };
  // 2.8 and then 3.2 seconds after the start bracket the three-second delay.
  RunSeconds(2.8f);
  EXPECT_EQ(copies(), 0);
  RunSeconds(0.4f);
  EXPECT_EQ(copies(), 1);
  spawner->StopSpawning();
  RunSeconds(6.0f);
  EXPECT_EQ(copies(), 1);
}

// The spawner drops a copy onto the belt every few seconds and takes none back: only the furnace at
// the belt's end frees them, so however long the room runs, the copies alive stay few.
TEST_F(BoilerRoomTest, TenMinutesOfTheBeltKeepOnlyAFewCopiesAlive) {
  // The spawner stands at z 0 on a belt reaching from -1 to 11, and the furnace's box spans 10.25
  // to 11.75, so the belt itself carries each copy into the fire.
  LoadObjects(R"(
    {"name": "Long belt", "position": [-40, 1, 5], "components": {
       "BoxCollider": {"isTrigger": true, "size": [2, 2, 12]}, "ConveyorBeltController": {
         "_moveAreaBounds": ".", "_movementSpeed": 0.5}}},
    {"name": "Belt furnace", "position": [-40, 1, 11], "components": {
       "BoxCollider": {"isTrigger": true, "size": 1.5}, "FurnaceController": {
         "_burnAreaBounds": ".", "_fireParticles": ["Fire"]}},
     "children": [{"name": "Fire", "components": {"ParticleSystem": {}}}]},
    {"name": "Belt spawner", "active": false, "position": [-40, 1.5, 0], "components": {
       "ConveyorSpawner": {"_spawnObjects": ["Part"]}},
     "children": [{"name": "Part", "template": "@templates/objects/crate"}]})");
  const Ref<FurnaceController> furnace = Find<FurnaceController>("Belt furnace");
  int burned = 0;
  furnace->OnObjBurned.Add(ListenerOwner::Forever(), [&] { ++burned; });
  Find("Belt spawner")->SetActive(true);
  const auto alive = [] {
    int copies = 0;
    for (const auto& child : Find("Belt spawner")->GetTransform()->GetChildren()) {
      if (child->GetSceneObject()->IsActiveSelf()) ++copies;
    }
    return copies;
  };
  // The peak is sampled once a second, since a count at the end alone could miss a pile-up. A ride
  // of 22 seconds with a copy every three gives about 7.3, hence the bound of 8.
  int most = 0;
  for (int minute = 0; minute < 10; ++minute) {
    for (int second = 0; second < 60; ++second) {
      RunSeconds(1.0f);
      most = std::max(most, alive());
    }
  }
  // A copy rides 11 m at half a metre a second; one comes every three to five seconds.
  EXPECT_LE(most, 8);
  // At the slowest pace 600 seconds bring about 120 copies, and some five are still riding at the
  // end, which leaves 110 with a little to spare.
  EXPECT_GE(burned, 110);
}

}  // namespace
}  // namespace vp
