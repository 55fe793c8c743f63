/*
 * Keeps the handles in local space and caches their world positions together with the point's own.
 * The world getters first compare version numbers and call Revalidate when the transform or the
 * anchor has changed, so moving the object needs no notification. The handle setters write the
 * local values, adjust the opposite handle as the mode asks, and refresh the cached handles at
 * once.
 */
#include "game/rooms/splines/bezier_point.h"

#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp::Curvanta {

VP_DESCRIBE(BezierPoint, Component) {
  VP_FIELDS(anchoredToPt, anchoredToTransform, ParentSpline, lockControlPoints,
            m_precedingControlPointLocalPosition, m_followingControlPointLocalPosition,
            m_handleMode);
  VP_OPERATIONS(Revalidate, Reset);
}

BezierPoint::Versions BezierPoint::GetVersions() const {
  Versions versions{.own = GetTransform()->GetVersion()};
  // An anchor point takes precedence over an anchor transform, here as in Revalidate. Its
  // handleVersion is needed too, because editing a handle does not move its transform.
  if (anchoredToPt) {
    versions.anchor = anchoredToPt->GetTransform()->GetVersion();
    versions.anchorHandles = anchoredToPt->handleVersion;
  } else if (anchoredToTransform) {
    versions.anchor = anchoredToTransform->GetVersion();
  }
  return versions;
}

bool BezierPoint::NeedsRevalidate() const { return cachedFor != GetVersions(); }

void BezierPoint::RevalidateIfNeeded() {
  if (NeedsRevalidate()) Revalidate();
}

void BezierPoint::Revalidate() {
  // With two points anchored to each other, reading the anchor below leads back here. The inner
  // call returns at once and the cached values are used, which ends the recursion.
  if (std::exchange(isRevalidating, true)) return;
  Transform& own = *GetTransform();
  if (anchoredToPt) {
    // The position must be set before the handles are converted, because InverseTransformPoint
    // depends on it. Rotation and scale stay the point's own; the conversion makes up for the
    // difference.
    own.SetPosition(anchoredToPt->GetPosition());
    m_precedingControlPointLocalPosition =
        own.InverseTransformPoint(anchoredToPt->GetPrecedingControlPointPosition());
    m_followingControlPointLocalPosition =
        own.InverseTransformPoint(anchoredToPt->GetFollowingControlPointPosition());
  } else if (anchoredToTransform) {
    own.SetPose(anchoredToTransform->GetPosition(), anchoredToTransform->GetRotation());
  }
  m_position = own.GetPosition();
  CacheWorldHandles();
  // Taken last, because the lines above may move this transform and make the anchor revalidate.
  // Versions read earlier would leave the cache stale at once.
  cachedFor = GetVersions();
  isRevalidating = false;
}

void BezierPoint::CacheWorldHandles() {
  const Transform& own = *GetTransform();
  m_precedingControlPointPosition = own.TransformPoint(m_precedingControlPointLocalPosition);
  m_followingControlPointPosition = own.TransformPoint(m_followingControlPointLocalPosition);
  // Tells points anchored to this one that their copies of the handles are out of date.
  ++handleVersion;
}

Vec3 BezierPoint::GetPosition() {
  RevalidateIfNeeded();
  return m_position;
}

Vec3 BezierPoint::GetPrecedingControlPointPosition() {
  RevalidateIfNeeded();
  return m_precedingControlPointPosition;
}

Vec3 BezierPoint::GetFollowingControlPointPosition() {
  RevalidateIfNeeded();
  return m_followingControlPointPosition;
}

void BezierPoint::SetWorldHandle(Vec3 position, Vec3& local, Vec3& otherLocal, Vec3 otherPosition) {
  const Transform& own = *GetTransform();
  // Relies on a fresh m_position. The callers see to that by fetching `otherPosition` through a
  // getter, which revalidates before this body runs.
  const Vec3 arm = position - m_position;
  local = own.InverseTransformPoint(position);
  if (m_handleMode == HandleMode::Mirrored) {
    otherLocal = own.InverseTransformPoint(m_position - arm);
  } else if (m_handleMode == HandleMode::Aligned) {
    // Aligned keeps the other handle's world length. With the point at the origin, the other
    // handle 1 long and this one set to (2, 0, 0), the other goes to (-1, 0, 0); Mirrored would
    // give (-2, 0, 0).
    const float length = Distance(otherPosition, m_position);
    otherLocal = own.InverseTransformPoint(m_position - arm.Normalized() * length);
  }
  CacheWorldHandles();
}

void BezierPoint::SetLocalHandle(Vec3 position, Vec3& local, Vec3& otherLocal) {
  local = position;
  if (m_handleMode == HandleMode::Mirrored) {
    otherLocal = -position;
  } else if (m_handleMode == HandleMode::Aligned) {
    // Here the length kept is the local one: (0, 2, 0) against a handle 3 long gives (0, -3, 0).
    otherLocal = -position.Normalized() * otherLocal.Length();
  }
  CacheWorldHandles();
}

void BezierPoint::SetPrecedingControlPointPosition(Vec3 position) {
  if (lockControlPoints || anchoredToPt) return;
  SetWorldHandle(position, m_precedingControlPointLocalPosition,
                 m_followingControlPointLocalPosition, GetFollowingControlPointPosition());
}

void BezierPoint::SetFollowingControlPointPosition(Vec3 position) {
  if (lockControlPoints) return;
  SetWorldHandle(position, m_followingControlPointLocalPosition,
                 m_precedingControlPointLocalPosition, GetPrecedingControlPointPosition());
}

void BezierPoint::SetPrecedingControlPointLocalPosition(Vec3 position) {
  if (lockControlPoints || anchoredToPt) return;
  SetLocalHandle(position, m_precedingControlPointLocalPosition,
                 m_followingControlPointLocalPosition);
}

void BezierPoint::SetFollowingControlPointLocalPosition(Vec3 position) {
  if (lockControlPoints) return;
  SetLocalHandle(position, m_followingControlPointLocalPosition,
                 m_precedingControlPointLocalPosition);
}

void BezierPoint::SetHandleMode(HandleMode mode) {
  m_handleMode = mode;
  if (mode == HandleMode::Free) return;
  // Setting the handle to its present value changes nothing but the opposite one. On a locked or
  // point-anchored point the setter returns early, so only the mode changes.
  SetPrecedingControlPointLocalPosition(m_precedingControlPointLocalPosition);
}

void BezierPoint::SetAnchoredToPoint(Ref<BezierPoint> anchor) {
  anchoredToPt = anchor;
  // An empty anchor releases the point, which keeps the handles last taken over. An anchor
  // transform that is still set then comes into force.
  Revalidate();
}

void BezierPoint::SetAnchoredToTransform(Ref<Transform> anchor) {
  // Read before the anchor is set, because Revalidate carries the locally stored handles along
  // with the new pose.
  const Vec3 preceding = GetPrecedingControlPointPosition();
  const Vec3 following = GetFollowingControlPointPosition();
  anchoredToTransform = anchor;
  Revalidate();
  SetPrecedingControlPointPosition(preceding);
  SetFollowingControlPointPosition(following);
}

Ref<BezierPoint> BezierPoint::GetNeighbour(int offset) const {
  const int own = ParentSpline->IndexOf(this);
  const int index = own + offset;
  // Without the own < 0 test, an unlisted point would get -1 + 1 = 0 and take the first point for
  // its next. Testing the range here also keeps the index operator from logging at the ends.
  if (own < 0 || index < 0 || index >= ParentSpline->GetCount()) return nullptr;
  return (*ParentSpline)[index];
}

float BezierPoint::GetT() const {
  // The third of five points gives 2 / 4 = 0.5. The point must be listed and the spline must have
  // at least two.
  return static_cast<float>(ParentSpline->IndexOf(this)) /
         static_cast<float>(ParentSpline->GetCount() - 1);
}

float BezierPoint::GetNormalizedDistTraveledByT() const {
  // The first point asks with t = 0, which makes the spline rebuild both its tables; later points
  // read them as they stand.
  return ParentSpline->GetDistanceTraveledByT(GetT(), /*normalizedOutput=*/true);
}

void BezierPoint::CopyTo(BezierPoint& other, bool copyParentSpline) {
  other.SetPosition(GetPosition());
  other.SetRotation(GetRotation());
  other.SetLocalScale(GetLocalScale());
  other.SetHandleMode(m_handleMode);
  other.lockControlPoints = lockControlPoints;
  // Handles are handed over as world positions, which `other` converts through its own transform,
  // so its pose and scale have to be set first. Anchors are not copied.
  other.SetPrecedingControlPointPosition(GetPrecedingControlPointPosition());
  other.SetFollowingControlPointPosition(GetFollowingControlPointPosition());
  if (copyParentSpline) other.ParentSpline = ParentSpline;
}

void BezierPoint::Reset() {
  GetTransform()->SetLocalPose(Vec3::Zero(), Quat::Identity());
  SetLocalScale(Vec3::One());
  // Written directly, past the lock and the mode. The two defaults are opposite and equally long,
  // so they suit every mode.
  m_precedingControlPointLocalPosition = Vec3::Left();
  m_followingControlPointLocalPosition = Vec3::Right();
  GetTransform()->SetChanged(true);
  // Changed local handles raise no version by themselves, so the cache is emptied to force a
  // recalculation on the next read.
  cachedFor = {};
}

}  // namespace vp::Curvanta
