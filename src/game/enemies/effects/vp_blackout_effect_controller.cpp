/*
 * Fades the outside environment to black and white and back through an entry on the room manager's
 * post-process stack. Static calls and dialogue actions go to the one live instance, which runs at
 * most one fade at a time through _blackoutRoutine. The fades move _currentBW, and PostProcess
 * copies it into the outside properties. A second routine, the random timetable, calls the same
 * start and end methods unless another component holds exclusive control.
 */
#include "game/enemies/effects/vp_blackout_effect_controller.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {
namespace {

// AddToStack and RemoveFromStack must use the same name, since the entry is looked up by
// controller and name.
constexpr char kPostProcessName[] = "PostProcess";
const Vec2 kDefaultRandomDurations{5.0f, 10.0f};
const Vec2 kDefaultRandomCooldowns{100.0f, 200.0f};

}  // namespace

const VPCustomDialogueActionHandle VPBlackoutEffectController::cda_StartBlackout(
    "Blackouts_StartBlackout", "Starts a global blackout effect");
const VPCustomDialogueActionHandle VPBlackoutEffectController::cda_EndBlackout(
    "Blackouts_EndBlackout", "Ends active global blackout effect");

VP_DESCRIBE(VPBlackoutEffectController, Component) {
  VP_FIELDS(_randomBlackoutDurationRange, _randomBlackoutCooldown, _startBlackoutDuration,
            _endBlackoutDuration);
}

void VPBlackoutEffectController::StartBlackout() {
  // _isInitialized is set and cleared together with _instance, so this check also guards the
  // dereference. The other static calls rely on the same pairing.
  if (_isInitialized) _instance->_StartBlackout();
}

void VPBlackoutEffectController::EndBlackout() {
  if (_isInitialized) _instance->_EndBlackout();
}

void VPBlackoutEffectController::InstantEndBlackout() {
  if (_isInitialized) _instance->_InstantEndBlackout();
}

void VPBlackoutEffectController::StartRandomBlackouts() {
  StartRandomBlackouts(kDefaultRandomDurations, kDefaultRandomCooldowns);
}

void VPBlackoutEffectController::StartRandomBlackouts(Vec2 durationRange, Vec2 cooldownRange) {
  if (!_isInitialized) return;
  // These replace the values described as fields. A timetable that is already running is not
  // restarted; it reads the new ranges at its next draw.
  _instance->_randomBlackoutDurationRange = durationRange;
  _instance->_randomBlackoutCooldown = cooldownRange;
  _instance->_StartRandomBlackouts();
}

void VPBlackoutEffectController::EndRandomBlackouts() {
  if (_isInitialized) _instance->_EndRandomBlackouts();
}

void VPBlackoutEffectController::ClearBlackouts() {
  // Ending the timetable leaves a present blackout on, so the second call is needed to take that
  // off.
  EndRandomBlackouts();
  InstantEndBlackout();
}

void VPBlackoutEffectController::TakeExclusiveControl(bool isUnderControl) {
  // Control is a single flag, not a count: if two components take it, the first to hand it back
  // releases it for both.
  if (!_isInitialized || _instance->_isUnderExternalControl == isUnderControl) return;
  VPBlackoutEffectController& controller = *_instance;
  controller._isUnderExternalControl = isUnderControl;
  // Taking control leaves the timetable running, and handing it back restarts one only if it was
  // running; this never starts random blackouts by itself.
  if (isUnderControl ||
      !ZoExtensions::IsNonNullAndRunningOrPaused(controller._randomBlackoutsRoutine))
    return;
  controller._randomBlackoutsRoutine.Stop();
  // The old routine has to be stopped first, because _StartRandomBlackouts returns early while one
  // is running.
  controller._randomBlackoutsRoutine = {};
  controller._StartRandomBlackouts();
}

bool VPBlackoutEffectController::IsInBlackout() {
  // True from the first moment of the fade-in, and false as soon as a fade-out begins, even though
  // the colour is not yet back.
  return _isInitialized && _instance->_isInBlackout;
}

void VPBlackoutEffectController::WhenWoken() {
  if (_isInitialized) return;  // a second controller stays inert
  _instance = this;
  _isInitialized = true;
  RegisterDialogActions();
}

void VPBlackoutEffectController::WhenDestroyed() {
  // An inert second controller must not clear the instance that is in use.
  if (_instance != this) return;
  _instance = nullptr;
  _isInitialized = false;
  // The subscriptions capture this, so they have to go before the controller does.
  DeregisterDialogActions();
}

void VPBlackoutEffectController::RegisterDialogActions() {
  // The flag keeps the two actions from being subscribed twice, which would run each handler twice
  // per action.
  if (_isActionsRegistered) return;
  _isActionsRegistered = true;
  _dialogueSubscriptions.AddGlobalSubscription(
      cda_StartBlackout, false,
      [this](const VPDialogueAction& action) { dga_StartBlackout(action); });
  _dialogueSubscriptions.AddGlobalSubscription(
      cda_EndBlackout, false, [this](const VPDialogueAction& action) { dga_EndBlackout(action); });
}

void VPBlackoutEffectController::DeregisterDialogActions() {
  if (!_isActionsRegistered) return;
  _isActionsRegistered = false;
  _dialogueSubscriptions.UnsubscribeAll();
}

void VPBlackoutEffectController::PostProcess(EnvironmentProperties&,
                                             EnvironmentProperties& outsideProps) {
  // The inside set is left as it is, so rooms keep their colour.
  outsideProps.blackAndWhite = _currentBW;
}

void VPBlackoutEffectController::AddToStack() {
  // Without a room manager there is no stack, and the fade just moves _currentBW.
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, kPostProcessName,
        [this](auto& inside, auto& outside) { PostProcess(inside, outside); }, POST_PROCESS_ORDER);
  }
}

void VPBlackoutEffectController::RemoveFromStack() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance())
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
}

void VPBlackoutEffectController::_StartBlackout() {
  if (_isInBlackout) return;
  _isInBlackout = true;
  // Both fades write _currentBW, so the opposite one is stopped before the new one starts.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_blackoutRoutine)) _blackoutRoutine.Stop();
  _blackoutRoutine = GlobalCoroutineContainer::AddThread(C_FadeIn(), this);
}

void VPBlackoutEffectController::_EndBlackout() {
  if (!_isInBlackout) return;
  _isInBlackout = false;
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_blackoutRoutine)) _blackoutRoutine.Stop();
  _blackoutRoutine = GlobalCoroutineContainer::AddThread(C_FadeOut(), this);
}

// Does not return early when _isInBlackout is false, because a fade-out may still be under way
// then; _EndBlackout would leave that one to finish.
void VPBlackoutEffectController::_InstantEndBlackout() {
  _isInBlackout = false;
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_blackoutRoutine)) {
    _blackoutRoutine.Stop();
    _blackoutRoutine = {};
    _currentBW = 0.0f;
  }
  RemoveFromStack();
}

// A fade that reverses another goes on from the amount that one reached.
Routine VPBlackoutEffectController::C_FadeIn() {
  AddToStack();
  // Turns the present amount into time already spent. With a duration of 2 s and an amount of 0.4
  // the timer starts at 0.8, leaving 1.2 s. A duration of 0 skips the loop and goes straight to
  // full.
  float timer = _startBlackoutDuration * _currentBW;
  while (timer < _startBlackoutDuration) {
    timer += Time::Delta();
    _currentBW = std::clamp(timer / _startBlackoutDuration, 0.0f, 1.0f);
    co_yield Wait::NextFrame();
  }
  _currentBW = 1.0f;
  // The held blackout needs no routine; this one only marks the handle as busy for a frame.
  _blackoutRoutine = GlobalCoroutineContainer::AddThread(C_HoldAFrame(), this);
}

Routine VPBlackoutEffectController::C_FadeOut() {
  // The mirror of the fade-in: with 2 s and an amount of 0.7 the timer starts at 0.6, leaving 1.4
  // s.
  float timer = _endBlackoutDuration * (1.0f - _currentBW);
  while (timer < _endBlackoutDuration) {
    timer += Time::Delta();
    _currentBW = std::clamp(1.0f - timer / _endBlackoutDuration, 0.0f, 1.0f);
    co_yield Wait::NextFrame();
  }
  _currentBW = 0.0f;
  // The entry stays on the stack for one more frame with the amount at 0, then goes. If a new
  // blackout stops this routine earlier, the entry is not removed.
  co_yield Wait::NextFrame();
  RemoveFromStack();
}

Routine VPBlackoutEffectController::C_HoldAFrame() { co_yield Wait::NextFrame(); }

void VPBlackoutEffectController::_StartRandomBlackouts() {
  // One timetable at a time; a second call while it runs or is paused changes nothing.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_randomBlackoutsRoutine)) return;
  _randomBlackoutsRoutine = GlobalCoroutineContainer::AddThread(C_RandomBlackouts(), this);
}

void VPBlackoutEffectController::_EndRandomBlackouts() {
  if (!ZoExtensions::IsNonNullAndRunningOrPaused(_randomBlackoutsRoutine)) return;
  _randomBlackoutsRoutine.Stop();
  _randomBlackoutsRoutine = {};
}

Routine VPBlackoutEffectController::C_RandomBlackouts() {
  while (true) {
    // The cooldown comes first, so no blackout starts at the moment the timetable does.
    const float cooldown = ZoExtensions::GetRandomBetween(_randomBlackoutCooldown);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(cooldown, this);
    // The control flag is read again at each switch, so control taken midway through a random
    // blackout keeps it on past its duration.
    if (!_isUnderExternalControl) _StartBlackout();
    // The duration counts from the start of the fade-in, so it includes the fade: 5 s with a 1 s
    // fade holds full black and white for about 4 s.
    const float duration = ZoExtensions::GetRandomBetween(_randomBlackoutDurationRange);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(duration, this);
    // Ends whatever blackout is on, including one begun through StartBlackout.
    if (!_isUnderExternalControl) _EndBlackout();
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
