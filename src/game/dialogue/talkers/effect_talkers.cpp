/*
 * Turns the loudness of a voice into other effects: a repeated sound, a row of lamps, a blend
 * shape or the emission of particles. Each component reads and scales the loudness every frame.
 * The lamp row decides which lamps are lit and leaves the switching to its subclasses through
 * `SetLamp`.
 */
#include "game/dialogue/talkers/effect_talkers.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/random_helpers.h"
#include "game/dialogue/talkers/talker_support.h"

namespace vp {
namespace {

/// A row of lamps ignores changes below this share of one lamp.
constexpr float kLampDeadBand = 0.12f;

}  // namespace

VP_DESCRIBE(AudioEventTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _audioEvent, _fireDelay, _loudnessScale, _minLoudness);
}

void AudioEventTalker::WhenWoken() { delay = ZoExtensions::GetRandomBetween(_fireDelay); }

void AudioEventTalker::EveryFrame() {
  _currentLoudness = Talkers::Read(_loudness, UseFilteredLoudness) * _loudnessScale;
  // One quiet frame starts the wait again, so the voice must stay loud for the whole delay. With a
  // delay of 0.5, a burst of 0.4 seconds plays nothing.
  if (_currentLoudness < _minLoudness) {
    timer = 0.0f;
  } else if ((timer += Time::Delta()) > delay) {
    // A new delay is drawn after each play, so a steady voice repeats the sound at uneven
    // intervals.
    delay = ZoExtensions::GetRandomBetween(_fireDelay);
    timer = 0.0f;
    _audioEvent->PlayOnSelf();
  }
}

VP_DESCRIBE(LampRowTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _loudnessScale, _curve);
}

void LampRowTalker::WhenStarted() {
  if (GetLampCount() == 0) Log::Error("No Objects in array talker!");
  if (GetLampCount() == 0 || !_loudness) {
    // Must happen before the first `EveryFrame`, which divides by the lamp count and reads the
    // loudness.
    SetEnabled(false);
    return;
  }
  for (size_t i = 0; i < GetLampCount(); ++i) SetLamp(i, false);
}

void LampRowTalker::EveryFrame() {
  const float division = 1.0f / static_cast<float>(GetLampCount());
  const float level =
      _curve.Evaluate(Talkers::Read(_loudness, UseFilteredLoudness) * _loudnessScale);
  // Compared with the level last shown and not with the last frame's, so a slow drift adds up
  // until it passes. With four lamps the band is 0.03: from 0.50, a level of 0.52 changes nothing.
  if (std::abs(level - shownLevel) < division * kLampDeadBand) return;
  shownLevel = level;
  // A lamp lights once the level exceeds its upper bound: of four lamps, 0.6 lights the first two,
  // as the third needs more than 0.75.
  for (size_t i = 0; i < GetLampCount(); ++i)
    SetLamp(i, level > division * static_cast<float>(i + 1));
}

VP_DESCRIBE(ObjectArrayTalker, LampRowTalker) { VP_FIELDS(_objects); }

void ObjectArrayTalker::SetLamp(size_t index, bool isOn) { _objects.at(index)->SetActive(isOn); }

VP_DESCRIBE(OnOffObjectArrayTalker, LampRowTalker) { VP_FIELDS(_onObjects, _offObjects); }

// Both arrays go by the same index, and `at` throws if either is too short.
void OnOffObjectArrayTalker::SetLamp(size_t index, bool isOn) {
  _onObjects.at(index)->SetActive(isOn);
  _offObjects.at(index)->SetActive(!isOn);
}

VP_DESCRIBE(VarididTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _headMeshRenderer, _blendShapeIndex, _blendShapeCurve,
            _loudnessMod);
}

void VarididTalker::WhenStarted() { Talkers::ListenByDefaultTo(NpcIdentity::Varidid, *_loudness); }

void VarididTalker::EveryFrame() {
  const float amount = Talkers::Read(_loudness, UseFilteredLoudness) * _loudnessMod;
  _headMeshRenderer->SetBlendShapeWeight(_blendShapeIndex, _blendShapeCurve.Evaluate(amount));
}

VP_DESCRIBE(ParticleSystemTalker, Component) {
  VP_FIELDS(_loudness, _system, _minEmission, _maxEmission, _loudnessMultiplier);
}

void ParticleSystemTalker::WhenEnabled() {
  // Enabling comes before `WhenStarted` can switch off a component that has no system.
  if (!_system) return;
  if (!_system->playOnWake) Log::Info("Particle System: {} not play on awake!", GetName());
  if (!_system->IsPlaying()) _system->Play();
}

void ParticleSystemTalker::WhenStarted() {
  // `EveryFrame` uses both without a check, and so relies on this.
  if (!_loudness || !_system) SetEnabled(false);
}

void ParticleSystemTalker::EveryFrame() {
  // Scales the system's emission rate: silence gives the minimum, a scaled loudness of 0.5 the
  // midpoint.
  _system->emissionRate.multiplier =
      Math::Lerp(_minEmission, _maxEmission, _loudness->lerpLoudness * _loudnessMultiplier);
}

}  // namespace vp
