/*
 * Runs the boost and reverse buttons of the throttle, from lighting up through being held to going
 * dark. The two update methods enable a button from the lever's position and turn trigger input
 * into calls of the `Handle...Change` methods, which set the state, count its uses and pass on to
 * `ShowStateChange`. Ending a state disables its button, and disabling a button ends its state.
 * Each side clears its own flag before it calls the other, so the round trip stops after one pass.
 * Glow and haptics share `lastBuzzTime`, which makes the light flash in step with the buzzes.
 */
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/control_feedback.h"
#include "game/objects/controls/controller_state_indicator.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

// A tip is no longer shown after this many uses.
constexpr int kBoostsWithTip = 50;
constexpr int kReversesWithTip = 30;
constexpr Color kBoostGlow{0.5f, 1.0f, 0.5f};
constexpr Color kReverseGlow{1.0f, 0.5f, 0.5f};

}  // namespace

/// Reverse lasts while the trigger is held or the lever is behind neutral.
void AnalogMechThrottle::UpdateReverseState(Trigger trigger) {
  // A lever behind neutral only lights the button; reversing itself starts with a trigger press.
  // Once it runs, `IsReversing` keeps the button enabled even if the lever moves forward. A
  // running boost rules reverse out.
  const bool enable = !IsBoosting && (IsReversing || targetControlAngs < neutralAngle);
  if (enable != reverseEnabled) SetButtonEnabled(Button::Reverse, enable);
  if (!reverseEnabled || !ReverseButton) return;

  if (trigger.pressed && !IsReversing) {
    // Checks `held` rather than the release alone, because the trigger may go up while the lever
    // is still behind neutral. Reverse then goes on until the lever returns, and in that later
    // call `released` is no longer set, so `lagTimer` is left as it is.
    HandleIsReversingChange(true);
    lagTimer = 0.0f;
  } else if (IsReversing && !trigger.held && targetControlAngs >= neutralAngle) {
    HandleIsReversingChange(false);
    if (trigger.released) lagTimer = 0.0f;
  }
  SetGlow(Button::Reverse, IsReversing ? GetBuzzGlow() : 0.0f);
}

/// Boost lasts while the trigger is held.
void AnalogMechThrottle::UpdateBoostState(bool isPastEnd, Trigger trigger) {
  // The lever must be past its end to light the button, but a boost that has begun goes on when
  // the lever comes back, until the trigger is released.
  const bool enable = !IsReversing && (IsBoosting || isPastEnd);
  if (enable != boostEnabled) SetButtonEnabled(Button::Boost, enable);
  if (!boostEnabled || !BoostButton) return;

  if (trigger.pressed && !IsBoosting) {
    HandleIsBoostingChange(true);
  } else if (trigger.released && IsBoosting) {
    HandleIsBoostingChange(false);
    lagTimer = 0.0f;
  }
  SetGlow(Button::Boost, IsBoosting ? GetBuzzGlow() : 0.0f);
}

// Runs the boost from a plain held flag instead of real trigger events. The edges come from
// comparing the flag with `IsBoosting`, so a button held early counts as a press in each call
// until the boost starts, and it starts as soon as the lever passes the end. A locked or
// retracting throttle counts as not held, which ends a running boost.
void AnalogMechThrottle::DriveBoost(bool isPastEnd, bool isBoostHeld) {
  const bool isFree = !isLocked && !retractRoutine.IsActive();
  const bool held = isFree && isBoostHeld;
  UpdateBoostState(isFree && isPastEnd, {held, held && !IsBoosting, !held && IsBoosting});
}

void AnalogMechThrottle::SetButtonEnabled(Button button, bool enable) {
  const bool isBoost = button == Button::Boost;
  (isBoost ? boostEnabled : reverseEnabled) = enable;
  if (const Ref<SceneObject> tip = isBoost ? boostTipRoot : reverseTipRoot) {
    // The counts go up when a state starts, so the boost tip shows at counts 0 to 49 and stays
    // hidden from 50 on.
    const bool isNew = isBoost ? VPGameData::GOO->BoostCount < kBoostsWithTip
                               : VPGameData::GOO->ReverseCount < kReversesWithTip;
    tip->SetActive(enable && isNew);
  }
  if (enable) PlayEnableFeedback();
  if (!(isBoost ? BoostButton : ReverseButton)) return;

  // Both buttons share this material group. A button's renderer belongs to it only while that
  // button is enabled.
  if (highlightedButton) {
    const Color lit = isBoost ? BoostColor : ReverseColor;
    const Ref<Renderer> renderer = isBoost ? boostButtonR : reverseButtonR;
    highlightedButton->SetColor(VPGlobalConstants::overrideVertexColorPropId,
                                enable ? lit : Color::Black());
    if (enable) {
      highlightedButton->AddRenderer(renderer);
    } else {
      highlightedButton->RemoveRenderer(renderer);
    }
  }
  // The enabled flag is already false here, so the `ShowStateChange` reached through these calls
  // does not come back to disable the button again.
  if (enable) return;
  if (isBoost && IsBoosting) HandleIsBoostingChange(false);
  if (!isBoost && IsReversing) HandleIsReversingChange(false);
}

// Does not check for a repeated value: a second call with true would count another use. The
// callers here test `IsReversing` first.
void AnalogMechThrottle::HandleIsReversingChange(bool on) {
  IsReversing = on;
  if (on) ++VPGameData::GOO->ReverseCount;
  ShowStateChange(Button::Reverse, on);
}

void AnalogMechThrottle::HandleIsBoostingChange(bool on) {
  IsBoosting = on;
  if (on) ++VPGameData::GOO->BoostCount;
  ShowStateChange(Button::Boost, on);
  // Raised last, so that listeners find `IsBoosting`, the indicator and the button already up to
  // date.
  OnBoostStateChange.Raise(on);
}

void AnalogMechThrottle::ShowStateChange(Button button, bool on) {
  const bool isBoost = button == Button::Boost;
  if (const auto indicator = isBoost ? BoostStateIndicator : ReverseStateIndicator) {
    indicator->LockAllControls(on ? 1.0f : 0.0f);
  }
  PlayButtonFeedback(button, on);
  if (on) {
    if (const Ref<SceneObject> tip = isBoost ? boostTipRoot : reverseTipRoot) tip->SetActive(false);
    return;
  }
  SetGlow(button, 0.0f);
  // The end of a state also turns its button off. If the lever still qualifies, the next update
  // enables it again, with its click and, while uses are few, its tip.
  if (isBoost ? boostEnabled : reverseEnabled) SetButtonEnabled(button, false);
}

// Ending a state already disables its button, so the separate checks are for a button that is lit
// but not in use.
void AnalogMechThrottle::ReleaseSpecialStates() {
  if (IsReversing) HandleIsReversingChange(false);
  if (reverseEnabled) SetButtonEnabled(Button::Reverse, false);
  if (IsBoosting) HandleIsBoostingChange(false);
  if (boostEnabled) SetButtonEnabled(Button::Boost, false);
}

void AnalogMechThrottle::PlayEnableFeedback() {
  ControlFeedback::Buzz(*baseObj, ButtonEnableClickIntensity);
  ControlFeedback::PlaySound(ButtonEnableSound, GetTransform());
}

void AnalogMechThrottle::PlayButtonFeedback(Button button, bool pressed) {
  const bool isBoost = button == Button::Boost;
  ControlFeedback::Buzz(*baseObj,
                        pressed ? ButtonPressClickIntensity : ButtonReleaseClickIntensity);
  // The sparks follow the button only if `SpaceReference` is set; otherwise they are played at its
  // current position.
  ControlFeedback::PlayButtonSparks(this, isBoost ? BoostButton : ReverseButton,
                                    static_cast<bool>(SpaceReference), ParticlePlaybackSpace,
                                    isBoost ? BoostColor : ReverseColor, pressed);
  const Ref<VPAudioEvent> enter = isBoost ? EnterBoostSound : EnterReverseSound;
  const Ref<VPAudioEvent> leave = isBoost ? LeaveBoostSound : LeaveReverseSound;
  ControlFeedback::PlaySound(pressed ? enter : leave, GetTransform());
}

void AnalogMechThrottle::SetGlow(Button button, float glow) {
  if (!highlightedButton) return;
  const Color color = (button == Button::Boost ? kBoostGlow : kReverseGlow) * glow;
  highlightedButton->SetColor(VPGlobalConstants::emissivePropId, color.WithAlpha(1.0f));
}

// The values named as frequencies are used as the time between two buzzes. Boost has a fixed one,
// while the others move from the neutral value to their maximum with the lever.
float AnalogMechThrottle::GetBuzzPeriod() const {
  if (IsBoosting) return BoostBuzzFrequency;
  return IsReversing
             ? Math::Lerp(NeutralBuzzFrequency, MaxReverseBuzzFrequency, ReverseControlInterp)
             : Math::Lerp(NeutralBuzzFrequency, MaxForwardBuzzFrequency, ForwardControlInterp);
}

/// A held button flashes with each buzz and fades until the next.
float AnalogMechThrottle::GetBuzzGlow() const {
  // With a period of 0.2, the glow is 1 at the buzz, 0.75 after 0.05 and 0 when the next one is
  // due.
  return 1.0f - Math::InverseLerp(0.0f, GetBuzzPeriod(), Time::Now() - lastBuzzTime);
}

void AnalogMechThrottle::UpdateBuzzHaptics() {
  if (Time::Now() <= lastBuzzTime + GetBuzzPeriod()) return;
  // Restarts from the present time, so a long frame delays the next buzz instead of causing
  // several in a row.
  lastBuzzTime = Time::Now();
  float strength = MaxForwardBuzzIntensity * BuzzIntensityCurve.Evaluate(ForwardControlInterp);
  if (IsBoosting) {
    strength = BoostBuzzIntensity;
  } else if (IsReversing) {
    strength = MaxReverseBuzzIntensity * BuzzIntensityCurve.Evaluate(ReverseControlInterp);
  }
  ControlFeedback::Buzz(*baseObj, strength);
}

}  // namespace vp
