#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"

// Talkers that drive sounds, lamps, particles and blend shapes with a voice.

namespace vp {

class AudioSourceLoudness;
class ParticleSystem;
class SkinnedMeshRenderer;
class VPAudioEvent;

/// Chatters at random intervals while the voice is loud enough.
class AudioEventTalker final : public Component {
 private:
  VP_DESCRIBED(AudioEventTalker);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<VPAudioEvent> _audioEvent;
  /// The least and the greatest, in seconds.
  Vec2 _fireDelay{0.1f, 0.5f};
  float _loudnessScale = 2.0f;
  float _minLoudness = 0.1f;

  float _currentLoudness = 0.0f;
  float delay = 0.0f;
  float timer = 0.0f;
};

/// A level meter: lights a row of lamps, the more the louder. The last needs a level above 1.
class LampRowTalker : public Component {
 protected:
  virtual size_t GetLampCount() const = 0;
  virtual void SetLamp(size_t index, bool isOn) = 0;

 private:
  VP_DESCRIBED(LampRowTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  float _loudnessScale = 1.0f;
  Curve _curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  float shownLevel = -1.0f;
};

class ObjectArrayTalker final : public LampRowTalker {
 private:
  VP_DESCRIBED(ObjectArrayTalker);

  size_t GetLampCount() const override { return _objects.size(); }
  void SetLamp(size_t index, bool isOn) override;

  std::vector<Ref<SceneObject>> _objects;
};

/// Each lamp has an object for either state.
class OnOffObjectArrayTalker final : public LampRowTalker {
 private:
  VP_DESCRIBED(OnOffObjectArrayTalker);

  size_t GetLampCount() const override { return _onObjects.size(); }
  void SetLamp(size_t index, bool isOn) override;

  std::vector<Ref<SceneObject>> _onObjects;
  std::vector<Ref<SceneObject>> _offObjects;
};

/// Opens a mouth by a blend shape. It listens to Varidid, unless its loudness has another source.
class VarididTalker final : public Component {
 private:
  VP_DESCRIBED(VarididTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<SkinnedMeshRenderer> _headMeshRenderer;
  int _blendShapeIndex = 0;
  Curve _blendShapeCurve;
  float _loudnessMod = 10.0f;
};

class ParticleSystemTalker final : public Component {
 private:
  VP_DESCRIBED(ParticleSystemTalker);

  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  Ref<ParticleSystem> _system;
  // Particles a second.
  float _minEmission = 0.0f;
  float _maxEmission = 500.0f;
  float _loudnessMultiplier = 1.0f;
};

}  // namespace vp
