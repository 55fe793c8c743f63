/*
 * Overrides the outdoor environment set for a while through a callback on the room manager's
 * post-process stack. The base routine snapshots a current set, subscribes, waits for the derived
 * C_Blend, then unsubscribes and destroys the snapshot. C_Blend and the callback do not call each
 * other: one advances _t over time, the other reads it whenever the room manager calls. The
 * snapshot must therefore exist before the subscription and outlast it.
 */
#include "game/story/moments/leaves/environment_moments.h"

#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {
namespace {

constexpr char kPostProcessName[] = "PostProcess";
constexpr int kPostProcessOrder = 10;

}  // namespace

VP_DESCRIBE(EnvironmentBlendMomentBase, BaseSequenceMoment) { VP_FIELDS(_properties, _space); }

Routine EnvironmentBlendMomentBase::C_RunMoment() {
  TakeSnapshot();
  Subscribe();
  _environmentTransitionTimer = 0.0f;
  co_yield C_Blend();
  Unsubscribe();
  // Empties the field as it destroys the component, so the next run adds a new one.
  Destroy(std::exchange(_startingProperties, nullptr));
}

void EnvironmentBlendMomentBase::TakeSnapshot() {
  // A run that was stopped midway leaves its snapshot behind; it is refilled here instead of
  // adding a second component.
  if (!_startingProperties) _startingProperties = AddComponent<EnvironmentProperties>();
  const EnvironmentPropertiesController& current = *EnvironmentPropertiesController::instance;
  const bool isWorldSpace = _space == VPSpaces::World;
  _startingProperties->CopyFrom(*(isWorldSpace ? current.outsideProps : current.insideProps));
}

void EnvironmentBlendMomentBase::Subscribe() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  // After such a stop the callback is also still on the stack, and the flag keeps a new run from
  // adding it twice.
  if (_isSubscribed || !rooms) return;
  rooms->AddPostProcessToStack(
      *this, kPostProcessName,
      [this](auto& indoors, auto& outdoors) { PostProcess(indoors, outdoors); }, kPostProcessOrder);
  _isSubscribed = true;
}

void EnvironmentBlendMomentBase::Unsubscribe() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  // Disabling calls this too, even after a normal end, when the flag is already down and nothing
  // is left to remove.
  if (!_isSubscribed || !rooms) return;
  rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  _isSubscribed = false;
}

void EnvironmentBlendMomentBase::PostProcess(EnvironmentProperties&,
                                             EnvironmentProperties& outdoorProps) {
  outdoorProps.Blend(*_startingProperties, *_properties, _t);
}

VP_DESCRIBE(PushEnvironmentPropertiesSequenceMoment, EnvironmentBlendMomentBase) {
  VP_FIELDS(_environmentTransitionLength);
}

Routine PushEnvironmentPropertiesSequenceMoment::C_Blend() {
  // With a length of 2 s and frames of 0.5 s, _t goes 0.25, 0.5, 0.75, 1. A length of zero skips
  // the loop, and with it the division.
  while (_environmentTransitionTimer < _environmentTransitionLength) {
    _environmentTransitionTimer += Time::Delta();
    _t = _environmentTransitionTimer / _environmentTransitionLength;
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(PulseEnvironmentPropertiesSequenceMoment, EnvironmentBlendMomentBase) {
  VP_FIELDS(_loopDuration, _pulseCurve, _isLooping, _numberOfLoops);
}

Routine PulseEnvironmentPropertiesSequenceMoment::C_Blend() {
  while (_isLooping && _loopDuration > 0.0f) {
    _environmentTransitionTimer += Time::Delta();
    // Counts loops as a fraction: at 2 s a loop, 3 s gives 1.5, and three loops end after 6 s.
    // With _numberOfLoops at 0 the first pass is also the last.
    const float loopsDone = _environmentTransitionTimer / _loopDuration;
    _t = _pulseCurve.Evaluate(loopsDone);
    if (loopsDone >= static_cast<float>(_numberOfLoops)) co_return;
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
