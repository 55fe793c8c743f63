/*
 * Keeps the two hand trackers switched off between songs and moves them between this object and
 * the mech's hands. Initialize must come before AttachToMech, which passes the stored manager on
 * to both trackers. RemoveFromMech undoes the mounting and leaves the trackers ready for the next
 * song.
 */
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"

#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effect.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameHandEffectsController, Component) {
  VP_FIELDS(_leftHandVisuals, _rightHandVisuals);
  VP_OPERATIONS(AttachToMech, RemoveFromMech);
}

void VPRhythmGameHandEffectsController::WhenWoken() {
  _leftHandVisuals->GetSceneObject()->SetActive(false);
  _rightHandVisuals->GetSceneObject()->SetActive(false);
}

void VPRhythmGameHandEffectsController::AttachToMech() {
  // A mech with a hand manager must exist by now, as both are dereferenced without a check.
  const MechHandManager& hands = *VPGlobals::GetMech()->handManager;
  const auto mount = [&](VPRhythmGameHandEffect& tracker, Ref<Transform> handRoot) {
    tracker.GetSceneObject()->SetActive(true);
    tracker.GetTransform()->SetParent(handRoot, Keep::LocalPose);
    // Re-parenting keeps the old local pose, so it is cleared to put the tracker exactly on the
    // hand root.
    tracker.GetTransform()->SetLocalPosition(Vec3::Zero());
    tracker.GetTransform()->SetLocalRotation(Quat::Identity());
    tracker.SetManager(_manager);
  };
  mount(*_leftHandVisuals, hands.leftMechHandRoot);
  mount(*_rightHandVisuals, hands.rightMechHandRoot);
}

void VPRhythmGameHandEffectsController::RemoveFromMech() {
  // Needs no mech: the trackers are switched off and return to this object's own transform.
  for (VPRhythmGameHandEffect* tracker : {&*_leftHandVisuals, &*_rightHandVisuals}) {
    tracker->GetSceneObject()->SetActive(false);
    tracker->GetTransform()->SetParent(GetTransform(), Keep::LocalPose);
    tracker->GetTransform()->SetLocalPosition(Vec3::Zero());
    tracker->GetTransform()->SetLocalRotation(Quat::Identity());
  }
}

}  // namespace vp
