/*
 * Decides what the mech's display shows and where it hangs. EveryFrame switches its parts by
 * power, cockpit and possession and refreshes the gauges; AfterFrame then blends the display's
 * pose between the cockpit anchor and the camera. That placement also sets interiorOn, which the
 * next EveryFrame reads to choose the cockpit updates. Damage arrives through a subscription to
 * Duzu9000::i, while warnings and fleeting graphics run as coroutines alongside.
 */
#include "game/mech/display/mech_ui.h"

#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/invasion/invader_larvae_ui.h"
#include "game/mech/body_mode.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

// Places in the blend from the data body, 0, to possession, 1.
constexpr float kCockpitBlend = 0.7f;
constexpr float kReducedMotionSignBlend = 0.1f;

constexpr float kGlideAhead = 0.25f;
constexpr float kToolGlideSpeed = 7.0f;
constexpr Vec3 kToolsLAside{1.0f, 0.2f, 0.0f};
constexpr Vec3 kToolsRAside{-1.0f, 0.2f, 0.0f};

constexpr float kWarningInterval = 300.0f;
constexpr float kWarningScale = 0.7f;
constexpr int kWarningBlinks = 3;

constexpr float kTakeOverHintSeconds = 60.0f;
constexpr float kTakeOverHintInterval = 90.0f;
constexpr int kPossessionsOfAnExpert = 300;
constexpr float kUnhurtHealth = 99.0f;

float GetBodyModeLerp() {
  const Ref<BaseMindBodyTransitioner> transitioner = VPGlobals::GetMech()->transitioner;
  // With no transitioner the blend is 0, which keeps the display at its cockpit place.
  return transitioner ? transitioner->GetBodyModeLerp() : 0.0f;
}

}  // namespace

VP_DESCRIBE(MechUI, Component) {
  VP_FIELDS(insideAnchor, outsideAnchor, VennsPopParent, mechLocalPos, worldLocalPos, worldScale,
            mechScale, mainHolder, interiorOnlyRoot);
  VP_FIELDS(hullBreachWarning, autoPilotOn, reduceMotion, fireWarning, needsPower, bushCodeHelp,
            TutorialGraphics_RightSide, TutorialGraphics_LeftSide, slowMoTutorial,
            TakeOverMechTutorial);
  VP_FIELDS(activeMat, unlitMat, inactiveMat, inactiveColor, activeVacColor, activeFireColor,
            activeLarvaColor, klbBlue, klbGreen, slowMoColorGradient, healthColorGradient);
  VP_FIELDS(healthUI, lostHealthUI, slowMoUI, zozivoBarUI, slowMoOutlineR, healthOutlineR,
            slowMoIconR, healthIconR, slowMoBarR, healthBarR, lostHealthBarR, zozivoOutlineR,
            zozivoIconR, slowMoNumber, lostHealthOffset, batShieldHolder, batShields);
  VP_FIELDS(vacBadgeR, fireBadgeR, larvaBadgeR, vacOutR, vacInR, vacNumber, fireNumber,
            larvaNumber);
  VP_FIELDS(heatUIParent, heatUI, heatReadout, heatReadoutTransform, heatUpperBound, heatLowerBound,
            heatFluctuation);
  VP_FIELDS(speedReadout, throttleMode, speedRoot, speedUI, boostSpedometers);
  VP_FIELDS(toolsLRoot, toolsRRoot, tool_L_Claw, tool_L_Glove, tool_R_Glove, tool_R_Vac, tool_R_Dog,
            invaderUI);
  VP_OPERATIONS(EnableTutorialGraphic, DisableTutorialGraphic, EnableFleetingTutorialGraphic,
                WarnPlayer, SetDisabled, ForceRefreshPositioning, VacBadgeBump, LarvaBadgeBump,
                FireBadgeBump);
}

Ref<MechUI> MechUI::GetInstance() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->mechUI : nullptr;
}

void MechUI::WhenEnabled() { TrySubscribeToDamage(); }

void MechUI::WhenDisabled() {
  if (Duzu9000::i) Duzu9000::i->OnDamageTaken.RemoveAll(*this);
  // Cleared even when there is no instance to unsubscribe from, so that the next enable subscribes
  // afresh.
  subscribedToDamage = false;
}

void MechUI::TrySubscribeToDamage() {
  // Duzu9000::i may not exist yet when the display is enabled, so EveryFrame tries again. The flag
  // keeps a later try from adding the handler twice.
  if (subscribedToDamage || !Duzu9000::i) return;
  Duzu9000::i->OnDamageTaken.Add(*this, &MechUI::OnDamageTaken);
  subscribedToDamage = true;
}

void MechUI::WhenStarted() {
  // The resting places are read before any folding moves these groups. The aside targets are
  // offsets from them: a left group resting at the origin glides to (1, 0.2, 0).
  defSpeedPos = speedRoot->GetLocalPosition();
  defSpeedScale = speedRoot->GetLocalScale();
  defToolsLPos = toolsLRoot->GetLocalPosition();
  defToolsRPos = toolsRRoot->GetLocalPosition();
  toolsLTargetPos = defToolsLPos + kToolsLAside;
  toolsRTargetPos = defToolsRPos + kToolsRAside;

  SetUpGauges();
  speedUI->SetFillAmount(0.0f, true);
  // The group is found through the first ring, so the list must not be empty and its rings must
  // share that parent.
  const Ref<SceneObject> boostGroup =
      boostSpedometers.at(0)->GetTransform()->GetParent()->GetSceneObject();
  for (Ref<SceneObject> hidden : {slowMoTutorial, TakeOverMechTutorial, boostGroup, fireWarning,
                                  hullBreachWarning, autoPilotOn}) {
    hidden->SetActive(false);
  }
}

void MechUI::EveryFrame() {
  TrySubscribeToDamage();
  // From here on the frame needs a live Duzu9000::i, unlike the subscription attempt above.
  Duzu9000& ai = *Duzu9000::i;
  const bool isPowered = ai.IsMechPowered();
  // The third-person mech of the flat screen leaves the cockpit behind, switched off.
  const bool hasCockpit = insideAnchor->GetSceneObject()->IsActiveSelf();
  // The ping-pong rises and falls once a second and is above 0.5 for half of it, so the sign
  // blinks half a second on and half a second off.
  needsPower->SetActive(hasCockpit && !isPowered &&
                        Math::PingPong(2.0f * Time::Now(), 1.0f) > 0.5f);
  mainHolder->SetActive(hasCockpit && isPowered);

  if (isPowered) {
    UpdateBatShields(ai);
    UpdateHeatReadout(ai);
    if (interiorOn) {
      UpdateSpeedReadout(ai);
      UpdateToolStatus();
      UpdateIndicators(ai);
    } else {
      // UpdateIndicators, which times this hint out, does not run outside the cockpit, so the hint
      // has to be hidden here.
      TakeOverMechTutorial->SetActive(false);
    }
    UpdateZozivoGauge();
    UpdateHealthGauge(ai);
    UpdateVacBadge();
    UpdateFireBadge();
    UpdateLarvaBadge();
    UpdateSlowMoGauge(ai);
  }
}

// Placed after every frame hook and routine, so that whatever carries the mech in its own (a boat,
// a scripted walk) does not leave the display a frame's travel behind, and nearer the eye.
void MechUI::AfterFrame() { ForceRefreshPositioning(); }

void MechUI::UpdateIndicators(const Duzu9000& ai) {
  autoPilotOn->SetActive(ai.IsAuotoPiloting());
  reduceMotion->SetActive(ai.IsReducedMotion() && GetBodyModeLerp() < kReducedMotionSignBlend);
  // The hint goes after 60 seconds or once health is back at its maximum, whichever comes first.
  if (VPTimeInfo::Now() - takeOverMechTutorialLastTS > kTakeOverHintSeconds ||
      Math::Approximately(ai.GetHealth(), ai.maxHealth)) {
    TakeOverMechTutorial->SetActive(false);
  }
}

void MechUI::OnDamageTaken(float healthAmount, float /*shieldAmount*/) {
  Duzu9000& ai = *Duzu9000::i;
  ShowHit(ai, healthAmount);
  if (lastHealth > kUnhurtHealth && !MechControlCenter::IsPlayerInControlArea) {
    ai.TryPlayBark(ai.bc_UnderAttack, Duzu9000::kNoCooldown);
  }
  OfferTakeOver(ai);
}

void MechUI::OfferTakeOver(const Duzu9000& ai) {
  // Offered in the data body alone, and no longer after 300 possessions. The last-shown time
  // starts at -180, so the first hint can come at once; later ones wait until more than 90 seconds
  // after the previous, which leaves at least 30 seconds without it.
  if (VPGlobals::GetBodyMode() != BodyMode::Data ||
      VPTimeInfo::Now() - takeOverMechTutorialLastTS <= kTakeOverHintInterval ||
      ai.GetEnteredPossesionCount() >= kPossessionsOfAnExpert ||
      VPGlobals::GetMech()->locomotion->IsUnderExteriorControl()) {
    return;
  }
  TakeOverMechTutorial->SetActive(true);
  takeOverMechTutorialLastTS = VPTimeInfo::Now();
}

void MechUI::SetDisabled(bool disabled) {
  isDisabled = disabled;
  GetSceneObject()->SetActive(!disabled);
}

void MechUI::ForceRefreshPositioning() { TransitionUIForLerp(GetBodyModeLerp()); }

void MechUI::TransitionUIForLerp(float lerp) {
  // The offsets follow the anchor's own axes, so the display tilts with the cockpit. The glide
  // adds up to 0.25 forward: a z of 5.5 becomes 5.75 at full blend.
  const Vec3 insidePoint = insideAnchor->GetPosition() + insideAnchor->GetUp() * mechLocalPos.y +
                           insideAnchor->GetForward() * (mechLocalPos.z + lerp * kGlideAhead);

  const Transform& camera = *VPGlobals::GetCameraAccess().GetMainCameraTransform();
  // Taking just the camera's yaw keeps the display level when the player looks up, down or tilts
  // the head.
  const Quat yaw = Quat::Euler(0.0f, camera.GetEuler().y, 0.0f);
  outsideAnchor->SetRotation(yaw);
  const Vec3 outsidePoint = camera.GetPosition() + yaw * worldLocalPos.WithX(0.0f);

  Quat rotation = Slerp(insideAnchor->GetRotation(), yaw, lerp);
  // At full blend the groups are set straight to their folded state, so a jump to possession with
  // no frames in between still ends correctly. At a blend of 0 neither branch runs and the groups
  // stay as they are.
  if (lerp >= 1.0f) {
    speedRoot->SetLocalScale(Vec3::Zero());
    toolsLRoot->SetLocalPosition(toolsLTargetPos);
    toolsRRoot->SetLocalPosition(toolsRTargetPos);
  } else if (lerp > 0.0f) {
    // Roll is dropped during the glide so that a tilted mech does not leave the display slanted.
    rotation = Quat::Euler(rotation.ToEuler().WithZ(0.0f));
    FoldCockpitGroups();
  }
  GetTransform()->SetPose(Lerp(insidePoint, outsidePoint, lerp), rotation);
  GetTransform()->SetLocalScale(Vec3::Splat(Math::Lerp(mechScale, worldScale, lerp)));

  // The cockpit parts show at a blend of 0.69 and are off from 0.7.
  interiorOn = lerp < kCockpitBlend;
  interiorOnlyRoot->SetActive(interiorOn);
  speedUI->GetSceneObject()->SetActive(interiorOn);
}

void MechUI::FoldCockpitGroups() {
  startedMoving = false;
  // The scale shrinks by a share of what is left and so just approaches zero. At 0.01 seconds a
  // frame it loses a tenth each time and falls below 60 percent on the fifth, when the line below
  // hides the group.
  const Vec3 speedScale = Lerp(speedRoot->GetLocalScale(), Vec3::Zero(), 10.0f * Time::Delta());
  speedRoot->SetLocalScale(speedScale);
  speedRoot->GetSceneObject()->SetActive(speedScale.x > 0.6f * defSpeedScale.x);

  // This is a constant speed, unlike the scale above. The offset is about 1.02 long, so at 7 units
  // a second the tools take roughly 0.15 seconds.
  const float step = kToolGlideSpeed * Time::Delta();
  toolsLRoot->SetLocalPosition(MoveTowards(toolsLRoot->GetLocalPosition(), toolsLTargetPos, step));
  toolsRRoot->SetLocalPosition(MoveTowards(toolsRRoot->GetLocalPosition(), toolsRTargetPos, step));
}

Ref<SceneObject> MechUI::GetTutorialGraphic(TutorialGraphic pGraphic,
                                            VPInput::Hand pDisplaySide) const {
  const auto& graphics =
      pDisplaySide == VPInput::Hand::right ? TutorialGraphics_RightSide : TutorialGraphics_LeftSide;
  // The enum value is the index, so both lists must keep the order of TutorialGraphic. A list that
  // is too short throws.
  return graphics.at(ToInt(pGraphic));
}

void MechUI::EnableTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide) {
  GetTutorialGraphic(pGraphic, pDisplaySide)->SetActive(true);
}

void MechUI::DisableTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide) {
  GetTutorialGraphic(pGraphic, pDisplaySide)->SetActive(false);
}

void MechUI::EnableFleetingTutorialGraphic(TutorialGraphic pGraphic, VPInput::Hand pDisplaySide,
                                           float duration) {
  GlobalCoroutineContainer::AddThread(C_FleetingTutorialGraphic(pGraphic, pDisplaySide, duration),
                                      this);
}

Routine MechUI::C_FleetingTutorialGraphic(TutorialGraphic graphic, VPInput::Hand side,
                                          float duration) {
  // Shown before the first wait; hiding it by hand before the time is up is harmless, as the last
  // step just switches it off again.
  EnableTutorialGraphic(graphic, side);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(duration, this);
  DisableTutorialGraphic(graphic, side);
}

float MechUI::TimeSinceLastFireWarning() const { return VPTimeInfo::Now() - lastFireWarnTime; }

float MechUI::TimeSinceLastBreachWarning() const { return VPTimeInfo::Now() - lastBreachWarnTime; }

void MechUI::WarnPlayer(WarningType w) {
  const bool isFire = w == WarningType::fire;
  // Each kind has its own clock: a fire warning at 100 seconds blocks the next until 400, but not
  // a breach at 110. A refused call leaves the clock alone, and the far negative starting times
  // let the first warning through.
  if ((isFire ? TimeSinceLastFireWarning() : TimeSinceLastBreachWarning()) < kWarningInterval) {
    return;
  }
  (isFire ? lastFireWarnTime : lastBreachWarnTime) = VPTimeInfo::Now();
  // Both kinds share one routine, so a new warning replaces the one on display.
  warningRoutine.StopIfActive();
  warningRoutine = GlobalCoroutineContainer::AddThread(
      C_Warning(isFire ? fireWarning : hullBreachWarning), this);
}

Routine MechUI::C_Warning(Ref<SceneObject> warning) {
  const auto wait = [this](float seconds) {
    return GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  };
  // The transform is captured by value, so the tween callbacks, which copy setSize, hold their own
  // reference to it. A size of 1 means a scale of 0.7.
  const auto setSize = [sign = warning->GetTransform()](float size) {
    sign->SetLocalScale(Vec3::Splat(size * kWarningScale));
  };

  // A warning stopped halfway may have left its sign on, so both are cleared before the new one
  // appears.
  fireWarning->SetActive(false);
  hullBreachWarning->SetActive(false);
  // Shrunk to nothing before it is switched on, or the sign would flash at its old size. The
  // elastic easing then takes it briefly past full size.
  setSize(0.0f);
  co_yield wait(0.05f);
  warning->SetActive(true);
  co_yield ZoExtensions::zoTween(
      this, [=](float t) { setSize(Easing::easeOutElastic(0.0f, 1.0f, t)); }, 0.6f);
  co_yield wait(0.7f);

  // Three blinks of two seconds take six seconds. Each ends with the sign on, so the shrinking
  // below starts from a visible sign.
  for (int blink = 0; blink < kWarningBlinks; ++blink) {
    warning->SetActive(false);
    co_yield wait(1.0f);
    warning->SetActive(true);
    co_yield wait(1.0f);
  }

  // The eased value runs from 0 to 1, so subtracting it from 1 takes the sign from full size to
  // nothing.
  co_yield ZoExtensions::zoTween(
      this, [=](float t) { setSize(1.0f - Easing::easeOutQuad(0.0f, 1.0f, t)); }, 0.18f);
  warning->SetActive(false);
  // Drops the handle of the finished routine, so the next WarnPlayer finds nothing to stop.
  warningRoutine = nullptr;
}

}  // namespace vp
