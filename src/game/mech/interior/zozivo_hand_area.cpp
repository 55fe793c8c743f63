/*
 * Tests whether a hand is inside a box and pitches a set of blinds by the hand's distance from a
 * starting point.
 */
#include "game/mech/interior/zozivo_hand_area.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ZozivoHandArea, Component) {
  VP_FIELDS(box, blinds, minRotation, maxRotation, speed, startingPoint, isForVent);
}

bool ZozivoHandArea::IsHandInArea(Vec3 position) const {
  // Measured in the box's own space, so its rotation and scale are allowed for. A point exactly on
  // a face is outside.
  const Vec3 offset = Abs(box->GetTransform()->InverseTransformPoint(position) - box->GetCenter());
  const Vec3 half = box->GetSize() * 0.5f;
  return offset.x < half.x && offset.y < half.y && offset.z < half.z;
}

void ZozivoHandArea::CheckIfHandInVentArea(Vec3 left, Vec3 right) {
  for (Vec3 hand : {left, right}) {
    if (IsHandInArea(hand)) MoveAllBlinds(hand);
  }
}

void ZozivoHandArea::MoveAllBlinds(Vec3 hand) {
  const bool isInFront = startingPoint->InverseTransformPoint(hand).z > 0.0f;
  const float turn = Distance(startingPoint->GetPosition(), hand) * (isInFront ? -speed : speed);
  for (Ref<Transform> blind : blinds) {
    const Vec3 angles = blind->GetLocalEuler();
    // DeltaAngle turns an angle such as 350 into -10, which the clamp can then compare with limits
    // on both sides of zero.
    const float pitch = Math::DeltaAngle(0.0f, angles.x) + turn;
    blind->SetLocalEuler(angles.WithX(Math::Clamp(pitch, minRotation, maxRotation)));
  }
}

}  // namespace vp
