/*
 * Exercises a field of falling platforms that appear near the mech, live for a set time and return
 * to pools for reuse. The scene builder takes a density and a life, so a test can begin with a
 * full field or an empty one and choose whether platforms die while it watches. Spawning happens
 * as the game runs, so counts are read after a few frames. The remaining checks cover switched-off
 * objects, a search that finds no place, and a reset.
 */
#include "game/chapters/endgame/climb/falling_plat_field.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/physics/rigid_body.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "support/player_test.h"

namespace vp {
namespace {

TEST(FallingPlatBandTest, TheSpawnBandStaysWithinThePath) {
  FallingPlatField::FallingPlatTemplate plat;
  plat.SpawnBandLength = 0.4f;
  struct Case {
    float mechT, bias, lower, upper;
  };
  // The band is 0.4 long and centred on the mech: 0.5 gives 0.3 to 0.7. Near an end it slides
  // instead of shrinking, so 0.95 gives 0.6 to 1 and not 0.75 to 1.15. A bias of 0.5 raises it by
  // 0.2, half its length.
  for (const Case c : {Case{0.1f, 0, 0, 0.4f}, Case{0.95f, 0, 0.6f, 1}, Case{0.5f, 0, 0.3f, 0.7f},
                       Case{0.5f, 0.5f, 0.5f, 0.9f}}) {
    plat.SpawnBandUpwardBias = c.bias;
    const auto [lower, upper] = FallingPlatField::SpawnBand(plat, c.mechT);
    EXPECT_NEAR(lower, c.lower, 1e-5f) << c.mechT;
    EXPECT_NEAR(upper, c.upper, 1e-5f) << c.mechT;
  }
}

/// A field 30 m up from the mech's feet, with one kind of platform made of two objects.
std::string Field(float density, float life) {
  // Doubled braces are literal ones for fmt. The three single pairs take the density, then the
  // life twice, so the minimum and maximum are equal and lifetimes do not vary. Fall and turn
  // speeds are fixed in the same way, which lets tests predict movement.
  return fmt::format(R"(
    {{"name": "Plat path", "template": "@templates/splines/straight", "rotation": [-90, 0, 0], "scale": [1, 1, 5]}},
    {{"name": "Plat folder", "children": [
      {{"name": "Slab", "components": {{"BoxCollider": {{"size": [2, 0.3, 2]}}}}}},
      {{"name": "Beam", "components": {{"BoxCollider": {{"size": [3, 0.3, 1]}}}}}}]}},
    {{"name": "Field", "components": {{"FallingPlatField": {{"FieldPath": "#Plat path:BezierSpline",
      "DissolveInCurve": [[0, 0], [1, 1]], "DissolveOutCurve": [[0, 0], [1, 1]], "GlobalDensityModifier": {},
      "PlatformTemplates": [{{"Name": "Debris", "TemplateObjectFolder": "#Plat folder", "MaxInstances": 3,
        "DensityCurveOverField": [[0, 1], [1, 1]], "SpawnBandLength": 0.4, "FieldRadiusCurve": [[0, 6], [1, 6]],
        "MinRadiusMult": 1, "MinDistFromPlayer": 2, "MinFallSpeed": 1, "MaxFallSpeed": 1,
        "MinRotSpeed": 90, "MaxRotSpeed": 90, "MinLife": {}, "MaxLife": {}, "DissolveInDur": 0.2, "DissolveOutDur": 0.2}}]}}}}}})",
                     density, life, life);
}

class FallingPlatFieldTest : public PlayerTest {
 protected:
  // Inactive copies are included because those waiting in a pool would otherwise be missed.
  static std::vector<Ref<RigidBody>> Copies() {
    return Find("Field/Instances")
        ->GetTransform()
        ->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  }
};

TEST_F(FallingPlatFieldTest, EveryCopyIsMadeAtTheStartAndPlatformsLiveOutTheirLives) {
  BootWith(Field(1, 0.5f));
  RunFrames(2);
  // Three platforms over two objects need 1.5 copies of each, rounded up to 2, hence 4 in total.
  EXPECT_EQ(Copies().size(), 4u);  // two of each object, for three platforms
  const auto field = Find<FallingPlatField>("Field");
  EXPECT_EQ(field->CountActive(), 3);
  // Twice the 0.5 s life, so the first platforms are gone by then. An unchanged number of copies
  // shows that they were reused.
  RunSeconds(1.0f);  // they die and are made again from the pools
  EXPECT_EQ(field->CountActive(), 3);
  EXPECT_EQ(Copies().size(), 4u);
}

TEST_F(FallingPlatFieldTest, NothingSpawnsAtNoDensityAndADisabledObjectsCopiesDoNotReturn) {
  BootWith(Field(0, 0.3f));
  RunFrames(3);
  const auto field = Find<FallingPlatField>("Field");
  EXPECT_EQ(field->CountActive(), 0);

  field->SetGlobalDensityModifier(1);
  RunFrames(2);
  ASSERT_EQ(field->CountActive(), 3);
  const std::vector<Ref<RigidBody>> copies = Copies();
  Ref<RigidBody> slab;
  for (const Ref<RigidBody>& copy : copies) {
    if (copy->GetSceneObject()->GetName() == "Slab") slab = copy;
  }
  ASSERT_TRUE(slab);
  // Switching off one copy disables its whole template object, so neither slab may return. With
  // lives of 0.3 s, the slabs already out have died within the second that follows.
  field->SetTemplateObjectActive(slab, false);
  EXPECT_FALSE(field->IsTemplateObjectEnabled(slab));
  RunSeconds(1.0f);
  // Only the two beams are left to spawn.
  EXPECT_EQ(field->CountActive(), 2);
  field->SetTemplateObjectActive(slab, true);
  RunFrames(2);
  EXPECT_EQ(field->CountActive(), 3);
}

TEST_F(FallingPlatFieldTest, APlatformWithNoPlaceFarEnoughFromTheMechWaitsAndTheStepGoesOn) {
  // Density starts at zero so that nothing spawns before the distance limit is raised.
  BootWith(Field(0, 5));
  RunFrames(2);
  const auto field = Find<FallingPlatField>("Field");
  // Every place the field can draw lies within 40 m of the mech.
  field->PlatformTemplates[0].MinDistFromPlayer = 1000;
  field->SetGlobalDensityModifier(1);
  // A search without an end would hold the physics step for good: fail then rather than hang.
  std::atomic<bool> stepped = false;
  // The flag is atomic because two threads use it. The thread must be joined before it goes out of
  // scope, so an ASSERT that returns early must not be put between here and the join.
  std::thread watchdog([&] {
    // Polls every 100 ms up to 300 times, giving the step about 30 s. _Exit then ends the process
    // without waiting for the stuck main thread.
    for (int i = 0; i < 300 && !stepped; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!stepped) {
      std::fputs("The platform field never finished its physics step\n", stderr);
      std::_Exit(1);
    }
  });
  RunSeconds(0.5f);
  stepped = true;
  watchdog.join();
  EXPECT_EQ(field->CountActive(), 0);
  EXPECT_EQ(field->PlatformTemplates[0].NInactive, 3);  // the records all went back to the pool

  // Once places are far enough again, the platforms come.
  field->PlatformTemplates[0].MinDistFromPlayer = 2;
  RunFrames(2);
  EXPECT_EQ(field->CountActive(), 3);
}

TEST_F(FallingPlatFieldTest, AResetPutsEachLivePlatformBackAsItCameToLiveItsLifeAgain) {
  BootWith(Field(1, 5));
  RunFrames(2);
  const auto field = Find<FallingPlatField>("Field");
  struct Came {
    Ref<RigidBody> copy;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Came> came;
  // Copies the pose by value, since the live transforms go on falling.
  for (const auto& inst : field->PlatformTemplates[0].activeInstances) {
    came.push_back({inst->rb, inst->transform->GetPosition(), inst->transform->GetRotation()});
  }
  ASSERT_EQ(came.size(), 3u);
  RunSeconds(2.0f);  // fallen 2 m, turned 180 degrees
  VPGlobalEventRouter::Instance()->Respawn();
  RunFrames();
  ASSERT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 10.0f));
  const auto& live = field->PlatformTemplates[0].activeInstances;
  const auto find = [&](const Came& one) {
    // Matched by rigid body, not by index, so the check does not depend on the order of the live
    // list.
    return std::ranges::find(live, one.copy, [](const auto& inst) { return inst->rb; });
  };
  for (const Came& one : came) {  // a few steps after the wipe has lifted
    const auto inst = find(one);
    ASSERT_NE(inst, live.end());
    // At 1 m/s and 90 degrees per second, these limits allow half a second of movement since the
    // reset, far less than the 2 m already fallen.
    EXPECT_LT(Distance((*inst)->transform->GetPosition(), one.position), 0.5f);
    EXPECT_LT(Angle((*inst)->transform->GetRotation(), one.rotation), 45.0f);
  }
  // With 2 s before the reset, more than 5 s have now passed since the platforms first appeared.
  // They survive only if the reset restarted their 5 s lives.
  RunSeconds(3.0f);  // past the lives they began with
  for (const Came& one : came) EXPECT_NE(find(one), live.end()) << "died at its old time";
}

}  // namespace
}  // namespace vp
