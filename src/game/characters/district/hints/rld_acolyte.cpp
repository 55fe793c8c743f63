/*
 * Moves the acolyte between a hidden place far below and wherever a caller wants it, with one
 * teleport routine at a time. TeleportTo and Vanish both go through StartTeleport, which replaces
 * a running teleport with the new one. While C_Teleport runs, a flag keeps the per-frame turning
 * towards the player off the mesh pivot. The dialogue action registered at start also leads to
 * Vanish, and is dropped on destruction.
 */
#include "game/characters/district/hints/rld_acolyte.h"

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/teleport_helper.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

const VPCustomDialogueActionHandle _dgVanish("RLD/Acolyte/Vanish",
                                             "Make the RLDAcolyte teleport away");

}  // namespace

VP_DESCRIBE(RLDAcolyte, Component) {
  VP_FIELDS(_root, _meshPivot, _appearSound, _disappearSound, _pointLight);
  VP_OPERATIONS(Vanish);
}

void RLDAcolyte::WhenStarted() {
  // Stays inactive until TeleportTo switches the object on; Vanish leaves it on.
  GetSceneObject()->SetActive(false);
  globalDgSubscriptions.AddGlobalSubscription(_dgVanish, false,
                                              [this](const VPDialogueAction&) { Vanish(); });
  _root->Translate(Vec3::Down() * k_hiddenDepth);
}

void RLDAcolyte::WhenDestroyed() { globalDgSubscriptions.UnsubscribeAll(); }

void RLDAcolyte::EveryFrame() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (_isTeleporting || !mech) return;
  const Vec3 toPlayer = (mech->eyeCenter->GetPosition() - _meshPivot->GetPosition()).WithY(0.0f);
  // With the height removed the acolyte turns only about the vertical axis. Straight above or
  // below the player nothing is left to look along, so the old rotation stays.
  if (toPlayer.LengthSquared() > 0.0f) {
    _meshPivot->SetRotation(Quat::LookRotation(toPlayer, Vec3::Up()));
  }
}

void RLDAcolyte::TeleportTo(Vec3 target) {
  GetSceneObject()->SetActive(true);
  StartTeleport(target);
}

void RLDAcolyte::Vanish() { StartTeleport(_root->GetPosition() + Vec3::Down() * k_vanishDepth); }

void RLDAcolyte::StartTeleport(Vec3 target) {
  // Two teleports at once would fight over the pivot, and the later one would keep it shrunk.
  teleport.StopRunning(*_meshPivot);
  teleport.running = GlobalCoroutineContainer::AddThread(C_Teleport(target), this);
}

Routine RLDAcolyte::C_Teleport(Vec3 target) {
  // A routine stopped midway leaves this set; the one replacing it sets it again and clears it at
  // its own end.
  _isTeleporting = true;
  co_yield TeleportHelper::Teleport(
      _root, _meshPivot, target, [this](Vec3 position, float) { OnDisappear(position); },
      [this](Vec3 position, float) { OnAppear(position); },
      [this](float t) {
        if (_pointLight) _pointLight->color = Lerp(Color::Black(), Color::White(), t);
      });
  _isTeleporting = false;
}

void RLDAcolyte::OnDisappear(Vec3 position) {
  VPParticleManager::PlayParticle(this, ParticleTypes::Poof, position);
  if (_disappearSound) _disappearSound->PlayOnSelf();
}

void RLDAcolyte::OnAppear(Vec3 position) {
  VPParticleManager::PlayParticle(this, ParticleTypes::Poof, position);
  if (_appearSound) _appearSound->PlayOnSelf();
}

}  // namespace vp
