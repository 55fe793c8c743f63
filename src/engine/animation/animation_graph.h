#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/scene/object.h"

namespace vp {

class AnimationClip;
class Animator;

/// A source of poses in an `AnimationGraph`. Make nodes with `std::make_shared`.
class GraphNode {
 public:
  virtual ~GraphNode() = default;

 private:
  friend class AnimationGraph;
  friend class MixerNode;
  friend class LayerMixerNode;

  /// `isShown` is false behind an input of weight zero, where time passes but no event is raised.
  virtual void Advance(AnimationRig& rig, float seconds, bool isShown) = 0;
  virtual void Sample(const AnimationRig& rig, float weight, Pose& pose) = 0;
  virtual bool Contains(const GraphNode& node) const { return this == &node; }
};

/// Plays a clip; without one it adds nothing to the pose.
class ClipNode final : public GraphNode {
 public:
  explicit ClipNode(Ref<AnimationClip> played) : clip(played) {}

  double GetTime() const { return time; }
  /// The next evaluation shows exactly this time.
  void SetTime(double seconds);
  /// 0 pauses the clip.
  void SetSpeed(float newSpeed) { speed = newSpeed; }

 private:
  void Advance(AnimationRig& rig, float seconds, bool isShown) override;
  void Sample(const AnimationRig& rig, float weight, Pose& pose) override;

  Ref<AnimationClip> clip;
  int boundClip = -1;
  double time = 0.0;
  float speed = 1.0f;
  bool wasSought = true;
};

/// The weighted mix of its inputs. Weights that sum to less than 1 let the rest pose show; a larger
/// sum is scaled back.
class MixerNode : public GraphNode {
 public:
  explicit MixerNode(int inputCount) : inputs(inputCount) {}

  /// A node feeds one input only. Throws when it would feed itself, and, like the two below, for an
  /// input out of range.
  void Connect(int input, std::shared_ptr<GraphNode> node, float weight = 0.0f);
  float GetInputWeight(int input) const { return inputs.at(input).weight; }
  void SetInputWeight(int input, float weight) { inputs.at(input).weight = weight; }

 protected:
  struct Input {
    std::shared_ptr<GraphNode> node;
    float weight = 0.0f;
  };

  std::vector<Input> inputs;
  Pose mixed;

 private:
  void Advance(AnimationRig& rig, float seconds, bool isShown) override;
  void Sample(const AnimationRig& rig, float weight, Pose& pose) override;
  bool Contains(const GraphNode& node) const override;
};

/// Lays each input over those before it, by its weight. The first always shows in full.
class LayerMixerNode final : public MixerNode {
 public:
  using MixerNode::MixerNode;

 private:
  void Sample(const AnimationRig& rig, float weight, Pose& pose) override;

  Pose layer;
};

/// A tree of clips and mixers that code puts together and weights by hand. It poses an animator's
/// objects, over whatever the state machine does, for as long as its maker keeps it.
class AnimationGraph {
 public:
  /// The name is for messages.
  static std::shared_ptr<AnimationGraph> Create(std::string name);

  const std::string& GetName() const { return name; }
  /// Once. Throws without an animator.
  void SetOutput(std::string newOutputName, Ref<Animator> target, std::shared_ptr<GraphNode> node);

  /// From now on the animator evaluates the graph every frame.
  void Play() { isPlaying = true; }
  void Stop() { isPlaying = false; }
  bool IsPlaying() const { return isPlaying; }

  /// Moves the clips on and poses the objects now, playing or not.
  void Evaluate(float seconds = 0.0f);

 private:
  friend class Animator;

  AnimationGraph() = default;
  /// Moves the clips on and leaves the result in `pose`.
  void Sample(AnimationRig& rig, float seconds);

  std::weak_ptr<AnimationGraph> self;
  std::string name;
  std::string outputName;
  Ref<Animator> animator;
  std::shared_ptr<GraphNode> root;
  Pose pose;
  bool isPlaying = false;
};

}  // namespace vp
