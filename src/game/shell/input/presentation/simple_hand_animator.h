#pragma once

#include <memory>

#include "game/shell/input/vp_input.h"

namespace vp {

class AnimationClip;
class AnimationGraph;
class Animator;
class MixerNode;
class Renderer;

/// Poses a hand model: the trigger closes it, and its roll blends between two idle poses.
class SimpleHandAnimator final : public Component {
 public:
  /// 0 with the palm up, 1 with the palm down.
  float GetHandRollFactor() const;

 private:
  VP_DESCRIBED(SimpleHandAnimator);

  void WhenWoken() override;
  void AfterFrame() override;

  Ref<AnimationClip> upIdleClip;
  Ref<AnimationClip> downIdleClip;
  Ref<AnimationClip> grabClip;
  float grabAnimationSpeed = 0.5f;
  Ref<Transform> meshRoot;
  Ref<Animator> animator;
  Ref<Renderer> renderer;
  VPInput::Hand handSide = VPInput::Hand::left;

  Vec3 startMeshRootLocalPos;
  Vec3 startScale;
  float animOffset = 0.0f;
  std::shared_ptr<AnimationGraph> graph;
  std::shared_ptr<MixerNode> idleMixer;
  std::shared_ptr<MixerNode> grabMixer;
};

}  // namespace vp
