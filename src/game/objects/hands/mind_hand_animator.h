#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class AnimationClip;
class AnimationGraph;
class Animator;
class ClipNode;
class LayerMixerNode;
class Material;
class Mesh;
class MindHandTool;
class MixerNode;
class SkinnedMeshRenderer;
class VPAudioEvent;
enum class HandPose;

/// Poses a mind hand by its grip and trigger, snaps its fingers, and hides it in what it holds.
class MindHandAnimator final : public Component {
 public:
  Ref<SkinnedMeshRenderer> renderer;
  Ref<Transform> severedFingerSpawnLocator;
  /// In every frame of the idle pose, with how far the palm is turned down, 0..1.
  Event<float> HandIdle;

  /// After each frame, from `MindHandManager`.
  void Tick();
  /// The hand is hidden while any object restricts it.
  void AddVisibilityRestricter(Ref<Object> restricter);
  void RemoveVisibilityRestricter(Ref<Object> restricter);
  void SetMeshByBiteState(bool bitten);
  void SetGrabbedInstantly();
  void ClearSnapData();
  void HandleMXRModeChange(bool enable);
  void OnPlatformPauseChange(bool paused);
  Ref<Material> GetMatInst() const { return matInst; }

 private:
  VP_DESCRIBED(MindHandAnimator);

  void WhenWoken() override;
  void BuildGraph();
  void Animate();
  void BlendTowards(HandPose input, float weight, float speed);
  void HideInHeldObject();
  void ShowGrabHide(float t);
  void RefreshVisibility();

  // The snap runs from 0 to 1: a third blends into the pose, a third charges, a third fires.
  void TickSnap(float trigger);
  void FireSnap(float trigger);
  void CheckResnap(float trigger);
  void FinishSnap(float trigger);
  void ShowSnap(float value);
  void OnSnap(bool wasResnap);

  Ref<AnimationClip> upIdleClip;
  Ref<AnimationClip> downIdleClip;
  Ref<AnimationClip> grabClip;
  Ref<AnimationClip> pointClip;
  Ref<AnimationClip> snapClip;
  Ref<Transform> meshRoot;
  Ref<MindHandTool> parent;
  Ref<Animator> animator;
  Ref<Mesh> intactHandMesh;
  Ref<Mesh> bittenFingerHandMesh;
  Ref<Transform> dummySnapTransform;
  Ref<VPAudioEvent> snapSFX;
  float lerpSpeed = 10.0f;
  float snapFinishThreshold = 0.9f;
  // To snap again, the trigger must ease off by the first and then rise by the second.
  float resnapUnlockTriggerDelta = 0.075f;
  float resnapTriggerDelta = 0.1f;

  std::shared_ptr<AnimationGraph> graph;
  std::shared_ptr<MixerNode> mixer;  // by `HandPose`
  std::shared_ptr<LayerMixerNode> upDownLayerMixerPlayable;
  std::shared_ptr<ClipNode> grabClipPlayable;
  std::shared_ptr<ClipNode> upIdleClipPlayable;
  std::shared_ptr<ClipNode> downIdleClipPlayable;
  std::shared_ptr<ClipNode> pointClipPlayable;
  std::shared_ptr<ClipNode> snapClipPlayable;
  float snapClipLength = 0.0f;
  Ref<Material> matInst;

  bool triggerUp = false;  // it has been released at least once
  float snapStateEased = 0.0f;
  bool hasSnapped = false;
  bool isSnapFinishing = false;
  bool isReSnapping = false;
  float snapFinishStartSnapT = 0.0f;
  float snapFinishStartTriggerT = 0.0f;
  float snapFinishStrengthInterp = 0.0f;  // 0 for a full charge
  float snapFinishStartTime = 0.0f;
  float snapFinishDur = 0.0f;
  float minPostSnapTrigger = 0.0f;
  float pFinishingSnapT = 0.0f;

  Vec3 startMeshRootLocalPos;
  Vec3 startScale = Vec3::One();
  float currentT = 1.0f;  // from 0, on the held object, to 1, at rest
  std::vector<Ref<Object>> visibilityRestricters;
  bool menuHidden = false;
  bool grabHidden = false;
  bool mxrHidden = false;
};

}  // namespace vp
