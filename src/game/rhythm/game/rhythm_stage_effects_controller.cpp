/*
 * Drives the moving scenery of a rhythm stage: wind, room colours, biomes and dancing roommates.
 * UpdateColors picks between two colour modes on each call: a hue cycle held in _hue and
 * _hueShift, or a blend toward targetEP. CycleBiome steps three list indices and SetActiveBiome
 * applies them, which also changes the target of that blend. Dance reads the beat from the game
 * controller and poses the roommates directly.
 */
#include "game/rhythm/game/rhythm_stage_effects_controller.h"

#include <cmath>

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(RhythmStageEffectsController, VPRhythmGameEffectsController) {
  VP_FIELDS(_timeToIncreaseSatAndValueSeconds, _huePeriodSeconds, _hueShiftPeriodSeconds,
            _windParticles, _startingRoomProperties, _biomesList, _debrisFields, _biomesProperties,
            _activeBiomeIndex, _activeDebrisIndex, _activeEPIndex, _dancingRoommates, _hue,
            _hueShift, _colorCycleOn);
  VP_OPERATIONS(StartCycleColors, StopCycleColors, JumpColors, CycleBiome);
  VP_READOUT("hue", self.Hue());
}

namespace {

// The share of the way to rest that a roommate covers in each frame once the song is over.
constexpr float kDanceRestStep = 0.2f;

// Taking the floor brings negatives into range too: 1.25 becomes 0.25 and -0.25 becomes 0.75.
float Wrap01(float value) { return value - std::floor(value); }

int Step(int index, size_t count) {
  return count == 0 ? index : (index + 1) % static_cast<int>(count);
}

// An index outside the list switches every entry off. Objects already in the wanted state are left
// untouched.
template <class T>
void ActivateOnly(const std::vector<Ref<T>>& roots, int active) {
  for (size_t i = 0; i < roots.size(); ++i) {
    const Ref<SceneObject> object = roots[i]->GetSceneObject();
    const bool shouldBeActive = static_cast<int>(i) == active;
    if (object->IsActiveSelf() != shouldBeActive) object->SetActive(shouldBeActive);
  }
}

}  // namespace

void RhythmStageEffectsController::SetHue(float hue) { _hue = Wrap01(hue); }

void RhythmStageEffectsController::SetHueShift(float hueShift) { _hueShift = Wrap01(hueShift); }

void RhythmStageEffectsController::InitializeWindParticles(float duration) {
  _windParticles->duration = duration;
  _windParticles->Play();
}

void RhythmStageEffectsController::SetWindParticleSpeed(float newSpeed) {
  _windParticles->drift.z = newSpeed;
}

// CycleColors overwrites the far apex colour using _hue, so starting from that colour's own hue
// avoids a jump. With no effective set, the stored hue is kept.
void RhythmStageEffectsController::StartCycleColors() {
  SetHue(_effectiveRoomProperties ? _effectiveRoomProperties->farApexColor.ToHsv().x : _hue);
  _colorCycleOn = true;
}

void RhythmStageEffectsController::StopCycleColors() { _colorCycleOn = false; }

// From 0.8 the hue goes to 1.133 and wraps to 0.133. Colours follow only while the cycle is on,
// since the blend does not use _hue.
void RhythmStageEffectsController::JumpColors() { SetHue(_hue + HueJumpFraction); }

// Each list wraps at its own length, so the indices can part: with 3 biomes and 2 debris fields,
// two steps from 0 and 0 give 2 and 0.
void RhythmStageEffectsController::CycleBiome() {
  _activeBiomeIndex = Step(_activeBiomeIndex, _biomesList.size());
  _activeDebrisIndex = Step(_activeDebrisIndex, _debrisFields.size());
  _activeEPIndex = Step(_activeEPIndex, _biomesProperties.size());
  SetActiveBiome();
}

void RhythmStageEffectsController::SetActiveBiome() {
  ActivateOnly(_biomesList, _activeBiomeIndex);
  ActivateOnly(_debrisFields, _activeDebrisIndex);
  // With no colour set at this index, the former target stays.
  if (_activeEPIndex >= 0 && _activeEPIndex < static_cast<int>(_biomesProperties.size())) {
    targetEP = _biomesProperties[_activeEPIndex];
  }
}

Ref<EnvironmentProperties> RhythmStageEffectsController::DeepCopyEnvironmentProperties(
    const EnvironmentProperties& source) {
  const Ref<SceneObject> holder = SceneObject::Create(source.GetName() + "_obj", GetTransform());
  const Ref<EnvironmentProperties> copy = holder->AddComponent<EnvironmentProperties>();
  copy->CopyFrom(source);
  return copy;
}

void RhythmStageEffectsController::UpdateColors(Ref<EnvironmentProperties> properties) {
  if (_colorCycleOn) {
    CycleColors(*properties);
  } else if (targetEP) {
    properties->BlendColorsOnly(properties, targetEP, Time::Delta());
  }
}

void RhythmStageEffectsController::CycleColors(EnvironmentProperties& properties) {
  const float dt = Time::Delta();
  SetHue(_hue + dt / _huePeriodSeconds);
  SetHueShift(_hueShift + dt / _hueShiftPeriodSeconds);
  // Saturation and value have no fields of their own: they build up by being read back from the
  // colour written last frame. The hue is kept in _hue, as a grey colour has none to read back. At
  // the default 60 s, a saturation of 0.5 takes 30 s to fill.
  Vec3 hsv = properties.farApexColor.ToHsv();
  if (hsv.y < 1.0f) hsv.y += dt / _timeToIncreaseSatAndValueSeconds;
  if (hsv.z < 1.0f) hsv.z += dt / _timeToIncreaseSatAndValueSeconds;
  const Color first = Color::FromHsv(_hue, hsv.y, hsv.z);
  const Color second = Color::FromHsv(Wrap01(_hue + _hueShift), hsv.y, hsv.z);
  properties.farApexColor = first;
  properties.farHorizonColor = second;
  properties.sceneLightColor = first;
  properties.nearApexColor = second;
  properties.nearHorizonColor = first;
}

void RhythmStageEffectsController::Dance() {
  const Ref<VPRhythmGameController> controller =
      _manager ? _manager->GetVPRhythmGameController() : nullptr;
  const bool isPlaying =
      controller && controller->CurrentPlayStatus() == QMRhythmGameController::PlayStatus::Playing;
  const float beat = isPlaying ? controller->CurrentOverallBeatTime() : 0.0f;
  for (const Ref<Transform> roommate : _dancingRoommates) {
    if (isPlaying) {
      // A stretch cycle lasts two beats, with 1.2 at beat 0.5 and 1.0 at beat 1.5. A sway cycle
      // lasts four, with -10 at beat 1 and 10 at beat 3. Each fmod cuts at a whole period, so the
      // motion has no seam.
      const float stretch = 1.1f + 0.1f * std::sin(2.0f * Math::kPi * 0.5f * std::fmod(beat, 2.0f));
      const float sway =
          10.0f * std::sin(2.0f * Math::kPi * (0.25f * std::fmod(beat, 4.0f) - 0.5f));
      roommate->SetLocalScale({1.0f, stretch, 1.0f});
      roommate->SetLocalRotation(Quat::AngleAxis(sway, Vec3::Forward()));
    } else {
      // Covers a fifth of the way that is left, so a stretch of 1.2 goes to 1.16, then 1.128, with
      // no snap when play stops.
      roommate->SetLocalScale(Lerp(roommate->GetLocalScale(), Vec3::One(), kDanceRestStep));
      roommate->SetLocalRotation(
          Slerp(roommate->GetLocalRotation(), Quat::Identity(), kDanceRestStep));
    }
  }
}

}  // namespace vp
