#pragma once

#include "game/objects/object/vp_object_behavior.h"
#include "game/render/particles/particle_types.h"

namespace vp {

class MeshRenderer;
class VPAudioEvent;

/// Food. It is bitten once each time the player holds it up to the head, or it comes near the
/// puppet's open mouth.
class EdibleBehavior : public VPObjectBehavior {
 public:
  float playerEatingRadius = 0.2f;
  bool canBeEatenByPuppet = true;

  void OnGrabRelease(IGrabber& /*releasingGrabber*/) override { biting = false; }
  void OnGrabUpdate() override;

 protected:
  void WhenWoken() override;
  virtual void Bite() = 0;

  void PlayBiteEffects();
  void StartBiteCooldown();
  /// Takes it out of every hand, and deactivates it.
  void Vanish();

  bool bittenRecently = false;

 private:
  VP_DESCRIBED(EdibleBehavior);

  void EveryFrame() override;
  void ApproachMouth(const Transform& mouth, float reach);
  Routine ReEnableBiteOnDelay(float seconds);

  Ref<VPAudioEvent> biteSound;
  ParticleTypes particleToEat{};
  Ref<Transform> optionalBitePoint;

  Ref<Transform> bitePointTransform;
  bool biting = false;  // a mouth is within reach
};

/// The first bite swaps its look, and the second finishes it. A reset does not undo the first.
class EdibleObject final : public EdibleBehavior {
 public:
  void DoBite();

 private:
  VP_DESCRIBED(EdibleObject);

  void WhenWoken() override;
  void Bite() override { DoBite(); }

  // Of each pair, at least one is set.
  Ref<MeshRenderer> startMesh;
  Ref<SceneObject> startObject;
  Ref<MeshRenderer> bitMesh;
  Ref<SceneObject> bitObject;

  bool bit = false;
};

/// Each bite shows the next stage. On reaching the last it is gone, and whole when it comes back.
class MultipleBiteEdibleObject final : public EdibleBehavior {
 public:
  void TryDoBite();
  /// Both answer whether that is the last stage.
  bool IncreaseBiteLevel();
  bool SetCurrentBiteLevel(int stage);
  void ResetBiteLevel() { SetCurrentBiteLevel(0); }

 private:
  VP_DESCRIBED(MultipleBiteEdibleObject);

  void WhenWoken() override;
  void Bite() override { TryDoBite(); }

  std::vector<Ref<SceneObject>> biteVisuals;  // at least two
  int currentBite = 0;
};

}  // namespace vp
