/*
 * Starts and stops sounds, and one particle burst, when wired operations or collisions call for
 * it. The looping sounds are started by one operation and stopped by another, so the two have to
 * be wired as a pair.
 */
#include "game/dialogue/sounds/sound_hooks.h"

#include "engine/physics/collision.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/legacy/deprecated_audio.h"
#include "game/audio/vp_audio_event.h"

namespace vp {

VP_DESCRIBE(VPRecorderSFX, Component) {
  VP_FIELDS(turnOnSFX, projectorOnSFX, projectorLoopSFX);
  VP_OPERATIONS(PlayPowerOnSFX, PlayProjectorStart, StopProjectorLoop);
}

void VPRecorderSFX::PlayPowerOnSFX(Ref<Transform> target) { turnOnSFX->PlayEvent(target); }

void VPRecorderSFX::PlayProjectorStart(Ref<Transform> target) {
  projectorOnSFX->PlayEvent(target);
  // The loop starts together with the switch-on sound, not after it, and runs until
  // StopProjectorLoop.
  projectorLoopSFX->PlayEvent(target);
}

void VPRecorderSFX::StopProjectorLoop() { projectorLoopSFX->Stop(); }

VP_DESCRIBE(CabinSFXFunctions, Component) {
  VP_FIELDS(sFXTopFan, sFXMiniFan, sFXHeadsetOff, sFXTankDoorL, sFXTankDoorR, fadeInDuration,
            crossFadeDuration);
  VP_OPERATIONS(FadeInInitialAmbient, PlayHeadsetSFX, PlayTankDoors);
}

void CabinSFXFunctions::FadeInInitialAmbient() {
  sFXMiniFan->PlayOnSelf(fadeInDuration);
  sFXTopFan->PlayOnSelf(fadeInDuration);
}

void CabinSFXFunctions::PlayHeadsetSFX() {
  if (sFXHeadsetOff) sFXHeadsetOff->PlayOnSelf();
}

void CabinSFXFunctions::PlayTankDoors() {
  sFXTankDoorR->PlayOnSelf();
  sFXTankDoorL->PlayOnSelf();
  // Both fans fade over crossFadeDuration while the door sounds are already playing.
  sFXMiniFan->Stop(crossFadeDuration);
  sFXTopFan->Stop(crossFadeDuration);
}

VP_DESCRIBE(FallingTileParticle, Component) {
  VP_FIELDS(particle, particleSound);
  VP_OPERATIONS(PlayParticle);
}

void FallingTileParticle::WhenWoken() { particle->GetSceneObject()->SetActive(false); }

void FallingTileParticle::EveryFrame() {
  // Switches the child off again once the burst is over. This component sits on another object, so
  // it keeps running meanwhile.
  if (!particle->IsPlaying()) particle->GetSceneObject()->SetActive(false);
}

void FallingTileParticle::WhenCollisionEntered(const Collision& collision) {
  // hasPlayed limits collisions to one burst; a wired call to PlayParticle can still repeat it.
  if (hasPlayed || !collision.GetSceneObject()->HasTag("PlatformFloor")) return;
  hasPlayed = true;
  PlayParticle();
}

void FallingTileParticle::PlayParticle() {
  // The child has to be active before it plays, as WhenWoken and EveryFrame leave it switched off.
  particle->GetSceneObject()->SetActive(true);
  particle->Play();
  if (particleSound) particleSound->Play();
}

}  // namespace vp
