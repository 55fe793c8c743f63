#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class Animator;
class AudioSourceLoudness;
class Material;
class Renderer;

/// The Daverud's mouth and teeth alone, for scenes in which a timeline moves the rest.
class DaverudTimelineTalker : public Component {
 protected:
  void WhenWoken() override;
  /// Each frame, until it has been silent for `maxLoudnessMemoryDuration`.
  virtual void Talk(float level);

  Ref<AudioSourceLoudness> loudness;
  float maxLoudnessMemoryDuration = 5.0f;

 private:
  VP_DESCRIBED(DaverudTimelineTalker);

  static constexpr float k_silenceThreshold = 0.0001f;

  void EveryFrame() override;

  Ref<Transform> mouthTrans;
  Ref<Renderer> teethRenderer;
  Color mouthFullyLitEmissive;
  float mouthLerpMultiplier = 15.0f;

  Vec3 baseMouthLocalScale;
  Ref<Material> teethMat;
  float lastNonsilentTimestamp = 0.0f;
};

/// The whole body: also beard, tapping foot, bouncing shell and cane. Memories are in seconds.
class DaverudTalker final : public DaverudTimelineTalker {
 private:
  VP_DESCRIBED(DaverudTalker);

  struct Sample {
    float time;
    float loudness;
  };

  void Talk(float level) override;
  /// The samples that are no older than this.
  std::span<const Sample> Recall(float seconds) const;
  void WagBeard(float level);
  void TapFoot();
  void BounceShell(float level);
  void WaveCane();

  Ref<Transform> beardTrans;
  float beardFullyTiltedDegrees = 8.0f;
  float beardLerpMultiplier = 8.0f;
  MinMaxRange beardPerlinRange{0.75f, 1.0f};
  float beardPerlinScrollSpeed = 3.0f;
  bool debugFakeBeardLerp = false;

  Ref<Transform> tappyFootTrans;
  float maxFootTilt = 15.0f;  // degrees
  float footLerpMultiplier = 8.0f;
  MinMaxRange footTapSpeedRange{1.0f, 5.0f};  // taps a second
  float footMaxLoudnessMemory = 0.5f;
  float footLoudnessExponent = 1.5f;

  Ref<Transform> bouncyShellTrans;
  float shellBounceAmplitude = 0.1f;
  float shellLerpMultiplier = 8.0f;
  float shellPerlinSpeed = 1.0f;

  Ref<Animator> caneAnimator;
  float caneLerpMultiplier = 8.0f;
  Curve caneGestureMultiplier = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float caneMaxLoudnessMemory = 1.0f;

  std::vector<Sample> loudnessHistory;  // oldest first
  float beardPerlinT = 0.0f;
  float footTapSinTicker = 0.0f;
  float shellPerlinT = 0.0f;
};

}  // namespace vp
