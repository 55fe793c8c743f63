#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {
namespace {

// The least cosine between the aim and the hook target at which the laser snaps to it.
constexpr float kPossessedSnap = 0.995f;
constexpr float kLeverSnap = 0.998f;
constexpr float kSnapHysteresis = 0.001f;
constexpr int kRefiningRays = 8;

Ref<VPObject> ObjectOf(const RayHit& hit) { return VPObject::TryGetObjectByCollider(hit.collider); }

/// Bisects toward the point of the hit collider that lies nearest to the aim.
RayHit RefineTowardAim(RayHit best, const Ray& aim, float length) {
  const Collider& collider = *best.collider;
  const Vec3 foundDirection = (best.point - aim.origin).Normalized();
  float hitting = 0.0f;
  float missing = 1.0f;
  for (int i = 0; i < kRefiningRays; ++i) {
    const float middle = (hitting + missing) / 2.0f;
    const RayHit hit =
        collider.Raycast(Ray(aim.origin, Lerp(foundDirection, aim.direction, middle)), length);
    (hit ? hitting : missing) = middle;
    if (hit) best = hit;
  }
  return best;
}

}  // namespace

/// The possessed mech's arms at a desk turn after the dot as fast as an arm turns, and the view
/// looks over them: the claw aims along the dot's line, past the mech's own body, so that a click
/// just after the view turned takes what the dot is on, not what the claw pointed at a moment
/// before, nor what stands between the claw and it. Elsewhere it aims along itself.
Ray ClawManipulator::AimRay() const {
  const Transform& self = *GetTransform();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<MechHandManager> arms = mech ? mech->handManager : nullptr;
  const Ref<VP2DMechArmController> desk = arms ? arms->Get2DArmController() : nullptr;
  if (desk && VPGlobals::GetBodyMode() == BodyMode::Mech) {
    const Ray dotLine = desk->GetAimRay();
    if (dotLine.direction.LengthSquared() > 0.0f) return dotLine;
  }
  return Ray(self.GetPosition(), self.GetForward());
}

void ClawManipulator::Aim() {
  ZoExtensions::SetActiveGentle(*laserHitSpot, true);
  const Ray own(GetTransform()->GetPosition(), GetTransform()->GetForward());
  const Ray dotLine = AimRay();
  AimAlong(dotLine, own);
  // Where the dot's line finds nothing that the claw could take, what the claw itself points at
  // still counts, as it did before the view looked over the arms.
  if (!canGrab && dotLine.direction != own.direction) AimAlong(own, own);
  UpdateHover();
}

void ClawManipulator::AimAlong(const Ray& ray, const Ray& own) {
  scrunchAutoAimLastFrame = SnapToScrunchBud(ray.origin, ray.direction);
  if (scrunchAutoAimLastFrame) {
    JudgeCandidate();
  } else if (const RayHit hit = CursorCast(ray, budMaxLength)) {
    grabLocationWS = hit.point;
    hitNormal = hit.normal;
    hitPointDistance = Distance(own.origin, hit.point);
    _newHitObjectBase = ObjectOf(hit);
    // Where the claw itself points at the same thing, it takes hold of it where it points, as it
    // always has: the dot's line only chooses the thing.
    if (_newHitObjectBase && own.direction != ray.direction) {
      const RayHit ownHit = Physics::Raycast(own, budMaxLength, leashRayMask, Triggers::Ignore);
      if (ownHit && ObjectOf(ownHit) == _newHitObjectBase) {
        grabLocationWS = ownHit.point;
        hitNormal = ownHit.normal;
        hitPointDistance = ownHit.distance;
      }
    }
    JudgeCandidate();
  } else {
    _newHitObjectBase = nullptr;
    canGrab = false;
    currentGrabbableStatus = grabbableStatus::noHit;
    hitPointDistance = GetGrabMaxLength();
    grabLocationWS = ray.GetPoint(hitPointDistance);
  }
}

bool ClawManipulator::SnapToScrunchBud(Vec3 origin, Vec3 forward) {
  if (scrunchBud->GetState() != ScrunchBud::ScrunchBudState::Deployed) return false;
  const Ref<VPObject> hook = scrunchBud->HookTarget->baseObj;

  const Vec3 position = hook->GetTransform()->GetPosition();
  const float threshold =
      (VPGlobals::GetBodyMode() == BodyMode::Mech ? kPossessedSnap : kLeverSnap) -
      (scrunchAutoAimLastFrame ? kSnapHysteresis : 0.0f);
  if (Dot(forward, (position - origin).Normalized()) <= threshold) return false;
  const Vec3 start = origin + forward;
  const RayHit blocker =
      Physics::Raycast(Ray(start, position - start), budMaxLength, leashRayMask, Triggers::Ignore);
  if (blocker && ObjectOf(blocker) != hook) return false;

  grabLocationWS = position;
  hitNormal = hook->GetTransform()->GetForward();
  hitPointDistance = Distance(origin, position);
  _newHitObjectBase = hook;
  return true;
}

void ClawManipulator::JudgeCandidate() {
  canGrab = false;
  if (_newHitObjectBase) {
    const float reach = _newHitObjectBase->scrunchBud ? budMaxLength : GetGrabMaxLength();
    _newHitObjectBase = _newHitObjectBase->GetObjectBaseForLeash();
    canGrab = hitPointDistance <= reach && _newHitObjectBase->IsNewGrabValid(*this);
  }
  currentGrabbableStatus = canGrab ? grabbableStatus::grabbable : grabbableStatus::neutral;
}

void ClawManipulator::UpdateHover() {
  _hoverHapticsTimer = Math::MoveTowards(_hoverHapticsTimer, 0.0f, Time::Delta());
  if (_newHitObjectBase == hitObjectBase) {
    if (hitObjectBase) hitObjectBase->OnHoverStay(*this);
    return;
  }
  if (hitObjectBase) hitObjectBase->OnHoverExit(*this);
  if (_newHitObjectBase) _newHitObjectBase->OnHoverEnter(*this);
  if (_hoverHapticsTimer == 0.0f && canGrab) {
    HandleTriggeredHapticThing(0.25f, HapticsPriority::BackgroundAdd);
    _hoverHapticsTimer = _minDelayBetweenHoverHaptics;
  }
  hitObjectBase = _newHitObjectBase;
}

/// The laser's own hit, unless the cone offers an object in plain sight that is clearly nearer.
RayHit ClawManipulator::CursorCast(const Ray& ray, float length) {
  const RayHit direct = Physics::Raycast(ray, length, leashRayMask, Triggers::Ignore);
  if (!wasTickedThisFrame) return direct;
  const RayHit assisted = ConeCast(ray, length);
  if (!assisted) return direct;

  const Vec3 toAssisted = assisted.point - ray.origin;
  if (ObjectOf(direct) && direct.distance - toAssisted.Length() < _minDistToUseRay) return direct;
  const RayHit blocker =
      Physics::Raycast(Ray(ray.origin, toAssisted), length, leashRayMask, Triggers::Ignore);
  return !blocker || ObjectOf(blocker) == ObjectOf(assisted) ? assisted : direct;
}

RayHit ClawManipulator::ConeCast(const Ray& ray, float length) {
  const auto [startRadius, endRadius] = _spherecastRadius;
  const float widening = _autoAimRadiusAddition;
  const float radius =
      GetTransform()->GetLossyScale().x * (Math::Max(startRadius, endRadius) + widening);
  const int found = Physics::SphereCastAll(Ray(ray.GetPoint(-radius), ray.direction), radius,
                                           _hitInfos, length, leashSphereMask, Triggers::Ignore);
  const std::span hits = std::span(_hitInfos).first(found);

  const ChoppedCone normal(ray.origin, ray.direction, startRadius, endRadius, length);
  const ChoppedCone sticky(ray.origin, ray.direction, startRadius + widening, endRadius + widening,
                           length);
  RayHit best;
  for (const RayHit& hit : hits) {
    const Ref<VPObject> obj = ObjectOf(hit);
    // A collider that the sphere starts in has no point to aim at.
    if (!obj || hit.distance == 0.0f || (best && hit.distance >= best.distance)) continue;
    if ((obj == _newHitObjectBase ? sticky : normal).InCone(hit.point)) best = hit;
  }
  if (!best) return best;

  const auto alignment = [&](const RayHit& hit) {
    return Dot(ray.direction, (hit.point - ray.origin).Normalized());
  };
  for (const RayHit& hit : hits) {
    if (hit.distance == 0.0f || ObjectOf(hit) != ObjectOf(best)) continue;  // as above
    if (alignment(hit) > alignment(best)) best = hit;
  }
  return RefineTowardAim(best, ray, length);
}

}  // namespace vp
