/*
 * Carries one pooled, sticky glob from shot to despawn. SpawnAndShoot wipes the last shot's traces
 * and launches it, and while it is loose each collision goes to Strike, which lets it stick,
 * bounce or burst and may charm larvae. Stick fastens it by a joint, by emulated parenting or by
 * making it kinematic, and later a hit, its timer or the loss of its host pops it.
 * ResetModifications has to undo whatever Stick and SpawnAndShoot change, or it leaks into the
 * next shot. A small splat component and a diagnostic text follow at the end.
 */
#include "game/enemies/larvae/charm/puppet_projectile.h"

#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/motion/transform_childing_emulator.h"
#include "game/core/game_layers.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(PuppetProjectile, Component) {
  VP_FIELDS(hitCollider, projectileRenderer, childingEmulator, normalVisMaterial, highVisMaterial,
            shrinkColliderWhileAttachedMult, randomScaleRange, startScaleFraction,
            scaleInTweenDuration, embedDistance, collisionKillForce, bounceVelocityReduction,
            quickCharmLarvaeRadius);
  VP_OPERATIONS(ExplodeAndDespawn, Despawn);
  VP_READOUT("attachType", self.attachType);
  VP_READOUT("attachedTo",
             self.attachedObj ? self.attachedObj->GetSceneObject()->GetName() : std::string());
}

namespace {

constexpr int k_meltHeightUpdateInterval = 3;  // frames
// A squared distance, so it stands for a move of 0.01 units.
constexpr float k_recalcMeltSqrDist = 0.0001f;
constexpr float kMeltReach = 1.5f;   // times its height
constexpr float kSettleTime = 0.2f;  // seconds after sticking in which no knock pops it
// Seconds that a glob stays on a drone or a turret.
constexpr float kMinEnemyStickTime = 10.0f;
constexpr float kMaxEnemyStickTime = 25.0f;

// True while the ground under the mech's feet is one of the object's colliders.
bool CarriesMech(const VPObject& object) {
  const Ref<MechLocomotion> locomotion = VPGlobals::GetMech()->locomotion;
  return locomotion && std::ranges::count(object.colliders, locomotion->GetCurrentGround()) > 0;
}

}  // namespace

void PuppetProjectile::Initialize(PuppetTool& owner, int idx) {
  puppet = owner;
  poolIdx = idx;
  rb = FindComponent<RigidBody>();
  // The authored sizes are read once, before any shot scales them. Only x is taken, because later
  // writes use one value for all axes.
  fullScale = GetTransform()->GetLocalScale().x;
  fullColliderScale = hitCollider->GetTransform()->GetLocalScale().x;
  // Keeps a fresh glob from striking the tool that fires it. This holds for the glob's whole life,
  // so ResetModifications leaves it alone.
  for (Ref<Collider> other : owner.GetToolColliders()) {
    if (other) Physics::IgnoreCollision(*hitCollider, *other);
  }
  // Each glob writes its own floor height into its material, which in a shared one would show on
  // every other glob too. The clones belong to this component, and WhenDestroyed frees them.
  normalVisInstancedMat = normalVisMaterial->Clone();
  highVisInstancedMat = highVisMaterial->Clone();
  isPlayerProjectile = owner.isMechOwnedTool;
}

void PuppetProjectile::WhenDestroyed() {
  Destroy(normalVisInstancedMat);
  Destroy(highVisInstancedMat);
}

void PuppetProjectile::SpawnAndShoot(const VPTransform& spawnPose, float shootVelocity) {
  ResetModifications();
  spawnTimestamp = VPTimeInfo::Now();
  isSpawned = true;
  GetSceneObject()->SetActive(true);
  childingEmulator->SetLocalActiveSelf(true);

  const float size = fullScale * randomScaleRange.RandomInRange();
  // With a full scale of 1, a random factor of 0.8 and a start fraction of 0.3, the glob grows
  // from 0.24 to 0.8.
  const auto grow = [this, size](float t) {
    GetTransform()->SetLocalScale(Vec3::Splat(size * Math::Lerp(startScaleFraction, 1.0f, t)));
  };
  scaleInTween = ZoExtensions::zoTween(*this, grow, scaleInTweenDuration);

  spawnPose.applyToAbsoluteValuesOf(*GetTransform());
  UpdateMeltMaterialStatus();
  rb->AddForce(spawnPose.GetForward() * shootVelocity, ForceKind::VelocityChange);
  // A fast glob could otherwise pass through a thin collider between two physics steps. Stick goes
  // back to the discrete mode.
  rb->SetDetection(CollisionDetection::Continuous);
}

void PuppetProjectile::ResetModifications() {
  // Also runs for a glob that never stuck and so was never registered, since every shot begins
  // with a reset.
  if (isPlayerProjectile) {
    if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
      manager->GetCharmManager().DeregisterPuppetProjectile(this);
    }
  }
  attachType = AttachType::NotAttached;
  if (const Ref<VPObject> object = std::exchange(attachedObj, nullptr)) {
    object->onDie.RemoveAll(*this);
    object->onVacuumIn.RemoveAll(*this);
  }
  // A tween still running would write the old shot's size over the scale that is set below.
  scaleInTween.StopIfActive();
  if (const Ref<VPEnemy> enemy = std::exchange(attachedEnemy, nullptr)) {
    enemy->OnDefeated().RemoveAll(*this);
    enemy->removeDogGlob(this);
  }

  hitCollider->SetEnabled(true);
  hitCollider->GetTransform()->SetLocalScale(Vec3::Splat(fullColliderScale));
  GetTransform()->SetLocalScale(Vec3::Splat(fullScale * startScaleFraction * randomScaleRange.min));
  // Comes before the velocities, and before the push in SpawnAndShoot, because a kinematic body
  // does not respond to them.
  rb->SetKinematic(false);
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
  // At once: the oldest glob is fired again in the frame in which it pops.
  DestroyImmediately(std::exchange(rbStickyFixedJoint, nullptr));

  // Without this, the reused glob would fly straight through the collider that it last stuck to.
  if (const Ref<Collider> host = std::exchange(attachedCollider, nullptr)) {
    Physics::IgnoreCollision(*hitCollider, *host, false);
    if (!isPlayerProjectile) {
      Physics::IgnoreCollision(*hitCollider, *VPGlobals::GetMech()->GetCharacterController(),
                               false);
    }
  }
  // Or its last host, by going inactive, would take the next shot with it.
  childingEmulator->SetParent(nullptr, false);
  childingEmulator->SetEnabled(false);
  ResetMelt();
}

void PuppetProjectile::ExplodeAndDespawn(bool useVelocityNormal) {
  // The position and the flight direction are used before Despawn, which resets the glob and
  // switches it off.
  const Vec3 position = GetTransform()->GetPosition();
  VPParticleManager::PlayParticle(
      this,
      isHighVisMode ? ParticleTypes::PuppetProjectileExplodeHighVis
                    : ParticleTypes::PuppetProjectileExplode,
      position, Quat::FromTo(Vec3::Up(), useVelocityNormal ? lastVelocity.Normalized() : Vec3()));
  puppet->sfx_ProjectileExplode->PlayEvent(position, VPSpaces::World);
  Despawn();
}

void PuppetProjectile::Despawn() {
  // Raised while the glob is still attached, so listeners can read what it was stuck to. By the
  // time of onFinishDespawn all of that is cleared.
  onPreDespawn.Raise(*this);
  ResetModifications();
  isSpawned = false;
  GetSceneObject()->SetActive(false);
  childingEmulator->SetLocalActiveSelf(false);
  onFinishDespawn.Raise(*this);
}

void PuppetProjectile::EveryFrame() {
  // The glob takes its turn on every third frame: pool index 4 checks its melting on frames 1, 4,
  // 7 and so on. Moves too small to matter are skipped even then.
  if (!isSpawned) return;
  const bool isOwnTurn =
      Time::FrameCount() % k_meltHeightUpdateInterval == poolIdx % k_meltHeightUpdateInterval;
  if (isOwnTurn &&
      DistanceSquared(GetTransform()->GetPosition(), lastMeltCalcPos) > k_recalcMeltSqrDist) {
    UpdateMeltMaterialStatus();
  }
  const bool isStuck = attachType != AttachType::NotAttached;
  // The time counts from sticking, so a glob in flight does not expire. Without canExpire, the
  // default duration of -1 would pop it at once.
  if (isStuck && canExpire() && VPTimeInfo::Now() - attachTimestamp > expireDuration) Pop();
}

// Keeps the speed from before a hit. When a collision is reported, the body's own velocity has
// already been changed by the impact.
void PuppetProjectile::EveryPhysicsStep() { lastVelocity = rb->GetVelocity(); }

void PuppetProjectile::WhenCollisionEntered(const Collision& collision) {
  if (!isSpawned) return;
  if (attachType == AttachType::NotAttached) {
    Strike(collision);
  } else if (IsPoppedBy(collision)) {
    ExplodeAndDespawn(true);
  }
}

bool PuppetProjectile::IsPoppedBy(const Collision& collision) const {
  // With the default force of 10, a hit at 11 m/s does nothing 0.1 s after sticking but counts as
  // hard at 0.3 s.
  const bool isHard = VPTimeInfo::Now() - attachTimestamp > kSettleTime &&
                      collision.relativeVelocity.Length() > collisionKillForce;
  const Ref<RigidBody> body = collision.body;
  if (!body) return isHard;
  // These two pop it at any speed, even within the settle time.
  if (body->FindComponent<PlugGun>() || body->FindComponent<RicochetProjectileLaser>()) return true;
  // Another glob or a larva does not pop it, however hard it hits.
  return isHard && !body->FindComponent<PuppetProjectile>() && !body->FindComponent<LarvaeBody>();
}

bool PuppetProjectile::IsContestant(const EnemyLarvaeBrain& larva) {
  return static_cast<bool>(larva.FindComponent<ContestLarvaeBrain>());
}

void PuppetProjectile::CharmLarvaeAround(int layer) {
  // The buffer has room for 64 colliders, which are counted singly and not per larva. Hits that
  // belong to no enemy, or to another kind, drop out in the cast below.
  const int found = Physics::OverlapSphere(GetTransform()->GetPosition(), quickCharmLarvaeRadius,
                                           hitAlloc, LayerMask::Of(layer), Triggers::Ignore);
  for (int i = 0; i < found; ++i) {
    const Ref<EnemyLarvaeBrain> other =
        VPEnemy::GetEnemyFromCollider(hitAlloc[i]).As<EnemyLarvaeBrain>();
    if (other && !other->IsCharmed() && !IsContestant(*other)) other->Charm();
  }
}

void PuppetProjectile::Strike(const Collision& collision) {
  // The checks run in order of rising priority, and a later one overrides the kind found before:
  // scenery, glitchable object, robot, mech body. The last block then decides what happens, with
  // the plug gun ahead of everything.
  const bool isScenery =
      collision.collider->GetSceneObject()->GetLayer() == GameLayers::kExteriorFixed;
  AttachType kind = isScenery ? AttachType::Surface : AttachType::NotAttached;
  Ref<VPObject> object = collision.body ? collision.body->FindComponent<VPObject>() : nullptr;
  if (object && object->isGlitchable) {
    kind = AttachType::VPObject;
  } else if (collision.body && collision.body->FindComponent<RicochetProjectileLaser>()) {
    return ExplodeAndDespawn(true);
  }
  Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(collision.collider);
  if (const Ref<EnemyLarvaeBrain> larva = enemy.As<EnemyLarvaeBrain>();
      larva && !IsContestant(*larva)) {
    if (larva->IsCharmed()) {
      // A charmed larva counts as nothing to stick to, so the glob bounces off it.
      object = nullptr;
      enemy = nullptr;
      kind = AttachType::NotAttached;
    } else {
      larva->Charm();
      CharmLarvaeAround(larva->GetSceneObject()->GetLayer());
      return ExplodeAndDespawn(true);
    }
  }
  const bool isRobot = enemy && (enemy.As<HoverDroneBrain>() || enemy.As<OwlTurretBrain>());
  if (isRobot) {
    enemy->attachDogGlob(this);
    enemy->DogGooed();
    // Replaces the configured duration, so even a glob that would last for ever leaves a robot
    // after 10 to 25 s.
    expireDuration = Random::Range(kMinEnemyStickTime, kMaxEnemyStickTime);
    kind = AttachType::Enemy;
  }

  const VPMech& mech = *VPGlobals::GetMech();
  if (!isPlayerProjectile && std::ranges::count(mech.mechColliders, collision.collider) > 0) {
    kind = AttachType::MechBody;
  }
  if (FindMechPlugGun(collision.collider)) {
    ExplodeAndDespawn(true);
  } else if (object && CarriesMech(*object)) {
    // Sticks as to a surface, without the joint that would tie the glob to the body under the
    // mech's feet. This also covers objects that are not glitchable.
    Stick(collision, AttachType::Surface, nullptr);
  } else if (kind == AttachType::NotAttached) {
    // At the default of 0.25, a glob at 8 m/s goes on at 2 m/s. It stays unattached, so its next
    // contact is judged afresh.
    rb->SetVelocity(rb->GetVelocity() * bounceVelocityReduction);
  } else {
    Stick(collision, kind, object, isRobot ? enemy : nullptr);
  }
}

void PuppetProjectile::Stick(const Collision& collision, AttachType kind, Ref<VPObject> object,
                             Ref<VPEnemy> enemy) {
  const Vec3 point = collision.GetContact(0).point;
  VPParticleManager::PlayParticle(this,
                                  isHighVisMode ? ParticleTypes::PuppetProjectileImpactHighVis
                                                : ParticleTypes::PuppetProjectileImpact,
                                  point);
  puppet->sfx_ProjectileImpact->PlayEvent(point, VPSpaces::World);

  attachTimestamp = VPTimeInfo::Now();
  attachType = kind;
  attachedCollider = collision.collider;
  // The glob is about to sink into its host, and the overlap would make the physics push the two
  // apart.
  Physics::IgnoreCollision(*hitCollider, *attachedCollider);
  rb->SetDetection(CollisionDetection::Discrete);
  hitCollider->GetTransform()->SetLocalScale(
      Vec3::Splat(fullColliderScale * shrinkColliderWhileAttachedMult));

  Vec3 normal;
  for (const ContactPoint& contact : collision.GetContacts()) normal += contact.normal;
  normal /= static_cast<float>(collision.contactCount);
  // Halfway between straight into the surface and the level flight direction. On a flat floor that
  // is 45 degrees down and forward, so an embed distance of 0.3 moves the glob about 0.21 each
  // way.
  const Vec3 inward = Slerp(-normal, lastVelocity.WithY(0.0f).Normalized(), 0.5f);
  const VPTransform pose(rb->GetPosition() + inward * embedDistance, GetTransform()->GetRotation());

  if (kind == AttachType::VPObject) {
    attachedObj = object;
    object->onDie.Add(*this, &PuppetProjectile::Pop);
    object->onVacuumIn.Add(*this, &PuppetProjectile::Pop);
    AttachToBody(*object->rb, pose.position);
  } else if (kind == AttachType::Enemy) {
    attachedEnemy = enemy;
    if (collision.body) {
      AttachToBody(*collision.body, pose.position);
    } else {
      AttachToTransform(*collision.GetTransform(), pose);
    }
    enemy->OnDefeated().Add(*this, [this](VPEnemy&) { Pop(); });
  } else if (kind == AttachType::Surface && collision.GetSceneObject()->IsStatic()) {
    // Static scenery does not move, so the glob only has to be frozen in place, with nothing to
    // follow.
    rb->SetKinematic(true);
    pose.applyToAbsoluteValuesOf(*GetTransform());
  } else {
    if (kind == AttachType::MechBody) {
      // The mech's controller is a collider apart from the one that was hit, and it would run into
      // a glob stuck to its own body. ResetModifications restores this pair.
      Physics::IgnoreCollision(*hitCollider, *VPGlobals::GetMech()->GetCharacterController());
    }
    AttachToTransform(*collision.GetTransform(), pose);
  }
  // Done at once and not on the glob's next turn, since it has just moved and its collider has
  // shrunk.
  UpdateMeltMaterialStatus();
  if (isPlayerProjectile) {
    if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
      manager->GetCharmManager().RegisterNewPuppetProjectile(this);
    }
  }
  // Comes last, so that listeners find the glob fastened and, if it is the player's, already
  // registered.
  onAttach.Raise(*this, attachType);
}

void PuppetProjectile::AttachToTransform(Transform& parent, const VPTransform& pose) {
  rb->SetKinematic(true);
  // The local pose is set before the parent, so that following starts from the embedded spot and
  // not from the point of contact.
  childingEmulator->localTransform = EvenMoreExtensions::InverseTransformTransform(parent, pose);
  childingEmulator->SetParent(parent, false);
  childingEmulator->SetEnabled(true);
}

// The glob stays a dynamic body here and is held by the joint. The position is in world space and
// becomes an anchor in the host's space, so it moves and turns along with the host.
void PuppetProjectile::AttachToBody(RigidBody& body, Vec3 position) {
  rbStickyFixedJoint = AddComponent<FixedJoint>();
  rbStickyFixedJoint->SetAutoConnectedAnchor(false);
  rbStickyFixedJoint->SetConnectedBody(body);
  rbStickyFixedJoint->SetConnectedAnchor(body.GetTransform()->InverseTransformPoint(position));
  rb->SetVelocity(Vec3::Zero());
}

Ref<Material> PuppetProjectile::GetPlainMaterial() const {
  return isHighVisMode ? highVisMaterial : normalVisMaterial;
}

void PuppetProjectile::ConfigureVisibilityMode(bool useHighVisMode) {
  isHighVisMode = useHighVisMode;
  // The update swaps materials only when the floor is found or lost. Without this reset, a glob
  // resting on a floor would keep the material of the old mode.
  ResetMelt();
  UpdateMeltMaterialStatus();
}

void PuppetProjectile::ResetMelt() {
  projectileRenderer->SetMaterial(GetPlainMaterial());
  didHitFloorLastMeltCheck = false;
  // Infinitely far away, so the next turn in EveryFrame sees a move and measures again.
  lastMeltCalcPos = Vec3::Splat(-Math::kInfinity);
}

void PuppetProjectile::UpdateMeltMaterialStatus() {
  lastMeltCalcPos = GetTransform()->GetPosition();
  const float height = 2.0f * hitCollider->GetBounds().extents.y;
  // The ray starts at the glob's position: a collider 0.4 high looks 0.6 down.
  const RayHit floor =
      Physics::Raycast(Ray(lastMeltCalcPos, Vec3::Down()), kMeltReach * height,
                       LayerMask::Of(GameLayers::kExteriorFixed), Triggers::Ignore);
  const Ref<Material> melting = isHighVisMode ? highVisInstancedMat : normalVisInstancedMat;
  const bool didHit = static_cast<bool>(floor);
  // Written on every hit, even when the material stays the same, so the melt line follows a floor
  // that rises or falls.
  if (didHit) melting->SetFloat(VPGlobalConstants::meltYId, floor.point.y);
  if (std::exchange(didHitFloorLastMeltCheck, didHit) == didHit) return;
  projectileRenderer->SetMaterial(didHit ? melting : GetPlainMaterial());
}

std::string ProjectileExtensions::GetNameAndAttachedInfo(Ref<PuppetProjectile> glob) {
  using AttachType = PuppetProjectile::AttachType;
  if (!glob) return "Null";
  switch (glob->attachType) {
    case AttachType::NotAttached:
      return fmt::format("{0} (No attached obj)", glob->poolIdx);
    case AttachType::Surface:
      return fmt::format("{0} (Surface {1})", glob->poolIdx,
                         ZoExtensions::GetHierarchyAsString(*glob->attachedCollider, 2));
    case AttachType::VPObject:
      return fmt::format("{0} (VPObject {1})", glob->poolIdx,
                         ZoExtensions::GetNameSafe(glob->attachedObj));
    case AttachType::Enemy:
      return fmt::format("{0} (Enemy {1})", glob->poolIdx,
                         ZoExtensions::GetNameSafe(glob->attachedEnemy));
    case AttachType::MechBody:
      return fmt::format("{0} (Mech Body)", glob->poolIdx);
  }
  // Reached only by a value outside the enum, since each named case returns.
  throw std::out_of_range("Unknown attach type");
}

VP_DESCRIBE(PuppetProjectileSplat, Component) {
  VP_FIELDS(childingEmulator);
  VP_OPERATIONS(Despawn);
}

void PuppetProjectileSplat::Initialize(PuppetTool& owner) { puppet = owner; }

void PuppetProjectileSplat::Spawn(const VPTransform& spawnPose, Ref<Transform> newParent) {
  isSpawned = true;
  GetSceneObject()->SetActive(true);
  childingEmulator->SetParent(newParent, true);
  if (!newParent) spawnPose.applyToAbsoluteValuesOf(*GetTransform());
}

void PuppetProjectileSplat::Despawn() {
  isSpawned = false;
  GetSceneObject()->SetActive(false);
  // Otherwise the splat would stay tied to its last host while it is out of use.
  childingEmulator->SetParent(nullptr, false);
}

}  // namespace vp
