/*
 * Plug-gun punches and contact with a boosting mech lead to one break path, BreakBarrier, which
 * swaps the intact mesh for loose physics pieces and pushes them away. WhenStarted has to run
 * before a reset can restore anything, because it records the pose of the pieces and freezes them.
 * DoReset puts the pieces back on those poses at once and leaves the slower mesh swap to a
 * routine. _canBreak gates the contact paths, while _isBroken keeps a second break from running.
 */
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_barrier.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/effects/vp_dissolve_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/materials/material_group.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(JuggernautBarrier, Component) {
  VP_FIELDS(shouldReset, OnBarrierBreak, FX_DissolveController, SFX_BarrierBreakEvent, ParticleRoot,
            _canBreak, _BarrierRBs, _HitRenderers, _ColliderToDisable, FullMeshRoot,
            ChunkedMeshRoot, DamageColor, numPunchesToBreak);
  VP_OPERATIONS(EnableBarrierBreak);
  VP_READOUT("isBroken", self.IsBroken());
  VP_OPERATION_AS("BreakBarrier",
                  [](JuggernautBarrier& barrier, bool reset) { barrier.BreakBarrier(reset); });
}

namespace {

bool IsMechCollider(const Collider& collider) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return false;
  return std::ranges::find(mech->mechColliders, Ref<Collider>(collider)) !=
         mech->mechColliders.end();
}

bool MechIsBoosting() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->locomotion && mech->locomotion->IsBoosting();
}

}  // namespace

void JuggernautBarrier::WhenStarted() {
  originallyCanBreak = _canBreak;
  // The group is static, so the first barrier to start builds it with its own DamageColor, and
  // later barriers reuse it for as long as it stays valid.
  if (!barrierMaterialGroup || !barrierMaterialGroup->IsValid()) {
    barrierMaterialGroup = QuarnTools::GetNewFlickerMatGroup(kDamageGroupName, DamageColor);
  }
  OriginalRBPositions.clear();
  for (const Ref<RigidBody>& rb : _BarrierRBs) {
    if (!rb) {
      // A missing piece still gets a placeholder pose, so that index i means the same piece in
      // both lists when DoReset walks them.
      OriginalRBPositions.emplace_back();
      continue;
    }
    const Ref<Transform> t = rb->GetTransform();
    OriginalRBPositions.emplace_back(t->GetPosition(), t->GetRotation());
    rb->SetKinematic(true);
  }
}

void JuggernautBarrier::RegisterWithScene() {
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) root->AddResettable(this);
}

// --- Punches and boosting ---

void JuggernautBarrier::WhenCollisionEntered(const Collision& collision) {
  // Only a collider that the mech maps to a PlugGun counts as a punch; other contacts leave the
  // count alone.
  if (!_canBreak || !collision.collider) return;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->ColliderToTool<PlugGun>(collision.collider)) return;
  TakePunch();
}

void JuggernautBarrier::TakePunch() {
  // With numPunchesToBreak at 2, the first punch raises the count to 1 and flickers, and the
  // second raises it to 2 and breaks the barrier without a flicker.
  if (!_canBreak || _isBroken) return;
  ++numPunchesTaken;
  if (numPunchesTaken >= numPunchesToBreak) {
    BreakBarrier(shouldReset);
    return;
  }
  QuarnTools::FlickerRenderers(_HitRenderers, barrierMaterialGroup, kFlickerTime, kFlickerCount,
                               this);
  // So that a reset clears the count.
  RegisterWithScene();
}

// Called ahead of BreakBarrier, which switches ParticleRoot on, so the particles appear at the
// shifted place. The shift follows the same axis as the push on the pieces.
void JuggernautBarrier::ShiftParticles() {
  if (!ParticleRoot) return;
  const Ref<Transform> t = ParticleRoot->GetTransform();
  t->SetPosition(t->GetPosition() + GetTransform()->GetRight() * kParticleShift);
}

void JuggernautBarrier::WhenTriggerEntered(Collider& other) {
  if (!_canBreak || !IsMechCollider(other)) return;
  if (!MechIsBoosting()) {
    PlayerWalksIntoBarrier.Raise();
    return;
  }
  ShiftParticles();
  VPInput::TriggerHaptic(kBoostHaptic, VPInput::Hand::right, HapticsPriority::BackgroundAdd);
  VPInput::TriggerHaptic(kBoostHaptic, VPInput::Hand::left, HapticsPriority::BackgroundAdd);
  BreakBarrier(shouldReset);
}

void JuggernautBarrier::WhenTriggerStayed(Collider& other) {
  // Catches a mech that walked in and starts boosting while already inside, when no new enter
  // event comes. The _isBroken test keeps the particles from shifting again for as long as the
  // mech stays in the rubble.
  if (!_canBreak || _isBroken || !IsMechCollider(other) || !MechIsBoosting()) return;
  ShiftParticles();
  BreakBarrier(shouldReset);
}

// --- Breaking and coming back ---

void JuggernautBarrier::BreakBarrier(bool reset) {
  if (_isBroken) return;
  if (reset) RegisterWithScene();
  if (FX_DissolveController) FX_DissolveController->DissolveOut();
  if (FullMeshRoot) FullMeshRoot->SetActive(false);
  if (ChunkedMeshRoot) ChunkedMeshRoot->SetActive(true);
  // The pieces have to stop being kinematic before the push below, since a kinematic body does not
  // respond to forces.
  for (const Ref<RigidBody>& rb : _BarrierRBs) {
    if (rb) rb->SetKinematic(false);
  }
  if (ParticleRoot) ParticleRoot->SetActive(true);
  if (SFX_BarrierBreakEvent) SFX_BarrierBreakEvent->PlayOnSelf();
  for (const Ref<Collider>& collider : _ColliderToDisable) {
    if (collider) collider->SetEnabled(false);
  }
  const Vec3 push = GetTransform()->GetRight() * kBreakForce;
  for (const Ref<RigidBody>& rb : _BarrierRBs) {
    if (rb) rb->AddForce(push, ForceKind::Force);
  }
  // Set before the event is raised, so listeners already read IsBroken() as true, and one that
  // calls BreakBarrier again returns at once.
  _isBroken = true;
  OnBarrierBreak.Raise();
}

void JuggernautBarrier::DoReset() {
  if (!shouldReset) return;
  // An earlier run may still be waiting to hide the chunks, so it is stopped before its handle is
  // overwritten.
  if (visualReset.IsActive()) visualReset.Stop();
  visualReset = GlobalCoroutineContainer::AddThread(C_VisualReset(), this);
  for (size_t i = 0; i < _BarrierRBs.size() && i < OriginalRBPositions.size(); ++i) {
    const Ref<RigidBody>& rb = _BarrierRBs[i];
    if (!rb) continue;
    // Frozen first, so that physics does not move the piece away from the pose it is given next.
    rb->SetKinematic(true);
    rb->GetTransform()->SetPose(OriginalRBPositions[i].position, OriginalRBPositions[i].rotation);
  }
  if (ParticleRoot) ParticleRoot->SetActive(false);
  numPunchesTaken = 0;
  _isBroken = false;
  // Undoes an EnableBarrierBreak made since the start: a barrier that began unbreakable is
  // unbreakable again.
  _canBreak = originallyCanBreak;
}

Routine JuggernautBarrier::C_VisualReset() {
  if (FullMeshRoot) FullMeshRoot->SetActive(true);
  if (FX_DissolveController) FX_DissolveController->DissolveIn();
  // The chunks stay visible under the full mesh while it dissolves in, so there is no moment with
  // nothing to see.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVisualResetDelay, this);
  if (ChunkedMeshRoot) ChunkedMeshRoot->SetActive(false);
}

}  // namespace vp
