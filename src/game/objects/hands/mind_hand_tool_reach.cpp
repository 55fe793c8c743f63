/*
 * Finds the object that a hand points at and draws it in along a curved beam. ScanForObjects
 * sweeps a capsule ahead of the hand and leaves its pick in closestObject and closestPoint, which
 * PullClosestObject then steers toward the hand until it can be grabbed. The pull and the rings of
 * DrawBeam follow one curve, from pullTarget over GetBeamBend to the hand, and pullLerp is the
 * object's progress along it. ShowBeam has to come before both, as it sets pullTarget, and
 * MakeRings before ShowBeam, as it makes the rings and their spacing.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/math/bezier_util.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/objects/hands/grab_tool_values.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr float kHighlightPulse = 0.2f;

// What a candidate scores for.
constexpr float kNearnessScore = 8.0f;
constexpr float kAimScore = 3.0f;
constexpr float kIncumbentScore = 0.3f;
constexpr float kInsideScore = 10.0f;
constexpr float kTouchingScore = 4.0f;
// Squared to match distanceSquared, so touching means within about 0.09 units.
constexpr float kTouchingDistanceSquared = 0.008f;

constexpr float Cubed(float value) { return value * value * value; }

/// The projection is taken without its sign: a point behind `a` maps as far in front of it.
Vec3 NearestPointOnSegment(Vec3 a, Vec3 b, Vec3 point) {
  const Vec3 direction = (b - a).Normalized();
  // Capped at the segment's length: with b 3 units from a, a point that projects to 5 gives b.
  return a + direction * Math::Min(Math::Abs(Dot(point - a, direction)), Distance(a, b));
}

}  // namespace

float MindHandTool::GetCastRadiusScaleIndependent() const {
  return _castRadius * GetTransform()->GetLossyScale().x *
         (MechControlCenter::IsPlayerInControlArea ? 2.0f : 1.0f);
}

float MindHandTool::GetCastLengthScaleIndependent() const {
  return _castLength * GetTransform()->GetLossyScale().x *
         (MechControlCenter::IsPlayerInControlArea ? 4.0f : 1.0f);
}

float MindHandTool::GetPullDistance() const {
  return _pullDistance * GetTransform()->GetLossyScale().x;
}

void MindHandTool::ScanForObjects(float scanDistance) {
  const Vec3 hand = GetPosition();
  const float radius = GetCastRadiusScaleIndependent();
  const int count =
      Physics::OverlapCapsule(hand, hand + GetTransform()->GetForward() * scanDistance, radius,
                              _overlapResults, _grabLayerMask, Triggers::Include);
  // closestObject still holds the last scan's pick while FindGrabTarget runs, which is how the
  // incumbent gets its bonus.
  closestObject = FindGrabTarget(hand, scanDistance, radius, count);
  if (closestObject == lastHighlightedObject) return;

  // Progress belongs to one object, so a new target starts its pull from the beginning.
  pullLerp = 0.0f;
  if (lastHighlightedObject) lastHighlightedObject->OnHighlightExit(*this);
  if (closestObject && !closestObject->IsGrabbedByPlayer()) {
    closestObject->OnHighlightEnter(*this);
    HandleTriggeredHapticThing(kHighlightPulse);
  }
  lastHighlightedObject = closestObject;
}

// Scores each collider, not each object, so an object with several competes with its best one.
// Besides returning the winner it writes closestPoint, which keeps its old value when nothing
// qualifies.
Ref<VPObject> MindHandTool::FindGrabTarget(Vec3 castPosition, float scanDistance, float scanRadius,
                                           int count) {
  const float reachSquared = (scanDistance + scanRadius) * (scanDistance + scanRadius);
  const Vec3 forward = GetTransform()->GetForward();
  Ref<VPObject> best;
  float bestScore = -Math::kInfinity;
  for (Ref<Collider> collider : std::span(_overlapResults).first(count)) {
    const Ref<VPObject> object = VPObject::TryGetObjectByGrabbableCollider(collider);
    if (!object || !object->rb || !object->IsNewGrabValid(*this)) continue;

    const Vec3 point = collider->ClosestPoint(castPosition);
    const float distanceSquared = DistanceSquared(castPosition, point);
    // Cubing makes nearness fall off fast: at half the reach and straight ahead, 8 * 0.75^3 + 3
    // gives 6.375, against 11 for a point almost at the hand.
    float score = kNearnessScore * Cubed(Math::Clamp01(1.0f - distanceSquared / reachSquared)) +
                  kAimScore * Math::Clamp01(Dot(forward, (point - castPosition).Normalized()));
    if (object == closestObject) score += kIncumbentScore;
    // The closest point is the hand itself when the hand is inside the collider. The touching
    // bonus then applies too, 14 in all, which outweighs any object farther off.
    if (point == castPosition) score += kInsideScore;
    if (distanceSquared < kTouchingDistanceSquared) score += kTouchingScore;
    if (score <= bestScore) continue;
    best = object;
    bestScore = score;
    closestPoint = point;
  }
  return best;
}

bool MindHandTool::HasComeWithinReach(Vec3 point) const {
  // Along its whole way since the last frame, so that a fast object cannot slip past.
  const Vec3 hand = GetPosition();
  return Distance(hand, NearestPointOnSegment(previousClosestPoint, point, hand)) <
         GetCastLengthScaleIndependent();
}

Vec3 MindHandTool::GetBeamBend() const {
  return GetPosition() + GetTransform()->GetForward() * (GetPullDistance() * 0.5f);
}

void MindHandTool::PullClosestObject() {
  constexpr float kLostObjectDamping = 0.1f;
  constexpr float kFirstPullLerp = 0.05f;
  constexpr float kFinalBoost = 10.0f;

  const Vec3 hand = GetPosition();
  // The scan has moved on from the object under pull. It is grabbed if it got here anyway, and
  // otherwise slowed to a tenth, so that it does not fly on at full pull speed.
  if (previousClosestObject && previousClosestObject != closestObject) {
    VPObject& lost = *previousClosestObject;
    if (HasComeWithinReach(lost.GetClosestPointOnColliders(hand))) return Grab(lost);
    lost.rb->SetVelocity(lost.rb->GetVelocity() * kLostObjectDamping);
    pullLerp = 0.0f;
  }
  if (!closestObject) {
    pullLerp = 0.0f;
    previousClosestObject = nullptr;
    return;
  }
  VPObject& object = *closestObject;
  // An object without physics cannot be steered, so it is grabbed at once. For the others,
  // pullLerp above zero means an earlier call has pulled this same object, so previousClosestPoint
  // is a point on it and not on another.
  if (!object.usePhysics || (pullLerp > 0.0f && HasComeWithinReach(closestPoint))) {
    return Grab(object);
  }

  pullLerp = Math::Clamp(pullLerp, kFirstPullLerp, 1.0f);
  const Vec3 toGoal = BezierUtil::GetPoint(pullTarget, GetBeamBend(), hand, pullLerp) -
                      object.GetTransform()->GetPosition();
  // Falls to zero when the goal lies behind the object as seen from the hand, so an object ahead
  // of its goal is not pushed back out.
  const float homeward = Math::Clamp01(Dot((hand - pullTarget).Normalized(), toGoal.Normalized()));
  // The boost comes late: the factor is 2.25 at a pullLerp of 0.5 and 11 at 1.
  const Vec3 velocity = toGoal * (pullStrength * (1.0f + kFinalBoost * Cubed(pullLerp)) * homeward);
  object.rb->SetVelocity(velocity);
  object.OnMindHandPull(*this, velocity);

  previousClosestPoint = closestPoint;
  previousClosestObject = closestObject;
  pullLerp += physicsLerpSpeed * Time::Delta() * triggerValue;
}

void MindHandTool::MakeRings() {
  ringLerps.resize(Math::Max(fxAmount, 0));
  // Amount over distance, as tuned; it only places the rings for the beam's first frame.
  fxSpacing = static_cast<float>(fxAmount) / GetPullDistance();
  for (int i = 1; i < fxAmount; ++i) {
    const Ref<Transform> ring =
        VPSceneManager::Instantiate(*GetSceneObject(), grabFX, grabFX->GetTransform()->GetParent(),
                                    currentSpace)
            ->GetTransform();
    ring->SetLocalPosition(Vec3::Forward() * (fxSpacing * static_cast<float>(i)));
    grabRings.push_back(ring);
  }
  HideBeam();
}

void MindHandTool::ShowBeam() {
  const Vec3 hand = GetPosition();
  const Vec3 forward = GetTransform()->GetForward();
  // DrawBeam and PullClosestObject read this point without moving it, so the beam bends as the
  // hand turns away from where it was shown.
  pullTarget = hand + forward * GetPullDistance();
  for (size_t i = 0; i < grabRings.size(); ++i) {
    ringLerps[i] = static_cast<float>(i) / static_cast<float>(ringLerps.size());
    grabRings[i]->GetSceneObject()->SetActive(true);
    grabRings[i]->SetPose(hand + forward * (static_cast<float>(i + 1) * fxSpacing),
                          Quat::LookRotation(hand - pullTarget));
  }
}

void MindHandTool::DrawBeam() {
  constexpr float kSwellAtObject = 0.5f;
  const Vec3 hand = GetPosition();
  const Vec3 bend = GetBeamBend();
  for (size_t i = 0; i < grabRings.size(); ++i) {
    float& phase = ringLerps[i];
    phase += Time::Delta() * ringMoveSpeed * triggerValue;
    // Subtracting, rather than setting to zero, keeps the overshoot and with it the spacing
    // between rings.
    if (phase >= 1.0f) phase -= 1.0f;

    const float t = GrabToolValues::ringPosCurve.Evaluate(phase);
    grabRings[i]->SetPose(BezierUtil::GetPoint(pullTarget, bend, hand, t),
                          Quat::LookRotation(BezierUtil::GetVelocity(pullTarget, bend, hand, t)));
    float size = GrabToolValues::fxCurve.Evaluate(Math::Clamp01(phase));
    // A ring level with the object grows by the full 0.5, one half the curve away by only 0.0625.
    if (closestObject) size += kSwellAtObject * Cubed(1.0f - Math::Abs(phase - pullLerp));
    grabRings[i]->SetLocalScale(Vec3::Splat(size));
  }
}

void MindHandTool::HideBeam() {
  for (Ref<Transform> ring : grabRings) ring->GetSceneObject()->SetActive(false);
  // Ends the pull as well, or the next one would take the old object for one just lost.
  pullLerp = 0.0f;
  previousClosestObject = nullptr;
}

}  // namespace vp
