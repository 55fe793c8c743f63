/*
 * Draws a goo material towards a hand and times how long the hand stays inside. A hand arrives
 * through the trigger's events or through On2dPress; either way Attract starts the blend and the
 * sound, EveryFrame writes the target position and Stay adds up timeInside. When that passes
 * timeInGooSlow and someone listens, the ritual tween runs, OnHandInGooFullDuration is raised, and
 * look and timer are reset. Leaving blends back, and the end of that blend lets the hand go.
 */
#include "game/objects/hands/goo_hand.h"

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/audio/legacy/deprecated_audio.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/hands/hand_collision_trigger.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

using VPMaterialManagerExtensions::SetSharedFloat;
using VPMaterialManagerExtensions::SetSharedVector;

const PropertyId kColorSpeed("_ColorSpeed");
const PropertyId kContrast("_Contrast");
const PropertyId kGooTarget("_GooTarget1");
const PropertyId kUseGooAttraction("_UseGooAttraction");

constexpr float ritualColorSpeed = 52.3f;
constexpr float ritualContrast = 0.306f;
constexpr Vec4 kNoTarget{1000.0f, 1000.0f, 1000.0f, 1.0f};
constexpr float kRestingAlpha = 0.5f;
constexpr float kLoopVolume = 0.2f;
constexpr float kPulsePerMetre = 30.0f;

// Seconds.
constexpr float kEnableFade = 0.25f;
constexpr float kAttractionFade = 0.4f;
constexpr float kRitualFade = 0.3f;

}  // namespace

VP_DESCRIBE(GooHand, Component) {
  VP_FIELDS(trigger, angelicLoop, stickyRadius, isGooHandEnabled);
  VP_OPERATIONS(SetGooHandEnabled, ActivateRitualMode, DeactivateRitualMode);
}

void GooHand::WhenWoken() {
  matInst = VPMaterialManagerExtensions::AssignMaterialInstance(FindComponent<Renderer>());
  // Read now, before a tween changes the instance, since DeactivateRitualMode restores these two
  // values.
  normalColorSpeed = matInst->GetFloat(kColorSpeed);
  normalContrast = matInst->GetFloat(kContrast);
  VPSceneManager::OnAnySceneReset.Add(*this, &GooHand::OnSceneReset);
}

void GooHand::WhenEnabled() {
  trigger->OnHandEnter.Add(*this, &GooHand::OnHandEnter);
  trigger->OnHandExit.Add(*this, &GooHand::OnHandExit);
}

void GooHand::WhenDisabled() {
  if (!trigger) return;
  trigger->OnHandEnter.RemoveAll(*this);
  trigger->OnHandExit.RemoveAll(*this);
}

void GooHand::OnSceneReset() {
  // Cleared here because EveryFrame no longer updates the flag once the hand is forgotten.
  if (_activeMindHandTool) _activeMindHandTool->isInGoo = false;
  _activeMindHandTool = nullptr;
  _isDeskHandIn = false;
}

void GooHand::SetGooHandEnabled(bool enable) {
  // The exchange stores the new value and yields the old one, so a repeated call starts no fade.
  if (std::exchange(isGooHandEnabled, enable) == enable) return;
  const PropertyId alpha = VPGlobalConstants::alphaModPropId;
  const float to = enable ? kRestingAlpha : 0.0f;
  if (!GetSceneObject()->IsActiveInHierarchy()) return SetSharedFloat(matInst, alpha, to);

  enabledChangeRoutine.StopIfActive();
  // The alpha is read after the old fade has stopped, so a reversal goes on from the value
  // reached.
  const auto fade = [this, alpha, from = matInst->GetFloat(alpha), to](float t) {
    SetSharedFloat(matInst, alpha, Math::Lerp(from, to, t));
  };
  enabledChangeRoutine = ZoExtensions::zoTween(this, fade, kEnableFade);
}

void GooHand::OnHandEnter(MindHandTool& hand) {
  if (!isGooHandEnabled || hand.IsGrabbing()) return;
  _activeMindHandTool = &hand;
  Attract();
}

void GooHand::OnHandExit() {
  // The hand is not forgotten yet, so the goo goes on following it while the blend fades.
  if (_activeMindHandTool) StartTransition(/*attracting=*/false, /*fadeSound=*/true);
}

void GooHand::On2dPress() {
  if (!isGooHandEnabled) return;
  _isDeskHandIn = true;
  Attract();
}

void GooHand::On2dRelease() {
  if (!std::exchange(_isDeskHandIn, false)) return;
  // Reset here because EveryFrame returns early when no mind hand is active, and would leave the
  // old time standing.
  timeInside = 0.0f;
  StartTransition(/*attracting=*/false, /*fadeSound=*/true);
}

std::vector<Ref<Collider>> GooHand::GetColliders() const { return {FindComponent<Collider>()}; }

void GooHand::Attract() {
  // A loop that still plays is neither restarted nor faded in, since that fade begins at volume 0
  // and would cut it off.
  const bool startsSound = !angelicLoop->IsPlaying();
  if (startsSound) angelicLoop->Play();
  StartTransition(/*attracting=*/true, startsSound);
}

void GooHand::StartTransition(bool attracting, bool fadeSound) {
  transitionRoutine.StopIfActive();
  transitionRoutine =
      GlobalCoroutineContainer::AddThread(C_Transition(attracting, fadeSound), this);
}

Routine GooHand::C_Transition(bool attracting, bool fadeSound) {
  const float startAlpha = matInst->GetFloat(VPGlobalConstants::alphaModPropId);
  const float startAttraction = matInst->GetFloat(kUseGooAttraction);
  const auto blend = [=, this](float t) {
    SetSharedFloat(matInst, VPGlobalConstants::alphaModPropId,
                   Math::Lerp(startAlpha, attracting ? 1.0f : kRestingAlpha, t));
    SetSharedFloat(matInst, kUseGooAttraction,
                   Math::Lerp(startAttraction, attracting ? 1.0f : 0.0f, t));
    if (fadeSound) angelicLoop->SetSourceVolume(kLoopVolume * (attracting ? t : 1.0f - t));
  };
  co_yield ZoExtensions::zoTween(this, blend, kAttractionFade);

  // Not reached if a new transition has replaced this one, so a hand that comes back within the
  // 0.4 seconds keeps both its hold and the sound.
  if (!attracting) {
    SetSharedVector(matInst, kGooTarget, kNoTarget);
    _activeMindHandTool = nullptr;
    angelicLoop->Stop();
  }
  co_yield Wait::NextFrame();
}

void GooHand::EveryFrame() {
  // Grows as the radius shrinks: 0.1 gives 1 / 0.03, about 33.3, and 0.2 gives about 8.3.
  const float attraction = 1.0f / (3.0f * stickyRadius * stickyRadius);
  if (_isDeskHandIn) {
    SetSharedVector(matInst, kGooTarget, Vec4(GetTransform()->GetPosition(), attraction));
    return Stay();
  }
  if (!_activeMindHandTool) return;
  MindHandTool& hand = *_activeMindHandTool;
  SetSharedVector(matInst, kGooTarget, Vec4(hand.GetPosition(), attraction));

  const float distance = Distance(hand.GetPosition(), GetTransform()->GetPosition());
  // A hand can be active yet farther off than stickyRadius: the goo still reaches for it, but its
  // time starts again from 0.
  hand.isInGoo = distance < stickyRadius;
  if (!hand.isInGoo) {
    timeInside = 0.0f;
    return;
  }
  // The pulse grows outwards from 0 at the centre: a distance of 0.05 gives 1.5.
  VPInput::TriggerHaptic(kPulsePerMetre * distance, hand.handSide, HapticsPriority::BackgroundAdd);
  Stay();
}

void GooHand::Stay() {
  // Catches the one frame in which a count passes the limit, such as 0.74 plus a step of 0.02.
  // Listeners are looked for in that frame alone, so one added later waits for the next count.
  const bool wasShort = timeInside < timeInGooSlow;
  timeInside += Time::Delta();
  if (wasShort && timeInside >= timeInGooSlow && OnHandInGooFullDuration.HasListeners()) {
    GlobalCoroutineContainer::AddThread(C_RitualAndNotify(), this);
  }
}

Routine GooHand::C_RitualAndNotify() {
  co_yield TweenToRitualLook();
  // Raised before the reset below, so listeners run while the ritual look is still on.
  OnHandInGooFullDuration.Raise();
  // A scene reset may have let the hand go meanwhile.
  if (_activeMindHandTool) _activeMindHandTool->isInGoo = false;
  DeactivateRitualMode();
}

RoutineHandle GooHand::TweenToRitualLook() {
  const auto blend = [this, speed = matInst->GetFloat(kColorSpeed),
                      contrast = matInst->GetFloat(kContrast)](float t) {
    SetSharedFloat(matInst, kColorSpeed, Math::Lerp(speed, ritualColorSpeed, t));
    SetSharedFloat(matInst, kContrast, Math::Lerp(contrast, ritualContrast, t));
  };
  return ZoExtensions::zoTween(this, blend, kRitualFade);
}

void GooHand::ActivateRitualMode() {
  ritualModeRoutine.StopIfActive();
  ritualModeRoutine = TweenToRitualLook();
}

// Puts the look back without a fade. Clearing the timer lets a hand that is still inside begin a
// new count.
void GooHand::DeactivateRitualMode() {
  SetSharedFloat(matInst, kColorSpeed, normalColorSpeed);
  SetSharedFloat(matInst, kContrast, normalContrast);
  SetSharedVector(matInst, kGooTarget, kNoTarget);
  timeInside = 0.0f;
}

}  // namespace vp
