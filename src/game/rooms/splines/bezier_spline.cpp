/*
 * Evaluates the curve segment by segment and derives lengths, nearest points, travel and
 * orientation from samples of it. GetPoint and GetTangent answer the ends directly and leave the
 * interior to GetSegment, which reads the points through their revalidating getters, so both
 * follow moved points. Two tables over evenly spaced t, one of length shares and one of rotations,
 * serve the distance and rotation queries. They are filled when found empty, and the distance
 * queries also refill them when asked about 0 or less.
 */
#include "game/rooms/splines/bezier_spline.h"

#include "engine/scene/prelude.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/vector_helpers.h"

namespace vp::Curvanta {
namespace {

float StepOf(float accuracy) {
  constexpr float kFinest = 0.001f;
  constexpr float kCoarsest = 0.2f;
  // An accuracy of 50 gives steps of 0.02, while 2 is held to 0.2 and 5000 to 0.001. Zero or less
  // must not reach the division and takes the coarsest step.
  return accuracy > 0.0f ? Math::Clamp(1.0f / accuracy, kFinest, kCoarsest) : kCoarsest;
}

float SampleT(int index, int count) {
  // Dividing by count - 1 puts the last sample exactly on 1. The count must be at least 2, which
  // the callers' loops and early returns ensure.
  return static_cast<float>(index) / static_cast<float>(count - 1);
}

}  // namespace

VP_DESCRIBE(BezierSpline, Component) {
  VP_FIELDS(gizmoColor, gizmoStep, endPoints, loop, drawGizmos);
  VP_OPERATIONS(Refresh, ConstructLinearPath, AutoConstructSpline, AutoConstructSpline2);
}

void BezierSpline::WhenWoken() {
  Refresh();
  // Done only on waking: a later Refresh lists new children but does not set their ParentSpline.
  for (const Ref<BezierPoint> point : endPoints) point->ParentSpline = this;
}

void BezierSpline::Refresh() {
  endPoints.clear();
  // The order of the children is the order of the curve, and children without a point are skipped.
  for (int i = 0; i < GetTransform()->GetChildCount(); ++i) {
    const Ref<BezierPoint> point = GetTransform()->GetChild(i)->FindComponent<BezierPoint>();
    if (point) endPoints.push_back(point);
  }
}

Ref<BezierPoint> BezierSpline::operator[](int index) const {
  if (index >= 0 && index < GetCount()) return endPoints[index];
  Log::Error("Bezier index {} is out of range: {}", index, GetCount());
  return nullptr;
}

int BezierSpline::IndexOf(Ref<BezierPoint> point) const {
  const auto found = std::ranges::find(endPoints, point);
  return found != endPoints.end() ? static_cast<int>(found - endPoints.begin()) : -1;
}

BezierSpline::Segment BezierSpline::GetSegment(float normalizedT) {
  const int count = GetCount();
  // For t strictly between 0 and 1 and a list that is not empty. With four points and t = 0.5, an
  // open spline gets 1.5, halfway from point 1 to point 2; a loop gets 2.0, the start of the
  // segment from point 2 to point 3.
  const float scaled = normalizedT * static_cast<float>(loop ? count : count - 1);
  const int index = Math::TruncateToInt(scaled);
  BezierPoint& from = *endPoints[index % count];
  // The remainder closes the loop: after the last of four points, (3 + 1) % 4 leads back to point
  // 0.
  BezierPoint& to = *endPoints[(index + 1) % count];
  return {from.GetPosition(), from.GetFollowingControlPointPosition(),
          to.GetPrecedingControlPointPosition(), to.GetPosition(),
          scaled - static_cast<float>(index)};
}

float BezierSpline::GetNormalizedTOf(const BezierPoint& point) const {
  const int count = GetCount();
  const int spans = loop ? count : count - 1;
  // The last of four points answers 3 / 3 = 1 when open and 3 / 4 = 0.75 when looping. Testing
  // spans avoids 0 / 0 for a single open point, which gets -1.
  for (int index = 0; index < count && spans > 0; ++index) {
    if (endPoints[index] == &point) return static_cast<float>(index) / static_cast<float>(spans);
  }
  return -1.0f;
}

Vec3 BezierSpline::GetPoint(float normalizedT) {
  if (endPoints.empty()) Refresh();
  if (endPoints.empty()) return GetTransform()->GetPosition();
  if (normalizedT <= 0.0f) return PositionAt(0);
  // A loop ends where it began, so t = 1 is the first point again.
  if (normalizedT >= 1.0f) return PositionAt(loop ? 0 : GetCount() - 1);
  const auto [start, following, preceding, end, u] = GetSegment(normalizedT);
  const float v = 1.0f - u;
  // The four weights add up to 1; at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  return ZoExtensions::withNaNRemoved(v * v * v * start + 3.0f * v * v * u * following +
                                      3.0f * v * u * u * preceding + u * u * u * end);
}

Vec3 BezierSpline::GetTangent(float normalizedT) {
  if (endPoints.empty()) Refresh();
  if (endPoints.empty()) return Vec3::Zero();
  if (normalizedT <= 0.0f) {
    // The general formula at u = 0, where only its first term is left; the branch for t >= 1 is
    // the same at u = 1. A handle lying on its point gives a zero tangent.
    return 3.0f * (endPoints.front()->GetFollowingControlPointPosition() - PositionAt(0));
  }
  if (normalizedT >= 1.0f) {
    BezierPoint& last = *(loop ? endPoints.front() : endPoints.back());
    return 3.0f * (last.GetPosition() - last.GetPrecedingControlPointPosition());
  }
  const auto [start, following, preceding, end, u] = GetSegment(normalizedT);
  const float v = 1.0f - u;
  return 3.0f * v * v * (following - start) + 6.0f * v * u * (preceding - following) +
         3.0f * u * u * (end - preceding);
}

float BezierSpline::GetLengthApproximately(float startNormalizedT, float endNormalizedT,
                                           float accuracy) {
  // The bounds may come in either order and are cut to 0 and 1.
  const float start = Math::Max(Math::Min(startNormalizedT, endNormalizedT), 0.0f);
  const float end = Math::Min(Math::Max(startNormalizedT, endNormalizedT), 1.0f);
  const float step = StepOf(accuracy);
  float length = 0.0f;
  Vec3 previous = GetPoint(start);
  // Counted, because a step can be too small to change t.
  for (int i = 1; static_cast<float>(i) * step < 1.0f; ++i) {
    // The step is a fraction of the asked range and not of the whole spline, so a short range gets
    // as many chords as a long one.
    const Vec3 point = GetPoint(Math::Lerp(start, end, static_cast<float>(i) * step));
    // The exchange hands Distance the old point while storing the new one for the next chord.
    length += Distance(std::exchange(previous, point), point);
  }
  return length + Distance(previous, GetPoint(end));
}

Vec3 BezierSpline::FindNearestPointTo(Vec3 worldPos, float accuracy) {
  float normalizedT;
  return FindNearestPointTo(worldPos, &normalizedT, accuracy);
}

Vec3 BezierSpline::FindNearestPointTo(Vec3 worldPos, float* normalizedT, float accuracy) {
  const float step = StepOf(accuracy);
  Vec3 nearest;
  float least = Math::kInfinity;
  *normalizedT = -1.0f;
  for (float t = 0.0f; t < 1.0f; t += step) {
    const Vec3 point = GetPoint(t);
    // Squares order the samples as the distances would. The strict comparison keeps the earliest
    // of equally near samples.
    if (DistanceSquared(point, worldPos) < least) {
      least = DistanceSquared(point, worldPos);
      nearest = point;
      *normalizedT = t;
    }
  }
  return nearest;
}

Vec3 BezierSpline::MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy) {
  normalizedT = CalculateNormalizedTGivenTravelDistance(normalizedT, deltaMovement, accuracy);
  // Beyond 1 the point stays at the end, or at the first point of a loop, while `normalizedT` goes
  // on growing; wrapping it is up to the caller.
  return GetPoint(normalizedT);
}

float BezierSpline::CalculateNormalizedTGivenTravelDistance(float startNormalizedT,
                                                            float targetTravelDistance,
                                                            int accuracy) {
  // The count is a divisor below, so the list has to be filled before GetTangent would do it.
  if (endPoints.empty()) Refresh();
  // Standing still on a zero tangent would otherwise be 0 / 0.
  if (targetTravelDistance == 0.0f) return startNormalizedT;
  // By points and not by segments, so open splines are travelled slower: speeds are tuned to that.
  const float share = targetTravelDistance / static_cast<float>(GetCount());
  float t = startNormalizedT;
  for (int i = 0; i < accuracy; ++i) {
    // Re-reads the tangent at every partial step, so t advances more slowly where the curve runs
    // fast. With four points, distance 1 and a constant tangent length of 2.5, three steps of 0.25
    // / 7.5 add up to 0.1. A negative distance moves t back.
    t += share / (GetTangent(t).Length() * static_cast<float>(accuracy));
  }
  return t;
}

float BezierSpline::ComputeSplinePointDistances(int nSteps) {
  std::vector<float>& table = _precomputedDistanceBasedTs;
  table.assign(Math::Max(nSteps, 1), 0.0f);
  Vec3 previous = GetPoint(0.0f);
  for (int i = 1; i < nSteps; ++i) {
    const Vec3 point = GetPoint(SampleT(i, nSteps));
    table[i] = table[i - 1] + Distance(std::exchange(previous, point), point);
  }
  const float total = table.back();
  // Running lengths of 0, 2, 3, 4 become 0, 0.5, 0.75, 1. A spline without length gets evenly
  // rising shares instead of 0 / 0, which keeps the table usable for lookups in both directions.
  for (int i = 1; i < nSteps; ++i) table[i] = total > 0.0f ? table[i] / total : SampleT(i, nSteps);
  _precomputedTotalDist = total;
  return total;
}

void BezierSpline::RebuildTablesFor(float asked) {
  // Rebuilding uses the default sample count, so it replaces tables made with another one.
  if (asked > 0.0f && !_precomputedDistanceBasedTs.empty()) return;
  ComputeSplinePointDistances();
  ComputeRotations();
}

float BezierSpline::GetDistanceTraveledByT(float normalizedT, bool normalizedOutput) {
  RebuildTablesFor(normalizedT);
  const std::vector<float>& table = _precomputedDistanceBasedTs;
  const int last = static_cast<int>(table.size()) - 1;
  const float scaled = static_cast<float>(last) * Math::Clamp01(normalizedT);
  const int index = Math::TruncateToInt(scaled);
  // With shares 0, 0.5, 0.75, 1 and t = 0.5, scaled is 1.5 and the answer 0.625. At t = 1 the
  // index is already the last, and Min keeps the second read inside the table.
  const float share = Math::Lerp(table[index], table[Math::Min(index + 1, last)],
                                 scaled - static_cast<float>(index));
  return normalizedOutput ? share : share * _precomputedTotalDist;
}

float BezierSpline::NormalizedDistToT(float normalizedDistT) {
  RebuildTablesFor(normalizedDistT);
  const std::vector<float>& table = _precomputedDistanceBasedTs;
  // The inverse lookup: 0.625 finds 0.75 as the first larger share, so t lies halfway between 1/3
  // and 2/3, at 0.5. Starting at the second entry keeps the index from falling below 0, and a
  // share of 1 or more finds nothing and answers 1.
  const auto above = std::upper_bound(table.begin() + 1, table.end(), normalizedDistT);
  if (above == table.end()) return 1.0f;
  const int index = static_cast<int>(above - table.begin()) - 1;
  const int count = static_cast<int>(table.size());
  return Math::Lerp(SampleT(index, count), SampleT(index + 1, count),
                    Math::InverseLerp(table[index], *above, normalizedDistT));
}

float BezierSpline::GetTotalDistTraveled() {
  // Fills the distance table alone; the rotation query checks its own table.
  if (_precomputedDistanceBasedTs.empty()) ComputeSplinePointDistances();
  return _precomputedTotalDist;
}

Vec3 BezierSpline::getNormalNumericalNoisy(float t, float epsilon) {
  const Vec3 here = GetTangent(t).Normalized();
  Vec3 ahead = GetTangent(t + epsilon).Normalized();
  if (Math::Approximately(Dot(here, ahead), 0.0f)) {
    ahead = Math::Approximately(Dot(here, Vec3::Up()), 0.0f) ? Vec3::Forward() : Vec3::Up();
  }
  // Not normalized: for two nearly parallel unit tangents the length is the sine of the small
  // angle between them, and on a straight stretch it falls to zero.
  return Cross(here, ahead);
}

void BezierSpline::ComputeRotations(int nSteps) {
  // Filled before the count is checked, so even a spline with too few points leaves a table that
  // can be sampled.
  _precomputedRotations.assign(Math::Max(nSteps, 1), Quat::Identity());
  if (GetCount() < 2) {
    Log::Warning("Count is bad {}; falling back to identity quaternions", GetCount());
    return;
  }
  Vec3 previous = GetTangent(0.0f).Normalized();
  Vec3 up = getNormalNumericalNoisy(0.0f).Normalized();
  // A straight start has no normal.
  if (up == Vec3::Zero()) up = Quat::LookRotation(previous) * Vec3::Up();
  _precomputedRotations[0] = Quat::LookRotation(previous, up);
  for (int i = 1; i < nSteps; ++i) {
    const Vec3 tangent = GetTangent(SampleT(i, nSteps));
    const float alignment = Dot(previous.Normalized(), tangent.Normalized());
    if (!Math::Approximately(alignment, 0.0f)) {
      // Turns `up` by the smallest rotation that takes the old tangent to the new one, so no roll
      // is added: a curve in a level plane keeps a vertical `up`. The sign reverses it when the
      // tangent turns by more than 90 degrees between samples. At a right angle or a zero tangent,
      // `up` is carried over unchanged.
      up = (Quat::FromTo(previous, tangent) * up).Normalized() * Math::Sign(alignment);
    }
    previous = tangent;
    _precomputedRotations[i] = Quat::LookRotation(tangent, up);
  }
}

Quat BezierSpline::GetInterpolatedPreComputedRotation(float normalizedT, bool inWorldSpace) {
  if (_precomputedRotations.empty()) ComputeRotations();
  // Written so that a NaN fails the comparison and reads as 0.
  const float t = normalizedT > 0.0f ? Math::Min(normalizedT, 1.0f) : 0.0f;
  const Quat world = ZoUtil::SmoothSampleQuaternionArray(_precomputedRotations, t);
  // The table holds world rotations; multiplying by the inverse from the left takes the spline's
  // own rotation out of them.
  return inWorldSpace ? world : GetTransform()->GetRotation().Inverse() * world;
}

}  // namespace vp::Curvanta
