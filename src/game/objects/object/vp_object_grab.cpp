// Being grabbed, held and thrown.

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/routines/frame_time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/grabbing/kabsch_solver.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

// Radians per second.
constexpr float kFreeMaxAngularSpeed = 50.0f;
// Applied by updatePivotForGrabChange while hands steer the body, so that fast turns of the wrist
// are not cut off at the free limit. CleanUpGrabSettings puts the lower limit back once the last
// hand lets go.
constexpr float kHeldMaxAngularSpeed = 100.0f;

// Scales the velocity that would close the whole gap in one physics step. It is applied after
// clampVelo, so a held body is never asked to move faster than half of 16, or 8 m/s.
constexpr float kGapClosedPerStep = 0.5f;
/// How far, in body scales, the points that carry an anchor's rotation stand from it.
constexpr float kExtenderDistance = 0.1f;

// One solver serves all objects, each solve starting from the last. The points' lists grow with the
// most hands that have held one object, from the block pool.
KabschSolver kabschSolver;
// Scratch lists shared by all objects and valid only within one ComputeKabschRotationWorld call.
// Entry n of one list pairs with entry n of the other, so both must be filled in the same order.
PooledVector<Vec3> handPositions;
PooledVector<Vec3> grabPoints;

/// Eases speeds from 15 m/s up into a limit of 16.
Vec3 clampVelo(Vec3 velocity) {
  const float speed = velocity.Length();
  // Returning here also keeps a zero velocity away from the division below.
  if (speed <= 15.0f) return velocity;
  // Keeps the direction and changes only the length: 16 m/s lies halfway from 15 to 17 and comes
  // out as 15.5.
  return velocity / speed * Math::Lerp(15.0f, 16.0f, Math::InverseLerp(15.0f, 17.0f, speed));
}

// Adds four points: the anchor itself and one at the given extent along each of its axes. The
// solver sees only points, so without the outer three a single hand could not turn the object.
void AppendFrame(PooledVector<Vec3>& points, const VPTransform& anchor, float extent) {
  points.push_back(anchor.position);
  for (Vec3 axis : {anchor.GetRight(), anchor.GetUp(), anchor.GetForward()}) {
    points.push_back(anchor.position + axis.Normalized() * extent);
  }
}

// The member pointer picks which anchor is averaged. Each grabber is dereferenced unchecked, so
// callers erase null entries first; with an empty list the division is never reached.
Vec3 MeanPosition(std::span<const Ref<IGrabber>> grabbers,
                  VPTransform (IGrabber::*getAnchor)() const) {
  Vec3 mean;
  for (Ref<IGrabber> grabber : grabbers) {
    mean += ((*grabber).*getAnchor)().position / static_cast<float>(grabbers.size());
  }
  return mean;
}

enum class Colliders { Solid, All };

// A starting value for nearest competes with the colliders, which must be strictly closer to
// replace it, and guarantees a result. Without one, the result is empty when no collider
// qualifies. Solid leaves triggers out.
std::optional<Vec3> FindNearestPoint(const std::vector<Ref<Collider>>& colliders, Colliders which,
                                     Vec3 point, std::optional<Vec3> nearest = std::nullopt) {
  for (Ref<Collider> collider : colliders) {
    if (!collider || (which == Colliders::Solid && collider->IsTrigger())) continue;
    const Vec3 candidate = collider->ClosestPoint(point);
    if (!nearest || DistanceSquared(candidate, point) < DistanceSquared(*nearest, point)) {
      nearest = candidate;
    }
  }
  return nearest;
}

bool Contains(std::span<const Ref<IGrabber>> grabbers, const IGrabber& grabber) {
  return std::ranges::count(grabbers, Ref<IGrabber>(grabber)) > 0;
}

}  // namespace

// The ungrabbable flag outranks the permitted types, and All admits a grabber without looking up
// its type.
bool VPObject::Admits(const IGrabber& grabber) const {
  return !ungrabbable && (permittedGrabberTypes == IGrabberTypes::All ||
                          HasAny(permittedGrabberTypes, TypeEnumExtensions::GetTypeEnum(grabber)));
}

bool VPObject::IsNewGrabValid(const IGrabber& newGrabber) const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Collider> mechGround = mech ? mech->locomotion->GetCurrentGround() : nullptr;
  // Refuses an object the mech is standing on, so it cannot be lifted from under itself.
  // GrabInitialize repeats the other two tests but not this one.
  if (mechGround && std::ranges::count(colliders, mechGround) > 0) return false;
  return Admits(newGrabber) && !Contains(grabbers, newGrabber);
}

// Returns false with nothing changed when the grabber is not admitted or already holds the object.
// Otherwise the lists and ignored collisions are settled before any listener runs, so hooks
// already see the new grabber as holding.
bool VPObject::GrabInitialize(IGrabber& newGrabber, Ref<GrabHandle> grabbedHandle) {
  if (!Admits(newGrabber)) return false;
  const std::string& grabberName = newGrabber.GetMb()->GetName();
  if (Contains(grabbers, newGrabber)) {
    Log::Info(
        "{} skipped redundant grab initialize from {} because that grabber is already in my "
        "grabbers list",
        GetName(), grabberName);
    return false;
  }
  if (grabbedHandle && !std::ranges::count(GetGrabHandles(), grabbedHandle)) {
    Log::Error(
        "Error: {} is trying to grab {} with grab handle {}, but that grab handle doesn't belong "
        "to this VPObject",
        grabberName, GetName(), grabbedHandle->GetName());
  }

  isGrabbed = true;
  // A hand may grab again while its last release still waits for it to move clear. Left in that
  // list, it would have its collisions switched back on by the routine in mid-hold.
  std::erase(releasedGrabbersWaitingToUnignoreCollision, Ref<IGrabber>(newGrabber));
  IgnoreCollisionsWith(newGrabber, true);
  grabbers.push_back(newGrabber);
  if (newGrabber.IsPlayerHand()) ExtensionMethods::SafeAdd(grabbingPlayerHands, newGrabber);

  onBecomeGrabbed.Raise();
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnGrabInitialize(newGrabber); });
  if (grabbedHandle) grabbedHandle->Grab(newGrabber);
  updatePivotForGrabChange();
  return true;
}

// Takes one hand off and leaves the object with either a new pivot for the remaining hands or its
// free physics settings. onDropped is raised for each hand that lets go, even while others still
// hold.
void VPObject::GrabRelease(IGrabber& releasingGrabber) {
  const Ref<IGrabber> released = releasingGrabber;
  if (std::erase(grabbers, released) == 0) {
    Log::Info(
        "{} skipped redundant grab release from {} because it's already not in my grabbers list",
        GetName(), releasingGrabber.GetMb()->GetName());
    return;
  }
  std::erase(grabbingPlayerHands, released);
  // Settled before the behaviours are told, so they can read whether another hand still holds the
  // object.
  isGrabbed = !grabbers.empty();
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnGrabRelease(releasingGrabber); });

  lastReleaseTimestamp = VPTimeInfo::Now();
  if (releasingGrabber.IsPlayerHand()) lastPlayerReleaseTimestamp = lastReleaseTimestamp;
  // Collisions stay ignored for now, because the hand usually still overlaps the object and the
  // physics would push the two apart. One routine serves every waiting hand, so it is started only
  // if none is active.
  releasedGrabbersWaitingToUnignoreCollision.push_back(released);
  if (!ignoreGrabberCollidersRoutine.IsActive()) {
    ignoreGrabberCollidersRoutine =
        GlobalCoroutineContainer::AddThread(CheckUnignoreCollisionWithGrabbersLoop(), this);
  }
  for (Ref<GrabHandle> handle : GetGrabHandles()) {
    if (handle && handle->grabber == released) handle->Drop(releasingGrabber);
  }

  if (isGrabbed) {
    updatePivotForGrabChange();
  } else if (rb) {
    // Comes before Throw, so that the thrown spin is set on a body that again has its own centre
    // of mass and its free angular limit.
    CleanUpGrabSettings();
    if (releasingGrabber.GetMb().As<MindHandTool>()) Throw(releasingGrabber);
  }
  onDropped.Raise();
}

// Turns the hand's tracked velocities into world space by the player root's rotation: with the
// root turned 90 degrees, a forward throw leaves sideways. The caller has already checked rb.
void VPObject::Throw(const IGrabber& hand) {
  const Quat trackingToWorld = VPGlobals::GetPlayerRoot()->GetRotation();
  rb->SetVelocity(trackingToWorld * VPInput::GetFinessedVelocity(hand.GetHandSide()));
  rb->SetAngularVelocity(trackingToWorld * VPInput::GetAngularVelocity(hand.GetHandSide()));
}

void VPObject::DropMe() {
  // Each drop takes its grabber off the list, and its hooks may take others.
  for (size_t i = grabbers.size(); i-- > 0;) {
    if (i < grabbers.size() && grabbers[i]) grabbers[i]->Drop(true);
  }
  std::erase(grabbers, nullptr);
  std::erase(grabbingPlayerHands, nullptr);
  // A grabber still listed after its Drop keeps the object marked as grabbed.
  isGrabbed = !grabbers.empty();
}

void VPObject::HandleTriggeredHapticThing(float intensity) {
  for (Ref<IGrabber> grabber : grabbers) {
    if (grabber) grabber->HandleTriggeredHapticThing(intensity);
  }
}

bool VPObject::WasRecentlyGrabbed(float seconds) const {
  // True throughout a hold, and the limit is inclusive: after a release at 10 s, asking for 0.5
  // holds until 10.5 s.
  return isGrabbed || seconds >= VPTimeInfo::Now() - lastReleaseTimestamp;
}

bool VPObject::WasRecentlyGrabbedByPlayer(float seconds) const {
  return IsGrabbedByPlayer() || seconds >= VPTimeInfo::Now() - lastPlayerReleaseTimestamp;
}

// Custom logic moves the object only while its grabber is alone; a second hand hands control to
// the shared solver. The front entry is not checked for null, so callers erase nulls first.
bool VPObject::HasLoneCustomGrabber() const {
  return grabbers.size() == 1 && grabbers.front()->HasCustomGrabLogic();
}

// Must run whenever the set of hands changes. A rigid body turns about its centre of mass, so
// moving that to the mean held point makes the spin from KabschObjectUpdate turn the object about
// the grip instead of swinging it.
void VPObject::updatePivotForGrabChange() {
  std::erase(grabbers, nullptr);
  if (!rb) return;
  if (grabbers.empty() || HasLoneCustomGrabber()) {
    rb->ResetCenterOfMass();
  } else {
    const Vec3 heldPoint = MeanPosition(grabbers, &IGrabber::GetHeldObjectAnchor);
    rb->SetMaxAngularSpeed(kHeldMaxAngularSpeed);
    rb->SetLocalCenterOfMass(VPTransform(*rb->GetTransform()).InverseTransformPoint(heldPoint));
  }
  // Comes after both branches, so that the inertia is reset with the new centre of mass in place.
  rb->ResetInertia();
}

void VPObject::CleanUpGrabSettings() {
  rb->ResetCenterOfMass();
  rb->ResetInertia();
  rb->SetMaxAngularSpeed(kFreeMaxAngularSpeed);
}

void VPObject::GrabFixedUpdate() {
  const uint32_t step = VPTimeInfo::I->NumFixedUpdates;
  // Stores the step and compares it with the previous one, so further calls within the same
  // physics step do nothing and the object is not moved twice.
  if (std::exchange(lastUpdateFrame, step) == step) return;

  std::erase(grabbers, nullptr);
  // Objects that move themselves skip only the steering; motion tracking, handles and behaviours
  // below still run.
  if (!useOwnMovementControls && !grabbers.empty()) {
    if (HasLoneCustomGrabber()) {
      grabbers.front()->ExecuteCustomGrabLogic();
    } else {
      KabschObjectUpdate();
    }
  }
  TrackMotion(false);
  FeedGrabHandles();
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnGrabFixedUpdate(); });
}

void VPObject::GrabUpdate() {
  ForEachBehavior([](VPObjectBehavior& behavior) { behavior.OnGrabUpdate(); });
}

// A handle limited to one hand reads that hand's input. One that allows both reads the hand
// holding it, if that is a player's. With neither, the grip and trigger values stay as they were,
// but the handle is still updated.
void VPObject::FeedGrabHandles() {
  for (Ref<GrabHandle> handle : GetGrabHandles()) {
    if (!handle || !handle->occupied) continue;
    std::optional<VPInput::Hand> side;
    if (handle->hands != HandAllow::both) {
      side = handle->hands == HandAllow::left ? VPInput::Hand::left : VPInput::Hand::right;
    } else if (handle->grabber && Contains(grabbingPlayerHands, *handle->grabber)) {
      side = handle->grabber->GetHandSide();
    }
    if (side) {
      handle->gripStrength = VPInput::GetGripTrigger(*side);
      handle->triggerInput = VPInput::GetTrigger(*side);
    }
    handle->GrabUpdate();
  }
}

// Moves the mean of the held anchors toward the mean of the hands, then turns the object about the
// hands' mean. With physics both are set as velocities for the next step; without, the transform
// is changed directly.
void VPObject::KabschObjectUpdate() {
  const Vec3 grabMean = MeanPosition(grabbers, &IGrabber::GetGrabAnchor);
  const Vec3 gap = grabMean - MeanPosition(grabbers, &IGrabber::GetHeldObjectAnchor);
  const float dt = ZoUtil::GetNonZeroDeltaTime();
  // With a gap of 0.04 m and a step of 0.02 s, full speed is 2 m/s; half of it is set, which
  // covers 0.02 m in that step.
  if (!rotateOnly && usePhysics) rb->SetVelocity(clampVelo(gap / dt) * kGapClosedPerStep);
  if (!rotateOnly && !usePhysics) GetTransform()->Translate(gap);
  if (positionOnly) return;

  const Quat turn = ComputeKabschRotationWorld(grabMean);
  float degrees;
  Vec3 axis;
  turn.ToAngleAxis(degrees, axis);
  if (usePhysics) {
    // Unlike the move, the turn is asked for in full: 9 degrees in 0.02 s gives about 7.9 rad/s.
    // An identity turn has no meaningful axis, hence the explicit zero, and a non-finite result
    // leaves the old spin in place.
    const Vec3 spin = turn == Quat::Identity() ? Vec3() : axis * (degrees * Math::kDegToRad / dt);
    if (spin.IsFinite()) rb->SetAngularVelocity(spin);
  } else if (axis != Vec3::Zero()) {
    GetTransform()->RotateAround(grabMean, axis, degrees);
  }
}

// Builds four point pairs per hand, so two hands give eight. The offsets grow with the player's
// scale: at scale 2 they stand 0.2 from the anchor. Without player globals the scale is 1.
Quat VPObject::ComputeKabschRotationWorld(Vec3 centre) const {
  const float playerScale = VPGlobals::GetPlayerGlobals()
                                ? VPGlobals::GetPlayer()->GetTransform()->GetLossyScale().x
                                : 1.0f;
  handPositions.clear();
  grabPoints.clear();
  for (Ref<IGrabber> grabber : grabbers) {
    AppendFrame(handPositions, grabber->GetGrabAnchor(), kExtenderDistance * playerScale);
    AppendFrame(grabPoints, grabber->GetHeldObjectAnchor(), kExtenderDistance * playerScale);
  }
  // Fits the grab points onto the hand points. Only the rotation is used, since the caller closes
  // the gap in position itself.
  return kabschSolver.SolveKabsch(grabPoints, handPositions, centre, true, false).GetRotation();
}

// Works on pairs: three own colliders and four of the grabber's make twelve calls. The same lists
// must therefore be in place when collisions are restored.
void VPObject::IgnoreCollisionsWith(const IGrabber& grabber, bool ignore) {
  for (Ref<Collider> own : colliders) {
    for (Ref<Collider> other : grabber.GetGrabberColliders()) {
      if (own && other) Physics::IgnoreCollision(*own, *other, ignore);
    }
  }
}

// Tests each grabber collider's world-aligned bounds, not its exact shape, so a tilted collider
// can count as touching slightly before or after real contact. Triggers are ignored.
bool VPObject::IsTouching(const IGrabber& grabber) const {
  const LayerMask layers = ZoExtensions::GetCollisionMask(*grabber.GetMb()->GetSceneObject());
  std::array<Ref<Collider>, 8> sweepAlloc;
  for (Ref<Collider> collider : grabber.GetGrabberColliders()) {
    if (!collider) break;
    const Bounds box = collider->GetBounds();
    const int count = Physics::OverlapBox(box.center, box.extents, Quat::Identity(), sweepAlloc,
                                          layers, Triggers::Ignore);
    for (Ref<Collider> found : std::span(sweepAlloc).first(count)) {
      if (std::ranges::count(colliders, found) > 0) return true;
    }
  }
  return false;
}

Routine VPObject::CheckUnignoreCollisionWithGrabbersLoop() {
  co_yield Wait::PhysicsStep();
  while (!releasedGrabbersWaitingToUnignoreCollision.empty()) {
    // Returning false keeps a hand waiting while it overlaps. A clear hand gets its collisions
    // back and leaves the list; a destroyed one just leaves. When the list is empty the routine
    // ends, and the next release starts another.
    std::erase_if(releasedGrabbersWaitingToUnignoreCollision, [this](Ref<IGrabber> grabber) {
      if (grabber && IsTouching(*grabber)) return false;
      if (grabber) IgnoreCollisionsWith(*grabber, false);
      return true;
    });
    co_yield Wait::PhysicsStep();
  }
}

// Searches the children on first use and then keeps the list, so handles added later appear only
// after RefreshGrabHandles. Entries can become null, which is why callers check them.
const std::vector<Ref<GrabHandle>>& VPObject::GetGrabHandles() {
  if (!_grabHandles) RefreshGrabHandles();
  return *_grabHandles;
}

void VPObject::RefreshGrabHandles() { _grabHandles = FindAllInChildren<GrabHandle>(); }

Vec3 VPObject::GetGrabHandleForPoint(Vec3 grabPoint, const IGrabber& grabber,
                                     Ref<GrabHandle>& foundGrabHandle) {
  foundGrabHandle = nullptr;
  float nearest = Math::kInfinity;
  for (Ref<GrabHandle> handle : GetGrabHandles()) {
    if (!handle || handle->occupied || !Allows(handle->hands, grabber.GetHandSide())) continue;
    if (handle->TwoHandedGripOnly && !IsGrabbedByPlayer()) continue;
    const float distance = Distance(handle->GetPos(), grabPoint);
    // Each handle reaches only as far as its own radius. A handle 0.05 away with radius 0.04 loses
    // to one 0.08 away with radius 0.1. If none qualifies, the point comes back unchanged and
    // foundGrabHandle is null.
    if (distance < handle->radius && distance < nearest) {
      nearest = distance;
      foundGrabHandle = handle;
    }
  }
  return foundGrabHandle ? foundGrabHandle->GetPos() : grabPoint;
}

Vec3 VPObject::GetGrabPointFromGrabberPoint(Vec3 grabAnchorPos, const IGrabber& grabber,
                                            Ref<GrabHandle>& foundGrabHandle) {
  // Handles are measured from the nearest collider point, not from the hand, so a hand hovering
  // off the surface can still catch one. Without colliders the hand's own position is used.
  const auto nearest = FindNearestPoint(colliders, Colliders::All, grabAnchorPos);
  return GetGrabHandleForPoint(nearest.value_or(grabAnchorPos), grabber, foundGrabHandle);
}

// Ignores triggers and falls back to the object's position only when no solid collider is left.
Vec3 VPObject::GetClosestPointOnColliders(Vec3 point) const {
  return FindNearestPoint(colliders, Colliders::Solid, point)
      .value_or(GetTransform()->GetPosition());
}

Vec3 VPObject::GetNearestPointInColliders(Vec3 pos) const {
  // Here the object's position takes part from the start and wins if it is nearer than every
  // collider point. It also makes the dereference valid with no colliders.
  return *FindNearestPoint(colliders, Colliders::All, pos, GetTransform()->GetPosition());
}

}  // namespace vp
