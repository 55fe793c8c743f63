#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/asset.h"

namespace vp {

class AnimationClip;

/// A value by which code steers an animator.
struct AnimatorParameter {
  /// A trigger stays set until a transition that tests it is taken.
  enum class Kind { Float, Int, Bool, Trigger };

  std::string name;
  Kind kind = Kind::Float;
  /// At the start; 1 is true.
  float value = 0.0f;

  int nameHash = 0;

  VP_DESCRIBED(AnimatorParameter);
};
VP_ENUM(AnimatorParameter::Kind, Float, Int, Bool, Trigger);

struct AnimatorCondition {
  enum class Test { IsSet, IsClear, Greater, Less, Equals, Differs };

  std::string parameter;
  Test test = Test::IsSet;
  float value = 0.0f;

  int parameterIndex = -1;

  VP_DESCRIBED(AnimatorCondition);
};
VP_ENUM(AnimatorCondition::Test, IsSet, IsClear, Greater, Less, Equals, Differs);

struct AnimatorTransition {
  std::string to;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  /// The normalised time that the state must reach first. Below 1, a looping state offers it once
  /// in each loop. A transition without conditions waits for 1 unless it says otherwise.
  std::optional<float> exitTime;
  /// Seconds of cross-fade.
  float duration = 0.0f;
  /// Whether a transition from any state may also start its own target over.
  bool canRestart = false;

  int stateIndex = -1;

  VP_DESCRIBED(AnimatorTransition);
};

/// A clip that shows in full where its state's blend parameter equals `at`.
struct AnimatorBlendPoint {
  Ref<AnimationClip> clip;
  float at = 0.0f;

  VP_DESCRIBED(AnimatorBlendPoint);
};

/// Plays one clip, a blend of clips kept in step, or nothing (which counts as 1 s long).
struct AnimatorState {
  std::string name;
  std::string tag;
  Ref<AnimationClip> clip;
  std::string blendParameter;
  std::vector<AnimatorBlendPoint> blend;
  float speed = 1.0f;
  /// A parameter that multiplies `speed`; optional.
  std::string speedParameter;
  /// The first that is ready wins.
  std::vector<AnimatorTransition> transitions;

  int nameHash = 0;
  int tagHash = 0;
  int blendParameterIndex = -1;
  int speedParameterIndex = -1;

  VP_DESCRIBED(AnimatorState);
};

/// A layer covers those before it, in whatever its own clips animate.
struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  /// It starts in the first.
  std::vector<AnimatorState> states;
  /// Tried before the current state's own transitions.
  std::vector<AnimatorTransition> fromAnyState;

  VP_DESCRIBED(AnimatorLayer);
};

/// The states that an `Animator` moves through, and what moves it.
class AnimationStateMachine final : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Links the names to what they name, and throws on one that names nothing. Code that builds a
  /// machine calls it before any animator gets it.
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(AnimationStateMachine);

  int IndexOfParameter(const std::string& parameter) const;
  void LinkState(AnimatorState& state, const AnimatorLayer& layer) const;
  void LinkTransition(AnimatorTransition& transition, const AnimatorLayer& layer) const;
  /// A trigger that no transition tests would stay set for ever and change nothing.
  void RequireTriggersTested() const;
};

}  // namespace vp
