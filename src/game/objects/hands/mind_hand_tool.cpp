/*
 * Runs one hand as a small state machine driven by the grip, which EveryFrame reads before it
 * ticks the current state. Idle looks for something to grab, and falls back to pulling when
 * nothing is near; EnterState makes each change and keeps the beam, the trigger state and the
 * release timer in step with it. Apart from that, each physics step moves the hand to its
 * controller and decides whether its collider is on. Grab and Drop can also be called from
 * outside, and tell both the object and the listeners.
 */
#include "game/objects/hands/mind_hand_tool.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

// Grip values.
constexpr float kGrabThreshold = 0.25f;
// Lies below kGrabThreshold, so a grip wavering around 0.25 does not grab and drop by turns.
constexpr float kReleaseThreshold = 0.2f;
// Lies below superGrabThreshold, so a full squeeze may waver a little before it counts as easing.
constexpr float kSuperReleaseThreshold = 0.85f;

constexpr float kGrabPulse = 0.75f;
constexpr float kDropPulse = 0.25f;
constexpr float kTeleportSettleTime = 0.2f;
constexpr int kTeleportSettleFrames = 3;

bool IsBodySwitching() { return VPGlobals::GetMech()->transitioner->IsPlayingTransition(); }

bool HasJustTeleported() {
  return VPGlobals::GetPlayer()->dataLocomotion->HasRecentlyTeleported(kTeleportSettleTime);
}

}  // namespace

VP_DESCRIBE(MindHandTool, Component) {
  VP_FIELDS(handSide, pose, idlePose, _castRadius, _castLength, _bumpCollider, _outsideGrabLayers,
            _interiorGrabLayers, _grabLayerMask, severedFingerTemplate, handAnimator,
            fingerTipTransform, _hitObjectHapticsScale, searchCap, _pullDistance, physicsLerpSpeed,
            pullStrength, releaseTime, grabFX, ringMoveSpeed, fxAmount, fxFollowSpeed, endPoint);
  VP_OPERATIONS(Drop, BiteOffFinger);
  VP_READOUT("state", self.GetState());
  VP_READOUT("isGrabbing", self.IsGrabbing());
  VP_READOUT("grabbedObject",
             self.GetGrabbedObject() ? self.GetGrabbedObject()->GetSceneObject()->GetPath() : "");
}

void MindHandTool::WhenWoken() {
  handRigidbody = _bumpCollider->FindInParents<RigidBody>();
  endPoint->SetLocalPosition(Vec3::Forward() * GetPullDistance());
  GrabberColliders = {_bumpCollider};
  VPGlobals::GetPlayer()->RegisterDataHand(*this);
  // The collider stays off until a physics step finds neither a body transition nor a recent
  // teleport.
  EnableHandColliders(false);
}

void MindHandTool::WhenStarted() {
  // The size is unsigned, and a negative cap would turn into a huge one, so it becomes 0 instead.
  _overlapResults.resize(Math::Max(searchCap, 0));
  MakeRings();
}

void MindHandTool::EveryFrame() {
  // Turns only part of the way to the hand's rotation each frame, so a quick turn of the wrist
  // leaves the end of the beam trailing.
  endPoint->SetRotation(
      Slerp(endPoint->GetRotation(), GetTransform()->GetRotation(), fxFollowSpeed * Time::Delta()));
  constexpr float kBeamShare = 0.9f;
  // Measured along the trailing direction, not the hand's own: a pull distance of 4 puts the
  // target 3.6 away.
  pullTarget = GetPosition() + endPoint->GetForward() * (GetPullDistance() * kBeamShare);
  triggerValue = VPInput::GetGripTrigger(handSide);
  // Without the permission the state stays where it is, and a held object gets no GrabUpdate; the
  // grip value above is still kept up to date.
  if (!VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MindHandGrabber)) return;

  switch (state) {
    case GrabState::idle:
      TickIdle();
      break;
    case GrabState::pull:
      TickPull();
      break;
    case GrabState::grab:
      TickGrab();
      break;
    case GrabState::removingHeadset:
      TickRemovingHeadset();
      break;
  }
  // Comes after the switch, so an object grabbed in this frame is updated at once and one that was
  // just dropped is not.
  if (grabbedObject) grabbedObject->GrabUpdate();
}

void MindHandTool::TickIdle() {
  // The two hands search in turn.
  const bool isLeftsTurn = Time::FrameCount() % 2 != 0;
  // The left hand searches on odd frames and the right on even ones, which halves the searching
  // per frame. On the other frames closestObject is still the result of an earlier search.
  if (isLeftsTurn == (handSide == VPInput::Hand::left)) {
    ScanForObjects(GetCastLengthScaleIndependent());
  }
  if (triggerState == GrabTriggerState::resetting && triggerValue < triggerResetThreshold) {
    triggerState = GrabTriggerState::neutral;
  }
  // Counts just in the idle state, from the 0 that EnterState sets. It holds back a pull right
  // after letting go, but not a grab.
  releaseTimer += Time::Delta();
  if (triggerState == GrabTriggerState::resetting || triggerValue <= kGrabThreshold) return;

  const Ref<VPHeadsetManager> headsets = VPGlobals::I ? VPGlobals::I->headsetManager : nullptr;
  // Tried before any object, so a headset that can be taken off wins over something within reach.
  if (headsets && headsets->AttemptToRemoveHeadsetByHand(*this)) {
    return EnterState(GrabState::removingHeadset);
  }
  // The last search may be from before a grab whose object has vanished since, as food does.
  if (closestObject && closestObject->GetSceneObject()->IsActiveInHierarchy()) {
    Grab(*closestObject);
  } else if (releaseTimer > releaseTime) {
    EnterState(GrabState::pull);
  }
}

void MindHandTool::TickPull() {
  ScanForObjects(GetPullDistance());
  // A pull begins above 0.25 and ends at 0.15, so a slightly weaker grip does not break it off.
  if (triggerValue <= pullThreshold) return EnterState(GrabState::idle);
  PullClosestObject();
  DrawBeam();
}

void MindHandTool::TickGrab() {
  // Once reached, this lasts until the state changes. A squeeze to 0.95 therefore lets go below
  // 0.85, while one that got no further than 0.6 holds on down to 0.2.
  if (triggerState == GrabTriggerState::neutral && triggerValue > superGrabThreshold) {
    triggerState = GrabTriggerState::superDown;
  }
  if (grabbedObject && lastHighlightedObject) {
    // The field is cleared before the call, so whatever runs inside it finds no highlighted object
    // on this hand.
    std::exchange(lastHighlightedObject, nullptr)->OnHighlightExit(*this);
  }
  const float releaseThreshold =
      triggerState == GrabTriggerState::superDown ? kSuperReleaseThreshold : kReleaseThreshold;
  // An undroppable object stays whatever the grip does. A hand in this state that holds nothing
  // still drops, which is its way back to idle.
  if (triggerValue < releaseThreshold && !(grabbedObject && grabbedObject->undroppable)) Drop();
}

void MindHandTool::TickRemovingHeadset() {
  const Ref<VPHeadsetManager> headsets = VPGlobals::I ? VPGlobals::I->headsetManager : nullptr;
  // The headset manager decides when this state ends. Letting go below just informs it, and the
  // hand turns idle on a later tick, once the manager names it no longer.
  if (!headsets || headsets->GetRemovingHand() != this) return EnterState(GrabState::idle);
  if (triggerValue > pullThreshold) {
    headsets->TickRemoveHeadsetLogic();
  } else {
    headsets->OnReleaseHeadsetDuringRemoval();
  }
}

void MindHandTool::EnterState(GrabState newState) {
  // Entering the same state changes nothing, so a Drop by an idle hand does not restart the
  // release timer.
  if (newState == state) return;
  // Every way out of a pull passes here and hides the beam, whether it leads to a grab or back to
  // idle.
  if (std::exchange(state, newState) == GrabState::pull) HideBeam();

  if (newState == GrabState::pull) return ShowBeam();
  // After a full squeeze the grip has merely eased below 0.85, which is still far above the 0.25
  // that grabs. Without the reset the hand would take the object again at once; now the grip must
  // first fall below 0.15.
  const bool mustRelax = newState == GrabState::idle && triggerState == GrabTriggerState::superDown;
  triggerState = mustRelax ? GrabTriggerState::resetting : GrabTriggerState::neutral;
  if (newState == GrabState::idle) releaseTimer = 0.0f;
}

void MindHandTool::Grab(VPObject& object, Vec3 grabPoint, bool /*playSound*/) {
  VPTransform grabPose(grabPoint == Vec3::Zero() ? closestPoint : grabPoint,
                       GetTransform()->GetRotation());
  Ref<GrabHandle> handle;
  // A handle, if the object offers one, overrides the point that was asked for; the rotation stays
  // the hand's unless the handle wants it aligned.
  object.GetGrabHandleForPoint(grabPose.position, *this, handle);
  if (handle) {
    grabPose.position = handle->GetPos();
    if (handle->alignRotationOnGrab) grabPose.rotation = handle->GetTransform()->GetRotation();
  }
  // Kept relative to the object, so GetHeldObjectAnchor can find the same spot again however the
  // object moves.
  localGrabOffset = EvenMoreExtensions::InverseTransformTransform(*object.GetTransform(), grabPose);
  // Set before GrabInitialize, so the hand already reports the object during that call. If the
  // object refuses, the field is cleared and the state stays as it was, with no pulse and no
  // event.
  grabbedObject = &object;
  if (!object.GrabInitialize(*this, handle)) {
    grabbedObject = nullptr;
    return;
  }

  // A grab in the middle of a body transition gives no pulse and hides the hand mesh without
  // easing.
  if (IsBodySwitching()) {
    handAnimator->SetGrabbedInstantly();
  } else {
    HandleTriggeredHapticThing(kGrabPulse);
  }
  if (object.rb) object.rb->SetMaxAngularSpeed(Math::kMaxFloat);
  // Precedes the event, so listeners already see the hand in its new state.
  EnterState(GrabState::grab);
  OnGrab.Raise(*this, &object);
}

void MindHandTool::Drop(bool /*playSound*/) {
  // Kept because grabbedObject is cleared before listeners are told. GrabRelease runs while the
  // hand still reports the object, OnRelease when it no longer does, and the event carries null if
  // nothing was held.
  const Ref<VPObject> released = grabbedObject;
  if (released) {
    if (!IsBodySwitching()) HandleTriggeredHapticThing(kDropPulse);
    released->GrabRelease(*this);
  }
  grabbedObject = nullptr;
  EnterState(GrabState::idle);
  OnRelease.Raise(*this, released);
}

void MindHandTool::ExecuteCustomGrabLogic() {
  // HasCustomGrabLogic returns false here, so this is reached by a caller that did not ask, or
  // through a derived class that overrides one without the other.
  Fail("{0} has no custom grab logic!", GetClassName());
}

VPTransform MindHandTool::GetGrabAnchor() const { return *GetTransform(); }

VPTransform MindHandTool::GetHeldObjectAnchor() const {
  return grabbedObject ? localGrabOffset.localToGlobal(*grabbedObject->GetTransform())
                       : GetGrabAnchor();
}

Vec3 MindHandTool::GetVelocity() const { return handRigidbody->GetVelocity(); }

Vec3 MindHandTool::GetPosition() const { return GetTransform()->GetPosition(); }

Ref<Material> MindHandTool::GetMaterialInstance() const { return handAnimator->GetMatInst(); }

void MindHandTool::ChangePose(HandPose newPose) {
  idlePose = newPose;
  // A hand in another pose keeps it for now; LeavePose later switches to the new one.
  if (pose == HandPose::idle) pose = newPose;
}

void MindHandTool::EveryPhysicsStep() {
  // Keeps the hand from knocking things about while it jumps from one place to another.
  EnableHandColliders(!VPGlobals::IsPlayingBodyTransition() && !HasJustTeleported());
  MoveHands(/*usePhysics=*/!VPPlayerGlobals::I->IsInHeadset());
  if (grabbedObject) grabbedObject->GrabFixedUpdate();
}

void MindHandTool::MoveHands(bool usePhysics) {
  const Transform& root = *VPGlobals::GetPlayerRoot();
  // The controller's pose is relative to the player root, so it is carried into the world first
  // and then raised by an offset that grows with the hand's scale.
  VPTransform target =
      EvenMoreExtensions::TransformTransform(root, *VPInput::GetHandTransform(handSide));
  target.position +=
      root.GetUp() * (GetTransform()->GetLossyScale().x * VPPlayer::DataBodyHandsOffset);

  if (!usePhysics) {
    target.applyToAbsoluteValuesOf(*GetTransform());
  } else if (HasJustTeleported()) {
    // Right after a teleport the body is put at the target outright instead of being moved there
    // from its old place.
    target.applyToRigidbody(*handRigidbody);
  } else {
    handRigidbody->MovePosition(target.position);
    handRigidbody->MoveRotation(target.rotation);
  }
}

void MindHandTool::EnableHandColliders(bool enable) {
  if (_bumpCollider->IsEnabled() != enable) _bumpCollider->SetEnabled(enable);
}

void MindHandTool::SetLayer(VPSpaces space) {
  // Must be set before RestoreLayer, which picks the layer from it.
  currentSpace = space;
  RestoreLayer();
  _grabLayerMask = space == VPSpaces::MechInterior ? _interiorGrabLayers : _outsideGrabLayers;
  for (Ref<Transform> ring : grabRings) {
    // Inactive renderers are included, so rings that are not showing also get the new space.
    VPStaticInterior::SetRendererSpace(ring->FindInChildren<Renderer>(Search::IncludeInactive),
                                       space);
  }
}

void MindHandTool::RestoreLayer() {
  ZoExtensions::SetLayerRecursively(GetSceneObject(), currentSpace == VPSpaces::MechInterior
                                                          ? GameLayers::kInteriorHands
                                                          : GameLayers::kHands);
}

void MindHandTool::TempDisableCollisionBeforeATeleport() {
  ZoExtensions::SetLayerRecursively(GetSceneObject(), GameLayers::kNoCollision);
  // Starts the wait that AfterFrame ends; a second call starts it afresh. Disabled in frame 100,
  // the hand gets its layer back at the end of frame 103.
  frameDisabledForPreTeleport = Time::FrameCount();
}

void MindHandTool::AfterFrame() {
  // A value of -1 means that no wait is running.
  if (frameDisabledForPreTeleport < 0) return;
  if (Time::FrameCount() - frameDisabledForPreTeleport < kTeleportSettleFrames) return;
  RestoreLayer();
  frameDisabledForPreTeleport = -1;
}

void MindHandTool::HandleTriggeredHapticThing(float intensity) {
  GetHapticsHandler().TriggerHaptic(intensity, HapticsPriority::ToolAdd);
}

void MindHandTool::WhenCollisionEntered(const Collision& collision) {
  HandleCollisionHaptics(collision);
}

bool MindHandTool::HandleHeldCollisionEnter(const Collision& collision) {
  HandleCollisionHaptics(collision);
  return true;
}

void MindHandTool::HandleCollisionHaptics(const Collision& collision) {
  // Something without a rigid body counts as mass 1. At the default scale of 200, a speed of 0.05
  // against it gives 0.0025 * 200 = 0.5.
  const float mass = collision.body ? collision.body->GetMass() : 1.0f;
  HandleTriggeredHapticThing(collision.relativeVelocity.LengthSquared() * mass *
                             _hitObjectHapticsScale);
}

bool MindHandTool::IsFingerBitten() const {
  return VPGameData::ABILITIES->GetFingerBitten(ToInt(handSide));
}

void MindHandTool::BiteOffFinger() {
  constexpr float kHopSpeed = 0.1f;
  constexpr float kSpinSpeed = 0.25f;
  if (IsFingerBitten()) return;
  // Saved first, so a repeated call stops at the check above and spawns no second finger.
  VPGameData::ABILITIES->SetFingerBitten(ToInt(handSide), true);

  const VPTransform stump = *handAnimator->severedFingerSpawnLocator;
  const Ref<SceneObject> finger =
      VPSceneManager::Instantiate(VPGlobals::GetMech()->propManager->GetTransform(),
                                  severedFingerTemplate, stump, VPSpaces::MechInterior);
  // The template needs a RigidBody, as the result is dereferenced without a check.
  RigidBody& body = *finger->FindComponent<RigidBody>();
  body.AddForce(Vec3::Up() * kHopSpeed, ForceKind::VelocityChange);
  body.SetAngularVelocity(Random::UnitVector() * kSpinSpeed);

  handAnimator->SetMeshByBiteState(true);
  VPParticleManager::PlayParticle(this, ParticleTypes::FingerBitten, stump.position, stump.rotation,
                                  VPSpaces::MechInterior);
  // Raised last, when the saved flag, the mesh and the loose finger are all in place.
  OnFingerBitten.Raise(*this);
}

}  // namespace vp
