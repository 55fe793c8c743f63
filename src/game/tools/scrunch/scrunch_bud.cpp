/*
 * Runs the claw's slingshot: pulling the stick back draws and charges the bud, letting go or
 * pressing the button launches it, and a new pull calls it back. DoUpdate reads the stick and then
 * acts by State, and it does nothing until WhenStarted has recorded the bud's rest pose and parts.
 * chargeInterp ties the feedback to the shot, setting draw, shake, tilt, jaw, loudness and launch
 * speed alike. needsRetrigger marks a pull that is used up, so that one movement of the stick
 * cannot count twice.
 */
#include "game/tools/scrunch/scrunch_bud.h"

#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/frame_time.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/claw/claw_parts.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(ScrunchBud, Component) {
  VP_FIELDS(clawTool, HookTarget, maxBallisticTiltAngs, minBallisticPullDist, maxBallisticPullDist,
            maxBallisticPullUpMult, minChargeShakeDist, maxChargeShakeDist, minChargeShakeSpeed,
            maxChargeShakeSpeed, deployEndScaleMult, deployArcCurve, deployEndPosCurve,
            deployScaleCurve, chargeCurve, scrunchLight, scrunchCollisionMask, dashes,
            leftSlingLine, rightSlingLine, budTrail, LoopSFX, MisfireSFX, FireSFX, RetractSFX);
  VP_OPERATION_AS("Retract", [](ScrunchBud& self) { self.Retract(); });
  VP_READOUT("state", self.GetState());
}

namespace {

using Vennport::Menus::VPPauseMenuController;

// In units of the stick's travel.
constexpr float kPullThreshold = 0.0875f;
// A recall in flight asks for a deeper pull than one after landing, where kPullThreshold is
// enough.
constexpr float kRecallPull = 0.2f;
constexpr float kChargeDeadZone = 0.35f;
constexpr float kSnapBackSpeed = 15.0f;  // a second

constexpr float kRecallDelay = 0.25f;
constexpr float kPreviewSeconds = 0.35f;  // of flight that it shows, and to unfold
constexpr float kMinSpeed = 8.0f;
constexpr float kMaxSpeed = 30.0f;
constexpr float kJawOpening = 0.65f;
constexpr float kEyeRadius = 0.2f;

// Shares of the remaining way, a second.
constexpr float kJawRate = 10.0f;
// The charge trails the stick: at 60 frames a second it covers about 87 percent of the way to a
// steady pull in one second.
constexpr float kChargeRate = 2.0f;
constexpr float kDrawRate = 6.0f;

}  // namespace

Transform& ScrunchBud::GetBud() const { return *HookTarget->GetTransform(); }

RigidBody& ScrunchBud::GetBody() const { return *HookTarget->baseObj->rb; }

void ScrunchBud::WhenStarted() {
  State = ScrunchBudState::Inactive;
  scrunchLight->SetEnabled(false);
  // The rest pose has to be taken before SetAimChargeT first moves the bud, since each later pose
  // is an offset from it.
  defLocalPos = GetBud().GetLocalPosition();
  defLocalRot = GetBud().GetLocalRotation();
  hookVisualRoot = GetBud().GetChild(0);
  hookVisRootDefScale = hookVisualRoot->GetLocalScale().x;
  hookCol = HookTarget->FindComponent<Collider>();
  HookTarget->baseObj->scrunchBud = true;

  const auto passThrough = [this](const std::vector<Ref<Collider>>& colliders) {
    for (Ref<Collider> other : colliders) {
      // The search under the mech may turn up the bud's own collider, which is left out.
      if (other != hookCol) Physics::IgnoreCollision(*hookCol, *other);
    }
  };
  const VPMech& mech = *VPGlobals::GetMech();
  passThrough(mech.motionRoot->FindAllInChildren<Collider>(Search::IncludeInactive));
  passThrough(mech.vacuumTool->infestableColliders);
  passThrough(mech.boxingGloveTool->infestableColliders);

  hookCol->SetEnabled(false);
  ShowPreview(false);
  ShowTrail(false);
}

void ScrunchBud::WhenEnabled() {
  const auto show = [this](bool visible) { HookTarget->GetSceneObject()->SetActive(visible); };
  VPPauseMenuController::onEnteringPauseMenu.Add(*this, [show] { show(false); });
  VPPauseMenuController::onResumeFromPauseMenu.Add(*this, [show] { show(true); });
  // The pause menu disables the mech, so the resume may have passed unheard.
  show(true);
}

void ScrunchBud::WhenDisabled() {
  VPPauseMenuController::onEnteringPauseMenu.RemoveAll(*this);
  VPPauseMenuController::onResumeFromPauseMenu.RemoveAll(*this);
}

void ScrunchBud::OnUnequip() {
  // A bud that is already out is left alone; just an unfinished aim is dropped.
  if (State != ScrunchBudState::Aiming) return;
  State = ScrunchBudState::Inactive;
  chargeInterp = chargeOffset = 0.0f;
  ShowPreview(false);
}

void ScrunchBud::DisableSFXNotHeld() { std::exchange(loopEmitter, nullptr).Stop(); }

void ScrunchBud::ShowTrail(bool show) {
  // Old points are dropped, so the next trail does not begin with the last one.
  if (!show) budTrail->Clear();
  budTrail->SetEnabled(show);
}

void ScrunchBud::ShowPreview(bool show) {
  dashes.at(0)->GetTransform()->GetParent()->GetSceneObject()->SetActive(show);
  leftSlingLine->SetEnabled(show);
  rightSlingLine->SetEnabled(show);
}

void ScrunchBud::DoUpdate(VPInput::Hand tickingHand) {
  if (!hookVisualRoot) return;  // the claw can be ticked in the frame before this starts
  hand = tickingHand;
  // Comes before the grabbing test so that the previous values stay up to date while the claw
  // holds something. Otherwise an old pull could look new when it lets go.
  ReadPull();
  if (clawTool->IsGrabbing()) return;

  // The stick must still be moving back in this frame; holding it steady recalls nothing.
  const bool isPullingAnew = input && !needsRetrigger && inputAmt > pInputAmt;
  switch (State) {
    case ScrunchBudState::Inactive:
      UpdateInactive();
      break;
    case ScrunchBudState::Aiming:
      UpdateAiming();
      break;
    case ScrunchBudState::Deploying:
      // The delay and the deeper pull keep leftover stick movement from the launch from recalling
      // the bud at once.
      if (isPullingAnew && inputAmt > kRecallPull && Time::Now() - lastDeployTime > kRecallDelay) {
        Retract();
      }
      break;
    case ScrunchBudState::Deployed:
      if (isPullingAnew) Retract();
      break;
    case ScrunchBudState::Retracting:
      break;
  }
}

void ScrunchBud::ReadPull() {
  cancelInput = !VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::ScrunchBud);
  // Without permission the stick reads as centred, which ends a pull in progress; UpdateAiming
  // then misfires instead of launching.
  const Vec2 stick = cancelInput ? Vec2::Zero() : VPInput::GetTouchPos(hand);
  pInput = input;
  pInputAmt = inputAmt;
  inputAmt = -stick.y;
  input = inputAmt > kPullThreshold && Math::Abs(stick.x) < inputAmt;
  // Tested before the snap-back check below can clear input, so a new pull counts as soon as it
  // starts.
  if (input && !pInput) needsRetrigger = false;
  // A stick let go takes a few frames to reach the centre. Falling from 0.9 to 0.6 in a sixtieth
  // of a second is 18 a second, so it counts as released and the charge does not sink with it.
  if (pInput && (pInputAmt - inputAmt) / ZoUtil::GetNonZeroDeltaTime() > kSnapBackSpeed) {
    input = false;
  }
}

void ScrunchBud::UpdateInactive() {
  // Also run while idle: with nothing drawn, it eases the bud back to rest after a misfire.
  SetAimChargeT();
  if (!input || needsRetrigger) return;
  State = ScrunchBudState::Aiming;
  ShowPreview(true);
  aimStartUpLerp = 0.0f;
  UpdateAiming();
}

void ScrunchBud::UpdateAiming() {
  // Raised once in the life of this object, whereas AimingEvent goes out in each aiming frame.
  if (!std::exchange(aimOnce, true)) FirstAimingEvent.Raise();
  AimingEvent.Raise();
  if (!loopEmitter.IsPlaying()) loopEmitter = LoopSFX->PlayEvent(HookTarget->GetTransform());

  float& opening = clawTool->claw->openLerp;
  opening = Math::Lerp(opening, chargeInterp * kJawOpening, kJawRate * Time::Delta());
  DrawBands();
  UpdateAimingLines(GetDeployVel() * kPace);
  needsRetrigger = false;
  deployStartPos = VPTransform(GetBud().GetPosition(), clawTool->GetTransform()->GetRotation());
  if (input) {
    const float asked =
        chargeCurve.Evaluate((inputAmt - kChargeDeadZone) / (1.0f - kChargeDeadZone));
    chargeInterp = Math::Lerp(chargeInterp, asked, kChargeRate * Time::Delta());
  }
  SetAimChargeT();

  if (input && !cancelInput) {
    if (!VPInput::GetButtonDown(VPInput::Intent::PrimaryToolAction, hand)) return;
    // The button launches with the stick still back, so this same pull must not recall the bud
    // afterwards.
    needsRetrigger = true;
  }
  DisableSFXNotHeld();
  // The preview has to be more than half unfolded, which takes over 0.175 s of aiming, so a brief
  // flick misfires.
  !cancelInput&& aimStartUpLerp > 0.5f && !WallHackDetected() ? Deploy() : Misfire();
}

void ScrunchBud::Misfire() {
  needsRetrigger = true;
  State = ScrunchBudState::Inactive;
  ShowPreview(false);
  // chargeOffset is left alone, so the bud glides back to rest over the next frames instead of
  // jumping there.
  chargeInterp = shakePos = 0.0f;
  MisfireSFX->PlayEvent(HookTarget->GetTransform());
}

void ScrunchBud::SetAimChargeT() {
  const float drawn = input && !needsRetrigger ? 1.0f : 0.0f;
  const float follow = kDrawRate * Time::Delta();
  const float pull = Math::Lerp(minBallisticPullDist, maxBallisticPullDist, chargeInterp);
  // The draw closes on its goal by a share of the gap: 0.1 of it per frame at 60 frames a second.
  // Even without charge, a held pull draws the bud back by minBallisticPullDist.
  chargeOffset = Math::Lerp(chargeOffset, drawn * pull, follow);
  // Adding up the phase lets the shake speed change with the charge without a jump in the sine.
  shakePos += Math::Lerp(minChargeShakeSpeed, maxChargeShakeSpeed, chargeInterp) * Time::Delta();
  const float shake = drawn * Math::Sin(shakePos) *
                      Math::Lerp(minChargeShakeDist, maxChargeShakeDist, chargeInterp);

  const Quat tilt = Quat::AngleAxis(maxBallisticTiltAngs * chargeInterp, Vec3::Right());
  GetBud().SetLocalPose(defLocalPos + Vec3::Back() * (shake + chargeOffset) +
                            Vec3::Up() * (chargeOffset * maxBallisticPullUpMult),
                        Slerp(GetBud().GetLocalRotation(), tilt * defLocalRot, follow));
  if (loopEmitter) loopEmitter->GetBackingData().volume = chargeInterp * LoopSFX->GetData().volume;
}

Vec3 ScrunchBud::GetDeployVel() const {
  // Half a charge gives 19, midway between 8 and 30. The direction is the claw's, as stored in
  // deployStartPos, so the bud's own tilt does not bend the shot.
  return deployStartPos.rotation * Vec3::Forward() * Math::Lerp(kMinSpeed, kMaxSpeed, chargeInterp);
}

void ScrunchBud::DrawBands() {
  const auto draw = [this](LineRenderer& band, const Transform& post, float side) {
    band.SetPositionCount(2);
    band.SetPosition(0, post.GetPosition() + post.GetRight() * 0.05f - post.GetUp() * 0.01f);
    // The two bands meet the bud 0.01 to either side of its centre, along the claw's right.
    band.SetPosition(1, GetBody().GetPosition() + clawTool->GetTransform()->GetRight() * side);
  };
  draw(*leftSlingLine, *clawTool->claw->GetLeftSlingShotPost(), -0.01f);
  draw(*rightSlingLine, *clawTool->claw->GetRightSlingShotPost(), 0.01f);
}

void ScrunchBud::UpdateAimingLines(Vec3 startVelocity) {
  aimStartUpLerp = Math::Clamp01(aimStartUpLerp + Time::Delta() / kPreviewSeconds);
  // The step grows with the start-up, so the dashes spread out from the claw; seven of them end
  // 0.05 s apart.
  const float step = aimStartUpLerp * kPreviewSeconds / static_cast<float>(dashes.size());
  Vec3 position = clawTool->claw->GetTransform()->GetPosition();
  Vec3 velocity = startVelocity;
  for (Ref<SceneObject> dash : dashes) {
    // Gravity carries the same kPace factor that the caller has put on startVelocity.
    velocity += Vec3::Down() * (kGravity * kPace * step);
    velocity *= 1.0f - step * GetBody().GetDrag();
    position += velocity * step;
    dash->GetTransform()->SetPose(position, Quat::LookRotation(velocity));
  }
  AimPosition = position;
}

// True when the eye is against an exterior wall or such a wall stands between the eye and this
// tool. UpdateAiming then misfires, so nothing is launched from a hand pushed through a wall.
bool ScrunchBud::WallHackDetected() const {
  const LayerMask walls = LayerMask::Of({GameLayers::kExteriorFixed});
  return Physics::IsSphereTouching(GetEye(), kEyeRadius, walls, Triggers::Ignore) ||
         Physics::Linecast(GetEye(), GetTransform()->GetPosition(), walls, Triggers::Ignore);
}

}  // namespace vp
