/*
 * Takes hover drones from spawning through aggro, attack, damage, capture and death, mostly by
 * stepping time and reading the state machine. A group draws its drones from the manager's pool,
 * and the manager can forbid spawning, move them or kill them together. Groups placed 60 m away
 * stay idle, so what happens to their drones comes from the test; nearer ones are used where the
 * drone itself must notice the mech. Resetting a drone gives it back full health and the idle
 * state.
 */
#include <ranges>
#include "engine/physics/rigid_body.h"

#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_pool.h"

#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/drone/aim_and_kill_drone.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/drone_pool.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using State = HoverDroneBrain::HoverDroneState;

class HoverDroneTest : public ArmsTest {
 protected:
  /// A group of two at 30 m in front of the mech, unless told where.
  static Ref<HoverDroneSpawnGroup> PossessWithGroup(Vec3 at = {0, 3, 30}, int count = 2) {
    Possess(fmt::format(R"({{"name": "Drones", "position": [{}, {}, {}], "components": {{
      "HoverDroneSpawnGroup": {{"numToSpawn": {}, "enabledOnStart": true}}}}}})",
                        at.x, at.y, at.z, count));
    return Find<HoverDroneSpawnGroup>("Drones");
  }

  // Returns a separate list, since the group drops a drone from its own when it dies; tests can go
  // on checking or resetting that drone through this one.
  static std::vector<Ref<HoverDroneBrain>> Drones(const HoverDroneSpawnGroup& group) {
    std::vector<Ref<HoverDroneBrain>> drones;
    for (Ref<VPEnemy> enemy : group.GetEnemies()) drones.push_back(enemy.As<HoverDroneBrain>());
    return drones;
  }

  static Ref<DroneManager> Manager() { return DroneManager::I(); }
};

TEST_F(HoverDroneTest, GroupPlacesItsDronesOnTheRingAtItsHeight) {
  const auto group = PossessWithGroup();
  const auto drones = Drones(*group);
  ASSERT_EQ(drones.size(), 2u);
  for (Ref<HoverDroneBrain> drone : drones) {
    const Vec3 offset = drone->GetTransform()->GetPosition() - Vec3(0, 3, 30);
    EXPECT_NEAR(offset.y, 0.0f, 0.3f);
    EXPECT_GE(offset.Length(), 2.7f);
    EXPECT_LE(offset.Length(), 5.3f);
    EXPECT_EQ(drone->GetState(), State::Idle) << "40 m away is beyond its aggro radius";
    EXPECT_FALSE(drone->IsAggroed());
  }
}

TEST_F(HoverDroneTest, AggroesWithinItsRadiusThenPositionsAimsChargesAndFires) {
  const auto group = PossessWithGroup({0, 3, 12}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  RunFrames(2);
  EXPECT_TRUE(drone->IsAggroed());
  ASSERT_TRUE(RunUntil([&] { return drone->GetState() == State::Aiming; }, 15.0f));
  const Vec3 target = VPPlayerGlobals::I->GetPlayerTarget()->GetPosition();
  const float distance = Distance(drone->GetTransform()->GetPosition(), target);
  EXPECT_LT(distance, 20.0f);
  ASSERT_TRUE(RunUntil([&] { return drone->GetState() == State::ChargingAttack; }, 10.0f));
  // With the wait below, this brackets the charge: still charging after 1.6 s, attacking at most
  // half a second later. Afterwards the drone looks for a new position, which closes the attack
  // cycle.
  RunSeconds(1.6f);
  EXPECT_EQ(drone->GetState(), State::ChargingAttack);
  ASSERT_TRUE(RunUntil([&] { return drone->GetState() == State::Attacking; }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return drone->GetState() == State::MovingToAttackPosition; }, 3.0f));
}

TEST_F(HoverDroneTest, HitsCountHalfASecondApartCallBackupOnceAndKill) {
  const auto group = PossessWithGroup({0, 3, 60});
  const auto drones = Drones(*group);
  int killed = 0;
  Manager()->onDroneKilled.Add(*group, [&](HoverDroneBrain&) { ++killed; });

  // Takes half of the 5 health. At 60 m the second drone does not notice the mech by itself, so
  // its aggro can only come from this hit.
  drones[0]->TakeDamage(2.5f, nullptr);
  EXPECT_EQ(drones[0]->GetRemainingHealth(), 2.5f);
  EXPECT_TRUE(drones[1]->IsAggroed()) << "the backup call aggroes the group";
  EXPECT_EQ(drones[0]->GetState(), State::MovingToAttackPosition);
  drones[0]->TakeDamage(1.0f, nullptr);
  EXPECT_EQ(drones[0]->GetRemainingHealth(), 2.5f) << "within the half second";
  EXPECT_EQ(drones[0]->GetDamageState(), HoverDroneBrain::DamageState::Two);

  // Passes the half second in which further damage is ignored. The 3.0 that follows is more than
  // the 2.5 left and kills.
  RunSeconds(0.6f);
  drones[0]->TakeDamage(3.0f, nullptr);
  EXPECT_EQ(killed, 1);
  EXPECT_TRUE(drones[0]->IsDefeated());
  EXPECT_FALSE(drones[0]->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(group->GetEnemies().size(), 1u);

  // Revives the same drone the group has dropped, so health, damage state, visibility and grabbing
  // all have to be restored by the reset itself.
  drones[0]->DoReset();
  EXPECT_EQ(drones[0]->GetState(), State::Idle);
  EXPECT_EQ(drones[0]->GetRemainingHealth(), 5.0f);
  EXPECT_EQ(drones[0]->GetDamageState(), HoverDroneBrain::DamageState::Zero);
  EXPECT_TRUE(drones[0]->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(drones[0]->GetObjectBase()->ungrabbable);
}

TEST_F(HoverDroneTest, ForcedDelayedDeathIsDefeatedOnlyOnceHidden) {
  const auto group = PossessWithGroup({0, 3, 60}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  // The state turns to Dead at once, but the defeat counts only after the 0.75 s offset, when the
  // drone is hidden. Code that waits for a death has to choose between the two.
  drone->TakeDamage(5.0f, /*explode=*/true, /*deathOffset=*/0.75f, nullptr, /*force=*/true);
  EXPECT_EQ(drone->GetState(), State::Dead);
  EXPECT_FALSE(drone->IsDefeated()) << "still shown while the delay runs";
  RunSeconds(0.8f);
  EXPECT_TRUE(drone->IsDefeated());
  EXPECT_TRUE(group->isDefeated);
}

TEST_F(HoverDroneTest, AskingMoreThanThePoolHoldsMakesNamedCopies) {
  const auto group = PossessWithGroup({0, 3, 60}, 8);
  EXPECT_EQ(Manager()->GetPool()->GetStretchedCapacity(), 8);
  // One message per added copy: 8 asked for and 2 made fits a pool of six. The copies carry on the
  // numbering with 6 and 7, so the last drone is number 7.
  EXPECT_EQ(CountLogged("Consider spawning fewer drone"), 2);
  EXPECT_EQ(Drones(*group).back()->GetSceneObject()->GetName(), "Pooled Drones 7");
}

TEST_F(HoverDroneTest, ForbiddenSpawnIsNotCountedAsOne) {
  Possess(R"({"name": "Drones", "position": [0, 3, 60], "components": {
    "HoverDroneSpawnGroup": {"numToSpawn": 2}}})");
  const auto group = Find<HoverDroneSpawnGroup>("Drones");
  Manager()->SetIsSpawningAllowed(false);
  // Repeat spawns are skipped in both calls. If the refused attempt were recorded as a spawn, the
  // second call would be taken for a repeat and bring out nothing.
  EXPECT_FALSE(group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns));
  EXPECT_EQ(CountLogged("Restricted From Spawning By DroneManager!"), 1);
  EXPECT_EQ(group->spawnStatus, BaseEnemyGroup::SpawnStatus::NotSpawned);
  Manager()->SetIsSpawningAllowed(true);
  EXPECT_TRUE(group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns));
  EXPECT_EQ(group->GetEnemies().size(), 2u);
}

TEST_F(HoverDroneTest, KillAllAndWarpSkipDefeatedDrones) {
  const auto group = PossessWithGroup({0, 3, 60}, 3);
  const auto drones = Drones(*group);
  drones[0]->Kill();
  const Vec3 before = drones[1]->GetTransform()->GetPosition();
  // The vector is added to each position and is not a destination, so x grows by 100 from wherever
  // the drone was.
  Manager()->WarpAllDrones({100, 0, 0});
  EXPECT_NEAR(drones[1]->GetTransform()->GetPosition().x, before.x + 100.0f, 1e-3f);
  Manager()->TryKillAllDrones();
  for (Ref<HoverDroneBrain> drone : drones) EXPECT_TRUE(drone->IsDefeated());
  EXPECT_TRUE(group->isDefeated);
}

TEST_F(HoverDroneTest, GlobsWeighItDown) {
  const auto group = PossessWithGroup({0, 3, 60}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  const Ref<HoverDroneLocomotion> locomotion = drone->GetLocomotion();
  const float mass = locomotion->GetRigidBody()->GetMass();
  // Each further glob takes a quarter of the working force, and the fourth leaves almost none.
  // With four attached, the drone falls under gravity at five times its mass; the reset has to
  // undo that too.
  const float expected[] = {0.752f, 0.502f, 0.252f, 0.002f};
  for (float working : expected) {
    drone->attachDogGlob(Spawn<PuppetProjectile>("Glob"));
    EXPECT_NEAR(locomotion->GetWorkingForceLerp(), working, 1e-5f);
  }
  EXPECT_TRUE(locomotion->GetRigidBody()->UsesGravity());
  EXPECT_NEAR(locomotion->GetRigidBody()->GetMass(), mass * 5.0f, 1e-3f);
  drone->DoReset();
  EXPECT_EQ(locomotion->GetWorkingForceLerp(), 1.0f);
  EXPECT_FALSE(locomotion->GetRigidBody()->UsesGravity());
}

TEST_F(HoverDroneTest, AimAndKillClusterFiresOneAimedShotPerDroneAfterItsCharge) {
  // The empty entry between the two drones must be passed over without losing the one after it. A
  // spread angle of 0 keeps the shots exactly on their aim, which the direction check needs.
  Possess(
      R"({"name": "Cluster", "components": {"AimAndKillCluster": {"killDrones": ["A", null, "B"]}},
    "children": [
      {"name": "A", "position": [5, 4, 20], "components": {"AimAndKillDrone": {"targetType": "Mech",
        "ensureKill": true, "cannon": "Cannon", "chargePFX": "Charge"}}, "children": [
        {"name": "Cannon", "components": {"LaserCannon": {"firePoint": ".", "spreadAngle": 0}}},
        {"name": "Charge", "components": {"ParticleSystem": {"playOnWake": false}}}]},
      {"name": "B", "position": [-5, 4, 20], "components": {"AimAndKillDrone": {"targetType": "Mech",
        "ensureKill": true, "cannon": "Cannon", "chargePFX": "Charge"}}, "children": [
        {"name": "Cannon", "components": {"LaserCannon": {"firePoint": ".", "spreadAngle": 0}}},
        {"name": "Charge", "components": {"ParticleSystem": {"playOnWake": false}}}]}]})");
  const auto activeBolts = [] {
    // Includes inactive objects because pooled bolts may be switched off, then keeps only those in
    // flight. The filter is lazy, so each use searches afresh.
    return FindAllInScenes<RicochetProjectileLaser>(Search::IncludeInactive) |
           std::views::filter([](Ref<RicochetProjectileLaser> bolt) { return bolt->IsActive(); });
  };
  const auto countBolts = [&] { return std::ranges::distance(activeBolts()); };
  Find<AimAndKillCluster>("Cluster")->Kill();
  // No bolt at 0.4 s and both at 0.6 s puts the end of the charge between the two.
  RunSeconds(0.4f);
  EXPECT_EQ(countBolts(), 0);
  RunSeconds(0.2f);
  ASSERT_EQ(countBolts(), 2);
  const Vec3 eye = VPPlayerGlobals::I->mech->eyeCenter->GetPosition();
  for (Ref<RicochetProjectileLaser> bolt : activeBolts()) {
    const Vec3 toEye = (eye - bolt->GetTransform()->GetPosition()).Normalized();
    // For unit vectors this allows an angle of about 2.5 degrees between the bolt's flight and the
    // line to the eye.
    EXPECT_GT(Dot(bolt->GetTransform()->GetForward(), toEye), 0.999f);
  }
}

TEST_F(HoverDroneTest, AGlobSticksAsEnemyAndPopsWithTheDrone) {
  // Radii of 0 put the drone on the group's own position instead of on a ring, in the path of the
  // shot.
  Possess(R"({"name": "Drones", "position": [0.2, 1.2, 3], "components": {"HoverDroneSpawnGroup": {
    "numToSpawn": 1, "spawnRadii": {"min": 0, "max": 0}, "enabledOnStart": true}}})");
  Mount(*Mech().puppetTool);
  const Ref<HoverDroneBrain> drone = Drones(*Find<HoverDroneSpawnGroup>("Drones")).at(0);
  drone->GetTransform()->SetPosition({0.2f, 1.2f, 3.0f});
  Mech().puppetTool->FireProjectile(20.0f);
  const PuppetProjectile& glob = *Mech().puppetTool->GetProjectilePool().at(0);
  ASSERT_TRUE(
      RunUntil([&] { return glob.attachType == PuppetProjectile::AttachType::Enemy; }, 0.5f));
  EXPECT_EQ(glob.attachedEnemy, drone);
  EXPECT_EQ(drone->GetAttachedGlobCount(), 1);
  EXPECT_GE(glob.expireDuration, 10.0f);
  EXPECT_LE(glob.expireDuration, 25.0f);
  EXPECT_NEAR(drone->GetLocomotion()->GetWorkingForceLerp(), 0.752f, 1e-5f);
  drone->Kill();
  // The glob would last at least 10 s by itself, so vanishing within 2 s shows that the drone's
  // death popped it.
  EXPECT_LT(SecondsUntil([&] { return !glob.isSpawned; }), 2.0f);
}

TEST_F(HoverDroneTest, ItsTicksAndTheSearchAllocateNothing) {
  const auto group = PossessWithGroup({0, 3, 12}, 2);
  // Lets the setup of the first frames happen before counting, so that only the repeated work is
  // measured: 50 rounds for two drones.
  RunFrames(3);
  const auto drones = Drones(*group);
  const int allocations = CountAllocations([&] {
    for (int i = 0; i < 50; ++i) {
      for (Ref<HoverDroneBrain> drone : drones) {
        drone->PoolTick();
        drone->FindAttackTargetPos(/*force=*/false);
      }
    }
  });
  EXPECT_EQ(allocations, 0);
}

TEST_F(HoverDroneTest, AHumWhoseEmitterWentBackToItsPoolLeavesItAloneAndStartsAgainAfterASlowDown) {
  const auto group = PossessWithGroup({0, 3, 60}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  const Ref<RigidBody> body = drone->GetSceneObject()->FindComponent<RigidBody>();
  const auto& pool = *VPGlobals::I->audioManager->spatializedPool;
  // The group's only drone plays the only hum.
  const auto hum = [&]() -> Ref<VPAudio::VPAudioEmitter> {
    for (Ref<VPAudio::VPAudioEmitter> emitter : pool.GetActiveEmitters()) {
      // An emitter may not have played anything yet, so the event is tested before its name is
      // read.
      if (emitter->lastPlayedEvent && emitter->IsPlaying() &&
          emitter->lastPlayedEvent->GetName() == "HoverDroneMovement")
        return emitter;
    }
    return nullptr;
  };
  const auto fly = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // Set again before each frame, so that the drone's own steering cannot slow it down in
      // between.
      body->SetVelocity({6, 0, 0});
      RunFrames(1);
    }
  };
  fly(10);
  const Ref<VPAudio::VPAudioEmitter> first = hum();
  ASSERT_TRUE(first) << "a drone flying at 6 m/s hums";

  // The pool takes the emitter back, as when it is stolen for another sound.
  first->Stop();
  RunFrames(3);
  // A marker: a drone still holding the lost emitter would write its own pitch over the 1.0 while
  // it flies on.
  first->GetBackingData().pitch = 1.0f;
  fly(10);
  EXPECT_EQ(first->GetBackingData().pitch, 1.0f) << "the drone leaves the emitter it lost alone";
  // The lost hum does not have to return during steady flight; it takes a slow-down and a new
  // start, which these ten frames at rest provide.
  for (int i = 0; i < 10; ++i) {
    body->SetVelocity({0, 0, 0});
    RunFrames(1);
  }
  fly(10);
  EXPECT_TRUE(hum()) << "slowed down and off again, it hums again";
}

TEST_F(HoverDroneTest, ThePlazasYardSendsOutItsPairAndIsDefeatedWithThem) {
  BootToLevel();
  const auto encounter = Find<EnemyEncounterGroup>("Yard encounter");
  const auto drones = Find<HoverDroneSpawnGroup>("Yard drones");
  EXPECT_TRUE(drones->GetEnemies().empty()) << "nobody has walked in yet";
  encounter->EnableAndSpawn();
  ASSERT_EQ(drones->GetEnemies().size(), 2u);
  for (Ref<HoverDroneBrain> drone : Drones(*drones)) EXPECT_TRUE(drone->GetIdlePath());
  Manager()->TryKillAllDrones();
  // The drones die at once, but the encounter is given a frame to notice that its group is
  // finished.
  RunFrames();
  EXPECT_TRUE(encounter->isDefeated);
}

TEST_F(HoverDroneTest, AGrabbedDroneShootsEveryFifthOfASecondThenBreaksFree) {
  const auto group = PossessWithGroup({0, 3, 60}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  ClawManipulator& claw = *Mech().clawManipulatorTool;
  Mount(claw);
  const auto activeBolts = [] {
    return std::ranges::count_if(
        FindAllInScenes<RicochetProjectileLaser>(Search::IncludeInactive),
        [](Ref<RicochetProjectileLaser> bolt) { return bolt->IsActive(); });
  };
  claw.Grab(*drone->GetObjectBase(), drone->GetTransform()->GetPosition(), false);
  ASSERT_EQ(drone->GetState(), State::Grabbed);
  // Two frames are still short of the 0.05 s before the first bolt. The bolts stay active while
  // they fly, so the counts below add up: 0, 1, then 2.
  RunFrames(2);
  EXPECT_EQ(activeBolts(), 0);
  RunSeconds(0.05f);
  EXPECT_EQ(activeBolts(), 1) << "the first bolt 0.05 s after the grab";
  RunSeconds(0.2f);
  EXPECT_EQ(activeBolts(), 2);
  ASSERT_TRUE(RunUntil([&] { return drone->GetState() != State::Grabbed; }, 2.6f));
  EXPECT_EQ(drone->GetState(), State::Aiming);
  EXPECT_FALSE(drone->GetObjectBase()->isGrabbed) << "it broke free";
}

TEST_F(HoverDroneTest, ABoltFromBelowThatReachesTheWeakSpotAndTheBodyTogetherCountsOneAndAHalf) {
  const auto group = PossessWithGroup({0, 3, 60}, 1);
  const Ref<HoverDroneBrain> drone = Drones(*group).at(0);
  // Fast enough to reach the weak spot and the body in one step, from eight places below.
  for (int i = 0; i < 8; ++i) {
    // Brings the health back to 5 for each start, so a hit from the round before does not carry
    // over.
    drone->DoReset();
    RunFrames(2);
    // The eight starts run from -0.07 to 0.07 m across the drone in steps of 0.02, so the result
    // must not depend on which collider is touched first.
    const Vec3 below = drone->GetTransform()->GetPosition() + Vec3(-0.07f + 0.02f * i, -1.5f, 0);
    const Ref<RicochetProjectileLaser> bolt =
        VPGlobals::I->droneLaserPool->GetNextAvailableProjectile();
    bolt->Fire(Vec3::Up(), 40.0f, below, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return drone->GetRemainingHealth() < 5.0f; }, 0.5f)) << i;
    RunFrames(2);
    // 5 - 1.5 = 3.5: one hit at the weak spot's worth. Adding a separate body hit of 1 would leave
    // 2.5, and counting only the body would leave 4.
    EXPECT_EQ(drone->GetRemainingHealth(), 3.5f) << "start " << i;
    bolt->FullReset();
    // Outlasts the half second in which a drone ignores further damage, so that the next bolt can
    // count.
    RunSeconds(0.6f);
  }
}

TEST(HoverDroneIntercept, SolvesTheShotTime) {
  struct Case {
    Vec3 position;
    Vec3 velocity;
    float expected;
  };
  // With a shot speed of 10, the time t is where the target's distance equals 10 * t. Running away
  // at 5 gives 10 + 5t = 10t, so t = 2; coming at 10 gives 10 - 10t = 10t, so t = 0.5. When both
  // speeds are equal, the squared term of the equation vanishes and dividing by it would fail. A
  // result of 0 means either that no lead is needed or that the shot cannot catch up.
  const Case cases[] = {
      {{0, 0, 10}, {0, 0, 0}, 0.0f},          // still target
      {{0, 0, 10}, {0, 0, 5}, 10.0f / 5.0f},  // running away at half the shot speed
      {{0, 0, 10}, {0, 0, -10}, 0.5f},        // coming at the shot
      {{0, 0, 10}, {0, 0, 20}, 0.0f},         // faster than the shot: never
      {{0, 0, 10}, {0, 0, 10}, 0.0f},         // as fast, moving away: never
      {{0, 0, 0}, {0, 10, 0}, 0.0f},          // at the muzzle, as fast: no NaN
  };
  for (const Case& c : cases) {
    const float t = HoverDroneBrain::FirstOrderInterceptTime(10.0f, c.position, c.velocity);
    EXPECT_NEAR(t, c.expected, 1e-4f) << c.position.z << " " << c.velocity.z;
  }
}

}  // namespace
}  // namespace vp
