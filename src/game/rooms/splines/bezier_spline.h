#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/rooms/splines/bezier_point.h"

namespace vp::Curvanta {

/// A cubic Bezier spline through the points on its direct children, evaluated in world space. The
/// normalized t runs from 0 to 1 evenly over the segments, whatever their lengths.
///
/// The arc-length and rotation tables are built on first use and do not follow the points: whoever
/// moves points builds them again.
class BezierSpline final : public Component {
 public:
  static constexpr int kTableSamples = 128;

  bool loop = false;

  int GetCount() const { return static_cast<int>(endPoints.size()); }
  std::vector<Ref<BezierPoint>>& GetEndPoints() { return endPoints; }
  /// Logs and answers nothing when out of range.
  Ref<BezierPoint> operator[](int index) const;
  /// -1 when it is not listed.
  int IndexOf(Ref<BezierPoint> point) const;
  /// Lists the children's points afresh.
  void Refresh();

  /// Without points, the spline's own position.
  Vec3 GetPoint(float normalizedT);
  /// The derivative with respect to the t of one segment.
  Vec3 GetTangent(float normalizedT);

  float GetLength() { return GetLengthApproximately(); }
  float GetLengthApproximately(float accuracy = 50.0f) {
    return GetLengthApproximately(0.0f, 1.0f, accuracy);
  }
  float GetLengthApproximately(float startNormalizedT, float endNormalizedT,
                               float accuracy = 50.0f);

  /// The nearest of about `accuracy` samples; t = 1 is not among them.
  Vec3 FindNearestPointTo(Vec3 worldPos, float accuracy = 100.0f);
  Vec3 FindNearestPointTo(Vec3 worldPos, float* normalizedT, float accuracy = 100.0f);

  /// Moves `normalizedT`, unclamped, by about that distance, and answers the point reached.
  Vec3 MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy = 3);
  float CalculateNormalizedTGivenTravelDistance(float startNormalizedT, float targetTravelDistance,
                                                int accuracy = 3);

  /// Builds the arc-length table and answers the total length.
  float ComputeSplinePointDistances(int nSteps = kTableSamples);
  /// Builds the rotation table: frames that turn with the curve without twisting about it.
  void ComputeRotations(int nSteps = kTableSamples);
  /// Asked about 0 or less, these two rebuild both tables: avoid that in every frame.
  float GetDistanceTraveledByT(float normalizedT, bool normalizedOutput = false);
  float NormalizedDistToT(float normalizedDistT);
  /// The normalized t at which the spline passes through one of its end points; -1 for a point
  /// that is not one of them.
  float GetNormalizedTOf(const BezierPoint& point) const;
  float GetTotalDistTraveled();
  /// Unless `inWorldSpace`, relative to the spline's present rotation.
  Quat GetInterpolatedPreComputedRotation(float normalizedT, bool inWorldSpace = false);

  /// Handles for straight segments.
  void ConstructLinearPath();
  /// Handles for the smoothest curve through all points.
  void AutoConstructSpline();
  /// Handles from each point's neighbours alone.
  void AutoConstructSpline2();

  // Given a bad argument, the editing operations log an error and change nothing.
  /// Replaces all points by that many new ones, at least two.
  void Initialize(int endPointsCount);
  Ref<BezierPoint> InsertNewPointAt(int index);
  Ref<BezierPoint> DuplicatePointAt(int index);
  void RemovePointAt(int index);
  void SwapPointsAt(int index1, int index2);

  /// Marks the spline for authoring tools to draw; the game itself draws no splines.
  void DrawGizmos(Color color, int smoothness = 4);
  void HideGizmos() { drawGizmos = false; }

 private:
  VP_DESCRIBED(BezierSpline);

  /// The control points of one segment, and a t within it.
  struct Segment {
    Vec3 start, following, preceding, end;
    float u;
  };

  void WhenWoken() override;
  Segment GetSegment(float normalizedT);
  Vec3 getNormalNumericalNoisy(float t, float epsilon = 0.005f);
  void RebuildTablesFor(float asked);
  Vec3 PositionAt(int index) const { return endPoints.at(index)->GetPosition(); }
  std::vector<Vec3> SolveFirstControlPoints() const;

  std::vector<Quat> _precomputedRotations;
  std::vector<float> _precomputedDistanceBasedTs;  // the share of the length at evenly spaced t
  float _precomputedTotalDist = 0.0f;
  Color gizmoColor = Color::White();
  float gizmoStep = 0.05f;
  bool drawGizmos = false;
  std::vector<Ref<BezierPoint>> endPoints;
};

}  // namespace vp::Curvanta
