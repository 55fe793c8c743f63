/*
 * Gives scenes two handles on the mech: one stops its throttle, the other makes it follow a
 * transform. Following sets the pose in physics steps while a coroutine blends it in once a frame;
 * both write to the same motion root, and the blend ends by itself.
 */
#include "game/mech/locomotion/mech_scene_helpers.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechStopper, Component) { VP_OPERATIONS(StopMech); }

void MechStopper::StopMech() { VPGlobals::GetMech()->locomotion->ForceStop(false); }

VP_DESCRIBE(MechTransformFollower, Component) {
  VP_FIELDS(_lockPosition, _lockRotation, _isActive);
  VP_OPERATIONS(SetMechFollow);
  VP_OPERATION_AS("SetMechFollow",
                  [](MechTransformFollower& self, bool isActive) { self.SetMechFollow(isActive); });
}

void MechTransformFollower::WhenEnabled() {
  _followRoot = GetTransform();
  _mechRoot = VPGlobals::GetMech()->motionRoot;
}

RoutineHandle MechTransformFollower::SetMechFollow(bool isActive, float lerpDuration) {
  _isActive = isActive;
  // An old blend would go on writing its own poses after a switch-off or beside a new blend.
  blend.StopIfActive();
  if (!isActive) return nullptr;
  return blend = GlobalCoroutineContainer::AddThread(C_BlendIn(lerpDuration), *this);
}

/// Runs after each frame's physics steps, so it is the blend that is seen until it ends.
Routine MechTransformFollower::C_BlendIn(float lerpDuration) {
  const VPTransform from = *_mechRoot;
  const VPTransform to = *_followRoot;
  // The timer starts one frame in, so the first pose already moves: 0.02 s frames and a duration
  // of 0.05 s give 0.4, 0.8 and 1. A duration of zero goes straight to 1 without a division.
  for (float timer = Time::Delta();; timer += Time::Delta()) {
    const float t = timer < lerpDuration ? timer / lerpDuration : 1.0f;
    _mechRoot->SetPose(Lerp(from.position, to.position, t), Lerp(from.rotation, to.rotation, t));
    if (timer > lerpDuration) co_return;
    co_yield Wait::NextFrame();
  }
}

void MechTransformFollower::EveryPhysicsStep() {
  // _isActive is set as soon as the blend starts, so these steps already run beneath it.
  if (!_isActive) return;
  if (_lockPosition) _mechRoot->SetPosition(_followRoot->GetPosition());
  if (_lockRotation) _mechRoot->SetRotation(_followRoot->GetRotation());
}

}  // namespace vp
