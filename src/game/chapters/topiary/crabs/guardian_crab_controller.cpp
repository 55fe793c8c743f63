/*
 * Makes the crab follow a suitable pot and freezes it when there is none to follow. The pot
 * trigger drives it: entry frees the rigid bodies, picks a target and switches off the collider
 * that keeps the player out, and exit undoes all of this. Between the two, the bodies in crabRbs
 * are the shared state, kinematic at rest and simulated during a chase.
 */
#include "game/chapters/topiary/crabs/guardian_crab_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/crabs/crab_fetch.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/mech/triggers/mech_collision_trigger.h"

namespace vp {

VP_DESCRIBE(GuardianCrabController, Component) {
  VP_FIELDS(mechTrigger, potTrigger, noPlayerCollider, crab, crabRoot, heartParticles, bodyRB,
            attackingMech);
  VP_OPERATIONS(SetCrabToChaseLarvaePot, LarvaePotExit, EnableRigidbodies, DisableRigidbodies);
  VP_READOUT("followingLarvaePot", self.IsFollowingLarvaePot());
}

namespace {

/// How far the body sinks as the crab settles in, in metres.
constexpr float kSettleDrop = 2.0f;
constexpr float kSettleSeconds = 0.5f;

}  // namespace

void GuardianCrabController::WhenWoken() {
  potTrigger->OnPotEnter.Add(*this, &GuardianCrabController::SetCrabToChaseLarvaePot);
  potTrigger->OnPotExit.Add(*this, &GuardianCrabController::LarvaePotExit);
  // Collected once, inactive ones included, so parts that are switched on later are still frozen
  // and freed with the rest.
  if (crabRoot) crabRbs = crabRoot->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  GlobalCoroutineContainer::AddGlobalThread(C_SettleAfterWaking(this));
}

// Runs as a global routine with no owner to stop it, so it holds its own reference and checks it
// after each wait, in case the crab was destroyed meanwhile.
Routine GuardianCrabController::C_SettleAfterWaking(Ref<GuardianCrabController> self) {
  co_yield Wait::NextFrame();
  if (!self) co_return;
  if (self->bodyRB) {
    // Made kinematic before the move, so physics does not push back while the body is set two
    // metres lower.
    self->bodyRB->SetKinematic(true);
    self->bodyRB->SetPosition(self->bodyRB->GetPosition() - Vec3::Up() * kSettleDrop);
  }
  // Parts that are still simulated get half a second to settle around the lowered body before all
  // are frozen.
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(kSettleSeconds);
  if (self) self->SetBodiesKinematic(true);
}

void GuardianCrabController::SetBodiesKinematic(bool kinematic) {
  for (const Ref<RigidBody>& body : crabRbs) {
    if (body) body->SetKinematic(kinematic);
  }
}

void GuardianCrabController::Follow(Ref<Transform> pot) {
  followingLarvaePot = true;
  crab->SetTarget(pot);
  for (const Ref<ParticleSystem>& hearts : heartParticles) {
    if (hearts) hearts->GetSceneObject()->SetActive(true);
  }
}

void GuardianCrabController::SetCrabToChaseLarvaePot() {
  // The bodies must be simulated again before a target is set, or they would stay frozen in the
  // rest pose.
  SetBodiesKinematic(false);
  using PotState = GreenhousePotObjBehavior::PotState;
  // A storage pot takes precedence. A greenhouse pot is followed only when seeded or holding
  // larvae, so one in another state gives no target and no hearts.
  if (const Ref<LarvaeStoragePot> pot = potTrigger->GetLarvaePot()) {
    Follow(pot->GetTransform());
  } else if (const Ref<GreenhousePotObjBehavior> planted = potTrigger->GetGreenhousePot();
             planted && (planted->GetState() == PotState::Seeded ||
                         planted->GetState() == PotState::LarvaeInside)) {
    Follow(planted->GetTransform());
  }
  if (noPlayerCollider) noPlayerCollider->GetSceneObject()->SetActive(false);
}

// Clears the target before freezing the bodies, and puts the player collider back now that the
// chase is over.
void GuardianCrabController::LarvaePotExit() {
  followingLarvaePot = false;
  crab->SetTarget(nullptr);
  if (noPlayerCollider) noPlayerCollider->GetSceneObject()->SetActive(true);
  SetBodiesKinematic(true);
  for (const Ref<ParticleSystem>& hearts : heartParticles) {
    if (hearts) hearts->GetSceneObject()->SetActive(false);
  }
}

}  // namespace vp
