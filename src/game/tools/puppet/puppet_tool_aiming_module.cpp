/*
 * Turns a pull on the stick, or a charge set for an NPC, into a slingshot aim with a previewed
 * arc, a looping sound and stretched ears. DoUpdate drives it: it reads the stick, starts aiming
 * on a fresh pull, then updates charge, feedback and outcome in that order. Initialize must have
 * supplied the tool first, since these steps read it. A player's shot is launched here, whereas an
 * NPC's aim merely ends once its charge is back at zero.
 */
#include "game/tools/puppet/puppet_tool_aiming_module.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/tools/puppet/puppet_bezier_ear.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(PuppetToolAimingModule, Component) {
  VP_FIELDS(dashes, bezierEars, minBallisticPullDist, maxBallisticPullDist, chargeCurve,
            chargeLerpMultiplier, aimStartupDuration, minDashDistFromPuppet, dashSimPreviewTime,
            LoopSFX, MisfireSFX);
  VP_READOUT("State", self.GetState());
}

namespace {

// How far back the stick must be to aim at all, and to begin charging.
constexpr float k_joystickDeadZone = 0.0875f;
constexpr float k_inputCutoff = 0.35f;
// Compared with aimStartUpLerp, so at the default start-up of 0.35 s a release within the first
// 0.175 s misfires.
constexpr float kStartUpToFire = 0.5f;

}  // namespace

void PuppetToolAimingModule::Initialize(PuppetTool& owner) { puppetTool = owner; }

void PuppetToolAimingModule::SetDashesActive(bool on) {
  dashes.at(0)->GetTransform()->GetParent()->GetSceneObject()->SetActive(on);
}

void PuppetToolAimingModule::ReadInput(VPInput::Hand hand) {
  const Vec2 touch = VPInput::GetTouchPos(hand);
  lastInputAmt = std::exchange(inputAmt, -touch.y);
  // inputAmt already holds the new value here. The stick must point back more than sideways: (0.3,
  // -0.5) counts, (0.6, -0.5) does not.
  lastInputIsDown =
      std::exchange(inputIsDown, inputAmt > k_joystickDeadZone && inputAmt > Math::Abs(touch.x));
  shouldCancelInput = VPInput::GetButton(VPInput::Intent::PrimaryToolAction, hand);
}

void PuppetToolAimingModule::DoUpdate(VPInput::Hand hand) {
  const bool isPlayers = puppetTool->isMechOwnedTool;
  if (isPlayers) ReadInput(hand);
  if (State == AimingState::Inactive) {
    // A player has to begin a pull, not just hold one, so after a cancel with the stick still
    // back, aiming waits for a release.
    const bool begins =
        isPlayers ? inputIsDown && !lastInputIsDown : puppetTool->npcAimChargePercent > 0.0f;
    if (!begins) return;
    State = AimingState::Aiming;
    SetDashesActive(true);
    chargeT = 0.0f;
    aimStartUpLerp = 0.0f;
  }
  Aim();
  ShowFeedback();
  if (isPlayers) {
    ResolvePlayerShot();
  } else if (puppetTool->npcAimChargePercent <= 0.0f) {
    ApplyInactiveState();
  }
}

void PuppetToolAimingModule::Aim() {
  aimStartUpLerp = Math::Clamp01(aimStartUpLerp + Time::Delta() / aimStartupDuration);
  if (!puppetTool->isMechOwnedTool) {
    chargeT = puppetTool->npcAimChargePercent;
  } else if (inputIsDown) {
    // Maps the travel past the cutoff to 0..1: 0.35 gives 0, 0.675 gives 0.5. The frame of release
    // skips this, so the shot keeps the last charge.
    const float pull = chargeCurve.Evaluate((inputAmt - k_inputCutoff) / (1.0f - k_inputCutoff));
    chargeT = Math::Lerp(chargeT, pull, Time::Delta() * chargeLerpMultiplier);
  }
}

void PuppetToolAimingModule::ResolvePlayerShot() {
  if (inputIsDown && !shouldCancelInput) return;
  if (!shouldCancelInput && aimStartUpLerp > kStartUpToFire) {
    puppetTool->FireProjectile(puppetTool->projectileVelocityRange.Lerp(chargeT));
  } else {
    MisfireSFX->PlayEvent(puppetTool->projectileEmergeLocator);
  }
  ApplyInactiveState();
}

void PuppetToolAimingModule::ShowFeedback() {
  const Ref<Transform> mouth = puppetTool->projectileEmergeLocator;
  if (!aimLoopEmitter) aimLoopEmitter = LoopSFX->PlayEvent(mouth);
  if (aimLoopEmitter) {
    aimLoopEmitter->GetBackingData().volume = chargeT * LoopSFX->GetData().clipData->volume;
  }
  ShowTrajectory(mouth->GetForward() * puppetTool->projectileVelocityRange.Lerp(chargeT));
  for (Ref<PuppetBezierEar> ear : bezierEars) {
    ear->SetSlingshottingState(true);
    ear->SetSlingshotT(chargeT, Math::Sqrt(aimStartUpLerp));
  }
}

void PuppetToolAimingModule::ShowTrajectory(Vec3 velocity) {
  const float drag = puppetTool->GetProjectilePool().at(0)->rb->GetDrag();
  // Scaled by the start-up so that the arc unfolds from the mouth; seven dashes over 0.35 s end up
  // 0.05 s apart.
  const float interval = dashSimPreviewTime / static_cast<float>(dashes.size()) * aimStartUpLerp;
  Vec3 point = puppetTool->projectileEmergeLocator->GetPosition();
  float travelled = 0.0f;
  for (Ref<SceneObject> dash : dashes) {
    velocity = (velocity + Physics::GetGravity() * interval) * (1.0f - interval * drag);
    const Vec3 step = velocity * interval;
    point += step;
    travelled += step.Length();
    dash->GetTransform()->SetPose(point, Quat::LookRotation(step));
    dash->SetActive(travelled > minDashDistFromPuppet);
  }
}

void PuppetToolAimingModule::ApplyInactiveState() {
  SetDashesActive(false);
  aimStartUpLerp = 0.0f;
  State = AimingState::Inactive;
  chargeT = 0.0f;
  // Emptying the handle lets ShowFeedback start a new loop at the next aim.
  std::exchange(aimLoopEmitter, nullptr).Stop();
  for (Ref<PuppetBezierEar> ear : bezierEars) ear->SetSlingshottingState(false);
}

}  // namespace vp
