/*
 * Gives the boss's tree tasks their links to the brain and body, and the shared steps of a mallet
 * blow. Awakening fetches the links, so they are there for the task's later work. For a blow,
 * CastMalletImpact finds the ground under the hand and returns the colliders around it, and
 * StrikeWithMallet passes a hit to one collider at a time.
 */
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

// A bit mask with bit 10 set, whereas kDebrisLayer is a layer index that has yet to be turned into
// a mask.
constexpr int kGroundMask = 1024;
/// The mallet's box takes what meets the layer of debris.
constexpr int kDebrisLayer = 9;
constexpr float kImpactProbeLift = 5.0f;
// Measured from the lifted start, so the ray reaches 45 below the finger. The lift lets it find
// ground the finger has already sunk into.
constexpr float kImpactProbeLength = 50.0f;
constexpr float kEnemyDamage = 999.0f;

}  // namespace

VP_DESCRIBE(BTBoardMechAction, BehaviorTreeAction) {}
VP_DESCRIBE(BTBoardMechConditional, BehaviorTreeConditional) {}

void BTBoardMechAction::OnAwake() {
  bossBrain = GetComponent<BoardMechBossBrain>();
  body = bossBrain->body;
  // May be null; IsBeforeBackPlate allows for that.
  bossSequence = bossBrain->bossSequence;
  BehaviorTreeAction::OnAwake();
}

void BTBoardMechAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  // When the application is quitting, the registered work is left alone.
  if (!VPTimeInfo::HasApplicationQuit()) EndRegisteredWork();
}

RoutineHandle BTBoardMechAction::StartRoutine(Routine routine) {
  // The routine runs in the global container, and registering it lets OnEnd stop it with the task.
  return RegisterCoroutine(GlobalCoroutineContainer::AddThread(std::move(routine), body));
}

bool BTBoardMechAction::IsBeforeBackPlate() const {
  // Without a fight running the boss counts as in its first stage.
  return !bossSequence || bossSequence->IsBeforeBackPlate();
}

std::vector<Ref<Collider>> BTBoardMechAction::CastMalletImpact(Vec3 halfExtents) const {
  const BoardMechBody::ArmController& arm = body->LeftArm();
  // Uses the second top finger, or the wrist if the arm lists fewer than two.
  const Ref<Transform> finger = arm.TopFingers.size() > 1 ? arm.TopFingers[1] : arm.Wrist;
  const RayHit ground =
      Physics::Raycast(Ray(finger->GetPosition() + Vec3::Up() * kImpactProbeLift, Vec3::Down()),
                       kImpactProbeLength, LayerMask(kGroundMask), Triggers::Include);
  // No ground within reach means no particles and an empty list, so the blow hits nothing.
  if (!ground) return {};
  VPParticleManager::PlayParticle(body, ParticleTypes::DeathCubes, ground.point);
  Vec3 facing = arm.Forearm->GetForward();
  // Dropping the height keeps the box level, turned only about the vertical axis.
  facing.y = 0.0f;
  return Physics::OverlapBox(ground.point, halfExtents,
                             Quat::LookRotation(facing.Normalized(), Vec3::Up()),
                             ZoExtensions::GetCollisionMaskForLayer(kDebrisLayer));
}

// A collider that is both receiver and enemy gets the receiver's hit only. False means it was
// neither.
bool BTBoardMechAction::StrikeWithMallet(Ref<Collider> collider, Vec3 direction) const {
  Ref<IBoardMechHitReceiver> receiver;
  if (IBoardMechHitReceiver::TryGetFromCollider(collider, receiver)) {
    receiver->ReceiveHit(body, BoardMechPart::Mallet, direction);
    return true;
  }
  Ref<VPEnemy> enemy;
  if (VPEnemy::TryGetEnemyFromCollider(collider, enemy)) {
    enemy->TakeDamage(kEnemyDamage, body->GetTransform());
    return true;
  }
  return false;
}

Vec3 BTBoardMechAction::MalletHitDirection() const { return -body->LeftArm().Wrist->GetRight(); }

void BTBoardMechConditional::OnAwake() {
  bossBrain = GetComponent<BoardMechBossBrain>();
  body = bossBrain->body;
  BehaviorTreeConditional::OnAwake();
}

}  // namespace vp
