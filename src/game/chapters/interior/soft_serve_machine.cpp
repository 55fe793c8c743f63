/*
 * Runs the soft serve machine from its knife switch: down starts the animations, a sound effect
 * and the music, and up ends the animations and the music. The playing flag follows the switch,
 * not the sound, so it survives a disable and lets the next enable bring the music back. A headset
 * starts hidden and can be called out to its original place.
 */
#include "game/chapters/interior/soft_serve_machine.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(SoftServeMachine, Component) {
  VP_FIELDS(softServeSwitch, softAnimator, drumAnimator, headset, softServeSFX, softServeMusic);
  VP_OPERATIONS(OnSwitchDown, OnSwitchUp, PlayOrResumeMusic, StopMusic, HeadsetSpawn);
  VP_READOUT("playing", self.IsPlaying());
}

// The switch must be set, while the headset is optional. Its position is saved once, before
// anything can move it through HeadsetSpawn.
void SoftServeMachine::WhenWoken() {
  softServeSwitch->SwitchDown.Add(*this, &SoftServeMachine::OnSwitchDown);
  softServeSwitch->SwitchUp.Add(*this, &SoftServeMachine::OnSwitchUp);
  if (headset) {
    headsetSpawnPos = headset->GetTransform()->GetPosition();
    headset->GetSceneObject()->SetActive(false);
  }
}

void SoftServeMachine::WhenEnabled() {
  if (playing) PlayOrResumeMusic();
}

// A later enable starts the music from the beginning.
void SoftServeMachine::WhenDisabled() { StopMusic(); }

void SoftServeMachine::WhenDestroyed() {
  StopMusic();
  if (softServeSwitch) {
    softServeSwitch->SwitchDown.Remove(*this, &SoftServeMachine::OnSwitchDown);
    softServeSwitch->SwitchUp.Remove(*this, &SoftServeMachine::OnSwitchUp);
  }
}

void SoftServeMachine::SetSwitchDown(bool down) {
  if (softAnimator) softAnimator->SetBool("SwitchDown", down);
  if (drumAnimator) drumAnimator->SetBool("SwitchDown", down);
  playing = down;
}

void SoftServeMachine::OnSwitchDown() {
  SetSwitchDown(true);
  if (softServeSFX) softServeSFX->PlayEvent(GetTransform());
  PlayOrResumeMusic();
}

void SoftServeMachine::OnSwitchUp() {
  SetSwitchDown(false);
  StopMusic();
}

void SoftServeMachine::PlayOrResumeMusic() {
  // A paused emitter is resumed and a playing one left alone, so repeated calls don't stack the
  // music. A new event starts only when nothing is playing or paused.
  if (const Ref<VPAudio::VPAudioEmitter> emitter = musicEmitter.Get()) {
    if (emitter->IsPaused()) emitter->Resume();
    if (emitter->IsPlayingOrPaused()) return;
  }
  if (softServeMusic) musicEmitter = softServeMusic->PlayEvent(GetTransform());
}

void SoftServeMachine::StopMusic() {
  musicEmitter.Stop();
  musicEmitter = nullptr;
}

void SoftServeMachine::HeadsetSpawn() {
  if (!headset) return;
  if (!headset->GetSceneObject()->IsActiveSelf()) headset->GetSceneObject()->SetActive(true);
  // A headset in the player's hand isn't pulled away; otherwise it returns to its saved place,
  // even if already visible.
  if (!headset->isGrabbed) headset->GetTransform()->SetPosition(headsetSpawnPos);
}

}  // namespace vp
