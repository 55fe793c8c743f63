#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "game/render/materials/material_group.h"

// Talkers that make a surface glow, ripple or swell with a voice.

namespace vp {

class AudioSourceLoudness;
class VPDialogueLoudness;
class VPNpc;

/// Listens to the announcer, unless its loudness has another source.
class AnnouncementTalker final : public Component {
 private:
  VP_DESCRIBED(AnnouncementTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  Ref<Transform> _scaleRoot;
  Ref<Renderer> _renderer;
  float _maxScaleAdj = 1.2f;
  float _worldScaleLerpMultiplier = 2.0f;
  float _distortionHeightLerpMultiplier = 2.0f;

  Vec3 baseScale;
  Ref<Material> material;
};

/// Ripples leaves.
class FernTalker final : public Component {
 private:
  VP_DESCRIBED(FernTalker);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> loudness;
  std::vector<Ref<Renderer>> talkerRenderers;
  Vec3 distortValues = Vec3::Splat(0.02f);

  std::shared_ptr<MaterialGroup> group;
};

/// Bounces a body and lights a mouth. It disables itself when a part is missing.
class RezovudovTalker final : public Component {
 private:
  VP_DESCRIBED(RezovudovTalker);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> loudness;
  Ref<Transform> bouncyTrans;
  Ref<Renderer> mouthRenderer;
  Vec3 scaleBounceProportions{1.1f, 1.2f, 1.0f};
  Color bodyFullyLitEmissive;
  Curve loudnessLerpToEmissiveApplication = Curve::Constant(0.0f, 1.0f, 0.0f);

  Vec3 baseScale;
  Ref<Material> material;
};

class HoloRezovudovTalker final : public Component {
 private:
  VP_DESCRIBED(HoloRezovudovTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> loudness;
  Ref<Transform> scaleRoot;
  Ref<Renderer> renderer;

  Ref<Material> material;
};

class SimpleEmissionTalker final : public Component {
 private:
  VP_DESCRIBED(SimpleEmissionTalker);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Renderer> EmissiveRenderer;
  Color MaxEmissiveMaterial;
  float lerpMultiplier = 0.0f;

  std::shared_ptr<MaterialGroup> group = std::make_shared<MaterialGroup>();
};

/// Glows between two colours while its character speaks, and keeps the last in silence.
class TalkEmmision final : public Component {
 private:
  VP_DESCRIBED(TalkEmmision);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<AudioSourceLoudness> loudness;
  /// Serves without `loudness`.
  Ref<VPDialogueLoudness> sdLoudness;
  Ref<VPNpc> sdNPC;
  std::vector<Ref<Renderer>> renderersToChange;
  Color val1;
  Color val2;

  std::shared_ptr<MaterialGroup> group = std::make_shared<MaterialGroup>();
};

}  // namespace vp
