/*
 * Aims, charges and fires the two lasers. LazerUpdate handles each side in turn: it checks that
 * the side is held, starts a shot on a trigger press, turns the laser point and then moves and
 * ticks the crosshair. A shot runs in its own routine, C_Shot, which drives the side's charge
 * value and has FireBolt take a bolt from the pool that Init built. The environment callback
 * registered by Activate reads both charge values to tint the interior, until OnReset removes it.
 */
#include "game/vehicles/headset/flight/headset_lazer.h"

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"
#include "game/vehicles/headset/flight/headset_lazer_crosshair.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr int kPostProcessOrder = 1;
constexpr std::string_view kPostProcessName = "HeadsetLazer";
constexpr float kAimDegrees = 10.0f;       // of the touch stick's full deflection
constexpr float kStickRestPitch = -45.0f;  // degrees of the drawn stick at rest
constexpr float kStickDegrees = 40.0f;
constexpr float kLightRange = 10.0f;
constexpr float kChargeExposure = 0.2f;

using Hand = VPInput::Hand;

}  // namespace

VP_DESCRIBE(HeadsetLazer, Component) {
  VP_FIELD_AS("Lazer", lazerTemplate);
  VP_FIELDS(headset, yole, leftLazerPoint, rightLazerPoint, leftJoystickPivot, rightJoystickPivot,
            leftCrosshair, rightCrosshair, lazerSpeedMult, touchLerpSpeed, lazerEnvColor,
            lazerEnvShadowColor, laserTime, laserFireSFX, leftTriggerPullSFX, rightTriggerPullSFX,
            OnLaserFire, LaserLight);
}

void HeadsetLazer::Init() {
  const std::vector<Ref<Collider>>& ignored = headset->GetLazerIgnoreColliders();
  lazerTemplate->IgnoreCollisionWithCollider(ignored);
  // In the headset's own scene, so that they go with it.
  const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this);
  const Ref<Transform> boltParent = root ? root->GetDynamicSpawnRoot() : nullptr;
  for (int i = 0; i < kPoolSize; ++i) {
    const Ref<HeadsetLazerBullet> bolt = Instantiate(lazerTemplate, boltParent);
    // The headset's hit test passes over what is named so.
    bolt->GetSceneObject()->SetName(lazerTemplate->GetSceneObject()->GetName() + "(Clone)");
    // Collisions are ignored per pair of colliders, so each bolt needs its own call besides the
    // template's.
    bolt->IgnoreCollisionWithCollider(ignored);
    bolt->GetSceneObject()->SetActive(false);
    lazerPool.push_back(bolt);
  }
  leftCrosshair->Init(*this);
  rightCrosshair->Init(*this);
}

void HeadsetLazer::WhenDestroyed() {
  for (const Ref<HeadsetLazerCrosshair>& crosshair : {leftCrosshair, rightCrosshair}) {
    if (crosshair) crosshair->ReturnMaterialGroup();
  }
}

void HeadsetLazer::Activate() {
  // This component and the name identify the entry; OnReset passes the same two to take it off
  // again.
  VPRoomManager::GetInstance()->AddPostProcessToStack(
      *this, std::string(kPostProcessName),
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        ApplyEnvironmentPostProcess(inside, outside);
      },
      kPostProcessOrder);
}

void HeadsetLazer::OnReset() {
  leftCrosshair->PositionCrosshair(*leftLazerPoint, false);
  rightCrosshair->PositionCrosshair(*rightLazerPoint, false);
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kPostProcessName);
}

void HeadsetLazer::ApplyEnvironmentPostProcess(EnvironmentProperties& inside,
                                               EnvironmentProperties&) {
  // Runs from 0 to 2, as both sides may charge at once. Exposure uses the whole sum, so two full
  // charges give a factor of 1.4, while the colours stop at a full blend.
  const float charge = leftColorLerp + rightColorLerp;
  inside.AdjustExposure(1.0f + kChargeExposure * charge);
  inside.sceneLightColor = Lerp(inside.sceneLightColor, lazerEnvColor, Math::Clamp01(charge));
  inside.sceneShadowColor =
      Lerp(inside.sceneShadowColor, lazerEnvShadowColor, Math::Clamp01(charge));
}

void HeadsetLazer::LazerUpdate() {
  UpdateSide(0);
  UpdateSide(1);
}

void HeadsetLazer::UpdateSide(int hand) {
  const bool left = hand == 0;
  const Hand side = left ? Hand::left : Hand::right;
  Transform& pivot = *(left ? leftLazerPoint : rightLazerPoint);
  Transform& stick = *(left ? leftJoystickPivot : rightJoystickPivot);
  HeadsetLazerCrosshair& crosshair = *(left ? leftCrosshair : rightCrosshair);
  // A desk's pilot steers with no hand on the yoke, and fires both lasers from it.
  const bool fromDesk = yole->IsSteeredFromDesk();
  bool held = fromDesk;
  for (const Ref<IGrabber>& grabber : yole->GetBaseObjSafe()->grabbingPlayerHands) {
    if (grabber && grabber->GetHandSide() == side) held = true;
  }
  // Letting go hides the crosshair and rests the stick, but a shot already charging goes on in its
  // own routine and still fires.
  if (!held) {
    crosshair.PositionCrosshair(pivot, false);
    stick.SetLocalEuler({kStickRestPitch, 0.0f, 0.0f});
    return;
  }
  if (VPInput::GetButtonDown(VPInput::Intent::PrimaryToolAction, side)) {
    RoutineHandle& shot = left ? leftLazerRoutine : rightLazerRoutine;
    // The routine lasts the whole of laserTime and so is the limit on the rate of fire. A press
    // while it runs is dropped, not queued, though the trigger sound below still plays.
    if (!ZoExtensions::IsNonNullAndRunningOrPaused(shot)) {
      (left ? TimeOfLastLeftLazer : TimeOfLastRightLazer) = Time::Now();
      shot = GlobalCoroutineContainer::AddThread(C_Shot(hand), this);
      if (laserFireSFX) laserFireSFX->PlayEvent(pivot);
      OnLaserFire.Raise();
    }
    if (const Ref<VPAudioEvent> pull = left ? leftTriggerPullSFX : rightTriggerPullSFX) {
      pull->PlayOnSelf();
    }
  }
  // The desk has no thumb on the stick: its lasers shoot straight ahead.
  const Vec2 touch = fromDesk ? Vec2() : VPInput::GetTouchPos(side);
  // The laser point faces half a turn away from its parent's forward. A centred touch gives a yaw
  // of 180 degrees, and a touch of (1, 1) gives a yaw of 190 and a pitch of -10.
  const Quat aim = Quat::AngleAxis(touch.x * kAimDegrees + 180.0f, Vec3::Up()) *
                   Quat::AngleAxis(-kAimDegrees * touch.y, Vec3::Right());
  // Closes a share of the remaining angle each step, so the aim trails the thumb: at a speed of 1
  // and a step of 0.02 s, it covers 2 percent.
  pivot.SetLocalRotation(Lerp(pivot.GetLocalRotation(), aim, touchLerpSpeed * Time::Delta()));
  // The drawn stick follows at once, without that smoothing. Its pitch goes from -85 degrees at
  // full forward touch to -5 at full back.
  stick.SetLocalEuler({kStickRestPitch - kStickDegrees * touch.y, 0.0f, kStickDegrees * touch.x});
  // TickCrosshair reads laserTime through the laser that Init hands over, so this has to come
  // first.
  if (!crosshair.IsInited()) crosshair.Init(*this);
  // Positioning comes before ticking, because it looks for the target that the tick then colours
  // the dashes by.
  crosshair.PositionCrosshair(pivot, true);
  crosshair.TickCrosshair(left ? TimeOfLastLeftLazer : TimeOfLastRightLazer);
}

// One shot in three equal parts, 0.2 s each at the default laserTime: charge up, fire and fade the
// tint, then wait.
Routine HeadsetLazer::C_Shot(int hand) {
  const bool left = hand == 0;
  const Hand side = left ? Hand::left : Hand::right;
  const float third = laserTime / 3.0f;
  co_yield ZoExtensions::zoTween(
      this,
      [this, left, side](float p) {
        VPInput::TriggerHaptic(1.0f, side, HapticsPriority::ToolAdd);
        (left ? leftColorLerp : rightColorLerp) = p;
      },
      third);
  // The pose is taken now, not at the press, so the pilot can still correct the aim while
  // charging.
  FireBolt(*(left ? leftLazerPoint : rightLazerPoint));
  co_yield ZoExtensions::zoTween(
      this, [this, left](float p) { (left ? leftColorLerp : rightColorLerp) = 1.0f - p; }, third);
  // Does nothing but keep the routine running, which holds back the side's next shot.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(third, this);
}

void HeadsetLazer::FireBolt(Transform& pivot) {
  // Takes the bolts in turn, so the one reused is the one fired longest ago, even if it is still
  // flying. With both sides firing every 0.6 s, ten bolts last 3 s.
  ++lazerPoolIdx;
  HeadsetLazerBullet& bolt = *lazerPool[lazerPoolIdx % lazerPool.size()];
  bolt.GetTransform()->SetPosition(pivot.GetPosition());
  bolt.GetTransform()->SetRotation(pivot.GetRotation());
  // Both sides share one light: it leaves an earlier bolt and travels with the newest.
  if (LaserLight) {
    const Ref<Transform> light = LaserLight->GetTransform();
    light->SetPosition(pivot.GetPosition());
    light->SetParent(bolt.GetTransform());
    light->SetLocalScale(Vec3::One());
    LaserLight->range = kLightRange;
    LaserLight->GetSceneObject()->SetActive(true);
  }
  // The headset's speed is added whatever its direction, so a bolt outruns its headset: at 20
  // metres a second and the default 16 it flies at 36.
  bolt.ActivateLazer(pivot.GetForward(), lazerSpeedMult + headset->CurrentVelocity().Length());
}

void HeadsetLazer::OffsetLazers(Vec3 offset) {
  // Idle bolts are moved too, which has no effect on play, since FireBolt places a bolt anew.
  for (const Ref<HeadsetLazerBullet>& bolt : lazerPool) {
    bolt->GetTransform()->SetPosition(bolt->GetTransform()->GetPosition() + offset);
  }
}

}  // namespace vp
