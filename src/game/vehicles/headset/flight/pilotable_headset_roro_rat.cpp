/*
 * Steers the character's head by moving an intermediate IK target toward a chosen look target.
 * Waking picks the forward target and places the IK target there; after that each frame closes the
 * gap at a limited speed, and the late step copies the result into the IK chain. Four dialogue
 * actions change the look target through SetLookTarget, as does the space key, so the head turns
 * over several frames instead of snapping.
 */
#include "game/vehicles/headset/flight/pilotable_headset_roro_rat.h"

#include "engine/animation/ik/ik_solver.h"
#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

const VPCustomDialogueActionHandle PilotableHeadsetRoroRat::cda_LookAtPlayer(
    "phZozivo_ZozivoLookAtPlayer", "Pilotable Headset Zozivo Looks At Player");
const VPCustomDialogueActionHandle PilotableHeadsetRoroRat::cda_LookForward(
    "phZozivo_ZozivoLookForward", "Pilotable Headset Zozivo Looks Forward");
const VPCustomDialogueActionHandle PilotableHeadsetRoroRat::cda_LookAtZodida(
    "phZozivo_ZozivoLooAtZodida", "Pilotable Headset Zozivo Looks At Zodida In The Headset");
const VPCustomDialogueActionHandle PilotableHeadsetRoroRat::cda_LookAtZavod(
    "phZozivo_ZozivoLookAtZavod", "Pilotable Headset Zozivo Looks At Zavod In The Headset");

VP_DESCRIBE(PilotableHeadsetRoroRat, VPNpc) {
  VP_FIELDS(ikChain, lookTarget, ikTarget, forwardLookTarget, root, ikMoveSpeed, lookTime,
            turnSpeed);
  VP_OPERATIONS(SetLookTarget);
}

// In place of the character's own wake-up: Zozivo keeps no identity until it is registered.
void PilotableHeadsetRoroRat::WhenWoken() {
  CollectRenderersAndColliders();
  SetLookTarget(nullptr);
  // Starts the IK target on the look target, so the head doesn't swing in from wherever the target
  // was placed.
  if (lookTarget) ikTarget->SetPosition(lookTarget->GetPosition());
}

void PilotableHeadsetRoroRat::SetLookTarget(Ref<Transform> t) {
  lookTarget = t ? t : forwardLookTarget;
}

void PilotableHeadsetRoroRat::EveryFrame() {
  // The globals may not exist yet when this wakes, so subscribing waits for them; the flag keeps
  // later frames from adding the same handlers again.
  if (!hasInited && VPGlobals::I) {
    hasInited = true;
    SubscribeToActions();
  }
  if (lookTarget) {
    // Limits the step by frame time: at 2 metres a second and a 0.02 s frame, the target moves at
    // most 0.04 m.
    ikTarget->SetPosition(MoveTowards(ikTarget->GetPosition(), lookTarget->GetPosition(),
                                      ikMoveSpeed * Time::Delta()));
  }
  if (Input::WasKeyPressed(Key::Space)) SetLookTarget(nullptr);
}

void PilotableHeadsetRoroRat::AfterFrame() {
  // Runs after EveryFrame has moved the target, so the chain solves for this frame's position.
  if (ikChain) ikChain->goalPosition = ikTarget->GetPosition();
}

void PilotableHeadsetRoroRat::SubscribeToActions() {
  dgSubscriptions.AddGlobalSubscription(cda_LookAtPlayer, false, [this](const VPDialogueAction&) {
    SetLookTarget(VPCameraAccess::Get().GetMainCameraTransform());
  });
  dgSubscriptions.AddGlobalSubscription(cda_LookForward, false, [this](const VPDialogueAction&) {
    SetLookTarget(forwardLookTarget);
  });
  dgSubscriptions.AddGlobalSubscription(cda_LookAtZodida, false, [this](const VPDialogueAction&) {
    const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
    // With no such co-pilot aboard, the current look target stays as it is.
    if (const Ref<VPNpc> zodida =
            headset->GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida)) {
      SetLookTarget(zodida->EyeContactTarget);
    }
  });
  dgSubscriptions.AddGlobalSubscription(cda_LookAtZavod, false, [this](const VPDialogueAction&) {
    const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
    if (const Ref<VPNpc> zavod = headset->GetCopilot(PilotableHeadset::HeadsetPassengers::Zavod)) {
      SetLookTarget(zavod->dialogueSource->GetTransform());
    }
  });
}

}  // namespace vp
