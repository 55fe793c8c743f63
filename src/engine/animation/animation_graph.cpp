/*
 * Evaluates a tree of nodes in two passes. `Advance` goes down first, moving the clips' times and
 * queueing events; `Sample` then gathers weighted poses up to the root. The order matters, because
 * a clip is bound to the rig in `Advance` and sampled by that number.
 */
#include "engine/animation/animation_graph.h"

#include <algorithm>

#include "engine/animation/animation_rig.h"
#include "engine/animation/animator.h"

namespace vp {

void ClipNode::SetTime(double seconds) {
  time = seconds;
  wasSought = true;
}

// After a seek the step is skipped, so `before` equals `time` and the span for events is empty. A
// new node counts as sought, and so its first evaluation shows time 0 however long the frame was.
void ClipNode::Advance(AnimationRig& rig, float seconds, bool isShown) {
  if (boundClip < 0) boundClip = rig.Bind(clip);
  const double before = time;
  if (!std::exchange(wasSought, false)) time += seconds * speed;
  if (isShown) rig.QueueEvents(boundClip, before, time, false);
}

void ClipNode::Sample(const AnimationRig& rig, float weight, Pose& pose) {
  if (clip) rig.Sample(boundClip, clip->WrapTime(time), weight, pose);
}

void MixerNode::Connect(int input, std::shared_ptr<GraphNode> node, float weight) {
  // A loop would make both passes recurse without end. A null node is allowed and leaves the input
  // empty.
  if (node && node->Contains(*this)) Fail("A mixer cannot feed itself");
  inputs.at(input) = {std::move(node), weight};
}

bool MixerNode::Contains(const GraphNode& node) const {
  const auto holdsIt = [&](const Input& input) { return input.node && input.node->Contains(node); };
  return this == &node || std::ranges::any_of(inputs, holdsIt);
}

void MixerNode::Advance(AnimationRig& rig, float seconds, bool isShown) {
  for (const Input& input : inputs) {
    // Inputs of no weight still advance, so they are at the right time when they are faded in.
    if (input.node) input.node->Advance(rig, seconds, isShown && input.weight > 0.0f);
  }
}

void MixerNode::Sample(const AnimationRig& rig, float weight, Pose& pose) {
  mixed.Clear(rig);
  for (const Input& input : inputs) {
    // Gathered in a pose of its own first, so that `weight` applies to the mix as a whole. A
    // negative input weight counts as 0.
    if (input.node) input.node->Sample(rig, Math::Max(input.weight, 0.0f), mixed);
  }
  pose.Add(mixed, weight);
}

void LayerMixerNode::Sample(const AnimationRig& rig, float weight, Pose& pose) {
  mixed.Clear(rig);
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].node) continue;
    layer.Clear(rig);
    // Sampled in full, because the input's weight is applied once, in the overlay.
    inputs[i].node->Sample(rig, 1.0f, layer);
    mixed.Overlay(layer, i == 0 ? 1.0f : inputs[i].weight);
  }
  pose.Add(mixed, weight);
}

std::shared_ptr<AnimationGraph> AnimationGraph::Create(std::string name) {
  const std::shared_ptr<AnimationGraph> graph(new AnimationGraph);
  // A weak pointer, so the graph does not keep itself alive.
  graph->self = graph;
  graph->name = std::move(name);
  return graph;
}

void AnimationGraph::SetOutput(std::string newOutputName, Ref<Animator> target,
                               std::shared_ptr<GraphNode> node) {
  if (root) Fail("\"{}\" already has the output \"{}\"", name, outputName);
  if (!target || !node) Fail("\"{}\" of \"{}\" needs an animator and a node", newOutputName, name);
  outputName = std::move(newOutputName);
  animator = target;
  root = std::move(node);
  animator->graphs.push_back(self);
}

// Needs the root that `SetOutput` gives.
void AnimationGraph::Sample(AnimationRig& rig, float seconds) {
  root->Advance(rig, seconds, true);
  pose.Clear(rig);
  root->Sample(rig, 1.0f, pose);
}

void AnimationGraph::Evaluate(float seconds) {
  if (!animator) return;
  AnimationRig& rig = animator->GetRig();
  Sample(rig, seconds);
  // With a state machine the graph lies over the pose already in the rig; without one, the last
  // evaluation's pose would show through.
  if (!animator->GetStateMachine()) rig.pose.Clear(rig);
  rig.pose.Overlay(pose, 1.0f);
  rig.Apply();
  // Raised last, once the new pose has been applied.
  rig.RaiseEvents();
}

}  // namespace vp
