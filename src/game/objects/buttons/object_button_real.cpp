/*
 * Detects presses on a cap that moves along one axis, in one of two modes that share _pressed, the
 * events, the sounds and the glow. In physics mode a velocity spring pulls the body to rest,
 * AfterFrame keeps it on its axis, and the distance from rest decides press and release. In the
 * other mode the body is kinematic, the positions and velocities of the hands drive the press, and
 * a tween shows it. WhenWoken must run first, as both modes measure from the rest pose that it
 * stores.
 */
#include "game/objects/buttons/object_button_real.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/tweens.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

constexpr Color kInactiveGrey(0.3f, 0.3f, 0.3f);
constexpr float kInactiveGreyWeight = 0.7f;
constexpr float kGlideSeconds = 0.1f;

// A hand presses when it heads within about 37 degrees of the axis, faster than about 0.3 m/s.
constexpr float kMinApproachCosine = 0.8f;
constexpr float kMinApproachSpeedSquared = 0.1f;

// Just over 1, since a press needs more than the press distance: a clamp at exactly 1 would stop
// the cap short of it.
constexpr float kMaxTravel = 1.05f;  // in press distances
constexpr float kAngleTolerance = 0.005f;
// Metres.
constexpr float kMoveTolerance = 0.0005f;
constexpr float kSleepDistance = 0.00025f;
constexpr float kPulseRadius = 0.1f;

}  // namespace

VP_DESCRIBE(ObjectButtonReal, Component) {
  VP_FIELDS(_useNonPhysicsMethod, _pressDistance, _allowPressWhileGrabbing, _localConstraintAxis,
            _fakeCollider, _sfx_Press, _sfx_Release, _hapticPressIntensity, mesh, emmisiveColor,
            _ignoreMe, _releaseDistanceFraction, _cooldownFrames);
  VP_OPERATIONS(DoPress, SetButtonActive);
  VP_READOUT("Pressed", self._pressed);
  VP_READOUT("ButtonActive", self._buttonActive);
}

void ObjectButtonReal::WhenWoken() {
  _rigidbody = FindComponent<RigidBody>();
  _rigidbody->SetUseGravity(false);
  _startLocalPos = GetTransform()->GetLocalPosition();
  _startLocalRot = GetTransform()->GetLocalRotation();
  _myCollider = FindComponent<Collider>();
  if (mesh) buttonMat = AssignMaterialInstance(mesh);
  if (_ignoreMe) Physics::IgnoreCollision(*_ignoreMe, *_myCollider);
  if (_useNonPhysicsMethod) _rigidbody->SetKinematic(true);
  SetButtonActive(true);
}

// Changes only the flag and the look. The release of a pressed button and the return to rest
// follow at a later physics step.
void ObjectButtonReal::SetButtonActive(bool active) {
  _buttonActive = active;
  VPMaterialManager::SetBaseMaterialFeatures(buttonMat, VPShaderFeatures::Unlit, active);
  if (!active) SetSharedColor(buttonMat, "_OverrideVertexColor", kInactiveGrey);
  SetSharedFloat(buttonMat, "_OverrideVertexColorWeight", active ? 0.0f : kInactiveGreyWeight);
}

Vec3 ObjectButtonReal::GetStartGlobalPos() const {
  return GetTransform()->GetParent()->TransformPoint(_startLocalPos);
}

Vec3 ObjectButtonReal::GetPressDirection() const {
  return GetTransform()->TransformDirection(_localConstraintAxis);
}

const std::vector<Ref<Renderer>>& ObjectButtonReal::GetRenderers() {
  if (!_cachedRenderers) _cachedRenderers = FindAllInChildren<Renderer>();
  return *_cachedRenderers;
}

void ObjectButtonReal::SetGlow(Color glow) {
  SetSharedColor(buttonMat, VPGlobalConstants::emissivePropId, glow);
}

void ObjectButtonReal::PlaySound(bool pressed) {
  if (const auto sound = pressed ? _sfx_Press : _sfx_Release) sound->PlayEvent(GetTransform());
}

void ObjectButtonReal::DoPress() {
  // The cooldown holds back only these calls, not a hand: with 10 frames, a call at frame 100
  // shuts out others until frame 110.
  if (!_buttonActive || Time::FrameCount() < _lastPressFrame + _cooldownFrames) return;
  _lastPressFrame = Time::FrameCount();
  if (!_useNonPhysicsMethod) {
    // Far too deep; the constraint makes it full travel before the next step.
    GetTransform()->SetPosition(GetStartGlobalPos() + GetPressDirection());
  } else if (!_pressed) {
    ChangeButtonNonPhysicsState(true, true);
  }
}

void ObjectButtonReal::EveryPhysicsStep() {
  if (_useNonPhysicsMethod) {
    DoNonPhysicsUpdate();
  } else if (_buttonActive) {
    DoPhysicsUpdate();
  } else {
    RestWhileInactive();
  }
}

void ObjectButtonReal::AfterFrame() {
  // An inactive cap is left where it is put, which lets NewVudeButton move it.
  if (!_buttonActive) return;
  Transform& cap = *GetTransform();
  if (Angle(cap.GetLocalRotation(), _startLocalRot) > kAngleTolerance) {
    cap.SetLocalRotation(_startLocalRot);
    _rigidbody->SetAngularVelocity({});
  }
  if (Distance(cap.GetPosition(), _lastPosition) >= kMoveTolerance) {
    ConstrainToAxis();
    _lastPosition = cap.GetPosition();
  }
}

void ObjectButtonReal::ConstrainToAxis() {
  const Vec3 rest = GetStartGlobalPos();
  // Only the offset along the axis survives, and sideways drift is dropped. With a press distance
  // of 0.02, a cap 0.03 deep ends at 0.021, and one pulled out past rest goes back to 0.
  const float depth = Dot(GetTransform()->GetPosition() - rest, GetPressDirection());
  GetTransform()->SetPosition(rest + GetPressDirection() *
                                         Math::Clamp(depth, 0.0f, kMaxTravel * _pressDistance));
}

void ObjectButtonReal::RestWhileInactive() {
  // Being kinematic marks that this has already run since the button went inactive, so the pose is
  // reset once and not on every step. DoPhysicsUpdate clears the mark.
  if (_rigidbody->IsKinematic()) return;
  _rigidbody->SetKinematic(true);
  GetTransform()->SetLocalPose(_startLocalPos, _startLocalRot);
  if (!std::exchange(_pressed, false)) return;
  SetGlow(Color::Black());
  OnButtonRelease.Raise();
}

void ObjectButtonReal::DoPhysicsUpdate() {
  if (_rigidbody->IsKinematic()) _rigidbody->SetKinematic(false);
  distance = Distance(GetTransform()->GetPosition(), GetStartGlobalPos());
  _myCollider->SetEnabled(true);
  DriveSpring();
  if (IsForcingPressed) return;

  // Press and release depths differ so that a cap held near one of them does not flip back and
  // forth: with a distance of 0.02 and a fraction of 0.5, it presses beyond 0.02 and releases
  // under 0.01.
  if (!_pressed && distance > _pressDistance) {
    OnButtonPress.Raise();
    PlaySound(true);
    PulseHandsNearby();
    _pressed = true;
    SetGlow(emmisiveColor);
  }
  if (_pressed && distance < _pressDistance * _releaseDistanceFraction) {
    OnButtonRelease.Raise();
    PlaySound(false);
    _pressed = false;
    SetGlow(Color::Black());
  }
}

void ObjectButtonReal::DriveSpring() {
  Vec3 target = GetStartGlobalPos();
  if (IsForcingPressed) target += GetPressDirection() * _pressDistance;
  // Overwritten on each step in proportion to the gap, so the cap slows as it nears the target,
  // and speed that a hand gave it does not build up.
  _rigidbody->SetVelocity((target - GetTransform()->GetPosition()) * _rigidity * Time::Delta());
  if (distance < kSleepDistance && !_rigidbody->IsSleeping()) {
    GetTransform()->SetPosition(target);
    _rigidbody->SetVelocity({});
    _rigidbody->SetAngularVelocity({});
    _rigidbody->Sleep();
  }
}

void ObjectButtonReal::PulseHandsNearby() {
  std::array<Ref<Collider>, 2> found;
  const int count =
      Physics::OverlapSphere(GetTransform()->GetPosition(), kPulseRadius, found,
                             LayerMask::Of(GameLayers::kInteriorHands), Triggers::Ignore);
  for (Ref<Collider> collider : std::span(found).first(count)) {
    const Ref<RigidBody> body = collider->GetBody();
    if (!body) continue;
    if (const auto hand = body->FindComponent<IHandleTriggeredHapticThing>()) {
      hand->HandleTriggeredHapticThing(_hapticPressIntensity);
    }
  }
}

void ObjectButtonReal::DoNonPhysicsUpdate() {
  // An unforced change during a tween does not start its own, so the look can lag behind _pressed.
  // Once that tween is over, this starts the one that catches up.
  if (nonPhysVisualPressedState != _pressed && !nonPhysicsChangeButtonStateRoutine.IsRunning()) {
    StartVisualChange();
  }
  if (_buttonActive && VPGlobals::GetPlayerGlobals()) {
    for (Ref<IGrabber> hand : VPGlobals::GetPlayer()->AllDataHands) {
      if (const auto mindHand = hand.As<MindHandTool>()) UpdateHandLatch(*mindHand);
    }
  }
  const bool target =
      _buttonActive && (IsForcingPressed || nonPhysPressingLeft || nonPhysPressingRight);
  if (target != _pressed) ChangeButtonNonPhysicsState(target, !_buttonActive || IsForcingPressed);
}

void ObjectButtonReal::UpdateHandLatch(MindHandTool& hand) {
  // The length of the scaled extents serves as the radius of a sphere about the rest position:
  // 0.03, 0.04 and 0 at scale 1 reach 0.05.
  const Vec3 reach = Scale(_fakeCollider.extents, GetTransform()->GetLossyScale());
  const bool isInside =
      DistanceSquared(hand.GetGrabAnchor().position, GetStartGlobalPos()) < reach.LengthSquared();
  const Vec3 axis = GetTransform()->GetParent()->TransformDirection(_localConstraintAxis);
  const Vec3 velocity = hand.GetVelocity();
  const bool isMovingIn = Dot(velocity.Normalized(), axis) > kMinApproachCosine &&
                          velocity.LengthSquared() > kMinApproachSpeedSquared;
  const bool isAllowed = _allowPressWhileGrabbing || !hand.IsGrabbing();

  bool& isPressing =
      hand.GetHandSide() == VPInput::Hand::left ? nonPhysPressingLeft : nonPhysPressingRight;
  // Moving in is needed to begin a press but not to keep it, so a hand that stops inside holds the
  // button until it leaves, or grabs where that is not allowed.
  isPressing = isInside && isAllowed && (isPressing || isMovingIn);
  if (isPressing && isMovingIn) hand.HandleTriggeredHapticThing(_hapticPressIntensity);
}

void ObjectButtonReal::ChangeButtonNonPhysicsState(bool target, bool forced) {
  _pressed = target;
  (target ? OnButtonPress : OnButtonRelease).Raise();
  PlaySound(_pressed);
  if (forced || !nonPhysicsChangeButtonStateRoutine.IsRunning()) StartVisualChange();
}

void ObjectButtonReal::StartVisualChange() {
  nonPhysicsChangeButtonStateRoutine =
      GlobalCoroutineContainer::AddThread(ChangeButtonVisualStateRoutine(_pressed), this);
}

Routine ObjectButtonReal::ChangeButtonVisualStateRoutine(bool target) {
  // Read from the cap as it is now, so that a change in mid-glide does not make it jump.
  const Vec3 from = GetTransform()->GetLocalPosition();
  const Vec3 to = _startLocalPos + _localConstraintAxis * (target ? _pressDistance : 0.0f);
  const Color glowFrom =
      buttonMat ? buttonMat->GetColor(VPGlobalConstants::emissivePropId) : Color::Black();
  const Color glowTo = target ? emmisiveColor : Color::Black();
  const auto step = [this, from, to, glowFrom, glowTo](float t) {
    const float eased = ZoUtil::EaseExp(t, ZoUtil::EasingFunctions::EaseOut, 2.0f);
    GetTransform()->SetLocalPosition(Lerp(from, to, eased));
    SetGlow(Lerp(glowFrom, glowTo, t));
  };
  co_yield ZoExtensions::zoTween(this, step, kGlideSeconds);
  // Set only when the glide has ended, since DoNonPhysicsUpdate compares it with _pressed to find
  // a look that is out of date.
  nonPhysVisualPressedState = target;
}

}  // namespace vp
