/*
 * Edits the point list of a Bezier spline and works out the handles that shape its curve. The
 * editing methods keep the order in endPoints and the sibling order of the point objects in step.
 * The construct methods derive handles from the positions held at the time of the call, so points
 * must be placed first. An index out of range is logged and changes nothing.
 */
#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp::Curvanta {
namespace {

using HandleMode = BezierPoint::HandleMode;

constexpr int kMaxClearedChildren = 100;
constexpr int kMaxGizmoSmoothness = 30;

}  // namespace

void BezierSpline::ConstructLinearPath() {
  for (int i = 0; i < GetCount(); ++i) {
    BezierPoint& point = *endPoints[i];
    BezierPoint& next = *endPoints[(i + 1) % GetCount()];
    const Vec3 midpoint = (point.GetPosition() + next.GetPosition()) / 2.0f;
    // Free lets a point's two handles differ, since each lies halfway to its own neighbour. Both
    // handles of a segment share its midpoint, which keeps the curve straight.
    point.SetHandleMode(HandleMode::Free);
    point.SetFollowingControlPointPosition(midpoint);
    next.SetPrecedingControlPointPosition(midpoint);
  }
}

/// The following handle of each segment, from a tridiagonal system.
std::vector<Vec3> BezierSpline::SolveFirstControlPoints() const {
  const int last = GetCount() - 1;
  const int count = loop ? last + 1 : last;
  std::vector<Vec3> x(count);
  // The rows make slope and curvature match where segments meet. At least two unknowns are needed,
  // or x.back() would overwrite this one.
  x[0] = PositionAt(0) + 2.0f * PositionAt(1);
  for (int i = 1; i < count - 1; ++i) x[i] = 4.0f * PositionAt(i) + 2.0f * PositionAt(i + 1);
  x.back() = (8.0f * PositionAt(count - 1) + PositionAt(loop ? 0 : last)) / 2.0f;

  std::vector<float> factors(count);
  float pivot = 2.0f;
  x[0] /= pivot;
  // This sweep removes the terms below the diagonal, and the next loop substitutes back from the
  // end. Open points at 0, 3 and 6 give right sides 6 and 15, swept to 3 and 4; then 3 - 0.5 * 4 =
  // 1, so the handles are 1 and 4, a third along each segment.
  for (int i = 1; i < count; ++i) {
    factors[i] = 1.0f / pivot;
    pivot = (i < count - 1 ? 4.0f : 3.5f) - factors[i];
    x[i] = (x[i] - x[i - 1]) / pivot;
  }
  for (int i = count - 1; i > 0; --i) x[i - 1] -= factors[i] * x[i];
  return x;
}

void BezierSpline::AutoConstructSpline() {
  for (const Ref<BezierPoint> point : endPoints) point->SetHandleMode(HandleMode::Mirrored);
  const int last = GetCount() - 1;
  if (last < 1) return;
  BezierPoint& first = *endPoints[0];
  // A single segment is too small for the solver, so its handles go at thirds: points 0 and 3 give
  // 1 and 2.
  if (last == 1) {
    first.SetFollowingControlPointPosition((2.0f * PositionAt(0) + PositionAt(1)) / 3.0f);
    endPoints[1]->SetPrecedingControlPointPosition(2.0f * first.GetFollowingControlPointPosition() -
                                                   PositionAt(0));
    return;
  }

  const std::vector<Vec3> x = SolveFirstControlPoints();
  for (int i = 0; i < last; ++i) {
    endPoints[i]->SetFollowingControlPointPosition(x[i]);
    const Vec3 next = PositionAt(i + 1);
    const bool isOpenEnd = !loop && i == last - 1;
    endPoints[i + 1]->SetPrecedingControlPointPosition(isOpenEnd ? (next + x[i]) / 2.0f
                                                                 : 2.0f * next - x[i + 1]);
  }
  if (!loop) return;
  // The solver saw the loop as an open row ending at the first point, so the join is smoothed
  // here, parallel to the chord between its neighbours. The length is read before both handles are
  // rewritten at half of it.
  const float length = Distance(first.GetFollowingControlPointPosition(), PositionAt(0));
  const Vec3 direction = (PositionAt(last) - PositionAt(1)).Normalized();
  first.SetPrecedingControlPointPosition(PositionAt(0) + direction * length * 0.5f);
  first.SetFollowingControlPointLocalPosition(-first.GetPrecedingControlPointLocalPosition());
}

void BezierSpline::AutoConstructSpline2() {
  const int count = GetCount();
  const auto around = [&](int index) {
    return PositionAt(loop ? (index + count) % count : Math::Clamp(index, 0, count - 1));
  };
  for (int i = 0; i < count; ++i) {
    const Vec3 next = around(i + 1);
    // The offset is a sixth of the chord between the two neighbours, so moving one point affects
    // only nearby handles, unlike in the solved version.
    endPoints[i]->SetFollowingControlPointPosition(around(i) + (next - around(i - 1)) / 6.0f);
    endPoints[i]->SetHandleMode(HandleMode::Mirrored);
    if (i == count - 1 && !loop) break;
    endPoints[(i + 1) % count]->SetPrecedingControlPointPosition(
        next - (around(i + 2) - around(i)) / 6.0f);
  }
}

void BezierSpline::Initialize(int endPointsCount) {
  if (endPointsCount < 2) {
    Log::Error("Can't initialize spline with {} point(s). At least 2 points are needed",
               endPointsCount);
    return;
  }
  endPoints.clear();
  // Immediate destruction lets the next child take index 0. The cap ends the loop even if the
  // count does not fall.
  for (int i = 0; i < kMaxClearedChildren && GetTransform()->GetChildCount() > 0; ++i) {
    DestroyImmediately(GetTransform()->GetChild(0)->GetSceneObject());
  }
  for (int i = 0; i < endPointsCount; ++i) InsertNewPointAt(i);
}

Ref<BezierPoint> BezierSpline::InsertNewPointAt(int index) {
  const int count = GetCount();
  if (index < 0 || index > count) {
    Log::Error("Index {} is out of range: [0,{}]", index, count);
    return nullptr;
  }
  const Ref<Transform> neighbour =
      count > 0 ? endPoints[Math::Max(index - 1, 0)]->GetTransform() : nullptr;
  const Ref<Transform> parent = neighbour ? neighbour->GetParent() : GetTransform();
  const Ref<BezierPoint> point = SceneObject::Create("Point", parent)->AddComponent<BezierPoint>();
  // With no neighbour the index can only be 0, so the null reference is not read.
  point->GetTransform()->SetSiblingIndex(index == 0 ? 0 : neighbour->GetSiblingIndex() + 1);
  point->ParentSpline = this;
  // Skipped if the steps above have already lengthened the list, so that the point is not listed
  // twice.
  if (GetCount() == count) endPoints.insert(endPoints.begin() + index, point);
  return point;
}

Ref<BezierPoint> BezierSpline::DuplicatePointAt(int index) {
  if (index < 0 || index >= GetCount()) {
    Log::Error("Index {} is out of range: [0,{}]", index, GetCount());
    return nullptr;
  }
  const Ref<BezierPoint> copy = InsertNewPointAt(index + 1);
  endPoints[index]->CopyTo(*copy, /*copyParentSpline=*/true);
  return copy;
}

void BezierSpline::RemovePointAt(int index) {
  if (GetCount() <= 2) {
    Log::Error("Can't remove point: spline must consist of at least two points!");
  } else if (index < 0 || index >= GetCount()) {
    Log::Error("Index {} is out of range: [0,{})", index, GetCount());
  } else {
    const Ref<BezierPoint> point = endPoints[index];
    endPoints.erase(endPoints.begin() + index);
    DestroyImmediately(point->GetSceneObject());
  }
}

void BezierSpline::SwapPointsAt(int index1, int index2) {
  const auto [low, high] = std::minmax(index1, index2);
  if (low == high) {
    Log::Error("Indices can't be equal to each other");
  } else if (low < 0 || high >= GetCount()) {
    Log::Error("Indices must be in range [0,{}]", GetCount());
  } else {
    Transform& earlier = *endPoints[low]->GetTransform();
    Transform& later = *endPoints[high]->GetTransform();
    // Saved first because each move shifts the siblings between: A B C becomes B C A, then C B A.
    const int earlierIndex = earlier.GetSiblingIndex();
    earlier.SetSiblingIndex(later.GetSiblingIndex());
    later.SetSiblingIndex(earlierIndex);
    std::swap(endPoints[low], endPoints[high]);
  }
}

void BezierSpline::DrawGizmos(Color color, int smoothness) {
  drawGizmos = true;
  gizmoColor = color;
  gizmoStep =
      1.0f / static_cast<float>(Math::Clamp(smoothness, 1, kMaxGizmoSmoothness) * GetCount());
}

}  // namespace vp::Curvanta
