#pragma once

#include "engine/animation/animation_rig.h"
#include "engine/animation/animator.h"

namespace vp {

/// One animator's progress through its state machine.
class StateMachineRun {
 public:
  /// A stay in one state.
  struct Visit {
    int state = -1;
    double passes = 0.0;
    bool isNew = true;
  };

  struct Layer {
    Visit current;
    Visit next;
    float fadeTime = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
  };

  explicit StateMachineRun(AnimationStateMachine& played);

  /// Takes at most one transition on each layer, none during a cross-fade, and lays the result over
  /// the rig's pose, which it clears first.
  void Advance(AnimationRig& rig, float seconds);
  AnimatorStatus GetStatus(int layer, const Visit& visit) const;

  std::vector<double> values;  // of the parameters
  std::vector<Layer> layers;

 private:
  /// The clips that a state shows now.
  struct Motion {
    Ref<AnimationClip> first;
    Ref<AnimationClip> second;
    float blend = 0.0f;

    Ref<AnimationClip> GetDominant() const { return blend > 0.5f ? second : first; }
    float GetLength() const;
  };

  Motion GetMotion(const AnimatorState& state) const;
  float GetSpeed(const AnimatorState& state) const;
  void BindClips(AnimationRig& rig) const;
  void AdvanceLayer(AnimationRig& rig, const AnimatorLayer& design, Layer& layer, float seconds);
  void AdvanceVisit(AnimationRig& rig, const AnimatorState& state, Visit& visit, float seconds);
  const AnimatorTransition* FindTransition(const AnimatorLayer& design, const Visit& visit,
                                           double passesBefore) const;
  bool Holds(const AnimatorCondition& condition) const;
  void Take(const AnimatorTransition& transition, Layer& layer);
  void SampleVisit(AnimationRig& rig, const AnimatorLayer& design, const Visit& visit,
                   float weight);

  Ref<AnimationStateMachine> machine;
  Pose layerPose;
  bool isBound = false;
};

}  // namespace vp
