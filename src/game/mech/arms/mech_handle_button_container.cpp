/*
 * Gives a cockpit arm lever its buttons and its pair of sliding shutters. While the lever is held,
 * the holding hand's buttons swap the arm's tool or request a transition. The shutters move in a
 * routine that starts from their present opening, so a new order can interrupt an old one.
 */
#include "game/mech/arms/mech_handle_button_container.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechHandleButtonContainer, VPObjectBehavior) {
  VP_FIELDS(LeftShutter, RightShutter, OpenDisplacement, StateChangeDuration, StateChangeAnimCurve,
            ShutterCloseAudio, ShutterOpenAudio);
}

void MechHandleButtonContainer::OnStart() {
  armSide = baseObj->FindComponent<MindMechArmLever>()->side;
  // The shutters must be closed at this point, since every later position is measured from here.
  defLeftShutterX = LeftShutter->GetLocalPosition().x;
  defRightShutterX = RightShutter->GetLocalPosition().x;
}

void MechHandleButtonContainer::OnGrabUpdate() {
  if (baseObj->grabbers.empty()) return;
  // With several hands on the lever, only the first one's buttons count.
  const VPInput::Hand hand = baseObj->grabbers.front()->GetHandSide();
  const VPMech& mech = *VPGlobals::GetMech();
  if (VPInput::GetButtonDown(VPInput::Intent::SwapTools, hand)) {
    // Swaps the tool of the arm this lever belongs to, whichever hand pressed.
    mech.handManager->IterateTool(armSide);
  }
  if (VPInput::GetButtonDown(VPInput::Intent::SwapPerspective, hand)) {
    mech.transitioner->RequestTransition(hand);
  }
}

void MechHandleButtonContainer::MoveShutters(bool open) {
  changeStateRoutine.StopIfActive();
  changeStateRoutine = GlobalCoroutineContainer::AddThread(C_ChangeState(open), *this);
}

Routine MechHandleButtonContainer::C_ChangeState(bool open) {
  (open ? ShutterOpenAudio : ShutterCloseAudio)->PlayEvent(GetTransform());
  const float from = shutterInterp;
  const float to = open ? 1.0f : 0.0f;
  // Scaled by the distance left: opening from 0.25 takes three quarters of the full time. If
  // already there it is 0, and the loop with its division is skipped.
  const float duration = Math::Abs(to - from) * StateChangeDuration;
  for (float elapsed = Time::Delta(); elapsed < duration; elapsed += Time::Delta()) {
    SetShutterAmount(Math::Lerp(from, to, StateChangeAnimCurve.Evaluate(elapsed / duration)));
    co_yield Wait::NextFrame();
  }
  // The loop stops short of the full duration, so this sets the end position.
  SetShutterAmount(Math::Lerp(from, to, StateChangeAnimCurve.Evaluate(1.0f)));
}

void MechHandleButtonContainer::SetShutterAmount(float amount) {
  // Kept so that an interrupted move can be taken up from here. The shutters travel equally in
  // opposite directions.
  shutterInterp = amount;
  const float travel = OpenDisplacement * amount;
  LeftShutter->SetLocalPosition(LeftShutter->GetLocalPosition().WithX(defLeftShutterX + travel));
  RightShutter->SetLocalPosition(RightShutter->GetLocalPosition().WithX(defRightShutterX - travel));
}

}  // namespace vp
