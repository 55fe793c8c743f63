#pragma once

#include "engine/scene/transform.h"
#include "game/render/materials/material_group.h"

namespace vp {

class AudioSourceLoudness;
class MeshRenderer;
class RigidBody;
class SpringJoint;
class VPAudioEvent;
class VPDialogueSource;

/// A giant screen that swells and glows with speech, and switches on and off behind a wipe.
class JumbotronTalker final : public Component {
 public:
  void TurnOnJumbotron();
  void TurnOffJumbotron();
  /// The same, as wired events name them.
  void JumbotronOn() { TurnOnJumbotron(); }
  void JumbotronOff() { TurnOffJumbotron(); }

 private:
  VP_DESCRIBED(JumbotronTalker);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_Wipe(bool isTurningOn);

  Ref<AudioSourceLoudness> _loudness;
  bool UseFilteredLoudness = false;
  Ref<Transform> _scaleRoot;
  float _maxScaleAdj = 1.2f;
  Ref<MeshRenderer> ScreenRenderer;
  Ref<MeshRenderer> ScreenRendererInsideRebuild;
  Ref<MeshRenderer> ScreenRendererOff;
  Color MaxEmissiveMaterial;
  Ref<VPAudioEvent> SFX_On;
  // World heights.
  float _yToStartRebuild = 0.0f;
  float _yToEndRebuild = 0.0f;
  float _rebuildWidth = 3.3f;
  float _timeToRebuild = 1.5f;

  Vec3 _baseScale;
  std::shared_ptr<MaterialGroup> materialGroup = std::make_shared<MaterialGroup>();
};

/// A ball that spins and lights its rings with speech.
class CroquetBallTalker final : public Component {
 public:
  /// One frame; its owner calls it while the game of croquet runs.
  void Step();

  Ref<VPDialogueSource> dialogueSource;
  bool attachedToBody = true;
  /// Limits its speed, and lets it pass through things while it is far behind its spring's anchor.
  bool enableCatchup = false;
  /// The rings' colour while silent; the player it talks for sets it as it wakes.
  Color color;

 private:
  VP_DESCRIBED(CroquetBallTalker);

  void WhenStarted() override;
  Ref<Material> Tint(Ref<Renderer> renderer) const;
  void CatchUp();

  Ref<AudioSourceLoudness> loudness;
  /// At least two.
  std::vector<Ref<Renderer>> ringMeshes;
  Ref<Renderer> baseMesh;
  Ref<RigidBody> rb;
  Ref<SpringJoint> spring;
  Ref<Collider> col;

  float adjustedLoudness = 0.0f;
  Ref<Material> baseMatInst;
  std::vector<Ref<Material>> ringMatInsts;
};

}  // namespace vp
