/*
 * Drives the glove's states from the player's input: Tick sends a press to the handler of the
 * present state, and FirePlug takes the glove from Resting to Fired. The physics step in
 * plug_gun_flight.cpp then times the flight and brings the glove home, where SetToResting starts
 * the cooldown that TickResting waits out. A glove that is out is not the gun's child, so
 * resetting, unequipping and destroying each have to deal with it.
 */
#include "game/tools/plug_gun/plug_gun.h"

#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/framework/chopped_cone.h"
#include "game/tools/plug_gun/plug_collision.h"
#include "game/tools/plug_gun/shield_tool.h"

namespace vp {

VP_DESCRIBE(PlugGun, VPTool) {
  VP_FIELDS(plugRestingPosition, cordParent, plugHead, gloveFired, plugScript, pullHandle,
            shockCordSparks, fireSFX, hitObjectSFX, missSFX, shield, collidersToDisable);
  VP_FIELDS(useElectroPulse, chargeCompleteElectroPulseSFX, electroPulseChargeSFX, chargeSphereT,
            PulseChargeParticles, MaxPulseChargeEmissionRate, PulseChargeSpeed,
            PulseChargeEmissionCurve, pulseChargeColor);
  VP_OPERATIONS(FirePlug, SetToRetract, SetToResting, ElectroPunch, DetachFromOutlet,
                SetIsElectroPulseCharged);
  VP_OPERATION_AS("FirePlug", [](PlugGun& gun) { gun.FirePlug(); });
  VP_READOUT("plugState", self.GetPlugState());
  VP_READOUT("isElectroPulseCharged", self.IsElectroPulseCharged());
}

Event<PlugGun&> PlugGun::OnPunch;
Event<PlugGun&> PlugGun::OnChargeCompleted;

namespace {

constexpr float kHandleTravel = 0.07f;
constexpr float kFullStrength = 1.15f;
constexpr float kHamperedStrength = 0.5f;  // while the glove is held or the shield is open
constexpr float kFlightTime = 0.55f;       // seconds
// Seconds after the shot from which a second press counts.
constexpr float kElectroPunchDelay = 0.1f;
constexpr float kRecallDelay = 0.2f;
constexpr float kSteeringReach = 0.5f;  // ahead of the hand
constexpr float kSteeringForce = 1000.0f;
// The stick opens the shield below the first and closes it above the second.
constexpr float kShieldOpenStick = -0.7f;
constexpr float kShieldCloseStick = -0.6f;
constexpr float kGlowRate = 25.0f;  // radians a second

constexpr float kAimAssistBodyBlend = 0.9f;  // no help once the mech is possessed
constexpr float kAimStartRadius = 0.3f;
constexpr float kAimEndRadius = 6.0f;
constexpr float kAimDistance = 20.0f;
// At the full distance: how far the aim leads its target, in seconds, and how far above it goes.
constexpr float kAimLeadTime = 0.5f;
constexpr float kAimLift = 0.25f;

/// The tracked hand, turned as the player's view is.
VPTransform GetSteeringHand(VPInput::Hand hand) {
  // The view's rotation is applied about the origin and its position left out, so shifting the
  // camera without turning it does not steer the glove.
  const Quat view = VPGlobals::GetCameraAccess().GetMainCameraTransform()->GetRotation();
  return VPTransform(Vec3::Zero(), view).TransformTransform(*VPInput::GetHandTransform(hand));
}

}  // namespace

Ref<PlugGun> FindMechPlugGun(Ref<Collider> collider) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->ColliderToTool<PlugGun>(collider) : nullptr;
}

void PlugGun::WhenWoken() {
  VPTool::WhenWoken();
  intialized = true;
  // The group is static and shared by the guns: the first to wake makes it, and a later one makes
  // it anew if it is no longer valid.
  if (!chargedGloveMatGroup || !chargedGloveMatGroup->IsValid()) {
    chargedGloveMatGroup = VPMaterialManager::GetNewMaterialGroup("Charged Glove", false);
  }
  hasShield = static_cast<bool>(shield);
  if (useElectroPulse) SetIsElectroPulseCharged(false);
  // The handle's place at rest, from which Tick measures the trigger's travel.
  if (pullHandle) handleLocalZ = pullHandle->GetLocalPosition().z;
  plugHead->onBecomeGrabbed.Add(*this, &PlugGun::OnGrabPlugHead);
  plugHead->onDropped.Add(*this, &PlugGun::OnDropPlugHead);
  VPSceneManager::OnAnySceneReset.Add(*this, &PlugGun::DoReset);
  VPSceneManager::OnAnySceneDeactivate.Add(*this, &PlugGun::DoReset);
}

void PlugGun::WhenDestroyed() {
  // The shared group outlives this gun, so a charged glove must take its renderers out of it.
  if (isCharged && chargedGloveMatGroup) {
    for (Ref<Renderer> renderer : infestableRenderers) {
      chargedGloveMatGroup->RemoveRenderer(renderer);
    }
  }
  // A glove that is out is no longer the gun's child.
  if (plugHead && _plugState != PlugState::Resting) Destroy(plugHead->GetSceneObject());
  VPTool::WhenDestroyed();
}

void PlugGun::DoReset() {
  // A glove that hangs under its captor would be unloaded with the captor's scene.
  if (_plugState == PlugState::Captured && captureParent) {
    // SetToResting does not stop the shock routine, which would go on hurting the mech.
    EndShock();
    SetToResting();
  }
  if (!isMechOwnedTool) return;
  SetIsElectroPulseCharged(false);
  SetChargingObjectsActive(false);
}

void PlugGun::EquipTool() {
  VPTool::EquipTool();
  if (shield) shield->EnableHealthUI();
}

void PlugGun::UnequipTool() {
  if (shield) {
    shield->DisableHealthUI();
    shield->Deactivate(true, true, false);
    shield->StopChargeSFX();
  }
  // Whatever state the drop leaves the glove in, SetToResting then brings it home.
  plugHead->DropMe();
  SetToResting();
  if (intialized) {
    SetIsElectroPulseCharged(false);
    EndShock();
    std::exchange(chargeEmitter, nullptr).Stop();
  }
  VPTool::UnequipTool();
}

bool PlugGun::IsPermitted(VPRestrictableAbility ability) const {
  const auto ownArm = mechArmSide == VPInput::Hand::left ? VPRestrictableAbility::ChangeToolLeft
                                                         : VPRestrictableAbility::ChangeToolRight;
  // With the glove out, a left gun refuses ChangeToolLeft but still allows ChangeToolRight.
  return _plugState == PlugState::Resting || ability != ownArm;
}

Ref<RigidBody> PlugGun::GetPlugRB() const { return plugHead->rb; }
Vec3 PlugGun::GetHeadPosition() const { return plugHead->GetTransform()->GetPosition(); }
bool PlugGun::IsShieldOpen() const { return hasShield && shield->IsActive(); }

void PlugGun::EnableColliders(bool on) {
  for (Ref<Collider> collider : collidersToDisable) collider->SetEnabled(on);
}

void PlugGun::TriggerHaptics(float strength) {
  if (isMechOwnedTool) HandleTriggeredHapticThing(strength, HapticsPriority::BackgroundAdd);
}

void PlugGun::Tick(VPInput::Hand hand) {
  VPTool::Tick(hand);
  cachedHand = hand;
  // A half-pulled trigger draws the handle back by 0.035.
  pullHandle->SetLocalPosition(
      {0.0f, 0.0f, handleLocalZ - kHandleTravel * VPInput::GetTrigger(hand)});

  const bool pressed = VPInput::GetButtonDown(VPInput::Intent::PrimaryToolAction, hand);
  if (_plugState == PlugState::Resting) {
    TickResting(hand, pressed);
  } else if (_plugState == PlugState::Fired) {
    TickFired(hand, pressed);
  } else if (_plugState == PlugState::Retracting) {
    if (pressed && IsPulseReady()) SpendCharge(GetHeadPosition(), 1.0f);
  } else if (_plugState == PlugState::PluggedIntoOutlet) {
    TickPlugged(hand, pressed);
  }
}

void PlugGun::TickResting(VPInput::Hand hand, bool pressed) {
  const Vec2 touch = VPInput::GetTouchPos(hand);
  if (hasShield) TickShieldSwitch(touch);
  TickCharging(hand);
  if (!pressed && !hasQueuedPunchInCooldown) return;
  // A press during the cooldown is remembered. With the glove home at 10.0, a press at 10.1 sets
  // the flag, and the first tick after 10.25 fires without another press.
  hasQueuedPunchInCooldown = Time::Now() - cooldownStartTimestamp <= fireCooldownInterval;
  if (!hasQueuedPunchInCooldown) FirePlug();
}

void PlugGun::TickShieldSwitch(Vec2 touch) {
  // Between the two thresholds nothing changes: at -0.65 the shield stays as it is, so a stick
  // near the edge does not make it flicker.
  if (touch.y <= kShieldOpenStick && !shield->IsActive()) {
    plugHead->DropMe();
    shield->Activate();
  } else if (touch.y >= kShieldCloseStick && shield->IsActive()) {
    shield->Deactivate(false, false, true);
  }
}

void PlugGun::TickFired(VPInput::Hand hand, bool pressed) {
  if (pressed) {
    // With a charge ready, a press in the first 0.1 s does nothing and a later one punches.
    // Without a charge, a press after 0.2 s recalls the glove.
    const float flown = Time::Now() - timeLastPunched;
    if (IsPulseReady()) {
      if (flown > kElectroPunchDelay) ElectroPunch();
    } else if (flown > kRecallDelay) {
      SetToRetract();
    }
  }
  const Vec3 pointer = GetSteeringHand(hand).TransformPoint(Vec3::Forward() * kSteeringReach);
  // The projection drops everything along the line of fire, so the hand pushes the glove sideways
  // and cannot speed it along that line. Moving the hand 0.1 to the side without turning it gives
  // a force of 100.
  GetPlugRB()->AddForce(ProjectOnPlane(pointer - _cachedPlaneOrigin, _cachedFireDirection) *
                        kSteeringForce);
}

void PlugGun::FirePlug(Vec3 direction) {
  if (_plugState != PlugState::Resting) return;
  Transform& head = *plugHead->GetTransform();
  if (direction == Vec3::Zero()) {
    direction = head.GetForward();
    if (VPGlobals::GetMech()->transitioner->GetBodyModeLerp() < kAimAssistBodyBlend) {
      direction = RoundConeCast(head.GetPosition(), direction).value_or(direction);
    }
  }
  // Fixed at the shot, so that TickFired steers by how far the hand has moved since.
  if (isMechOwnedTool) {
    const VPTransform hand = GetSteeringHand(cachedHand);
    _cachedFireDirection = hand.GetForward();
    _cachedPlaneOrigin = hand.position + _cachedFireDirection;
  }
  gloveFired.Raise();

  if (hasShield) shield->isLaunching = true;
  // The impulse is 402.5 N s at full strength and 175 when hampered.
  const float strength = plugHead->isGrabbed || IsShieldOpen() ? kHamperedStrength : kFullStrength;
  SetPlugHeadLoose();
  RigidBody& body = *GetPlugRB();
  // A kinematic body ignores forces, so this must come before the impulse.
  body.SetKinematic(false);
  body.AddForce(direction.Normalized() * strength * fireForce, ForceKind::Impulse);

  retractTimer = kFlightTime;
  timeLastPunched = Time::Now();
  // Clears contacts made at rest. The physics step would take an old hit for one of this shot and
  // retract.
  plugScript->ResetPlug();
  fireSFX->PlayOnSelf();
  OnPunch.Raise(*this);
  TriggerHaptics(1.0f);
  _plugState = PlugState::Fired;
  // A glove held at the shot goes straight to Captured. This must follow the change to Fired,
  // since TryCapturePlugHead refuses a resting glove.
  if (plugHead->isGrabbed) OnGrabPlugHead();
}

std::optional<Vec3> PlugGun::RoundConeCast(Vec3 origin, Vec3 direction) {
  // The sweep starts one radius back, so that the sphere's front begins at the glove.
  const int count = Physics::SphereCastAll(
      Ray(origin - direction * kAimEndRadius, direction), kAimEndRadius, _hitInfos,
      kAimDistance - kAimEndRadius, LayerMask::Of(GameLayers::kExteriorDynamic), Triggers::Ignore);
  const ChoppedCone cone(origin, direction, kAimStartRadius, kAimEndRadius, kAimDistance);
  std::optional<Vec3> aim;
  float nearest = Math::kInfinity;
  for (const RayHit& hit : std::span(_hitInfos).first(count)) {
    // What the sweep starts in has no point to aim at.
    if (hit.distance <= 0.0f || hit.distance >= nearest || !cone.InCone(hit.point)) continue;
    const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(hit.collider);
    // Tested before `nearest` is updated, so a prop in front does not hide the enemy behind it.
    if (!enemy) continue;
    nearest = hit.distance;
    const float t = Math::Clamp01(nearest / kAimDistance);
    // At a hit distance of 10, t is 0.5: the aim leads by 0.25 s of the enemy's motion and rises
    // by 0.0625.
    const Vec3 lead = enemy->GetVelocity() * t * kAimLeadTime + Vec3::Up() * kAimLift * t * t;
    aim = (hit.point + lead - origin).Normalized();
  }
  return aim;
}

void PlugGun::AfterFrame() {
  if (chargedGloveMatGroup && chargedGloveMatGroup->GetChildRendererCount() > 0) {
    // The sine is mapped to the range 0 to 1. The colour belongs to the shared group, so charged
    // gloves glow in step.
    chargedGloveMatGroup->SetColor(
        VPGlobalConstants::emissivePropId,
        pulseChargeColor * (0.5f + 0.5f * Math::Sin(kGlowRate * Time::Now())));
  }
  // SetToResting lays the cord one last time when the glove comes home.
  if (_plugState != PlugState::Resting) UpdateCord();
  if (hasShield) shield->Tick();
}

}  // namespace vp
