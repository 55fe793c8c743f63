/*
 * Checks the life of pooled particle effects. PlayParticle takes a slot for the asked type, places
 * it at a point or lets it follow a target, and returns it, or null when nothing may play. A slot
 * stays in use until its effect has run its time, a stopped loop has died down or a release frees
 * it, and it may be handed on early when its pool is full. Interior effects also live in the space
 * of the mech's interior, so they depend on scene changes.
 */
#include "engine/render/material.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Manager = VPParticleManager;

class ParticleManagerTest : public WorldTest {
 protected:
  ParticleManagerTest() {
    Spawn<GlobalCoroutineContainer>();
    LoadObjects(R"({"name": "Particles", "template": "@templates/render/particle_manager"},
                   {"name": "Managers", "template": "@templates/render/render_managers"},
                   {"name": "Target", "position": [1, 2, 3]})");
    manager = Find<Manager>("Particles");
    target = Find("Target")->GetTransform();
  }

  Ref<Manager> manager;
  Ref<Transform> target;
};

TEST_F(ParticleManagerTest, EveryEffectShowsParticlesAndCreatesNoObjectOnItsWay) {
  // One entry is needed for each particle type but None, which plays nothing and gives null.
  ASSERT_EQ(manager->particleSystems.size(), EnumValues<ParticleTypes>().size() - 1);
  EXPECT_TRUE(manager->OutsideMatGroup->IsValid());
  EXPECT_FALSE(Manager::PlayParticle(target, ParticleTypes::None, Vec3()));

  // Counted once the manager has loaded, so its prepared slots and spares are included and any
  // object made while playing shows as a difference.
  const int objectsBefore = CountLiveObjects();
  for (const auto& effect : manager->particleSystems) {
    const auto played = Manager::PlayParticle(target, effect->typeId, Vec3());
    const auto system = played->GetParticleSystemForLayer(0);
    // The flag acts as a factor of 0 or 1: effects that are played need 0.2 s to bring out
    // particles, while emitted ones must have theirs at once.
    system->Simulate(0.2f * effect->Layers[0].usePlayNotEmit);
    EXPECT_GT(system->GetParticleCount(), 0) << EnumName(effect->typeId);
  }
  // The group copies each of its materials once, into spares that the material manager made.
  EXPECT_EQ(CountLiveObjects(), objectsBefore);
}

TEST_F(ParticleManagerTest, AFullPoolHandsOnItsOldestSlotWhoseTimerStillRuns) {
  const auto first = Manager::PlayParticle(target, ParticleTypes::Pop, Vec3());
  const float duration = first->effect.lock()->Duration;
  RunSeconds(duration * 0.5f);
  const auto second = Manager::PlayParticle(target, ParticleTypes::Pop, Vec3());
  // Two plays have filled this type's pool, so the third gets the oldest slot, now with the new
  // caller as owner.
  EXPECT_EQ(Manager::PlayParticle(manager, ParticleTypes::Pop, Vec3()), first);
  EXPECT_EQ(first->owner, manager);

  // In durations, the first slot began at 0 and was handed on at 0.5. At 1.1 it is free, so the
  // timer of its first play ended it, not one running until 1.5. The second slot began at 0.5 and
  // is still going.
  RunSeconds(duration * 0.6f);
  EXPECT_FALSE(first->isInUse);
  EXPECT_TRUE(second->isInUse);
  // Now at 1.6 durations, past the second slot's end at 1.5, its root must be switched off too.
  RunSeconds(duration * 0.5f);
  EXPECT_FALSE(second->instRoot->IsActiveSelf());
}

TEST_F(ParticleManagerTest, ALoopFollowsItsTargetUntilItIsStopped) {
  const auto fire = Manager::PlayParticle(target, ParticleTypes::FireFlame, target, VPSpaces::World,
                                          2.0f, 1.0f, Color::Green());
  const auto flames = fire->GetParticleSystemForLayer(0);
  const auto root = fire->instRoot->GetTransform();
  const float duration = fire->effect.lock()->Duration;
  EXPECT_EQ(flames->GetSceneObject()->GetLayer(), 9);
  EXPECT_TRUE(manager->OutsideMatGroup->ContainsRenderer(flames->FindComponent<Renderer>()));
  EXPECT_FLOAT_EQ(flames->startSpeed.multiplier, 0.2f);

  target->SetPosition({5, 0, 0});
  fire->SetEmissionRateMultiplier(3.0f, 0);
  // Runs longer than the duration to show that a loop neither ends by itself nor loses its target.
  RunSeconds(duration + 0.1f);
  EXPECT_TRUE(IsNear(root->GetPosition(), {5, 0, 0}));
  EXPECT_EQ(flames->GetParticles().back().color, Color::Green());

  // Position and scale are set by hand just before stopping; if the stopped slot still followed
  // its target, the next frame would pull it back to {5, 0, 0}.
  fire->SetPosition({0, 7, 0});
  fire->SetScale(Vec3::Splat(2.0f));
  Manager::StopParticle(fire);
  RunFrames();
  EXPECT_TRUE(IsNear(root->GetPosition(), {0, 7, 0}));
  EXPECT_TRUE(IsNear(root->GetLocalScale(), Vec3::Splat(2.0f)));
  // Stopping ends the loop but not the slot, which stays in use for up to another duration.
  EXPECT_TRUE(fire->isInUse);
  RunSeconds(duration + 0.1f);
  EXPECT_FALSE(fire->isInUse);
  // The slot goes back with its usual multiplier, so the 3.0 set above does not leak into the next
  // play.
  EXPECT_EQ(flames->emissionRate.multiplier, 10.0f);
}

using InteriorParticlesTest = PlayerTest;

TEST_F(InteriorParticlesTest, RideWithTheInteriorAndWaitOutASceneChange) {
  BootWith(R"({"name": "Target", "position": [1, 2, 3]})");
  const Ref<Transform> target = Find("Target")->GetTransform();
  const auto playInside = [&] {
    return Manager::PlayParticle(target, ParticleTypes::Pop, target, VPSpaces::MechInterior);
  };
  const auto played = playInside();
  const auto puff = played->GetParticleSystemForLayer(0);
  EXPECT_EQ(puff->GetSceneObject()->GetLayer(), 23);
  // The name in brackets shows that the inside group, not the outside one, made this copy.
  EXPECT_EQ(puff->FindComponent<Renderer>()->GetMaterial()->GetName(), "soft (InsideParticles)");
  target->SetPosition({0, 10, 0});
  RunFrames();
  const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  // The target's world position is read as a point local to the interior, so {0, 10, 0} has to go
  // through the interior's transform.
  EXPECT_TRUE(IsNear(puff->GetTransform()->GetPosition(), space->TransformPoint({0, 10, 0})));
  ASSERT_GT(puff->GetParticleCount(), 0);
  // Particles already in the air stay where they came out, near {1, 2, 3}, though their system has
  // moved on with the target.
  EXPECT_TRUE(IsNear(puff->GetParticles().front().position, {1, 2, 3}, 0.2f));
  // After the move the effect is hidden through its parents, yet its timer goes on and frees the
  // slot on time.
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
  RunFrames();
  EXPECT_FALSE(puff->GetSceneObject()->IsActiveInHierarchy());
  RunSeconds(played->effect.lock()->Duration + 0.1f);
  EXPECT_FALSE(played->isInUse);

  const auto cutShort = playInside();
  VPChangeScenes::InteriorLockdown = true;
  // The lockdown refuses only interior effects; the same type still plays outside.
  EXPECT_FALSE(playInside());
  EXPECT_TRUE(Manager::PlayParticle(target, ParticleTypes::Pop, Vec3()));
  // Frees the slot at once and takes its root out of the interior, so it does not hang on a space
  // that may go away.
  Manager::ReleaseAllInteriorParticles();
  EXPECT_FALSE(cutShort->isInUse);
  EXPECT_FALSE(cutShort->instRoot->GetTransform()->IsChildOf(space));
}

}  // namespace
}  // namespace vp
