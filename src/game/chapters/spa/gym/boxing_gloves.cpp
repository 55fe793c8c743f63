/*
 * Fires boxing gloves, which are plug guns, in three ways: at a chosen target, in turn along a
 * wall, and all together from a trigger volume. It also lets the punching bag fall. The boxer's
 * SwitchState only records the state and adjusts the timer or target; aiming and punching are
 * separate routines that the caller has to run. The wall runs its own routine, which ends when its
 * active flag is cleared.
 */
#include "game/chapters/spa/gym/boxing_gloves.h"

#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "engine/physics/joints.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/breakables/smash_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {
namespace {

constexpr float kLockOnTime = 1.0f;  // seconds
constexpr int kWallLeastWait = 3;    // whole seconds between the wall's punches, 3 to 5
constexpr int kWallMostWaitExclusive = 6;

}  // namespace

VP_DESCRIBE(BoxingEnemy, Component) {
  VP_FIELDS(rightGlove, leftGlove, punchTarget, state);
  VP_OPERATIONS(SetTarget, SwitchState);
}

VP_DESCRIBE(BoxingGloveWall, Component) {
  VP_FIELDS(WallOfPlugGuns);
  VP_OPERATIONS(ActivateWall, DisableWall);
  VP_READOUT("wallActive", self.IsWallActive());
}

VP_DESCRIBE(TriggerBoxingGlove, Component) { VP_FIELDS(_boxGlove); }

VP_DESCRIBE(PunchingBag, VPObjectBehavior) {
  VP_FIELDS(hanging, smashScript, joint, collisions);
  VP_OPERATIONS(Initialize);
}

VP_DESCRIBE(DestroyedGymPlatform, Component) { VP_FIELDS(TimeAllowedOnPlatform); }

// --- The boxer's gloves ---

void BoxingEnemy::SetTarget(Ref<SceneObject> target) {
  if (target) {
    punchTarget = target;
    return;
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  punchTarget = mech && mech->interiorRoot ? mech->interiorRoot->GetSceneObject() : nullptr;
}

// Only a resting glove with a target fires, but the wait follows either way, so a caller that
// awaits this always spends the same time on a punch.
Routine BoxingEnemy::PunchTarget(Ref<PlugGun> gunToFire) {
  if (gunToFire && punchTarget && gunToFire->GetPlugState() == PlugGun::PlugState::Resting) {
    gunToFire->FirePlug(punchTarget->GetTransform()->GetPosition() -
                        gunToFire->GetTransform()->GetPosition());
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_punchTime, this);
}

void BoxingEnemy::SwitchState(State s) {
  state = s;
  // LockOnTarget counts with this same timer, so switching to targeting during a lock-on starts
  // its second over.
  if (s == State::targeting) _targetingTimer = 0.0f;
  if (s == State::idle) punchTarget = nullptr;
}

Routine BoxingEnemy::LockOnTarget() {
  if (!punchTarget) SetTarget(nullptr);
  _targetingTimer = 0.0f;
  // Time is added before turning. With frames of 0.25 seconds the boxer turns five times, and the
  // loop ends with the timer at 1.25.
  while (_targetingTimer <= kLockOnTime) {
    _targetingTimer += Time::Delta();
    if (punchTarget) {
      Vec3 toTarget = punchTarget->GetTransform()->GetPosition() - GetTransform()->GetPosition();
      // Drops the height difference so that the boxer turns but does not tilt.
      toTarget.y = 0.0f;
      // A target straight above or below leaves no direction to normalize, so the old rotation
      // stays.
      if (toTarget.LengthSquared() > 0.0f) {
        GetTransform()->SetRotation(Quat::LookRotation(toTarget.Normalized()));
      }
    }
    co_yield Wait::NextFrame();
  }
}

// --- The wall ---

void BoxingGloveWall::ActivateWall() {
  _wallActive = true;
  _currentGlove = 0;
  GlobalCoroutineContainer::AddThread(C_Wall(), this);
}

// DisableWall only clears the flag, so the routine ends when its current wait is over, without
// another punch.
Routine BoxingGloveWall::C_Wall() {
  while (_wallActive) {
    // Checked on every round, as the remainder taken below needs a count above zero.
    if (WallOfPlugGuns.empty()) {
      Log::Warning("{}: the glove wall has no gloves", GetSceneObject()->GetPath());
      _wallActive = false;
      co_return;
    }
    // The count may have changed since the last punch.
    if (_currentGlove >= static_cast<int>(WallOfPlugGuns.size())) _currentGlove = 0;
    const Ref<PlugGun> glove = WallOfPlugGuns[static_cast<size_t>(_currentGlove)];
    if (glove) {
      glove->FirePlug();
    } else {
      Log::Warning("{}: WallOfPlugGuns has no glove {}", GetSceneObject()->GetPath(),
                   _currentGlove);
    }
    // Wraps round at the end: with four gloves, 3 is followed by 0. An empty slot also uses up its
    // turn and its wait.
    _currentGlove = (_currentGlove + 1) % static_cast<int>(WallOfPlugGuns.size());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        static_cast<float>(Random::Range(kWallLeastWait, kWallMostWaitExclusive)), this);
  }
}

// --- The trigger gloves ---

void TriggerBoxingGlove::WhenTriggerEntered(Collider& /*other*/) {
  for (const Ref<PlugGun>& glove : _boxGlove) {
    if (glove) glove->FirePlug();
  }
}

// --- The bag ---

void PunchingBag::Initialize() {
  // AddUnique keeps a repeated Initialize from adding the handler twice.
  if (smashScript) smashScript->OnSmash.AddUnique(*this, &PunchingBag::DetachFromJoint);
}

void PunchingBag::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  Detach();
}

void PunchingBag::DetachFromJoint(const Collision& /*collision*/) { Detach(); }

// Smashing and vacuuming both end here, and the flag lets only the first of them destroy the
// joint.
void PunchingBag::Detach() {
  if (!hanging) return;
  hanging = false;
  if (joint) Destroy(joint);
}

}  // namespace vp
