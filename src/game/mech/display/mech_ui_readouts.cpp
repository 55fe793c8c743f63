/*
 * Refreshes the heat, speed, tool and badge readouts from the mech's parts and from the fire and
 * larvae managers. Heat, speed and boost live in fields that creep towards their targets, at rates
 * scaled by the frame's delta. The badges work from caches instead: each compares a fresh count
 * with the last one, rewrites its number when they differ and passes a rise on to Bump, which runs
 * one tween for each badge.
 */
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/framework/vp_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

constexpr float kShownAboveHeat = 500.0f;
constexpr float kFullHeat = 1000.0f;
constexpr float kHeatJitter = 100.0f;

constexpr float kDisplayUnitsPerSpeed = 19.0f;
constexpr float kSpeedJitter = 0.07f;
constexpr float kFullBarSpeed = 5.0f;
constexpr float kRingGrowth = 0.06f;  // for each ring, at full boost
constexpr float kRingRise = 0.04f;

constexpr float kEquippedDepth = 0.035f;
constexpr float kBumpDepth = 0.025f;
constexpr float kBumpSeconds = 0.25f;

/// The blend by which the cockpit's groups and readouts settle in this frame.
float Settle() { return 5.0f * Time::Delta(); }

void SetDepth(Transform& part, float depth) {
  part.SetLocalPosition(part.GetLocalPosition().WithZ(depth));
}

// Any forward speed shows at least 1: 0.02 gives 0.38, which would round to 0. A speed of 5 reads
// 95 before the slowly drifting jitter is applied.
int GetSpeedNumber(float speed, bool isBoosting) {
  if (isBoosting) return Random::Range(0, 99);
  const float jitter = kSpeedJitter * Noise::Perlin(1.0f, 2.0f * Time::Now());
  const int number = Math::RoundToInt(kDisplayUnitsPerSpeed * Math::Abs(speed) * (1.0f + jitter));
  return number == 0 && speed > 0.0f ? 1 : number;
}

// Boosting outranks the other letters, and N needs a speed of exactly zero, which is also what a
// mech without locomotion reports. The views point at literals, so they outlive the call.
std::string_view GetThrottleLetter(float speed, bool isBoosting) {
  if (isBoosting) return "B";
  if (speed == 0.0f) return "N";
  return VPGlobals::GetMech()->controlCenter->Throttle->IsReversing ? "R" : "D";
}

}  // namespace

void MechUI::UpdateHeatReadout(const Duzu9000& ai) {
  const float now = VPTimeInfo::Now();
  // The jitter is drawn afresh only every 0.25 to 1 s and held in between; the Lerp below turns
  // its jumps into a drift.
  if (now > heatChangeTimer) {
    heatFluctuation = kHeatJitter * Noise::Perlin(10.0f * Time::Now(), -10.0f * Time::Now());
    heatChangeTimer = now + Random::Range(0.25f, 1.0f);
  }
  heatLerpVal =
      Math::Lerp(heatLerpVal, ai.GetTotalCoreHeat() + heatFluctuation, 3.0f * Time::Delta());
  heatReadout->SetText(VPGlobalConstants::GetStringFromFloat(heatLerpVal));

  const bool isHot = heatLerpVal > kShownAboveHeat;
  heatUIParent->SetActive(isHot);
  if (!isHot) return;
  // As nothing shows up to 500, the readout first appears about halfway between the bounds; at 750
  // it stands at three quarters.
  const float share = heatLerpVal / kFullHeat;
  heatReadoutTransform->SetPosition(
      Lerp(heatLowerBound->GetPosition(), heatUpperBound->GetPosition(), share));
  heatUI->SetFillAmount(share);
}

void MechUI::UpdateSpeedReadout(const Duzu9000& ai) {
  const Ref<MechLocomotion> locomotion = VPGlobals::GetMech()->locomotion;
  const float speed = locomotion ? locomotion->curMoveSpeed : 0.0f;
  const bool isBoosting = ai.IsBoosting();
  UpdateBoostRings(isBoosting);

  // The first forward speed reveals the group, and startedMoving then stays set, so standing still
  // later does not hide it here.
  if (speed > 0.0f && !startedMoving) {
    speedRoot->GetSceneObject()->SetActive(true);
    startedMoving = true;
  }
  if (startedMoving) {
    speedRoot->SetLocalScale(Lerp(speedRoot->GetLocalScale(), defSpeedScale, Settle()));
  }

  speedReadout->SetText(
      VPGlobalConstants::GetDoubleDigitStringFromInt(GetSpeedNumber(speed, isBoosting)));
  speedLerpVal = Math::Lerp(speedLerpVal, Math::Abs(speed / kFullBarSpeed), Settle());
  speedUI->SetFillAmount(speedLerpVal);
  throttleMode->SetText(GetThrottleLetter(speed, isBoosting));
}

void MechUI::UpdateBoostRings(bool isBoosting) {
  const float target = isBoosting ? 1.0f : 0.0f;
  const float rate = isBoosting ? 1.0f : 3.0f;
  // Lerp alone would only come ever closer to the target, so MoveTowards adds a small fixed step
  // that lets boostT arrive at exactly 0 or 1. The rings collapse three times as fast as they
  // spread.
  boostT = Math::MoveTowards(Math::Lerp(boostT, target, rate * Settle()), target, rate * 0.001f);

  const bool isShown = boostT > 0.01f;
  // The group is reached through the first ring, so the list needs at least one ring, and the
  // rings have to share one parent to be hidden together.
  boostSpedometers.at(0)->GetTransform()->GetParent()->GetSceneObject()->SetActive(isShown);
  if (!isShown) return;
  for (size_t index = 0; index < boostSpedometers.size(); ++index) {
    // Later rings spread further: at full boost the third has a spread of 3, so a scale of 1.18
    // across and a rise of 0.12.
    const float spread = (index + 1) * boostT;
    Transform& ring = *boostSpedometers[index]->GetTransform();
    ring.SetLocalScale(Vec3::Splat(1.0f + kRingGrowth * spread).WithY(1.0f));
    ring.SetLocalPosition(Vec3::Up() * (kRingRise * spread));
  }
}

void MechUI::UpdateToolStatus() {
  toolsLRoot->SetLocalPosition(Lerp(toolsLRoot->GetLocalPosition(), defToolsLPos, Settle()));
  toolsRRoot->SetLocalPosition(Lerp(toolsRRoot->GetLocalPosition(), defToolsRPos, Settle()));

  const VPMech& mech = *VPGlobals::GetMech();
  const bool hasPlugGun = VPGameData::TOOLS->IsToolUnlocked("PlugGun");
  const bool hasPuppet = VPGameData::TOOLS->IsToolUnlocked("PuppetTool");
  tool_L_Glove->GetSceneObject()->SetActive(hasPlugGun);
  tool_R_Glove->GetSceneObject()->SetActive(hasPlugGun);
  tool_R_Dog->GetSceneObject()->SetActive(hasPuppet);

  if (hasPlugGun) {
    UpdateToolIcon(*tool_L_Glove, mech.boxingGloveToolLeft.As<VPTool>());
    UpdateToolIcon(*tool_R_Glove, mech.boxingGloveTool.As<VPTool>());
  }
  if (hasPuppet) UpdateToolIcon(*tool_R_Dog, mech.puppetTool.As<VPTool>());
  UpdateToolIcon(*tool_L_Claw, mech.clawManipulatorTool.As<VPTool>());
  UpdateToolIcon(*tool_R_Vac, mech.vacuumTool.As<VPTool>());
}

void MechUI::UpdateToolIcon(Renderer& icon, Ref<VPTool> tool) const {
  const bool isEquipped = tool && tool->isEquipped;
  const float target = isEquipped ? kEquippedDepth : 0.0f;
  const float depth = icon.GetTransform()->GetLocalPosition().z;
  // The icon's own depth serves as the state, so nothing is written once it has arrived. From 0
  // towards 0.035 that takes about 12 frames and ends near 0.030. The margin must stay well below
  // kEquippedDepth, or equipping a tool would neither move its icon nor swap the material.
  if (Math::Abs(depth - target) <= 0.005f) return;
  SetDepth(*icon.GetTransform(), Math::Lerp(depth, target, 0.15f));
  SetBaseMaterial(icon, isEquipped ? activeMat : inactiveMat);
}

void MechUI::UpdateVacBadge() {
  const Ref<ShopVacTool> vacuum = VPGlobals::GetMech()->vacuumTool;
  const int count = vacuum ? vacuum->GetShopVacCount() : 0;
  const bool sucksIn = !vacuum || vacuum->IsVaccumingIn();
  if (count != vacCountCache) {
    // Compares with the old count before it is overwritten; a falling count changes the number
    // without a bump.
    if (count > vacCountCache) VacBadgeBump();
    vacCountCache = count;
    vacNumber->SetText(VPGlobalConstants::GetDoubleDigitStringFromInt(count));
  }
  vacOutR->GetSceneObject()->SetActive(!sucksIn);
  vacInR->GetSceneObject()->SetActive(sucksIn);

  const bool isDark = sucksIn || count == 0;
  // Colour and materials are touched only when isDark flips. Without a vacuum, sucksIn is true and
  // the count is 0, so the badge is dark.
  if (std::exchange(lastColorDark, isDark) == isDark) return;
  vacNumber->SetColor(isDark ? inactiveColor : activeVacColor);
  for (Ref<Renderer> icon : {vacBadgeR, vacOutR, vacInR}) {
    SetBaseMaterial(icon, isDark ? inactiveMat : unlitMat);
  }
}

void MechUI::UpdateFireBadge() {
  const int count = FireManager::GetInstance()->GetNumObjectsBurning();
  if (count == fireCountCache) return;
  if (count > fireCountCache) FireBadgeBump();
  fireCountCache = count;
  ShowCount(count, *fireNumber, *fireBadgeR, activeFireColor);
}

void MechUI::UpdateLarvaBadge() {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  const int count =
      larvae && larvae->invasionManager ? larvae->invasionManager->NumInvaderLarvae() : 0;
  if (count == larvaCountCache) return;
  if (count > larvaCountCache) LarvaBadgeBump();
  // Warns when the count goes from 0 to 1; going from 1 to 2 only bumps. It has to read the cache
  // before the next line replaces it.
  if (larvaCountCache == 0 && count == 1) WarnPlayer(WarningType::breach);
  larvaCountCache = count;
  ShowCount(count, *larvaNumber, *larvaBadgeR, activeLarvaColor);
}

void MechUI::ShowCount(int count, Text& number, Renderer& badge, Color activeColor) const {
  number.SetText(VPGlobalConstants::GetDoubleDigitStringFromInt(count));
  number.SetColor(count > 0 ? activeColor : inactiveColor);
  SetBaseMaterial(badge, count > 0 ? unlitMat : inactiveMat);
}

void MechUI::VacBadgeBump() { Bump(vacBumpRoutine, vacBadgeR->GetTransform()); }

void MechUI::LarvaBadgeBump() { Bump(larvaBumpRoutine, larvaBadgeR->GetTransform()); }

void MechUI::FireBadgeBump() { Bump(fireBumpRoutine, fireBadgeR->GetTransform()); }

// Each badge passes its own handle, so a new bump cuts short only the running one of the same
// badge. The depth is set, not added, so quick repeats cannot pile up. The lambda holds its own
// Ref to the badge, because the tween runs on after this call returns.
void MechUI::Bump(RoutineHandle& routine, Ref<Transform> badge) {
  routine.StopIfActive();
  routine = ZoExtensions::zoTween(
      this,
      [badge](float t) { SetDepth(*badge, Easing::easeUpDownSine(0.0f, 1.0f, t) * kBumpDepth); },
      kBumpSeconds);
}

}  // namespace vp
