// The tail: the tread path that keeps the body on the ground, and the segments that run along it.

#include <cmath>
#include <limits>

#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/math/interpolation.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

namespace {

using ZoUtil::EaseExp;
using Ease = ZoUtil::EasingFunctions;

// With a length of 50 the ray covers 25 metres above the point and 25 below, so ground that has
// risen above the tail is still found.
constexpr float kGroundRayLift = 25.0f;
constexpr float kGroundRayLength = 50.0f;
/// How fast ground points without ground, and the steering, settle, per second.
constexpr float kSettleSpeed = 2.0f;
constexpr float kDirtPerSecond = 30.0f;
/// A row must travel this far in one step to throw up dirt.
constexpr float kDirtMinTravel = 0.1f;
// In spline parameter t, not in metres.
constexpr float kTangentStep = 0.01f;
/// Degrees of lean per metre that a row is lifted.
constexpr float kRowLeanPerMetre = 5.0f;

// Zero counts as positive.
float SignOf(float value) { return value < 0.0f ? -1.0f : 1.0f; }

}  // namespace

VP_DESCRIBE(BoardMechBody::TailController::TailSegment) {
  VP_FIELDS(IsLeft, SegTransform, SplineT, SplineDist, treadTrigger, spikeTrigger, meshFilter);
}

VP_DESCRIBE(BoardMechBody::TailController) {
  VP_FIELDS(TailOrigin, TailSpline, LeftTailTemplate, RightTailTemplate, TailSegmentWidth,
            TailSegmentLength, TailSegmentXSpacingFront, TailSegmentXSpacingBack,
            TailSegmentZSpacing, TailSegmentEndZSpacing, TailToGroundCushion,
            TailDeltaExtrapolation, SteerCompXDispl, SteerCompZDispl, SpeedCompZDispl,
            SpeedCompYDispl, SlopeCompDispl, SlopeCompSpeed, LiftDispl, FrontGroundPoint,
            BackGroundPoint, LeftTailParent, RightTailParent, AmbientTailMovementSource,
            minSplineDist, maxSplineDist, LeftSegments, RightSegments, generatedGeo, MaxSpeed);
}

// The triggers and mesh come from the template component on the copied segment, which must not be
// null.
BoardMechBody::TailController::TailSegment::TailSegment(bool isLeft, Ref<Transform> segTransform,
                                                        float splineT, float splineDist,
                                                        Ref<BoardMechTreadTemplate> treadTemplate)
    : IsLeft(isLeft),
      SegTransform(segTransform),
      SplineT(splineT),
      SplineDist(splineDist),
      treadTrigger(treadTemplate->treadTrigger),
      spikeTrigger(treadTemplate->spikeTrigger),
      meshFilter(treadTemplate->mesh) {}

// Needs charController, so Initialize or GenerateTail has to run before anything that works in the
// root's space.
Transform& BoardMechBody::TailController::Root() const { return *charController->CharacterRoot; }

Ref<Curvanta::BezierPoint> BoardMechBody::TailController::PointAt(int index) const {
  return (*TailSpline)[index];
}

// Gap between the two rows at t, changing from the front value to the back value along the eased
// curve.
float BoardMechBody::TailController::XSpacing(float t) const {
  return Math::Lerp(TailSegmentXSpacingFront, TailSegmentXSpacingBack,
                    EaseExp(t, Ease::EaseOut, 3.0f));
}

// Records the spline's rest shape, on which FollowGround and BendSpline build each step. It must
// run while the spline still has that shape, and after the segments exist, since their scale is
// read here too.
void BoardMechBody::TailController::Initialize(Ref<BoardMechBody> body) {
  charController = body;
  if (!TailSpline) return;
  TailSpline->ComputeSplinePointDistances(Curvanta::BezierSpline::kTableSamples);
  TailSpline->ComputeRotations(Curvanta::BezierSpline::kTableSamples);
  const int count = TailSpline->GetCount();
  frontGroundInd = TailSpline->IndexOf(FrontGroundPoint);
  backGroundInd = TailSpline->IndexOf(BackGroundPoint);
  // Guarantees at least two ground points. BendSpline relies on this when it extrapolates from the
  // last two, and it also keeps count - 1 above zero.
  if (frontGroundInd < 0 || backGroundInd <= frontGroundInd) {
    Fail("the tail's front ground point must be on its spline, before the back one");
  }
  // Turns the index into t, counting each stretch between points as equal: index 2 of 9 points
  // gives 2 / 8 = 0.25.
  frontGroundT = static_cast<float>(frontGroundInd) / static_cast<float>(count - 1);
  backGroundT = static_cast<float>(backGroundInd) / static_cast<float>(count - 1);
  groundPtInds.clear();
  for (int k = frontGroundInd; k <= backGroundInd; ++k) groundPtInds.push_back(k);
  groundPtDeltas.assign(groundPtInds.size(), Vec3::Zero());
  groundXNormals.assign(groundPtInds.size(), 0.0f);
  defSplinePoss.clear();
  defSplineDirs.clear();
  defSplineRots.clear();
  for (int j = 0; j < count; ++j) {
    const Vec3 own = PointAt(j)->GetLocalPosition();
    defSplinePoss.push_back(own);
    defSplineRots.push_back(PointAt(j)->GetLocalRotation());
    // The last point has no successor and uses the one before it. BendSpline picks the neighbour
    // in the same way, so the two directions can be compared.
    const int other = j + 1 < count ? j + 1 : j - 1;
    defSplineDirs.push_back(PointAt(other)->GetLocalPosition() - own);
  }
  if (!LeftSegments.empty()) defSegScale = LeftSegments.front().SegTransform->GetLocalScale();
  defTailOrigin = Root().InverseTransformPoint(TailOrigin->GetPosition());
}

// Rebuilds both tread rows along the spline. Earlier segments are destroyed first, so it can be
// run again; references to old segments do not survive that.
void BoardMechBody::TailController::GenerateTail(Ref<BoardMechBody> body) {
  charController = body;
  if (!generatedGeo)
    generatedGeo = ZoExtensions::EmptyChild(*body->GetTransform(), "Generated (Tail)");
  LeftSegments.clear();
  RightSegments.clear();
  const Ref<Transform> container = generatedGeo->GetTransform();
  ZoExtensions::DestroyChildren(*generatedGeo);
  LeftTailTemplate->GetSceneObject()->SetActive(true);
  RightTailTemplate->GetSceneObject()->SetActive(true);

  const Bounds left = LeftTailTemplate->mesh->GetLocalBounds();
  const Bounds right = RightTailTemplate->mesh->GetLocalBounds();
  const float depth = Math::Max(left.extents.z, right.extents.z) * 2.0f;
  const float width = Math::Max(left.extents.x, right.extents.x) * 2.0f;

  TailSpline->ComputeRotations(Curvanta::BezierSpline::kTableSamples);
  const float length =
      TailSpline->ComputeSplinePointDistances(Curvanta::BezierSpline::kTableSamples);
  // Rounds to a whole number of segments, then stretches them to fill the path. For a length of
  // 100, spacing 1, segment length 4 and end spacing 1, there are 20 segments of (100 - 21) / 20 =
  // 3.95 each.
  const int count =
      static_cast<int>(std::nearbyint(length / (TailSegmentZSpacing + TailSegmentLength)));
  // Below two, the spacing in the loop would divide by zero.
  if (count < 2) Fail("the tail's spline is too short for two segments a side");
  const float segLen = (length - (TailSegmentZSpacing * static_cast<float>(count - 1) +
                                  2.0f * TailSegmentEndZSpacing)) /
                       static_cast<float>(count);
  // Centres of the first and last segment. PlaceSegment also uses these bounds to shrink segments
  // near the ends.
  minSplineDist = TailSegmentEndZSpacing + segLen / 2.0f;
  maxSplineDist = length - (segLen / 2.0f + TailSegmentEndZSpacing);

  // Each segment takes the up direction of the one before as its reference, which keeps the rows
  // from flipping over where the path curls round.
  Vec3 upReference = Root().GetUp() - Root().GetForward();
  for (int i = 0; i < count; ++i) {
    // Spaced by distance and then converted to t, because equal steps in t need not be equal steps
    // along the curve.
    const float d = Math::Lerp(minSplineDist, maxSplineDist,
                               static_cast<float>(i) / static_cast<float>(count - 1));
    const float t = TailSpline->NormalizedDistToT(d / length);
    const Vec3 p = TailSpline->GetPoint(t);
    const Quat rotation = Quat::LookRotation(
        TailSpline->GetInterpolatedPreComputedRotation(t) * Vec3::Forward(), upReference);
    upReference = rotation * Vec3::Up();
    const float xs = XSpacing(t);
    for (const bool isLeft : {true, false}) {
      const Ref<BoardMechTreadTemplate> source = isLeft ? LeftTailTemplate : RightTailTemplate;
      const Ref<SceneObject> copy = Instantiate(source->GetSceneObject());
      Transform& segment = *copy->GetTransform();
      segment.SetLocalScale({TailSegmentWidth / width, 1.0f, segLen / depth});
      segment.SetPosition(p);
      segment.SetRotation(rotation);
      // Half the gap plus half the width from the centre line: a gap of 6 and a width of 4 put the
      // centres 5 out and the inner edges 3 out.
      segment.Translate(segment.GetRight() *
                        ((isLeft ? 1.0f : -1.0f) * (xs + TailSegmentWidth) * 0.5f));
      segment.SetParent(container);
      const Ref<BoardMechTreadTemplate> made = copy->FindComponent<BoardMechTreadTemplate>();
      (isLeft ? LeftSegments : RightSegments)
          .emplace_back(isLeft, copy->GetTransform(), t, d, made);
    }
  }
  LeftTailTemplate->GetSceneObject()->SetActive(false);
  RightTailTemplate->GetSceneObject()->SetActive(false);
}

// Advances the tail by one step. UpdateMove sets MovementVector just before and moves the root
// with it afterwards, so the limit to length 1 is applied even when there is no spline.
void BoardMechBody::TailController::Update() {
  if (MovementVector.LengthSquared() > 1.0f) MovementVector = MovementVector.Normalized();
  if (!TailSpline) return;
  const float deltaTime = Time::Delta();
  Vec2 sway;
  if (AmbientTailMovementSource) {
    const Vec3 local = AmbientTailMovementSource->GetLocalPosition();
    sway = {local.x, local.z};
  }
  // Eased first, because FollowGround and BendSpline read it through GetTailAdjust. The bend then
  // needs this step's ground heights, and the segments need the bent spline and the new row
  // speeds.
  steeringCompensation =
      Lerp(steeringCompensation, MovementVector + sway, kSettleSpeed * deltaTime);
  FollowGround(deltaTime);
  BendSpline();
  UpdateRowSpeeds(deltaTime);

  const float length = TailSpline->GetTotalDistTraveled();
  for (TailSegment& segment : LeftSegments) PlaceSegment(segment, length);
  for (TailSegment& segment : RightSegments) PlaceSegment(segment, length);

  const float lastSlope = groundXNormals.back() * SlopeCompDispl;
  // The sideways slope raises one row by as much as it lowers the other.
  LeftTailParent->SetLocalPosition(Vec3::Up() * (leftLift + lastSlope));
  RightTailParent->SetLocalPosition(Vec3::Up() * (rightLift - lastSlope));
  for (const Ref<Transform>& parent : {LeftTailParent, RightTailParent}) {
    parent->SetLocalRotation(
        Quat::AngleAxis(kRowLeanPerMetre * parent->GetLocalPosition().y, Vec3::Right()));
  }

  const float time = Time::Now();
  const auto puff = static_cast<int64_t>(std::floor(kDirtPerSecond * time));
  // Emits when the puff number changes, at most once per step however long it was. At time 1.0
  // with a step of 0.02 the number goes from 29 to 30, and even numbers belong to the left row.
  if (puff != static_cast<int64_t>(std::floor(kDirtPerSecond * (time - deltaTime)))) {
    EmitDirt(puff % 2 == 0);
  }
}

// Sets the ground points to the terrain and carries the root on the first of them. The order is
// front to back, because moving the root affects the later casts and a point without ground looks
// to the one before it.
void BoardMechBody::TailController::FollowGround(float deltaTime) {
  Transform& root = Root();
  const float slopeRate = deltaTime * SlopeCompSpeed;
  for (size_t i = 0; i < groundPtInds.size(); ++i) {
    // Kept because the slot is overwritten before the hit is known, and a hit has to ease from the
    // previous slope.
    const float old = groundXNormals[i];
    groundPtDeltas[i] = Vec3::Zero();
    groundXNormals[i] = Math::Lerp(old, 0.0f, slopeRate);
    const std::optional<RayHit> hit = CastForGround(static_cast<int>(i));
    // Only the front point decides whether the body counts as grounded.
    if (i == 0) isGrounded = hit.has_value();
    const int k = groundPtInds[i];
    const Vec3 rest = defSplinePoss[k];
    const Ref<Curvanta::BezierPoint> point = PointAt(k);
    const Ref<Transform> minimum = charController->minimumYLocator;
    if (hit) {
      // Height in the root's space, like the rest positions, with the cushion holding the tread
      // off the surface.
      float h = root.InverseTransformPoint(hit->point).y + TailToGroundCushion;
      if (i == 0) {
        // The front point keeps its rest height, and the body rides on it.
        float y = h + root.GetPosition().y - rest.y;
        // With the root at 10, the rest height at -8 and h at -8.5, the root goes to 9.5, which
        // leaves the front point at 1.5 over ground at 1. The locator sets a floor below which the
        // body does not sink.
        if (minimum) y = Math::Max(y, minimum->GetPosition().y);
        Vec3 position = root.GetPosition();
        position.y = y;
        root.SetPosition(position);
        h = rest.y;
      }
      // Only the height follows the ground; x and z stay at rest, so the point does not drift
      // along the slope.
      point->SetLocalPosition({rest.x, h, rest.z});
      groundPtDeltas[i] = point->GetLocalPosition() - rest;
      // The normal's x in the root's space is the sideways slope, zero on ground that is level
      // across the body.
      groundXNormals[i] = Math::Lerp(old, root.InverseTransformDirection(hit->normal).x, slopeRate);
    } else {
      const Vec3 targetDelta = i == 0 ? Vec3::Zero() : groundPtDeltas[i - 1];
      const float targetSlope = i == 0 ? 0.0f : groundXNormals[i - 1];
      groundPtDeltas[i] = Lerp(groundPtDeltas[i], targetDelta, kSettleSpeed * deltaTime);
      groundXNormals[i] = Math::Lerp(groundXNormals[i], targetSlope, kSettleSpeed * deltaTime);
      point->SetLocalPosition(rest + groundPtDeltas[i]);
      // Without ground the root is only ever lifted to the floor, not lowered here.
      if (i == 0 && minimum && root.GetPosition().y <= minimum->GetPosition().y) {
        Vec3 position = root.GetPosition();
        position.y = minimum->GetPosition().y;
        root.SetPosition(position);
      }
    }
  }
}

// Completes the shape after FollowGround has set the ground points: points ahead return to rest,
// points behind continue the trend of the ground, and then all receive the steering offset. As
// every position is rewritten each step, that offset does not add up.
void BoardMechBody::TailController::BendSpline() {
  const int count = TailSpline->GetCount();
  const size_t last = groundPtDeltas.size() - 1;
  // Goes past the last ground point by TailDeltaExtrapolation times the last difference: heights
  // of 1 and 1.5 with a factor of 2 give 2.5.
  const Vec3 backDelta =
      LerpUnclamped(groundPtDeltas[last - 1], groundPtDeltas[last], TailDeltaExtrapolation + 1.0f);
  for (int j = 0; j < frontGroundInd; ++j) PointAt(j)->SetLocalPosition(defSplinePoss[j]);
  for (int j = backGroundInd + 1; j < count; ++j) {
    PointAt(j)->SetLocalPosition(defSplinePoss[j] + backDelta);
  }
  for (int j = 0; j < count; ++j) {
    const Ref<Curvanta::BezierPoint> point = PointAt(j);
    point->SetLocalPosition(point->GetLocalPosition() + GetTailAdjust(j));
  }
  // A separate loop, because each direction needs the neighbour's final position.
  for (int j = 0; j < count; ++j) {
    const int other = j + 1 < count ? j + 1 : j - 1;
    const Ref<Curvanta::BezierPoint> point = PointAt(j);
    const Vec3 now = PointAt(other)->GetLocalPosition() - point->GetLocalPosition();
    // From the rest rotation each step, so that the turn does not build up.
    point->SetLocalRotation(Quat::FromTo(defSplineDirs[j], now) * defSplineRots[j]);
  }
}

// Splits drive and turn into two row speeds, as on a tracked vehicle, and works out how far the
// slower row lifts.
void BoardMechBody::TailController::UpdateRowSpeeds(float deltaTime) {
  float l = MovementVector.y - MovementVector.x;
  float r = MovementVector.y + MovementVector.x;
  // Dividing by the spread keeps both rows within -1 to 1: input (0.6, 0.8) gives 0.2 and 1.4,
  // then about 0.14 and 1. Zero input is left out, as it has no direction.
  if (MovementVector != Vec2()) {
    const Vec2 n = MovementVector.Normalized();
    const float spread = std::abs(n.x) + std::abs(n.y);
    l /= spread;
    r /= spread;
  }
  const float el = EaseExp(std::abs(l), Ease::EaseOut, 4.0f);
  const float er = EaseExp(std::abs(r), Ease::EaseOut, 4.0f);
  const float hi = Math::Max(el, er);
  const float lo = Math::Min(el, er);
  // Keeps the ratios below from being zero divided by zero when both rows stand still.
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  const float rate = deltaTime * SlopeCompSpeed;
  // Zero for the faster row. With eased speeds of 0.8 and 0.4 the slower row aims for 0.4 * (1 -
  // 0.5) = 0.2.
  rightLiftAmt =
      Math::Lerp(rightLiftAmt, (hi - lo) * (1.0f - Math::Clamp01(er / (hi + kTiny))), rate);
  leftLiftAmt =
      Math::Lerp(leftLiftAmt, (hi - lo) * (1.0f - Math::Clamp01(el / (hi + kTiny))), rate);
  rightLift = rightLiftAmt * LiftDispl;
  leftLift = leftLiftAmt * LiftDispl;
  // Distance for this step, already multiplied by the step's time, so PlaceSegment adds it as it
  // is. The sign comes back here because the easing worked on magnitudes.
  leftSpeed = el * SignOf(l) * MaxSpeed * deltaTime;
  rightSpeed = er * SignOf(r) * MaxSpeed * deltaTime;
}

// Moves one segment along the path, wraps it at the ends and poses it on the bent spline.
void BoardMechBody::TailController::PlaceSegment(TailSegment& segment, float length) {
  Transform& root = Root();
  Transform& transform = *segment.SegTransform;
  segment.SplineDist += segment.IsLeft ? leftSpeed : rightSpeed;
  // Keeps the overshoot, so the spacing within the row survives the wrap: at length 100, 100.5
  // becomes 0.5. One correction is enough only while a step is shorter than the path.
  if (segment.SplineDist > length) segment.SplineDist -= length;
  if (segment.SplineDist < 0.0f) segment.SplineDist += length;
  const float t = TailSpline->NormalizedDistToT(segment.SplineDist / length);
  segment.SplineT = t;
  const float xs = XSpacing(t);
  const Vec3 p = TailSpline->GetPoint(t);
  // Steps back in the second half so that the sample stays on the spline, and the same sign turns
  // the difference forward again.
  const float e = t < 0.5f ? 1.0f : -1.0f;
  const Vec3 tangent = (TailSpline->GetPoint(t + kTangentStep * e) - p) * e;
  // Up in the middle of the path, backward at its start and forward at its end, so the treads turn
  // over where the tail rolls up.
  const Vec3 upAxis =
      Lerp(Vec3::Up(), Vec3::Forward() * (t < 0.5f ? -1.0f : 1.0f), 2.0f * std::abs(t - 0.5f));
  transform.SetLocalRotation(Quat::LookRotation(root.InverseTransformDirection(tangent), upAxis));
  const float side = segment.IsLeft ? 1.0f : -1.0f;
  // Uses the right axis of the rotation just set, so the rotation must come first.
  transform.SetPosition(p + transform.GetRight() * (side * (xs + TailSegmentWidth) * 0.5f));
  // Shrinks a segment to nothing at both ends, which hides the jump when it wraps. With
  // minSplineDist at 3, a segment at 1.5 shows at half size.
  const float shown =
      Math::Clamp01(segment.SplineDist / minSplineDist) *
      (1.0f - Math::Clamp01((segment.SplineDist - maxSplineDist) / (length - maxSplineDist)));
  Vec3 scale = defSegScale * shown;
  // The width stays full; only height and length shrink.
  scale.x = defSegScale.x;
  transform.SetLocalScale(scale);
  const float slope =
      ZoUtil::SmoothSampleArray(groundXNormals, Math::InverseLerp(frontGroundT, backGroundT, t));
  const float lift = segment.IsLeft ? leftLift : rightLift;
  // Lift and slope fade in from the start of the path and apply fully from t = 0.5 on.
  transform.Translate(Vec3::Up() *
                      ((lift + SlopeCompDispl * slope * side) * Math::Clamp01(2.0f * t)));
}

// Casts from the rest position plus the steering offset rather than from the point's current
// place, so the height found in one step does not shift the next ray.
std::optional<RayHit> BoardMechBody::TailController::CastForGround(int groundPtIndex) {
  const int k = groundPtInds[groundPtIndex];
  const Vec3 start =
      Root().TransformPoint(defSplinePoss[k] + GetTailAdjust(k)) + Vec3::Up() * kGroundRayLift;
  RayHit hit;
  if (!charController->GroundRaycast(Ray(start, Vec3::Down()), hit, kGroundRayLength)) return {};
  return hit;
}

// Offset of a spline point from its rest or ground position, in the root's space. It is used both
// to aim the ground ray and to bend the spline, so the two agree on where the point is.
Vec3 BoardMechBody::TailController::GetTailAdjust(int splinePointIndex) const {
  const BoardMechBody& body = *charController;
  const int count = static_cast<int>(defSplinePoss.size());
  const auto j = static_cast<float>(splinePointIndex);
  Vec3 v;
  if (splinePointIndex > 0) {
    // Zero at point 1 and one at the last: point 3 of 6 gives 2 / 4 = 0.5. The higher power below
    // keeps the speed offset mostly in the tail's end, while steering bends it from further
    // forward.
    const float a = count > 2 ? Math::Clamp01((j - 1.0f) / static_cast<float>(count - 2)) : 0.0f;
    const float e1 = EaseExp(a, Ease::EaseIn, 1.5f);
    const float e6 = EaseExp(a, Ease::EaseIn, 6.0f);
    const Vec2 steer = steeringCompensation;
    v = (Vec3::Right() * (steer.x * SteerCompXDispl) +
         Vec3::Forward() * (std::abs(steer.x) * SteerCompZDispl)) *
            e1 +
        (Vec3::Forward() * (steer.y * SpeedCompZDispl) + Vec3::Up() * (steer.y * SpeedCompYDispl)) *
            e6;
  }
  // A fully stunned tail keeps a quarter of its steering and speed offset.
  v *= 1.0f - 0.75f * body.StunnedAmount;
  const float beforeFront = frontGroundInd > 0 && splinePointIndex < frontGroundInd
                                ? j / static_cast<float>(frontGroundInd)
                                : 1.0f;
  // Pushes the tail back by the amount PoseSpineRoot lowers the spine, growing from nothing at
  // point 0 to all of it at the front ground point.
  v += Vec3::Back() * (body.StunnedAmount * body.StunnedLowerAmount * beforeFront);
  const float originShare = splinePointIndex < frontGroundInd ? 1.0f - beforeFront : 0.0f;
  // Ties the first points to TailOrigin as it moves with the body: point 0 follows in full, the
  // front ground point and those behind it not at all.
  v += (Root().InverseTransformPoint(TailOrigin->GetPosition()) - defTailOrigin) * originShare;
  return v;
}

// Throws up one puff at a random place between the front and back ground points, stronger the
// faster that row runs.
void BoardMechBody::TailController::EmitDirt(bool left) {
  const float r = Random::Value();
  const float t = Math::Lerp(frontGroundT, backGroundT, r);
  const float travel = left ? leftSpeed : rightSpeed;
  if (std::abs(travel) < kDirtMinTravel) return;
  // A travel of 0.55 gives 0.5, halfway between the weakest and the strongest puff.
  const float q = Math::InverseLerp(kDirtMinTravel, 1.0f, std::abs(travel));
  // The same random number picked the place along the path, so the slope belongs to that place.
  const float slope = ZoUtil::SmoothSampleArray(groundXNormals, r);
  const float lift =
      ((left ? leftLift : rightLift) + (left ? -1.0f : 1.0f) * slope * SlopeCompDispl) *
      Math::Clamp01(2.0f * t);
  const Vec3 side = Root().GetRight() * (left ? 1.0f : -1.0f);
  Vec3 p = TailSpline->GetPoint(t);
  const float e = t < 0.5f ? 1.0f : -1.0f;
  // The row's direction of travel decides which way along the path the dirt flies; the side and up
  // parts throw it outward and clear of the ground.
  const Vec3 dir = (TailSpline->GetPoint(t + kTangentStep * e) - p) * (e * SignOf(travel)) + side +
                   Vec3::Up() * (0.5f * Math::Max(0.0f, lift) + 0.25f);
  p += side * ((XSpacing(t) + TailSegmentWidth + Math::Lerp(5.0f, 25.0f, q)) * 0.5f) +
       Vec3::Up() * (Math::Max(0.0f, lift) * 3.0f);
  VPParticleManager::PlayParticle(charController, ParticleTypes::BoardMechTreadDirt, p,
                                  Quat::LookRotation(dir, Vec3::Up()), VPSpaces::World,
                                  Math::Lerp(0.25f, 1.0f, q), Math::Lerp(0.2f, 1.0f, q));
}

}  // namespace vp
