/*
 * Polls each frame whether the mech is inside the trigger and the look test passes, stores the
 * answer for readers and raises an event on it; the look is tested only while the mech is inside.
 */
#include "game/mech/triggers/mech_nearby_and_looking_trigger.h"

#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"

namespace vp {

VP_DESCRIBE(MechNearbyAndLookingTrigger, MechCollisionTrigger) {
  VP_FIELDS(_onMechNearbyAndLooking, _isOneShot, _useMechEye, _attentionObject, _viewpointThreshold,
            _playersAttentionObject);
  VP_READOUT("IsMechNearbyAndLooking", self.IsMechNearbyAndLooking());
}

void MechNearbyAndLookingTrigger::EveryFrame() {
  isMechNearbyAndLooking = IsMechInside() && IsLooking();
  // The answer is stored before this return, so it stays current after a one-shot has fired.
  if (!isMechNearbyAndLooking || (_isOneShot && _didFire)) return;
  _didFire = true;
  _onMechNearbyAndLooking.Raise();
}

bool MechNearbyAndLookingTrigger::IsLooking() {
  if (_useMechEye) {
    return VPMech::IsPointWithinIrisViewpoint(_attentionObject->GetPosition(), _viewpointThreshold);
  }
  return _playersAttentionObject.HasPlayerGivenAttention();
}

}  // namespace vp
