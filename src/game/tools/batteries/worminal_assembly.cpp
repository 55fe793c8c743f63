/*
 * Tracks whether both clips bite their own terminals and announces each change by sound and event.
 * Every attach or detach runs RecalculateConnectedness, which stores the result before it updates
 * the worms and raises the event. In a bush room pair, each assembly also listens to the other,
 * and its worms change only while that partner is connected.
 */
#include "game/tools/batteries/worminal_assembly.h"

#include "engine/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/splines/ropes.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_port.h"

namespace vp {

VP_DESCRIBE(WorminalAssembly, Component) {
  VP_FIELDS(positiveClip, positiveCable, negativeClip, negativeCable, positiveTerminal,
            negativeTerminal, sfx_OnConnected, sfx_OnDisconnected, isBushRoomWorminal,
            positiveAnimator, negativeAnimator, connectedSpeedMult, connectedWormMaterial,
            disconnectedWormMaterial, wormBodyRenderers, theOtherWorminal, onConnectednessChange);
  VP_OPERATIONS(InitializeAsAlreadyConnected);
  VP_READOUT("isConnected", self.IsConnected());
}

void WorminalAssembly::WhenWoken() {
  for (Ref<AlligatorClip> clip : {positiveClip, negativeClip}) {
    clip->onAttach.Add(*this, &WorminalAssembly::RecalculateConnectedness);
    clip->onDetach.Add(*this, &WorminalAssembly::RecalculateConnectedness);
  }
  if (isBushRoomWorminal) {
    theOtherWorminal->onConnectednessChange.Add(*this, &WorminalAssembly::HasChangedConnectedness);
  }
}

void WorminalAssembly::WhenStarted() {
  for (Ref<SplineRope> cable : {positiveCable, negativeCable}) {
    VPStaticInterior::SetRendererSpace(cable->FindComponent<LineRenderer>(),
                                       VPSpaces::MechInterior);
  }
}

void WorminalAssembly::InitializeAsAlreadyConnected() {
  const auto attach = [](AlligatorClip& clip, BatteryTerminal& terminal) {
    clip.Initialize();
    clip.Attach(terminal, terminal.clampSetupAttachPoint->GetPosition(), true);
  };
  // The sound stays off across both attachments, since it is the second one that completes the
  // connection.
  allowSFX = false;
  attach(*positiveClip, *positiveTerminal);
  attach(*negativeClip, *negativeTerminal);
  allowSFX = true;
}

void WorminalAssembly::RecalculateConnectedness() {
  // Each clip must be on its own terminal, so swapped clips do not count as connected.
  const bool connected = positiveClip->GetAttachedTerminal() == positiveTerminal &&
                         negativeClip->GetAttachedTerminal() == negativeTerminal;
  // Attaching the first of two clips leaves the result false, so it ends here without sound or
  // event. The new value is already stored when the event goes out, because the partner reads it
  // in its handler.
  if (std::exchange(isConnected, connected) == connected) return;
  if (allowSFX) (connected ? sfx_OnConnected : sfx_OnDisconnected)->PlayEvent(GetTransform());
  UpdateWorms();
  onConnectednessChange.Raise(connected);
}

void WorminalAssembly::HasChangedConnectedness(bool connected) {
  // Nothing is to be done for false, as UpdateWorms returns while the partner is not connected.
  if (connected) UpdateWorms();
}

bool WorminalAssembly::IsPartnerConnected() const {
  return isBushRoomWorminal && theOtherWorminal && theOtherWorminal->isConnected;
}

void WorminalAssembly::UpdateWormSpeed() const {
  if (!IsPartnerConnected()) return;
  for (Ref<Animator> worm : {positiveAnimator, negativeAnimator}) {
    worm->SetFloat("SpeedMult", isConnected ? connectedSpeedMult : 1.0f);
  }
}

// If A connects first, its own worms stay as they are, while B's get the disconnected look at
// speed 1. When B connects, it updates its own worms, and its event makes A do the same, so both
// end up with the connected look.
void WorminalAssembly::UpdateWorms() const {
  if (!IsPartnerConnected()) return;
  UpdateWormSpeed();
  for (Ref<Renderer> body : wormBodyRenderers) {
    VPMaterialManagerExtensions::SetBaseMaterial(
        body, isConnected ? connectedWormMaterial : disconnectedWormMaterial);
  }
}

}  // namespace vp
