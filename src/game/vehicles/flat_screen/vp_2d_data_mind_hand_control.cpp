#include "game/vehicles/flat_screen/vp_2d_data_mind_hand_control.h"

#include <array>
#include <optional>
#include <span>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/physics/collider_helpers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/hands/near_the_dot.h"
#include "game/objects/hands/vp_grab_hand_poser.h"
#include "game/objects/hands/vp_object_caster.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/framework/vp_tool.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {
namespace {

// How near counts as there, in metres.
constexpr float kRestDistance = 0.01f;
constexpr float kReachDistance = 5.0f * kRestDistance;

// A swing takes what the hand carries out to what the dot is on, gathering speed, and then the
// hand comes back to rest. What it carries can strike things on the way.
constexpr float kSwingSeconds = 0.3f;
constexpr float kSwingReach = 2.5f;          // metres from the eye
constexpr float kSwingFollowThrough = 0.3f;  // metres on past what the dot is on
constexpr float kSwingCaughtUp = 0.15f;      // metres from the hand to the held point at the end
constexpr float kSwingLongest = 1.0f;        // seconds, the hand waiting at the end included
// A tool held by its grip, such as a mallet, is carried over the shoulder on the hand's side, along
// this line in the view's coordinates (mirrored for the left hand), so that only its shaft shows at
// the view's edge: held out along the hand, its head stood beside the dot and its shaft across the
// lower view, and hid what lay at the body's feet.
constexpr Vec3 kCarriedToolLine{0.65f, 0.6f, -0.15f};
// How far ahead along the shaft the far end of a carried tool is looked for, in metres.
constexpr float kToolFarEnd = 5.0f;
// A throw lobs what the hand carries onto what the dot is on, or this far along the dot's line.
constexpr float kThrowSpeed = 10.0f;  // m/s, which reaches 10 m at the most
constexpr float kThrowReach = 15.0f;
// What a swing or a throw aims at: what a hand could touch.
constexpr LayerMask kAimLayers =
    LayerMask::Of({GameLayers::kExteriorDynamic, GameLayers::kExteriorFixed,
                   GameLayers::kInteriorDynamic, GameLayers::kInteriorFixed});

void SetCollidersEnabled(const VPObject& object, bool enabled) {
  for (Ref<Collider> collider : object.colliders) {
    if (collider) collider->SetEnabled(enabled);
  }
}

// Of what lies between the eye and a thing that is put down.
constexpr int kMaxSweepHits = 16;
constexpr float kPutDownGap = 0.01f;  // metres between what is put down and what it came out of

/// Where the dot's line meets something, past what stands against the eye, such as a player walked
/// up against, whose collider reaches out past the shape that the screen draws of it under the dot.
constexpr float kAimNearest = 0.4f;  // metres from the eye

/// What the dot's line meets first, past what stands against the eye, within `reach`.
std::optional<RayHit> FindAimHit(const Ray& aim, float reach) {
  std::array<RayHit, kMaxSweepHits> hits;
  const int found = Physics::RaycastAll(aim, hits, reach, VPObjectCaster::InActiveSpace(kAimLayers),
                                        Triggers::Ignore);
  std::optional<RayHit> nearest;
  for (const RayHit& hit : std::span(hits).first(found)) {
    if (hit.distance < kAimNearest) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  }
  return nearest;
}

/// Where it meets it, or else the end of the reach.
Vec3 FindAimPoint(const Ray& aim, float reach) {
  const std::optional<RayHit> nearest = FindAimHit(aim, reach);
  return nearest ? nearest->point : aim.origin + aim.direction.Normalized() * reach;
}

/// The same, seen past the parts of what is carried, such as the nozzle parked on a carried
/// extinguisher: aimed at itself, it would turn after its own nozzle for ever.
std::optional<RayHit> FindAimHitPast(const Ray& aim, float reach, const Transform& carried) {
  std::array<RayHit, kMaxSweepHits> hits;
  const int found = Physics::RaycastAll(aim, hits, reach, VPObjectCaster::InActiveSpace(kAimLayers),
                                        Triggers::Ignore);
  std::optional<RayHit> nearest;
  for (const RayHit& hit : std::span(hits).first(found)) {
    if (hit.collider->GetTransform()->IsChildOf(carried)) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  }
  return nearest;
}

/// Where it meets it, or else the end of the reach.
Vec3 FindAimPointPast(const Ray& aim, float reach, const Transform& carried) {
  const std::optional<RayHit> nearest = FindAimHitPast(aim, reach, carried);
  return nearest ? nearest->point : aim.origin + aim.direction.Normalized() * reach;
}

// Seen from the arm rings, what lies outside the cockpit's window, as far as the arms' tools work.
constexpr float kOutsideReach = 30.0f;  // metres
constexpr int kMaxOutsideHits = 32;

/// Where the dot's line, drawn from the interior out through the window, meets the world outside:
/// past the mech's own body and tools and what they hold, which stand before the window and would
/// turn the arms back at themselves; on a thing beside the dot where the dot is on none; else as
/// far as the tools work.
Vec3 FindOutsidePoint(const Ray& line) {
  const LayerMask outside = ~(VPStaticInterior::interiorLayers |
                              LayerMask::Of({GameLayers::kMech, GameLayers::kMechTool}));
  const auto firstHit = [&](const Ray& along) -> std::optional<RayHit> {
    std::array<RayHit, kMaxOutsideHits> hits;
    const int found = Physics::RaycastAll(along, hits, kOutsideReach, outside, Triggers::Ignore);
    std::optional<RayHit> nearest;
    for (const RayHit& hit : std::span(hits).first(found)) {
      const Ref<VPObject> object = VPObject::TryGetObjectByCollider(hit.collider);
      const bool isHeldByATool =
          object && object->isGrabbed &&
          std::ranges::any_of(object->grabbers, [](const Ref<IGrabber>& grabber) {
            return grabber && grabber->GetMb().As<VPTool>();
          });
      if (isHeldByATool) continue;
      if (!nearest || hit.distance < nearest->distance) nearest = hit;
    }
    return nearest;
  };
  const auto isAThing = [](const RayHit& hit) {
    return static_cast<bool>(VPObject::TryGetObjectByCollider(hit.collider));
  };
  const std::optional<RayHit> hit = FindNearTheDot(line, firstHit, isAThing);
  return hit ? hit->point : line.origin + line.direction * kOutsideReach;
}

}  // namespace

VP_DESCRIBE(VP2DDataMindHandControl, Component) {
  VP_FIELDS(_hand, _grabHandPoser, _grabAnchor, _handRoot, _handRestingSpot, _handMoveSpeed);
  VP_READOUT("state", self.GetState());
  VP_READOUT("isSwinging", self.IsSwinging());
  VP_READOUT("grabbedObject",
             self.GetGrabbedObject() ? self.GetGrabbedObject()->GetSceneObject()->GetPath() : "");
}

void VP2DDataMindHandControl::SetActiveInteractable(IVP2DInteractable& interactable,
                                                    const RayHit& hit) {
  if (_activeInteractable) {
    Log::Error("Currently has Active Interactable!");
    return;
  }
  _activeInteractable = interactable;
  _cachedHit = hit;
  const Transform& target = *interactable.GetInteractableTransform();
  _hitTarget = {target.InverseTransformPoint(hit.point),
                Quat::LookRotation(target.GetPosition() - hit.point)};
  RefreshHeldObjectAnchor();
  _state = HandState::Reaching;
}

void VP2DDataMindHandControl::RefreshHeldObjectAnchor() {
  _heldObjectAnchor = _hitTarget.localToGlobal(*_activeInteractable->GetInteractableTransform());
}

bool VP2DDataMindHandControl::CanForceClearHand() {
  if (!_activeInteractable) return true;
  if (_state != HandState::Holding ||
      _activeInteractable->GetMode() != VP2DInteractableMode::Grabbable) {
    return false;
  }
  Drop(false);
  return true;
}

void VP2DDataMindHandControl::PutDown() {
  if (_state != HandState::Holding || !_grabbedObject) return;
  BringOutOfWalls(*_grabbedObject);
  Drop(false);
  LetGo();
}

void VP2DDataMindHandControl::UpdateHand(HandInputs& inputs) {
  eye = inputs._aim.origin;
  switch (_state) {
    case HandState::Idle:
      return;
    case HandState::Reaching:
      return _activeInteractable ? Reach() : LetGo();
    case HandState::Action:
      return _activeInteractable ? Act() : LetGo();
    case HandState::Holding:
      return _activeInteractable ? Hold(inputs) : LetGo();
    case HandState::Returning:
      if (MoveToRest()) _state = HandState::Idle;
      return;
  }
}

void VP2DDataMindHandControl::Reach() {
  const Vec3 goal =
      _activeInteractable->GetInteractableTransform()->TransformPoint(_hitTarget.position);
  const Vec3 from = _handRoot->GetPosition();
  _handRoot->SetPosition(Lerp(from, goal, Time::Delta() * _handMoveSpeed));
  _handRoot->LookAt(goal);
  if (Distance(from, goal) < kReachDistance) _state = HandState::Action;
}

void VP2DDataMindHandControl::Act() {
  switch (_activeInteractable->GetMode()) {
    case VP2DInteractableMode::Presssable:
      _activeInteractable->On2dPress();
      return LetGo();
    case VP2DInteractableMode::Grabbable:
      if (const Ref<VPObject> object = _activeInteractable->GetMb().As<VPObject>()) {
        Grab(*object, _cachedHit.point, /*playSound=*/false);
      }
      if (!_grabbedObject) return LetGo();
      // A switch or a key that a hand would throw or turn is worked by the click, and let go.
      if (_grabbedObject->WorkFromDesk()) {
        Drop(false);
        return LetGo();
      }
      break;
    case VP2DInteractableMode::Fixed:
      ownParent = _handRoot->GetParent();
      _handRoot->SetParent(_activeInteractable->GetInteractableTransform());
      _activeInteractable->On2dPress();
      break;
  }
  _state = HandState::Holding;
}

void VP2DDataMindHandControl::Hold(HandInputs& inputs) {
  if (_activeInteractable->GetMode() == VP2DInteractableMode::Fixed) {
    if (inputs._getGrab) return;
    _activeInteractable->On2dRelease();
    return LetGo();
  }
  if (_heldLever) return HoldLever(inputs);
  RefreshHeldObjectAnchor();
  // A click that comes while the hand still swings, or comes back from a swing, is kept for when
  // it is back, where at a few frames a second every second click swung nothing.
  if (inputs._getSwingDown) isSwingAsked = true;
  if (IsSwinging()) return Swing();
  if (!MoveToRest()) return;
  AimSpray(inputs._aim);
  // No arm raises a headset to the face at a desk: once carried, it goes on as soon as it can.
  if (const Ref<VPHeadset> headset = _grabbedObject->FindComponent<VPHeadset>();
      headset && headset->IsReadyToWear()) {
    headset->AttachToFace(false);
  } else if (inputs.ConsumeGrabDown()) {
    // A battery clicked onto a free port of the grid goes in, as a hand would push it in there.
    const Ref<Battery> battery = _grabbedObject->FindComponent<Battery>();
    const Ref<BatteryPort> port =
        battery ? FindFreePortAtTheDot(inputs._aim, inputs._reach) : nullptr;
    // A free port too far off for the hands: the body must come closer, and the battery stays held.
    if (battery && !port && FindFreePortAtTheDot(inputs._aim, kPortSight)) return;
    if (!port) BringOutOfWalls(*_grabbedObject);
    Drop(false);
    LetGo();
    if (port) battery->PlugIn(*port, false);
  } else if (inputs._getThrowDown) {
    Throw(inputs._aim);
  } else if (std::exchange(isSwingAsked, false)) {
    StartSwing(inputs._aim);
  }
}

void VP2DDataMindHandControl::HoldLever(const HandInputs& inputs) {
  // A mouse button that is a trigger works the tool; any other grab press lets go.
  if (inputs._getGrabDown && !inputs._grabPullsTrigger) {
    Drop(false);
    return LetGo();
  }
  const VPInput::Hand side = _heldLever->side;
  if (inputs._getChangeToolDown.at(ToInt(side))) {
    VPGlobals::GetMech()->handManager->IterateTool(side);
  }
  const Quat anchorInHand = _handRoot->GetRotation().Inverse() * _grabAnchor->GetRotation();
  _handRoot->SetRotation(Quat::LookRotation(AimTheArm(side, inputs._aim)) * anchorInHand.Inverse());
  _handRoot->SetPosition(_handRoot->GetPosition() + _leverGrip - _grabAnchor->GetPosition());
}

Vec3 VP2DDataMindHandControl::AimTheArm(VPInput::Hand side, const Ray& aim) const {
  // The arm's tool stands off to the side of the view, by the window's edge or beyond it: turned
  // along the view, it would pass beside what the dot is on, and the vacuum would swallow what the
  // player never saw. It turns from where it is toward the point that the dot is on, outside.
  const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Transform> arm =
      mech && mech->handManager ? mech->handManager->GetMechHandTransforms(side) : nullptr;
  if (!space || !arm || VPStaticInterior::GetActiveSpace() != VPSpaces::MechInterior) {
    return aim.direction;
  }
  const Ray line(space->TransformPoint(aim.origin),
                 space->TransformDirection(aim.direction).Normalized());
  const Vec3 toPoint = FindOutsidePoint(line) - arm->GetPosition();
  // A point behind the arm, as the mech's own head can be, keeps the view's own line.
  if (Dot(toPoint, line.direction) <= 0.0f) return aim.direction;
  return space->InverseTransformDirection(toPoint.Normalized());
}

void VP2DDataMindHandControl::AimSpray(const Ray& aim) {
  const Ref<FireExtinguisher> extinguisher = _grabbedObject->FindInParents<FireExtinguisher>();
  if (!extinguisher || extinguisher->extinguisherObject != _grabbedObject) return;
  const Transform& nozzle = *extinguisher->GetNozzleTransform();
  // The nozzle's line as the held object will stand at the grab anchor, which the turn then brings
  // onto the dot's point.
  const Vec3 inObject = _grabbedObject->GetTransform()->InverseTransformDirection(nozzle.GetUp());
  const Vec3 spray = _grabAnchor->GetRotation() * (_hitTarget.rotation.Inverse() * inObject);
  const Vec3 goal =
      (FindAimPointPast(aim, kThrowReach, *extinguisher->GetTransform()) - nozzle.GetPosition())
          .Normalized();
  _handRoot->SetRotation(Quat::FromTo(spray, goal) * _handRoot->GetRotation());
}

namespace {
constexpr float kSight = 12.0f;  // metres from the eye: about the length of a room
}  // namespace

bool VP2DDataMindHandControl::IsBeyondSwingReach(const Ray& aim) {
  // Things that move, or could, are what a swing strikes: a larva, a loose object, a socket that a
  // larva gnaws at; the walls and floors are not, however far off they are.
  const std::optional<RayHit> hit = FindAimHit(aim, kSight);
  return hit && hit->distance > kSwingReach && hit->GetBody();
}

bool VP2DDataMindHandControl::IsBeyondSprayReach(const Ray& aim,
                                                 const FireExtinguisher& extinguisher) {
  // The spray is a short line from the nozzle, which the hand turns onto the dot's point: a thing
  // further off, its near face or its far edge alike, is sprayed in vain, for the foam that flies
  // on past the line's end puts nothing out.
  const std::optional<RayHit> hit = FindAimHitPast(aim, kSight, *extinguisher.GetTransform());
  return hit && Distance(hit->point, extinguisher.GetNozzleTransform()->GetPosition()) >
                    extinguisher.GetExtinguishRange();
}

Ref<BatteryPort> VP2DDataMindHandControl::FindFreePortAtTheDot(const Ray& aim, float reach) {
  // A port's own shape is a small box in the middle of its plate, and a battery seated beside it
  // stands out over its edge: the dot counts anywhere on the plate, whatever it meets first.
  constexpr float kPlateReach = 0.2f;  // metres from the port's middle, across the dot's line
  const BatteryManager* grid = BatteryManager::instance.Get();
  if (!grid) return nullptr;
  const Vec3 along = aim.direction.Normalized();
  Ref<BatteryPort> nearest;
  float nearestAcross = kPlateReach;
  for (const Ref<BatteryPort>& port : grid->portList) {
    if (!port || port->occupied || !port->GetSceneObject()->IsActiveInHierarchy()) continue;
    const Vec3 toPort = port->GetTransform()->GetPosition() - aim.origin;
    const float ahead = Dot(toPort, along);
    if (ahead <= 0.0f || ahead > reach) continue;
    const float across = (toPort - along * ahead).Length();
    if (across < nearestAcross) {
      nearestAcross = across;
      nearest = port;
    }
  }
  return nearest;
}

void VP2DDataMindHandControl::StartSwing(const Ray& aim) {
  // Through what the dot is on, so that a struck thing goes on along the dot's line: the hand for
  // what it holds where it was clicked, the far end for a tool held out by its grip, such as a
  // mallet's head, which comes down off the shoulder onto the dot's line.
  const Vec3 along = aim.direction.Normalized();
  swingGoal = FindAimPoint(aim, kSwingReach) + along * kSwingFollowThrough;
  swingStart = _handRoot->GetRotation();
  swingTurn = swingStart;
  if (heldByGrip) {
    swingTurn = TurnedToHoldAlong(along);
    swingGoal -= along * FindToolReach();
  }
  swingTime = 0.0f;
  SetCollidersEnabled(*_grabbedObject, true);
}

float VP2DDataMindHandControl::FindToolReach() const {
  // The nearest point of each of its shapes to a point far out along the shaft is that shape's far
  // end: the head of a mallet. Its shapes are switched off while carried, which this allows.
  const Vec3 from = _grabAnchor->GetPosition();
  const Vec3 ahead = _grabAnchor->GetForward();
  float reach = 0.0f;
  for (const Ref<Collider>& collider : _grabbedObject->colliders) {
    if (!collider) continue;
    const Vec3 end = collider->ClosestPoint(from + ahead * kToolFarEnd);
    reach = Math::Max(reach, Dot(end - from, ahead));
  }
  return reach;
}

Quat VP2DDataMindHandControl::TurnedToHoldAlong(Vec3 line) const {
  const Quat anchorInHand = _handRoot->GetRotation().Inverse() * _grabAnchor->GetRotation();
  const Vec3 up =
      _handRestingSpot->GetParent() ? _handRestingSpot->GetParent()->GetUp() : Vec3::Up();
  return Quat::LookRotation(line, up) * anchorInHand.Inverse();
}

VPTransform VP2DDataMindHandControl::GetRestingPose() const {
  VPTransform rest = *_handRestingSpot;
  if (!heldByGrip || !_grabbedObject) return rest;
  const Ref<Transform> view = _handRestingSpot->GetParent();
  Vec3 line = kCarriedToolLine;
  if (_hand == VPInput::Hand::left) line.x = -line.x;
  rest.rotation =
      TurnedToHoldAlong(view ? view->TransformDirection(line.Normalized()) : line.Normalized());
  return rest;
}

void VP2DDataMindHandControl::Swing() {
  swingTime += Time::Delta();
  const float share = Math::Min(swingTime / kSwingSeconds, 1.0f);
  _handRoot->SetPosition(Lerp(_handRestingSpot->GetPosition(), swingGoal, share * share));
  _handRoot->SetRotation(Slerp(swingStart, swingTurn, share * share));
  if (share < 1.0f) return;
  // What the hand carries follows it a little behind: the hand waits at the swing's end until the
  // held point has come out to it, so that a swing at a thing as far off as it reaches gets there,
  // where a long tool stopped well short of it and struck nothing.
  const bool hasCaughtUp =
      Distance(_heldObjectAnchor.position, _grabAnchor->GetPosition()) < kSwingCaughtUp;
  if (!hasCaughtUp && swingTime < kSwingLongest) return;
  swingTime = -1.0f;
  SetCollidersEnabled(*_grabbedObject, false);
}

void VP2DDataMindHandControl::Throw(const Ray& aim) {
  const Ref<VPObject> thrown = _grabbedObject;
  Drop(false);
  LetGo();
  if (!thrown->rb) return;
  const Vec3 from = thrown->rb->GetPosition();
  const Vec3 goal = FindAimPoint(aim, kThrowReach);
  Vec3 lowArc;
  Vec3 highArc;
  const bool reaches = BallisticSolver::solve_ballistic_arc(
                           from, kThrowSpeed, goal, -Physics::GetGravity().y, lowArc, highArc) > 0;
  thrown->rb->SetVelocity(reaches ? lowArc : (goal - from).Normalized() * kThrowSpeed);
  thrown->rb->SetAngularVelocity(Vec3::Zero());
}

bool VP2DDataMindHandControl::MoveToRest() {
  const VPTransform from = *_handRoot;
  const VPTransform rest = GetRestingPose();
  VPTransform::Lerp(from, rest, Time::Delta() * _handMoveSpeed).applyToAbsoluteValuesOf(*_handRoot);
  return Distance(from.position, rest.position) < kRestDistance;
}

void VP2DDataMindHandControl::LetGo() {
  swingTime = -1.0f;
  isSwingAsked = false;
  if (ownParent) _handRoot->SetParent(std::exchange(ownParent, nullptr));
  _activeInteractable = nullptr;
  _state = HandState::Returning;
}

void VP2DDataMindHandControl::EveryPhysicsStep() {
  if (!_grabbedObject) return;
  // The held point as the thing stands after the last step: a slow frame runs several steps, and
  // each of them, pulled toward the hand from where the thing stood at the frame's start, would
  // turn it on past the hand again, round and round.
  if (_activeInteractable) RefreshHeldObjectAnchor();
  _grabbedObject->GrabFixedUpdate();
}

VPTransform VP2DDataMindHandControl::GetGrabAnchor() const { return *_grabAnchor; }

void VP2DDataMindHandControl::Grab(VPObject& object, Vec3 /*point*/, bool /*playSound*/) {
  Ref<GrabHandle> handle;
  object.GetGrabPointFromGrabberPoint(_grabAnchor->GetPosition(), *this, handle);
  // No arm at a desk shifts its hold: a tool is held by its grip, as it is used, wherever the
  // click took it.
  if (!handle) handle = FindGrip(object);
  if (!object.GrabInitialize(*this, handle)) return;
  heldByGrip = handle != nullptr;
  if (handle) HoldBy(object, *handle);
  if (_grabHandPoser) _grabHandPoser->LockHandToObject(_cachedHit);
  SetCollidersEnabled(object, false);
  _activeInteractable = object;
  _grabbedObject = object;
  _heldLever = object.FindComponent<MindMechArmLever>();
  _leverGrip = _cachedHit.point;
  OnGrab.Raise(*this, _grabbedObject);
}

Ref<GrabHandle> VP2DDataMindHandControl::FindGrip(VPObject& object) const {
  Ref<GrabHandle> nearest;
  float nearestDistance = Math::kInfinity;
  for (Ref<GrabHandle> handle : object.GetGrabHandles()) {
    if (!handle || handle->occupied || !Allows(handle->hands, _hand)) continue;
    if (handle->TwoHandedGripOnly && !object.IsGrabbedByPlayer()) continue;
    const float distance = Distance(handle->GetPos(), _grabAnchor->GetPosition());
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = handle;
    }
  }
  return nearest;
}

void VP2DDataMindHandControl::HoldBy(const VPObject& object, const GrabHandle& handle) {
  const Transform& target = *object.GetInteractableTransform();
  _hitTarget.position = target.InverseTransformPoint(handle.GetPos());
  if (handle.alignRotationOnGrab) {
    _hitTarget.rotation = target.GetRotation().Inverse() * handle.GetTransform()->GetRotation();
  }
  _heldObjectAnchor = _hitTarget.localToGlobal(target);
}

void VP2DDataMindHandControl::Drop(bool /*playSound*/) {
  const Ref<VPObject> released = _grabbedObject;
  if (!released) return;
  // A control that moves itself, as a switch, a key or a battery's lead, stays fixed where it is
  // mounted; anything else falls from the hand.
  if (released->rb && !released->useOwnMovementControls) released->rb->SetKinematic(false);
  SetCollidersEnabled(*released, true);
  released->GrabRelease(*this);
  _activeInteractable = nullptr;
  _grabbedObject = nullptr;
  _heldLever = nullptr;
  OnRelease.Raise(*this, released);
}

void VP2DDataMindHandControl::BringOutOfWalls(VPObject& object) const {
  if (!eye || object.colliders.empty()) return;
  const Bounds bounds = ZoExtensions::GetBounds(object.colliders);
  const Vec3 toCentre = bounds.center - *eye;
  const float distance = toCentre.Length();
  if (distance < kRestDistance) return;
  // The first thing between the eye and it that it would stand in, passing by the body that
  // carries it.
  const Ref<CharacterController> walker = _handRestingSpot->FindInParents<CharacterController>();
  const Ref<Transform> body = walker ? walker->GetTransform() : nullptr;
  const LayerMask solids =
      VPObjectCaster::InActiveSpace(Layers::GetCollisionMask(object.GetSceneObject()->GetLayer()));
  std::array<RayHit, kMaxSweepHits> hits;
  const int found =
      Physics::RaycastAll({*eye, toCentre / distance}, hits, distance, solids, Triggers::Ignore);
  const RayHit* nearest = nullptr;
  for (const RayHit& hit : std::span(hits).first(found)) {
    if (hit.distance <= 0.0f || (body && hit.collider->GetTransform()->IsChildOf(body))) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = &hit;
  }
  if (!nearest) return;
  // Out of its face, by as far as the thing reaches past it.
  const Vec3 face = nearest->normal;
  const Vec3& half = bounds.extents;
  const float reach =
      Math::Abs(face.x) * half.x + Math::Abs(face.y) * half.y + Math::Abs(face.z) * half.z;
  Transform& carried = *object.GetTransform();
  carried.SetPosition(carried.GetPosition() +
                      face * (Dot(nearest->point - bounds.center, face) + reach + kPutDownGap));
  if (object.rb) object.rb->SetPosition(carried.GetPosition());
}

void VP2DDataMindHandControl::HandleTriggeredHapticThing(float intensity) {
  VPInput::TriggerHaptic(intensity, _hand, HapticsPriority::BackgroundAdd);
}

void VP2DDataMindHandControl::ExecuteCustomGrabLogic() {
  _grabbedObject->GetTransform()->SetPose(_grabAnchor->GetPosition() - _hitTarget.position,
                                          _grabAnchor->GetRotation());
}

}  // namespace vp
