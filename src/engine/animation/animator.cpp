/*
 * Drives a rig from a state machine and from graphs, once a frame for each enabled animator.
 * Advance moves the run, lays the playing graphs over its pose, writes the result and then raises
 * events. Setters find their parameter by hash and store into the run's values, where the next
 * Advance meets them. The rig and the run are made on first use; Restart drops the run alone, so
 * slots and rest poses outlive a change of machine.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_graph.h"
#include "engine/animation/state_machine_run.h"
#include "engine/animation/update_list.h"
#include "engine/content/class_info.h"
#include "engine/content/content.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(Animator, Component) {
  VP_FIELDS(stateMachine, speed, usesUnscaledTime);
  VP_OPERATIONS(SetSpeed, Restart);
  using Name = const std::string&;
  VP_OPERATION_AS("SetTrigger", [](Animator& self, Name name) { self.SetTrigger(name); });
  VP_OPERATION_AS("ResetTrigger", [](Animator& self, Name name) { self.ResetTrigger(name); });
  VP_OPERATION_AS("SetBool", [](Animator& self, Name name, bool on) { self.SetBool(name, on); });
  VP_OPERATION_AS("SetInt", [](Animator& self, Name name, int to) { self.SetInt(name, to); });
  VP_OPERATION_AS("SetFloat", [](Animator& self, Name name, float to) { self.SetFloat(name, to); });
  // Default arguments are filled in here: the first layer that has the state, from time 0.
  VP_OPERATION_AS("Play", [](Animator& self, Name state) { self.Play(state); });
}

namespace {

/// A component that refers to an animator sets its parameters or plays its states, which changes
/// nothing without a state machine, unless it poses the animator through a graph of its own.
std::string CheckHasStateMachine(const Object& target, const FieldInfo& field) {
  const auto& animator = static_cast<const Animator&>(target);
  if (animator.GetStateMachine() || field.FindMark<PosedByGraph>()) return {};
  return fmt::format("{} has no state machine, so nothing that is set on it has any effect",
                     animator.GetLabel());
}

// Tied to the Animator type, which the cast in the check relies on.
const Content::ReferenceRule kNeedsStateMachine(typeid(Animator), &CheckHasStateMachine);

}  // namespace

const FrameTask Animator::kTask(FramePhase::Animation, &AdvanceAll, kAnimatorStage);

// Defaulted here, where the classes held by unique_ptr are complete; the header merely declares
// them.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::AdvanceAll() {
  UpdateList<Animator>::ForEach([](Animator& animator) {
    animator.Advance(animator.usesUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
  });
}

// Leaving the list stops the frame updates but keeps the run and the rig, so the animator resumes
// where it stood.
void Animator::WhenEnabled() { UpdateList<Animator>::Add(*this); }
void Animator::WhenDisabled() { UpdateList<Animator>::Remove(*this); }

void Animator::SetStateMachine(Ref<AnimationStateMachine> machine) {
  stateMachine = machine;
  Restart();
}

void Animator::Restart() { run.reset(); }

AnimationRig& Animator::GetRig() {
  if (!rig) rig = std::make_unique<AnimationRig>(*GetSceneObject());
  return *rig;
}

StateMachineRun* Animator::GetRun() {
  if (!stateMachine) return nullptr;
  if (!run) run = std::make_unique<StateMachineRun>(*stateMachine);
  return run.get();
}

void Animator::WarnOnce(std::string_view what, NameHash name) {
  // Remembered by hash, in one list for parameters and states together.
  if (std::ranges::find(unknownNames, name.value) != unknownNames.end()) return;
  unknownNames.push_back(name.value);
  const std::string shown = name.text.empty() ? std::to_string(name.value) : std::string(name.text);
  Log::Warning("{} has no {} \"{}\"", GetLabel(), what, shown);
}

// Makes the run if need be, so values set before the first frame count. Values lie in the order of
// the parameters. The pointer is good until the run is dropped, so callers use it at once.
double* Animator::FindValue(NameHash name) {
  if (!GetRun()) return nullptr;
  const auto parameters = GetParameters();
  const auto found = std::ranges::find(parameters, name.value, &AnimatorParameter::nameHash);
  if (found != parameters.end()) return &run->values.at(found - parameters.begin());
  WarnOnce("parameter", name);
  return nullptr;
}

void Animator::SetFloat(NameHash name, float value) {
  if (double* stored = FindValue(name)) *stored = value;
}

void Animator::SetInt(NameHash name, int value) {
  if (double* stored = FindValue(name)) *stored = value;
}

void Animator::SetBool(NameHash name, bool value) { SetInt(name, value ? 1 : 0); }

float Animator::GetFloat(NameHash name) {
  const double* stored = FindValue(name);
  return stored ? static_cast<float>(*stored) : 0.0f;
}

int Animator::GetInt(NameHash name) { return Math::TruncateToInt(GetFloat(name)); }
bool Animator::GetBool(NameHash name) { return GetFloat(name) != 0.0f; }

std::span<const AnimatorParameter> Animator::GetParameters() const {
  if (!stateMachine) return {};
  return stateMachine->parameters;
}

const AnimatorParameter& Animator::GetParameter(int index) const {
  if (index < 0 || index >= std::ssize(GetParameters())) {
    Fail("{} has no parameter number {}", GetLabel(), index);
  }
  return GetParameters()[index];
}

void Animator::Play(NameHash state, int layer, float normalizedTime) {
  if (!GetRun()) return;
  for (int i = 0; i < std::ssize(run->layers); ++i) {
    const auto& states = stateMachine->layers[i].states;
    const auto found = std::ranges::find(states, state.value, &AnimatorState::nameHash);
    // A negative `layer` tries each in turn; one past the end matches none and ends in the
    // warning.
    if ((layer >= 0 && layer != i) || found == states.end()) continue;
    run->layers[i].current = {static_cast<int>(found - states.begin()), normalizedTime};
    // Ends a cross-fade under way, which would otherwise lead on to its old target.
    run->layers[i].next = {};
    return;
  }
  WarnOnce("state", state);
}

AnimatorStatus Animator::GetCurrentState(int layer) {
  if (!GetRun() || layer < 0 || layer >= std::ssize(run->layers)) return {};
  return run->GetStatus(layer, run->layers[layer].current);
}

AnimatorStatus Animator::GetNextState(int layer) {
  if (!GetRun() || layer < 0 || layer >= std::ssize(run->layers)) return {};
  return run->GetStatus(layer, run->layers[layer].next);
}

void Animator::Advance(float seconds) {
  AnimationRig& posed = GetRig();
  bool hasPose = GetRun() != nullptr;
  if (hasPose) run->Advance(posed, seconds * speed);
  // Graphs are held weakly, so those whose owners let go are dropped here.
  std::erase_if(graphs, [](const auto& graph) { return graph.expired(); });
  for (const auto& entry : graphs) {
    const std::shared_ptr<AnimationGraph> graph = entry.lock();
    if (!graph->IsPlaying()) continue;
    // Without a machine, the first playing graph clears the pose, and a second one is laid over
    // what the first left.
    if (!std::exchange(hasPose, true)) posed.pose.Clear(posed);
    graph->Sample(posed, seconds * speed);
    posed.pose.Overlay(graph->pose, 1.0f);
  }
  // Nothing was sampled, so the objects keep the pose they have.
  if (!hasPose) return;
  posed.Apply();
  // Comes last: an operation sees this frame's pose, and one that calls Restart drops a run that
  // is no longer in use here.
  posed.RaiseEvents();
}

}  // namespace vp
