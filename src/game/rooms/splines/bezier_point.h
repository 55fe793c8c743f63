#pragma once

#include "engine/base/enum.h"
#include "engine/scene/transform.h"

namespace vp::Curvanta {

class BezierSpline;

/// A point of a spline, on a direct child of the spline's object. Its two handles are stored in its
/// own space, so they move, turn and scale with it. What is not called local is in world space.
class BezierPoint final : public Component {
 public:
  /// What setting one handle does to the other: nothing, turn it opposite, or reflect it.
  enum class HandleMode { Free = 0, Aligned = 1, Mirrored = 2 };

  Ref<BezierSpline> ParentSpline;
  /// While set, the handle setters do nothing.
  bool lockControlPoints = false;

  Vec3 GetPosition();
  Quat GetRotation() const { return GetTransform()->GetRotation(); }
  Vec3 GetEulerAngles() const { return GetTransform()->GetEuler(); }
  Vec3 GetLocalPosition() const { return GetTransform()->GetLocalPosition(); }
  Quat GetLocalRotation() const { return GetTransform()->GetLocalRotation(); }
  Vec3 GetLocalEulerAngles() const { return GetTransform()->GetLocalEuler(); }
  Vec3 GetLocalScale() const { return GetTransform()->GetLocalScale(); }
  void SetPosition(Vec3 position) { GetTransform()->SetPosition(position); }
  void SetRotation(Quat rotation) { GetTransform()->SetRotation(rotation); }
  void SetEulerAngles(Vec3 degrees) { GetTransform()->SetEuler(degrees); }
  void SetLocalPosition(Vec3 position) { GetTransform()->SetLocalPosition(position); }
  void SetLocalRotation(Quat rotation) { GetTransform()->SetLocalRotation(rotation); }
  void SetLocalEulerAngles(Vec3 degrees) { GetTransform()->SetLocalEuler(degrees); }
  void SetLocalScale(Vec3 scale) { GetTransform()->SetLocalScale(scale); }

  Vec3 GetPrecedingControlPointPosition();
  Vec3 GetFollowingControlPointPosition();
  Vec3 GetPrecedingControlPointLocalPosition() const {
    return m_precedingControlPointLocalPosition;
  }
  Vec3 GetFollowingControlPointLocalPosition() const {
    return m_followingControlPointLocalPosition;
  }
  /// The preceding handle of a point that is anchored to another cannot be set.
  void SetPrecedingControlPointPosition(Vec3 position);
  void SetFollowingControlPointPosition(Vec3 position);
  void SetPrecedingControlPointLocalPosition(Vec3 position);
  void SetFollowingControlPointLocalPosition(Vec3 position);

  HandleMode GetHandleMode() const { return m_handleMode; }
  /// A coupled mode derives the following handle from the preceding one.
  void SetHandleMode(HandleMode mode);

  Ref<BezierPoint> GetAnchoredToPoint() const { return anchoredToPt; }
  /// While anchored, the point has the anchor's position and handles.
  void SetAnchoredToPoint(Ref<BezierPoint> anchor);
  Ref<Transform> GetAnchoredToTransform() const { return anchoredToTransform; }
  /// While anchored, the point has the anchor's pose. The handles stay where they are for now.
  void SetAnchoredToTransform(Ref<Transform> anchor);

  /// Whether it or its anchor has moved since the world positions were cached.
  bool NeedsRevalidate() const;
  void Revalidate();

  /// Empty at the ends, even of a looping spline.
  Ref<BezierPoint> GetPreviousPoint() const { return GetNeighbour(-1); }
  Ref<BezierPoint> GetNextPoint() const { return GetNeighbour(1); }
  /// 1 for the last point, even of a looping spline.
  float GetT() const;
  float GetNormalizedDistTraveledByT() const;

  void CopyTo(BezierPoint& other, bool copyParentSpline = false);
  /// Back to its parent's origin, with the default handles.
  void Reset();

  void WhenFieldsChanged() override { cachedFor = {}; }

 private:
  VP_DESCRIBED(BezierPoint);

  /// What the caches depend on. No transform has version 0, so the default is always stale.
  struct Versions {
    uint32_t own = 0;
    uint32_t anchor = 0;
    uint32_t anchorHandles = 0;

    bool operator==(const Versions&) const = default;
  };

  Versions GetVersions() const;
  void RevalidateIfNeeded();
  void CacheWorldHandles();
  void SetWorldHandle(Vec3 position, Vec3& local, Vec3& otherLocal, Vec3 otherPosition);
  void SetLocalHandle(Vec3 position, Vec3& local, Vec3& otherLocal);
  Ref<BezierPoint> GetNeighbour(int offset) const;

  Ref<BezierPoint> anchoredToPt;
  Ref<Transform> anchoredToTransform;
  Vec3 m_precedingControlPointLocalPosition = Vec3::Left();
  Vec3 m_followingControlPointLocalPosition = Vec3::Right();
  HandleMode m_handleMode = HandleMode::Mirrored;

  Vec3 m_position;
  Vec3 m_precedingControlPointPosition;
  Vec3 m_followingControlPointPosition;
  Versions cachedFor;
  uint32_t handleVersion = 0;
  bool isRevalidating = false;  // two points may be anchored to each other
};
VP_ENUM(BezierPoint::HandleMode, Free, Aligned, Mirrored);

}  // namespace vp::Curvanta
