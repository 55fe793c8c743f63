/*
 * A pulse has a visual and a gameplay side, both begun by NewPulse. The visual side is a
 * PulseInstance, which EveryFrame drives from its start time: it widens the particle ring, swells
 * a pooled sphere and returns a flash that raises the exposure through a room post process. The
 * gameplay side finds its targets once, at the start, and gives each a delayed routine that
 * damages, pushes or pops it as the wave arrives. Both take their timing from the duration of the
 * particle effect, so the instance must be built before the hits are scheduled.
 */
#include "game/render/pulses/electro_pulse_fx_controller.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/interpolation.h"
#include "game/core/rendering/mesh_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

const PropertyId kColorId = "_OverrideVertexColor";
const PropertyId kColorWeightId = "_OverrideVertexColorWeight";
const PropertyId kRimId = "_RimMultiplier";
const PropertyId kBendId = "_BendKelp";

constexpr char kPostProcessName[] = "Electro pulse";
// A larva caught by another's pulse dies by chance, likelier nearer the centre.
constexpr float kLarvaRimKillChance = 0.1f;
constexpr float kLarvaCoreKillChance = 0.4f;
// At this share of the radius the chance is kLarvaCoreKillChance, not certainty.
constexpr float kLarvaSureKillShare = 0.1f;  // of the radius
constexpr char kGeneratedName[] = "Generated";
constexpr float kInsideFlash = 0.25f;
constexpr float kOutsideFlash = 0.5f;
constexpr float kFlashRiseRate = 30.0f;
constexpr float kFlashReach = 0.5f;  // from the ring, as a share of its greatest radius
constexpr float kCharmedReduction = 0.25f;
constexpr float kDroneDeathOffset = 0.5f;  // seconds

// One target can own several of the colliders found, and must still be hit once per pulse. Empty
// references are dropped, so callers can pass a lookup's result directly.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, Ref<T> item) {
  if (item && std::ranges::count(list, item) == 0) list.push_back(item);
}

/// A flash rises quickly and falls at once.
float FollowFlash(float exposure, float target) {
  // At 60 frames a second the step is 30 / 60 = 0.5, so an exposure of 1.0 with a target of 1.4
  // goes to 1.2, then 1.3.
  return exposure < target ? Math::Lerp(exposure, target, kFlashRiseRate * Time::Delta()) : target;
}

}  // namespace

VP_DESCRIBE(ElectroPulseFXController, Component) {
  VP_FIELDS(PulseSphereMat, PulseSphereMesh, MaxFXRadius, FXRadiusCurve, MaxSphereRadius,
            SphereRadiusCurve, SphereColorCurve, pulseSFX, pulseSphereRenderers);
  VP_FIELDS(GameplayDurationMult, GameplayPropagateCurve, AreaOfEffectRadius, ExplosionRadiusMult,
            ExplosionForce, ExplosionForceUpwardsModifier, ExplosionMassCorrectionFactor,
            AffectedObjectMask);
  VP_OPERATIONS(GenerateMeshes);
}

// Running it again replaces the spheres, because the "Generated" child is reused and emptied
// first. The list gets exactly maxInstances entries, which limits how many pulses can show a
// sphere at once.
void ElectroPulseFXController::GenerateMeshes() {
  Ref<Transform> root = GetTransform()->FindChild(kGeneratedName);
  if (!root) root = ZoExtensions::EmptyChild(*GetTransform(), kGeneratedName)->GetTransform();
  ZoExtensions::DestroyChildren(*root);
  pulseSphereRenderers.assign(maxInstances, nullptr);
  for (Ref<MeshRenderer>& sphere : pulseSphereRenderers) {
    ZoExtensions::CreateEmptyMeshObject(*root, PulseSphereMesh, PulseSphereMat, sphere,
                                        "Pulse sphere");
    sphere->SetEnabled(false);
  }
}

void ElectroPulseFXController::WhenStarted() {
  // The bend set on the shared material is the full amount; UpdateSphere scales it down for each
  // sphere.
  maxKelpBlend = PulseSphereMat->GetFloat(kBendId);
  if (pulseSphereRenderers.empty()) GenerateMeshes();
  // Copied only after GenerateMeshes has had its chance to fill the list; otherwise every pulse
  // would go without a sphere.
  availableSphereRenderers = pulseSphereRenderers;
  // Spheres need materials of their own, since overlapping pulses write different colours and
  // bends in the same frame.
  for (Ref<MeshRenderer> sphere : pulseSphereRenderers) AssignMaterialInstance(sphere);
  roomManager = VPRoomManager::GetInstance();
}

// Answers null when every sphere is in use. The pulse then runs without one, but keeps its ring,
// flash, sound and hits.
Ref<MeshRenderer> ElectroPulseFXController::GetNextSphereRenderer() {
  if (availableSphereRenderers.empty()) return nullptr;
  const Ref<MeshRenderer> sphere = availableSphereRenderers.front();
  availableSphereRenderers.erase(availableSphereRenderers.begin());
  return sphere;
}

void ElectroPulseFXController::NewPulse(Vec3 position, bool isPlayerOwned, Ref<VPEnemy> exemptEnemy,
                                        float scalar) {
  SetPostProcessAdded(true);
  const PulseInstance pulse(*this, position, scalar);
  // The sound is tied to the sphere's transform when there is one, and otherwise plays at the
  // fixed world position.
  if (pulse.sphereRenderer) {
    pulseSFX->PlayEvent(pulse.sphereRenderer->GetTransform());
  } else {
    pulseSFX->PlayEvent(position, VPSpaces::World);
  }
  // The list holds a copy, which shares the same sphere and particle instance. Only that copy is
  // updated and cleaned up; the local one just serves ScheduleHits.
  activePulseInstances.push_back(pulse);
  ScheduleHits(pulse, isPlayerOwned, exemptEnemy);
}

// The three lists are members refilled by each pulse, so their contents are good only until the
// next call. The routines therefore receive their target by value and never look back at these
// lists.
void ElectroPulseFXController::FindTargets(Vec3 position, float radius) {
  affectedEnemies.clear();
  affectedObjects.clear();
  affectedDogGoo.clear();
  const int count =
      Physics::OverlapSphere(position, radius, overlapSphereResults, AffectedObjectMask);
  // Only the first count results belong to this query; later entries may be left from an earlier
  // one.
  for (Ref<Collider> collider : std::span(overlapSphereResults).first(count)) {
    AddOnce(affectedEnemies, VPEnemy::GetEnemyFromCollider(collider));
    if (const Ref<RigidBody> body = collider->GetBody()) {
      AddOnce(affectedObjects, body->FindComponent<VPObject>());
      AddOnce(affectedDogGoo, body->FindComponent<PuppetProjectile>());
    }
  }
}

void ElectroPulseFXController::ScheduleHits(const PulseInstance& pulse, bool isPlayerOwned,
                                            Ref<VPEnemy> exemptEnemy) {
  const Vec3 origin = pulse.position;
  const float scalar = pulse.fxScalar;
  const float radius = AreaOfEffectRadius * scalar;
  FindTargets(origin, radius);

  // Each hit waits in a routine of its own, whose frame and values come from the block pool: a
  // pulse reaches many targets in a fight.
  const auto delayTo = [&](Ref<Component> target) {
    // The share is of squared distance, so the curve is read closer to its start than plain
    // distance would suggest: with a radius of 4, a target 2 away gives 4 / 16 = 0.25, not 0.5.
    const float share = Math::InverseLerp(
        0.0f, radius * radius, DistanceSquared(target->GetTransform()->GetPosition(), origin));
    return GameplayPropagateCurve.Evaluate(share) * pulse.duration * GameplayDurationMult;
  };
  for (Ref<VPEnemy> enemy : affectedEnemies) {
    // The exemption covers the shock alone; the loops below do not look at exemptEnemy.
    if (enemy == exemptEnemy) continue;
    GlobalCoroutineContainer::AddThread(
        C_ShockWhenReached(delayTo(enemy), enemy, isPlayerOwned, scalar, origin, radius), this);
  }
  for (Ref<VPObject> object : affectedObjects) {
    if (!object->usePhysics) continue;
    const Ref<EnemyLarvaeBrain> larva =
        VPEnemy::GetEnemyFromVPObject(object).As<EnemyLarvaeBrain>();
    // Whether the larva is charmed is settled as the pulse starts, not when the wave reaches it. A
    // charmed one gets a quarter of the push.
    const float reduction = larva && larva->IsCharmed() ? kCharmedReduction : 1.0f;
    GlobalCoroutineContainer::AddThread(
        C_PushWhenReached(delayTo(object), object, origin, reduction), this);
  }
  for (Ref<PuppetProjectile> glob : affectedDogGoo) {
    GlobalCoroutineContainer::AddThread(C_PopWhenReached(delayTo(glob), glob), this);
  }
}

Routine ElectroPulseFXController::C_ShockWhenReached(float delay, Ref<VPEnemy> enemy,
                                                     bool isPlayerOwned, float scalar, Vec3 origin,
                                                     float radius) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  // The target may have been destroyed during the wait, so its reference is tested again. The
  // other arguments are copies in the routine's frame and stay valid after the pulse has ended.
  if (enemy) ShockEnemy(enemy, isPlayerOwned, scalar, origin, radius);
}

Routine ElectroPulseFXController::C_PushWhenReached(float delay, Ref<VPObject> object, Vec3 origin,
                                                    float reduction) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  if (object) PushObject(object, origin, reduction);
}

Routine ElectroPulseFXController::C_PopWhenReached(float delay, Ref<PuppetProjectile> glob) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  if (glob) glob->ExplodeAndDespawn(false);
}

void ElectroPulseFXController::ShockEnemy(Ref<VPEnemy> enemy, bool isPlayerOwned, float scalar,
                                          Vec3 origin, float radius) {
  // Fetched before any damage is dealt, because a killing blow may destroy the enemy. The test
  // before the Lightning effect relies on this reference.
  const Ref<Transform> body = enemy->GetTransform();
  if (const Ref<OwlTurretBrain> turret = enemy.As<OwlTurretBrain>()) {
    turret->TakeDamage(turret->GetMaxHealth() * scalar, nullptr, /*force=*/true);
    // A turret leaves here and so gets no Lightning effect.
    return;
  }
  if (const Ref<HoverDroneBrain> drone = enemy.As<HoverDroneBrain>()) {
    // A drone takes its full health whatever the scalar, and explodes about half the time.
    drone->TakeDamage(drone->GetMaxHealth(), /*explode=*/Random::Value() < 0.5f, kDroneDeathOffset,
                      nullptr, /*force=*/true);
  } else if (const Ref<EnemyLarvaeBrain> larva = enemy.As<EnemyLarvaeBrain>();
             larva && !isPlayerOwned) {
    // 0.1 with its head at the rim, up to 0.4 at a tenth of the radius.
    const float distance = Distance(origin, larva->body->GetHeadPosition());
    // The chance runs linearly between the two ends: with a radius of 10 it is 0.1 at distance 10,
    // 0.25 at 5.5 and 0.4 at 1.
    const float chance = ZoUtil::RemapLerp(radius, kLarvaSureKillShare * radius,
                                           kLarvaRimKillChance, kLarvaCoreKillChance, distance);
    if (chance > Random::Value()) larva->TakeDamage(larva->GetMaxHealth(), nullptr);
  } else {
    // A larva hit by a player's pulse also lands here, with no chance involved. A scalar of 0.5
    // deals half of the maximum health, and 1 deals all of it.
    enemy->TakeDamage(enemy->GetMaxHealth() * scalar, nullptr);
  }
  if (body) VPParticleManager::PlayParticle(this, ParticleTypes::Lightning, body, VPSpaces::World);
}

void ElectroPulseFXController::PushObject(Ref<VPObject> object, Vec3 origin,
                                          float reduction) const {
  const Ref<RigidBody> body = object->rb;
  if (!body) return;
  // A mass of 1 always gives 1. With a correction of 0.5, a mass of 3 gives 1 + 2 * 0.5 = 2; a
  // correction of 1 makes the force proportional to mass, and 0 ignores mass.
  const float massFactor = 1.0f + (body->GetMass() - 1.0f) * ExplosionMassCorrectionFactor;
  body->AddExplosionForce(ExplosionForce * massFactor * reduction, origin,
                          AreaOfEffectRadius * ExplosionRadiusMult,
                          reduction * ExplosionForceUpwardsModifier);
}

void ElectroPulseFXController::EveryFrame() {
  if (activePulseInstances.empty()) return;
  const Vec3 cameraPosition = VPCameraAccess::Get().GetPosition();
  float flash = 0.0f;
  // Walking backwards lets a finished pulse be erased without shifting the ones still to be
  // visited.
  for (int i = GetActivePulseCount() - 1; i >= 0; --i) {
    const PulseInstance& pulse = activePulseInstances[i];
    const float elapsed = Time::Now() - pulse.timeStarted;
    // A duration of zero counts as complete at once, which avoids the division and lets the pulse
    // be removed in this same pass.
    flash +=
        pulse.DoUpdate(pulse.duration > 0.0f ? elapsed / pulse.duration : 1.0f, cameraPosition);
    if (elapsed < pulse.duration) continue;
    // The pulse is a reference into the list, so it has to give its sphere back before the erase.
    pulse.CleanUp();
    activePulseInstances.erase(activePulseInstances.begin() + i);
  }
  if (activePulseInstances.empty()) {
    SetPostProcessAdded(false);
    // Back to neutral, so that the next pulse's flash rises from 1 and not from a leftover value.
    insideExposure = outsideExposure = 1.0f;
    return;
  }
  // Flashes of overlapping pulses add up. A total of 1 aims for 1.25 inside and 1.5 outside.
  insideExposure = FollowFlash(insideExposure, 1.0f + kInsideFlash * flash);
  outsideExposure = FollowFlash(outsideExposure, 1.0f + kOutsideFlash * flash);
}

void ElectroPulseFXController::SetPostProcessAdded(bool added) {
  // Repeated calls change nothing, so overlapping pulses share one stack entry. Without a room
  // manager the flag stays false and there is nothing to remove later.
  if (added == addedPostProcess || !roomManager) return;
  addedPostProcess = added;
  if (added) {
    roomManager->AddPostProcessToStack(
        *this, kPostProcessName,
        [this](auto& inside, auto& outside) { EnvPostProcess(inside, outside); },
        EnvPostProcessOrder);
  } else {
    roomManager->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void ElectroPulseFXController::EnvPostProcess(EnvironmentProperties& insideProps,
                                              EnvironmentProperties& outsideProps) const {
  insideProps.AdjustExposure(insideExposure);
  outsideProps.AdjustExposure(outsideExposure);
}

ElectroPulseFXController::PulseInstance::PulseInstance(ElectroPulseFXController& controller,
                                                       Vec3 at, float scalar)
    : fxController(controller), position(at), timeStarted(Time::Now()), fxScalar(scalar) {
  particleFXInst = VPParticleManager::PlayParticle(controller, ParticleTypes::LightningAOE, at);
  // Without an instance, duration keeps its initial value.
  if (particleFXInst) duration = particleFXInst->GetParticleSystemForLayer(0)->duration;
  // Pooled instances are reused, so the ring is closed before the first update opens it.
  SetRingRadius(0.0f);

  sphereRenderer = controller.GetNextSphereRenderer();
  if (!sphereRenderer) return;
  Transform& sphere = *sphereRenderer->GetTransform();
  // Detached, the sphere stays where the pulse went off if the controller moves, and its local
  // scale is its world scale.
  sphere.SetParent(nullptr);
  sphereRenderer->SetEnabled(true);
  sphere.SetPosition(at);
  // The zero scale keeps the sphere from showing at the size its last pulse left, until DoUpdate
  // sets a new one.
  sphere.SetLocalScale(Vec3::Zero());
}

void ElectroPulseFXController::PulseInstance::SetRingRadius(float radius) const {
  // The pool can reclaim the instance while this pulse still runs. The owner test keeps the pulse
  // from resizing a ring that now plays for someone else.
  if (!particleFXInst || particleFXInst->owner != fxController) return;
  particleFXInst->GetParticleSystemForLayer(0)->shape.radius = radius;
}

float ElectroPulseFXController::PulseInstance::DoUpdate(float progress, Vec3 cameraPosition) const {
  const float maxRadius = fxController->MaxFXRadius;
  const float radius = fxController->FXRadiusCurve.Evaluate(progress) * maxRadius * fxScalar;
  SetRingRadius(radius);
  if (sphereRenderer) UpdateSphere(progress);
  // The flash depends on how far the camera is from the ring itself, not from the centre, so it
  // peaks as the ring sweeps past.
  const float offRing = Math::Abs(radius - Distance(position, cameraPosition));
  // With MaxFXRadius 10 the reach is 5. A camera 2 off the ring at half progress, with a scalar of
  // 1, gets 0.5 * (1 - 2 / 5) = 0.3.
  return (1.0f - progress) * fxScalar *
         (1.0f - Math::InverseLerp(0.0f, maxRadius * kFlashReach, offRing));
}

void ElectroPulseFXController::PulseInstance::UpdateSphere(float progress) const {
  const ElectroPulseFXController& settings = *fxController;
  const float swell = settings.SphereRadiusCurve.Evaluate(progress);
  const Color color = settings.SphereColorCurve.Evaluate(progress);
  sphereRenderer->GetTransform()->SetLocalScale(
      Vec3::Splat(swell * settings.MaxSphereRadius * fxScalar));
  const Ref<Material> material = GetBaseMaterial(sphereRenderer);
  SetSharedColor(material, kColorId, color);
  SetSharedFloat(material, kColorWeightId, 1.0f);
  // The rim follows the brightness of the colour, so one curve fades both together.
  SetSharedFloat(material, kRimId, color.Grayscale());
  SetSharedFloat(material, kBendId, swell * settings.maxKelpBlend);
}

// Returns only the sphere, at the back of the free list; the particle instance is left to the
// manager.
void ElectroPulseFXController::PulseInstance::CleanUp() const {
  if (!sphereRenderer) return;
  sphereRenderer->SetEnabled(false);
  fxController->availableSphereRenderers.push_back(sphereRenderer);
  // The constructor detached the sphere, so it is put back under the controller while it waits.
  sphereRenderer->GetTransform()->SetParent(fxController->GetTransform());
}

}  // namespace vp
