/*
 * Turns an end time into a strength between 0 and 1, from which sound, scale and particles follow.
 * Trigger only moves the end time; EveryFrame does the rest, so a trigger shows at the next
 * update.
 */
#include "game/render/steam/spa_steam_fx_jet.h"

#include "engine/input/input.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/damage/mech_hitter.h"

namespace vp {
namespace {

constexpr float kKeyTestSeconds = 1.0f;

}  // namespace

VP_DESCRIBE(SpaSteamFXJet, Component) {
  VP_FIELDS(_steamParticles, _steamScaleParent, _steamAnchor, _steamLoop, _steamEnd,
            _interactsWithPlayer, _hitter, _disableAudio, _steamStrengthGrowthTime,
            _steamStrengthShrinkTime, _testWithKeyboard);
  VP_OPERATIONS(Trigger);
}

void SpaSteamFXJet::WhenWoken() {
  _steamScaleParent->SetLocalScale(Vec3::Zero());
  // The hitter is set once here and does not depend on the jet's strength.
  if (_hitter) _hitter->GetSceneObject()->SetActive(_interactsWithPlayer);
}

void SpaSteamFXJet::Trigger(float duration) {
  // The maximum keeps a short trigger from cutting a longer one: with an end at 10, a trigger of 1
  // s at time 8 leaves it at 10.
  _steamEndTime = Math::Max(_steamEndTime, Time::Now() + duration);
}

void SpaSteamFXJet::EveryFrame() {
  if (_testWithKeyboard && Input::WasKeyPressed(Key::Space)) Trigger(kKeyTestSeconds);
  const bool isOn = Time::Now() < _steamEndTime;
  const float seconds = isOn ? _steamStrengthGrowthTime : _steamStrengthShrinkTime;
  const float before = _steamStrength;
  // A growth time of 0.1 s adds a tenth of the strength in a frame of 0.01 s. A time of zero gives
  // a full step at once.
  _steamStrength = Math::MoveTowards(before, isOn ? 1.0f : 0.0f,
                                     seconds > 0.0f ? Time::Delta() / seconds : 1.0f);
  if (!_disableAudio) UpdateSound(_steamStrength - before);
  UpdatePlume();
}

void SpaSteamFXJet::UpdateSound(float strengthChange) const {
  if (strengthChange == 0.0f) return;  // a steady jet keeps its sound
  // Growth calls for the loop and shrinking for the end sound. The other one is stopped, so the
  // two do not go on together.
  VPAudioEvent& wanted = strengthChange > 0.0f ? *_steamLoop : *_steamEnd;
  VPAudioEvent& other = strengthChange > 0.0f ? *_steamEnd : *_steamLoop;
  if (!wanted.IsPlaying()) wanted.PlayOnSelf();
  if (other.IsPlaying()) other.Stop();
}

void SpaSteamFXJet::UpdatePlume() const {
  _steamScaleParent->SetLocalScale(Vec3::Splat(_steamStrength));
  _steamParticles->GetTransform()->SetPosition(_steamAnchor->GetPosition());
  const bool shouldEmit = _steamStrength > 0.0f;
  // Play and Stop are called only when the state has to change, not in each frame.
  if (shouldEmit == _steamParticles->IsEmitting()) return;
  if (shouldEmit) {
    _steamParticles->Play();
  } else {
    _steamParticles->Stop();
  }
}

}  // namespace vp
