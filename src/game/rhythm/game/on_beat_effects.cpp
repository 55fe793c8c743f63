/*
 * Plays a short animation on a scene object when a chosen beat event of the rhythm game fires. The
 * base class waits for the game manager, then subscribes TriggerEffect to the events picked by its
 * flags. A trigger passes a chapter check, stops an animation still under way and starts
 * C_RunEffect, which runs the subclass's EffectCoroutine and then calls its reset. Subclasses
 * supply the saving, the restoring and the motion, and the rest pose has to be saved before an
 * animation reads it.
 */
#include "game/rhythm/game/on_beat_effects.h"

#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(AbstractOnBeatEffect, Component) {
  VP_FIELDS(TriggerOnLeftEffect, TriggerOnRightEffect, TriggerOnGameplayAudioStarted,
            TriggerOnPhraseIn, TriggerOnPhraseOut, TriggerOnOneBarIn, TriggerOnOneBarOut,
            TriggerOnHalfBarIn, TriggerOnHalfBarOut, TriggerOnQuarterBarIn, TriggerOnQuarterBarOut,
            TriggerOnEighthBarIn, TriggerOnEighthBarOut, TriggerOnSixteenthBarIn,
            TriggerOnSixteenthBarOut, MinimumChapterToStart, MaximumChapterToEnd);
  VP_OPERATIONS(TriggerEffect);
}
VP_DESCRIBE(TransformOnBeatEffect, AbstractOnBeatEffect) {
  VP_FIELDS(_onPopLocalScaleMultiplier, _onPopLocalPositionDelta);
}
VP_DESCRIBE(RotateOnBeatEffect, AbstractOnBeatEffect) {
  VP_FIELDS(_angleToRotateEuler, bouncesBack);
}
VP_DESCRIBE(ToasterOnBeatEffect, AbstractOnBeatEffect) {
  VP_FIELDS(_beatDuration, _onPopToasterLocalScaleMultiplier, _onPopToasterLocalPositionDelta,
            _onPopBreadLaunchHeight, _toasterTransform, _breadTransform);
}

void AbstractOnBeatEffect::Initialize() { CalibrateStartingPropertiesInternal(); }

void AbstractOnBeatEffect::CalibrateStartingPropertiesInternal() {
  CalibrateStartingProperties();
  IsCalibrated = true;
}

void AbstractOnBeatEffect::WhenStarted() { CalibrateStartingPropertiesInternal(); }

// The manager may not exist yet when this component starts, so registration is tried each frame
// until it succeeds.
void AbstractOnBeatEffect::EveryFrame() {
  if (!IsRegisteredToEffectsController) RegisterToEffectsController();
}

void AbstractOnBeatEffect::RegisterToEffectsController() {
  if (IsRegisteredToEffectsController || !VPRhythmGameManager::I) return;
  Manager = VPRhythmGameManager::I;
  VPRhythmGameEffectsController& effects = *Manager->EffectsController();
  // The flags are read once, here: changing one after registration neither adds nor removes a
  // subscription.
  const std::pair<bool, Event<>*> choices[] = {
      {TriggerOnLeftEffect, &effects.OnLeftEffectTrigger},
      {TriggerOnRightEffect, &effects.OnRightEffectTrigger},
      {TriggerOnGameplayAudioStarted, &effects.OnGameplayAudioStarted},
      {TriggerOnPhraseIn, &effects.OnPhraseIn},
      {TriggerOnPhraseOut, &effects.OnPhraseOut},
      {TriggerOnOneBarIn, &effects.OnOneBarIn},
      {TriggerOnOneBarOut, &effects.OnOneBarOut},
      {TriggerOnHalfBarIn, &effects.OnHalfBarIn},
      {TriggerOnHalfBarOut, &effects.OnHalfBarOut},
      {TriggerOnQuarterBarIn, &effects.OnQuarterBarIn},
      {TriggerOnQuarterBarOut, &effects.OnQuarterBarOut},
      {TriggerOnEighthBarIn, &effects.OnEighthBarIn},
      {TriggerOnEighthBarOut, &effects.OnEighthBarOut},
      {TriggerOnSixteenthBarIn, &effects.OnSixteenthBarIn},
      {TriggerOnSixteenthBarOut, &effects.OnSixteenthBarOut},
  };
  for (const auto& [chosen, event] : choices) {
    if (!chosen) continue;
    event->Add(*this, &AbstractOnBeatEffect::TriggerEffect);
    // Kept so that WhenDestroyed can undo just these subscriptions; the pointers lead into the
    // effects controller and are valid only while it lives.
    subscribedEvents.push_back(event);
  }
  IsRegisteredToEffectsController = true;
}

void AbstractOnBeatEffect::WhenDestroyed() {
  // The effects controller may be dying in the same breath, and its events go with it.
  if (!Manager || !Manager->EffectsController()) return;
  for (Event<>* event : subscribedEvents) event->RemoveAll(*this);
  subscribedEvents.clear();
}

void AbstractOnBeatEffect::TriggerEffect() {
  const Ref<VPRhythmGameController> controller =
      Manager ? Manager->GetVPRhythmGameController() : nullptr;
  // Without a manager or controller the chapter counts as -1, which is below the default minimum
  // of 0, so nothing plays.
  const int chapter = controller ? controller->CurrentChapterIndex() : -1;
  if (chapter < MinimumChapterToStart) return;
  // Both ends count: with a minimum of 2 and a maximum of 4, chapters 2, 3 and 4 play while 1 and
  // 5 do not.
  if (MaximumChapterToEnd != -1 && chapter > MaximumChapterToEnd) return;
  // A stopped routine never gets to the reset at the end of C_RunEffect, so the pose is restored
  // here before the next one begins.
  if (effect.IsActive()) {
    effect.Stop();
    effect = {};
    ResetToStartingProperties();
  }
  effect = GlobalCoroutineContainer::AddThread(C_RunEffect(), this);
}

Routine AbstractOnBeatEffect::C_RunEffect() {
  if (!IsCalibrated) CalibrateStartingPropertiesInternal();
  co_yield EffectCoroutine();
  // The animation loops end before their progress reaches 1, so the last pose drawn can be a
  // little off; this sets the exact rest pose. For RotateOnBeatEffect it does nothing, and the
  // turn stays.
  ResetToStartingProperties();
  effect = {};
}

void TransformOnBeatEffect::CalibrateStartingProperties() {
  _startingLocalScale = GetTransform()->GetLocalScale();
  _startingLocalPosition = GetTransform()->GetLocalPosition();
}

void TransformOnBeatEffect::ResetToStartingProperties() {
  // A property whose setting is neutral is never written, here or in the animation, so this effect
  // does not disturb it.
  if (_onPopLocalScaleMultiplier != Vec3::One()) GetTransform()->SetLocalScale(_startingLocalScale);
  if (_onPopLocalPositionDelta != Vec3::Zero()) {
    GetTransform()->SetLocalPosition(_startingLocalPosition);
  }
}

Routine TransformOnBeatEffect::EffectCoroutine() {
  const Vec3 poppedScale = Scale(_startingLocalScale, _onPopLocalScaleMultiplier);
  const Vec3 poppedPosition = _startingLocalPosition + _onPopLocalPositionDelta;
  for (float elapsed = 0.0f; elapsed < kEffectSeconds; elapsed += Time::Delta()) {
    const float t = elapsed / kEffectSeconds;
    if (_onPopLocalScaleMultiplier != Vec3::One()) {
      // The first frame jumps straight to the popped scale and later ones ease back. With a
      // multiplier of 1.2 on a rest scale of 1, the cubic ease stands at 0.875 half-way through,
      // and the scale at 1.2 - 0.2 * 0.875 = 1.025.
      GetTransform()->SetLocalScale(
          LerpUnclamped(poppedScale, _startingLocalScale, Easing::easeOutCubic(0.0f, 1.0f, t)));
    }
    if (_onPopLocalPositionDelta != Vec3::Zero()) {
      GetTransform()->SetLocalPosition(LerpUnclamped(poppedPosition, _startingLocalPosition,
                                                     Easing::easeOutQuad(0.0f, 1.0f, t)));
    }
    co_yield Wait::NextFrame();
  }
}

void RotateOnBeatEffect::CalibrateStartingProperties() {
  _startingLocalRotation = GetTransform()->GetLocalRotation();
}

Routine RotateOnBeatEffect::EffectCoroutine() {
  if (bouncesBack) {
    Log::Error("Not yet implemented");
    co_return;
  }
  // Starts from the rotation of this moment, so turns pile up. A 90 degree turn from 0 that is cut
  // short at 45 is not completed: the next one heads for 135.
  const Quat start = GetTransform()->GetLocalRotation();
  const Quat end = Quat::Euler(_angleToRotateEuler) * start;
  for (float elapsed = 0.0f; elapsed < kEffectSeconds; elapsed += Time::Delta()) {
    const float t = elapsed / kEffectSeconds;
    GetTransform()->SetLocalRotation(Slerp(start, end, Easing::easeOutSine(0.0f, 1.0f, t)));
    co_yield Wait::NextFrame();
  }
  CalibrateStartingPropertiesInternal();
}

void ToasterOnBeatEffect::CalibrateStartingProperties() {
  _startingToasterLocalScale = _toasterTransform->GetLocalScale();
  _startingToasterLocalPosition = _toasterTransform->GetLocalPosition();
  _startingBreadLocalPosition = _breadTransform->GetLocalPosition();
}

void ToasterOnBeatEffect::ResetToStartingProperties() {
  if (_onPopToasterLocalScaleMultiplier != Vec3::One()) {
    _toasterTransform->SetLocalScale(_startingToasterLocalScale);
  }
  if (_onPopToasterLocalPositionDelta != Vec3::Zero()) {
    _toasterTransform->SetLocalPosition(_startingToasterLocalPosition);
  }
  if (_onPopBreadLaunchHeight != 0.0f)
    _breadTransform->SetLocalPosition(_startingBreadLocalPosition);
}

Routine ToasterOnBeatEffect::EffectCoroutine() {
  // Rise and fall get half the time each: a _beatDuration of 1 gives 0.234375 s apiece. At zero or
  // below neither loop runs, so nothing is divided by zero and the effect goes straight to its
  // reset.
  const float half = _beatDuration * kEffectSeconds * 0.5f;
  const Vec3 breadTop = _startingBreadLocalPosition + Vec3{0.0f, _onPopBreadLaunchHeight, 0.0f};
  const Vec3 squashed = Scale(_startingToasterLocalScale, _onPopToasterLocalScaleMultiplier);
  for (float elapsed = 0.0f; elapsed < half; elapsed += Time::Delta()) {
    const float t = elapsed / half;
    // Easing out on the way up and in on the way down makes the bread slowest near the top. With a
    // height of 2 it is 1.5 up half-way through the rise, and again half-way through the fall.
    if (_onPopBreadLaunchHeight != 0.0f) {
      _breadTransform->SetLocalPosition(
          LerpUnclamped(_startingBreadLocalPosition, breadTop, Easing::easeOutQuad(0.0f, 1.0f, t)));
    }
    if (_onPopToasterLocalScaleMultiplier != Vec3::One()) {
      _toasterTransform->SetLocalScale(
          LerpUnclamped(squashed, _startingToasterLocalScale, Easing::easeOutCubic(0.0f, 1.0f, t)));
    }
    co_yield Wait::NextFrame();
  }
  for (float elapsed = 0.0f; elapsed < half; elapsed += Time::Delta()) {
    const float t = elapsed / half;
    if (_onPopBreadLaunchHeight != 0.0f) {
      _breadTransform->SetLocalPosition(
          LerpUnclamped(breadTop, _startingBreadLocalPosition, Easing::easeInQuad(0.0f, 1.0f, t)));
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
