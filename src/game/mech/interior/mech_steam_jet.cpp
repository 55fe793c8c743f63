/*
 * Keeps a particle effect and the scale of a root object in step. The active flag turns away
 * repeated calls, and scaleRoutine holds the latest tween or coroutine, so each new call stops the
 * one before it starts its own.
 */
#include "game/mech/interior/mech_steam_jet.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(MechSteamJet, Component) {
  VP_FIELDS(root, steamAnchor, x, y, z, sprayTransitionTime, steamSound, endSound);
  VP_OPERATIONS(Activate, Deactivate);
}

void MechSteamJet::WhenStarted() {
  root->SetLocalScale(Vec3::Zero());
  root->GetSceneObject()->SetActive(false);
}

void MechSteamJet::Activate() {
  if (active) return;
  active = true;
  // Comes first: a shrink left running would go on to switch the root off and stop the steam that
  // is started below.
  scaleRoutine.StopIfActive();
  StopSteam();  // a jet that was still shrinking has some

  steamFX = VPParticleManager::PlayParticle(this, ParticleTypes::SteamLoop, steamAnchor,
                                            VPSpaces::MechInterior);
  if (steamFX) steamFX->SetScale(Vec3::Splat(x));
  root->GetSceneObject()->SetActive(true);
  scaleRoutine = ScaleRoot(Vec3::Zero(), {x, y, z});
}

void MechSteamJet::Deactivate() {
  if (!active) return;
  active = false;
  scaleRoutine.StopIfActive();
  scaleRoutine = GlobalCoroutineContainer::AddThread(C_ScaleOut(), this);
}

Routine MechSteamJet::C_ScaleOut() {
  co_yield ScaleRoot(root->GetLocalScale(), Vec3::Zero());
  root->GetSceneObject()->SetActive(false);
  StopSteam();
}

RoutineHandle MechSteamJet::ScaleRoot(Vec3 from, Vec3 to) {
  return ZoExtensions::zoTween(
      this, [=, this](float t) { root->SetLocalScale(Lerp(from, to, t)); }, sprayTransitionTime);
}

void MechSteamJet::StopSteam() {
  // An effect that has another owner by now is only let go of, not stopped.
  if (steamFX && steamFX->owner == this) VPParticleManager::StopParticle(steamFX);
  steamFX = nullptr;
}

}  // namespace vp
