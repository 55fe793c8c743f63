/*
 * Lays a mesh's bones along a spline that is pulled onto the ear's joints anew in each frame.
 * RefreshSpline has to run before UpdateBones, which samples the spline and hands each bone's goal
 * to MoveBone. Unless smoothTick is set, that happens on every other frame and FinishHalfSteps
 * fills the frames between. In slingshot mode the capsules are kinematic and SetSlingshotT poses
 * them; otherwise their bodies are left to the physics.
 */
#include "game/tools/puppet/puppet_bezier_ear.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(PuppetBezierEar, Component) {
  VP_FIELDS(rootAnchor, spline, sourceTransforms, targetTransforms, earColliders, earRbs,
            slingshotTarget, collidersToIgnore, autoConstructSpline, leftEar, smoothTick,
            releaseThrowVelocityRange, sourceLinearPositions, targetLinearPositions,
            targetSourceDirectMappings);
  VP_OPERATIONS(SetSlingshottingState, SetSlingshotT);
}

void PuppetBezierEar::WhenLoaded() {
  // UpdateBones indexes both lists by bone, so their lengths must match.
  if (targetLinearPositions.size() != targetTransforms.size() ||
      targetSourceDirectMappings.size() != targetTransforms.size()) {
    Fail("targetLinearPositions and targetSourceDirectMappings need an entry for each bone");
  }
}

void PuppetBezierEar::WhenWoken() {
  float length = 0.0f;
  for (Ref<CapsuleCollider> capsule : earColliders) {
    length += capsule->GetHeight() * capsule->GetTransform()->GetLossyScale().x;
    for (Ref<Collider> other : collidersToIgnore) Physics::IgnoreCollision(*capsule, *other);
  }
  // Identity steps leave the bones in place, for an ear whose first frame is a finishing one.
  targetTransformsStore.assign(targetTransforms.size(), VPTransform::Identity());
  // The room left when the links lie end to end, shared out among them: over a distance of 1.0,
  // four links of 0.2 leave 0.2, or 0.05 each.
  const float slack = Distance(rootAnchor->GetPosition(), slingshotTarget->GetPosition()) - length;
  maxJointSeparationDist = slack / static_cast<float>(earColliders.size());
  if (maxJointSeparationDist < 0.0f) {
    Log::Error("maxJointSeparationDist is below zero. Please increase the puppet slingshot length");
  }
}

void PuppetBezierEar::EveryFrame() {
  RefreshSpline();
  // The left ear updates on even frames and the other on odd ones, which spreads the cost of
  // sampling the splines.
  const bool isOwnTurn = (Time::FrameCount() % 2 == 0) == leftEar;
  isOwnTurn || smoothTick ? UpdateBones() : FinishHalfSteps();
}

void PuppetBezierEar::RefreshSpline() {
  const Ref<Transform> points = spline->GetTransform();
  const int wanted = static_cast<int>(sourceTransforms.size());
  const bool countChanges = points->GetChildCount() != wanted;
  while (points->GetChildCount() < wanted) {
    const Ref<SceneObject> point = SceneObject::Create(
        fmt::format("{} Point {}", GetName(), points->GetChildCount() + 1), points);
    point->SetLayer(spline->GetSceneObject()->GetLayer());
    point->AddComponent<Curvanta::BezierPoint>();
  }
  while (points->GetChildCount() > wanted) {
    const Ref<Transform> surplus = points->GetChild(points->GetChildCount() - 1);
    // Unparenting lowers the child count at once; without it this loop would keep finding the same
    // child.
    surplus->SetParent(nullptr);  // it lasts until the end of the frame
    Destroy(surplus->GetSceneObject());
  }
  if (countChanges) spline->Refresh();

  for (int i = 0; i < wanted; ++i) {
    EvenMoreExtensions::SetWorldFromWorld(*points->GetChild(i), *sourceTransforms[i]);
  }
  if (autoConstructSpline) spline->AutoConstructSpline();
}

void PuppetBezierEar::UpdateBones() {
  const Quat base = rootAnchor->GetRotation();
  const auto pointAt = [this](size_t bone) {
    return spline->GetPoint(targetLinearPositions.at(bone));
  };
  // The spline at the bone before, if that lies on it, at this one, and at the next.
  Vec3 previous, current, next;
  bool isInRun = false;
  for (size_t i = 0; i < targetTransforms.size(); ++i) {
    Vec3 direction;
    if (const int joint = targetSourceDirectMappings[i]; joint != kOnSpline) {
      current = sourceTransforms.at(joint)->GetPosition();
      direction = sourceTransforms[joint]->GetUp();
      isInRun = false;
    } else {
      // A run of spline bones starts with both points on its first bone, so the direction there is
      // from this bone to the next. Further on it goes from the bone before to the bone after. The
      // last bone in the list leaves `next` on itself and looks back only. A spline bone reads the
      // next bone's linear position even if that one copies a joint.
      if (!isInRun) current = next = pointAt(i);
      previous = std::exchange(current, next);
      if (i + 1 < targetTransforms.size()) next = pointAt(i + 1);
      direction = next - previous;
      isInRun = true;
    }
    MoveBone(i, {current, Quat::FromTo(base * Vec3::Up(), direction) * base});
  }
}

void PuppetBezierEar::MoveBone(size_t index, const VPTransform& goal) {
  Transform& bone = *targetTransforms[index];
  if (smoothTick) {
    goal.applyToAbsoluteValuesOf(bone);
    return;
  }
  // Goes halfway now and stores the rest relative to the bone's new pose. FinishHalfSteps applies
  // it to wherever the bone is by then, so any movement of its parents in between is kept.
  bone.SetPose(Lerp(bone.GetPosition(), goal.position, 0.5f),
               Lerp(bone.GetRotation(), goal.rotation, 0.5f));
  targetTransformsStore[index] = EvenMoreExtensions::InverseTransformTransform(bone, goal);
}

void PuppetBezierEar::FinishHalfSteps() {
  for (size_t i = 0; i < targetTransforms.size(); ++i) {
    Transform& bone = *targetTransforms[i];
    targetTransformsStore[i].localToGlobal(bone).applyToAbsoluteValuesOf(bone);
  }
}

Vec3 PuppetBezierEar::GetSlingshotDirection() const {
  return (slingshotTarget->GetPosition() - rootAnchor->GetPosition()).Normalized();
}

void PuppetBezierEar::SetSlingshottingState(bool on) {
  if (std::exchange(isSlingshotMode, on) == on) return;
  for (Ref<RigidBody> body : earRbs) body->SetKinematic(on);
  if (on || earRbs.empty()) return;
  // Flings the tip from the target back towards the root, harder the further it was stretched:
  // with the default range, a stretch of 0.5 gives 6.5. The bodies have to be dynamic again before
  // this.
  earRbs.back()->AddForce(-GetSlingshotDirection() * releaseThrowVelocityRange.Lerp(lastSlingshotT),
                          ForceKind::VelocityChange);
}

// Needs the links listed from root to tip, since each starts a gap beyond the far end of the one
// before. That end is taken from the blended pose, so the chain holds together while it is still
// on its way. At `t` 1 and full blend the gaps use up all the slack, and the tip reaches the
// target as measured on waking.
void PuppetBezierEar::SetSlingshotT(float t, float blend) {
  if (!isSlingshotMode) return;
  lastSlingshotT = t;
  const Vec3 direction = GetSlingshotDirection();
  const Quat rotation = Quat::FromTo(Vec3::Up(), direction);
  const Vec3 gap = direction * maxJointSeparationDist * t;
  Vec3 top = rootAnchor->GetPosition();
  for (Ref<CapsuleCollider> capsule : earColliders) {
    Transform& link = *capsule->GetTransform();
    VPTransform::Lerp(link, {top + gap, rotation}, blend).applyToAbsoluteValuesOf(link);
    const float halfLength = Math::Max(capsule->GetRadius(), capsule->GetHeight() / 2.0f);
    top = link.TransformPoint(capsule->GetCenter() + Vec3::Up() * halfLength);
  }
}

}  // namespace vp
