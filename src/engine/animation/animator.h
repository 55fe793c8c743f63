#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/animation/animation_state_machine.h"
#include "engine/animation/name_hash.h"
#include "engine/scene/component.h"

namespace vp {

struct FrameTask;

class AnimationGraph;
class AnimationRig;
class StateMachineRun;

/// Where a layer stands in one state. All zero when there is no such state.
struct AnimatorStatus {
  int nameHash = 0;
  int tagHash = 0;
  /// Seconds for one pass at the state's own speed.
  float length = 0.0f;
  /// Passes since the state was entered. It runs on past 1, whether or not the clip loops.
  float normalizedTime = 0.0f;

  bool HasName(NameHash name) const { return nameHash == name.value; }
  bool HasTag(NameHash tag) const { return tagHash == tag.value; }
};

/// Marks a field whose animator code poses through an `AnimationGraph` alone, so that it needs no
/// state machine: `VP_MARK(animator, PosedByGraph{})`. Content may refer to any other animator only
/// where it has one.
struct PosedByGraph {};

/// Poses its object and those below it from a state machine, and from any `AnimationGraph` made for
/// it. While disabled or inactive it stands still, keeps its state and leaves the bones to code.
///
/// Parameters may be set at any time and take effect in the next animation phase. An unknown name
/// is ignored and reads as zero, with one warning; without a state machine there is none.
class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;

  static constexpr int Hash(std::string_view name) { return NameHash::Of(name); }

  Ref<AnimationStateMachine> GetStateMachine() const { return stateMachine; }
  /// Starts the machine afresh, parameters included. With none, the pose stays as it is.
  void SetStateMachine(Ref<AnimationStateMachine> machine);
  /// Back to the first states and the parameters' starting values.
  void Restart();

  /// 0 freezes time; transitions are still taken.
  float GetSpeed() const { return speed; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }

  void SetFloat(NameHash name, float value);
  void SetInt(NameHash name, int value);
  void SetBool(NameHash name, bool value);
  void SetTrigger(NameHash name) { SetBool(name, true); }
  void ResetTrigger(NameHash name) { SetBool(name, false); }
  float GetFloat(NameHash name);
  int GetInt(NameHash name);
  /// Also tells whether a trigger is still waiting.
  bool GetBool(NameHash name);

  std::span<const AnimatorParameter> GetParameters() const;
  /// Throws when out of range.
  const AnimatorParameter& GetParameter(int index) const;

  /// Jumps to a state without a fade. A `layer` of -1 means the first that has the state.
  void Play(NameHash state, int layer = -1, float normalizedTime = 0.0f);
  /// During a cross-fade, the state that is being left.
  AnimatorStatus GetCurrentState(int layer = 0);
  /// The state that a cross-fade leads to.
  AnimatorStatus GetNextState(int layer = 0);
  bool IsInTransition(int layer = 0) { return GetNextState(layer).nameHash != 0; }

  /// Moves on by `seconds` times its speed, poses the objects and raises the clips' events. The
  /// engine does this every frame.
  void Advance(float seconds);

 private:
  VP_DESCRIBED(Animator);
  friend class AnimationGraph;

  static const FrameTask kTask;
  static void AdvanceAll();
  void WhenEnabled() override;
  void WhenDisabled() override;

  AnimationRig& GetRig();
  /// Null without a state machine.
  StateMachineRun* GetRun();
  double* FindValue(NameHash name);
  void WarnOnce(std::string_view what, NameHash name);

  Ref<AnimationStateMachine> stateMachine;
  float speed = 1.0f;
  bool usesUnscaledTime = false;

  std::unique_ptr<AnimationRig> rig;
  std::unique_ptr<StateMachineRun> run;
  std::vector<std::weak_ptr<AnimationGraph>> graphs;
  std::vector<int> unknownNames;
};

}  // namespace vp
