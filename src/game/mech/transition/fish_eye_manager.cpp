/*
 * Pushes the bulge, glitch and black-out values into global shader properties and runs the
 * transition that hides a change of scene state behind them. The values are static, so callers
 * need no instance to set them. A transition closes the view with a tween, does the caller's work
 * while it is covered, then tweens it open.
 */
#include "game/mech/transition/fish_eye_manager.h"

#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

const PropertyId kFishEyeStrength("_FishEyeStrength");
const PropertyId kBlackOut("_BlackOut");
const PropertyId kBlackOutColor("_BlackOutColor");
const PropertyId kGlitchAmount("_GlitchAmtGlobalOver");

constexpr float kPeakStrength = 3.0f;
constexpr float kMaxGlitch = 0.65f;
constexpr float kBlackOutStart = 0.75f;

/// From 0, open, to 1, closed.
void ShowClosing(float closed) {
  FishEyeManager::SetTransitionFishEyeContribution(kPeakStrength * closed);
  // Black-out waits for the last quarter: closed at 0.9 gives strength 2.7 and black-out (0.9 -
  // 0.75) / 0.25 = 0.6.
  FishEyeManager::SetBlackOut(Math::InverseLerp(kBlackOutStart, 1.0f, closed));
}

}  // namespace

VP_DESCRIBE(FishEyeManager, Component) {
  VP_FIELDS(fishEyeDuration);
  VP_READOUT("isAnimating", self.IsAnimating());
}

void FishEyeManager::WhenWoken() {
  const Ref<FishEyeManager> named = VPGlobals::I ? VPGlobals::I->fishEyeManager : nullptr;
  // A second manager survives if it sits on the scene object that VPGlobals names, but it does not
  // replace the instance already set.
  if (instance && !(named && named->GetSceneObject() == GetSceneObject())) {
    Log::Warning("Only One Instance Of FishEyeManager is allowed; Destroying");
    Destroy(Ref<FishEyeManager>(this));
    return;
  }
  if (!instance) instance = this;
  SetBlackOut(0.0f);
}

void FishEyeManager::WhenDestroyed() {
  // Shader globals are not tied to this component, so they must be cleared or the screen would
  // stay covered.
  SetBlackOut(0.0f);
  SetFishEyeStrength(0.0f);
}

void FishEyeManager::SetFishEyeStrength(float strength) {
  // Written straight to the total; the next change of either share replaces it with their sum.
  _fisheyeStrength = strength;
  ShaderGlobals::Get().SetFloat(kFishEyeStrength, strength);
}

void FishEyeManager::SetHeadsetFishEyeContribution(float share) {
  _headsetFishEyeContribution = share;
  SetFishEyeStrength(_transitionFishEyeContribution + _headsetFishEyeContribution);
}

void FishEyeManager::SetTransitionFishEyeContribution(float share) {
  _transitionFishEyeContribution = share;
  SetFishEyeStrength(_transitionFishEyeContribution + _headsetFishEyeContribution);
}

void FishEyeManager::SetBlackOut(float amount) {
  _blackOut = amount;
  ShaderGlobals::Get().SetFloat(kBlackOut, amount);
}

void FishEyeManager::SetGlitchAmt(float amount) {
  _glitchAmt = amount;
  ShaderGlobals::Get().SetFloat(kGlitchAmount, amount);
}

RoutineHandle FishEyeManager::FishEyeTransition(std::function<void()> action) {
  return GlobalCoroutineContainer::AddThread(C_Transition(std::move(action), std::nullopt), this);
}

RoutineHandle FishEyeManager::FishEyeTransition(Routine routine) {
  return GlobalCoroutineContainer::AddThread(C_Transition(nullptr, std::move(routine)), this);
}

// Both arguments are taken by value so that they live in the coroutine across its waits.
Routine FishEyeManager::C_Transition(std::function<void()> action, std::optional<Routine> routine) {
  isAnimating = true;
  ShaderGlobals::Get().SetColor(kBlackOutColor, Color::Black());
  const auto close = [](float t) {
    ShowClosing(t);
    // Glitch follows t up to 0.65 and holds there: 0.5 at t = 0.5, still 0.65 at t = 1.
    SetGlitchAmt(Math::Min(t, kMaxGlitch));
  };
  co_yield ZoExtensions::zoTween(this, close, fishEyeDuration);

  if (action) action();
  if (routine) {
    co_yield Wait::NextFrame();
    co_yield std::move(*routine);
  }

  SetGlitchAmt(0.0f);
  const auto open = [](float t) { ShowClosing(1.0f - t); };
  co_yield ZoExtensions::zoTween(this, open, fishEyeDuration * 0.5f);
  // Removes just the transition's share, so the headset's bulge remains.
  SetTransitionFishEyeContribution(0.0f);
  isAnimating = false;
  co_yield Wait::NextFrame();
}

}  // namespace vp
