/*
 * Each frame, writes the local pose as the rest pose plus the shakers' current offsets, so that
 * offsets do not pile up over time. Waking silences the unused channels and then records the rest
 * pose, which DoReset also returns to. A channel that is unused or has no frequency leaves its
 * part of the pose alone.
 */
#include "game/core/components/motion/transform_shaker.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

void Silence(Shaker& shaker) { shaker.frequency = shaker.amount = 0.0f; }

/// False for a channel that stands still.
bool Advance(Shaker& shaker, bool isUsed) {
  if (!isUsed || shaker.frequency <= 0.0f) return false;
  shaker.Update(Time::Delta());
  return true;
}

}  // namespace

VP_DESCRIBE(TransformShaker, Component) {
  VP_FIELDS(usePosition, useRotation, useScale, position, rotation, scale);
  VP_OPERATIONS(SetInitialValues, DoReset);
}

void TransformShaker::WhenWoken() {
  // A channel silenced here stays still even if its flag is set later, until it gets a frequency
  // again.
  if (!usePosition) Silence(position);
  if (!useRotation) Silence(rotation);
  if (!useScale) Silence(scale);
  SetInitialValues();
}

void TransformShaker::SetInitialValues() {
  initialPosition = GetTransform()->GetLocalPosition();
  initialRotation = GetTransform()->GetLocalRotation();
  initialScale = GetTransform()->GetLocalScale();
}

void TransformShaker::EveryFrame() {
  Transform& own = *GetTransform();
  if (Advance(position, usePosition))
    own.SetLocalPosition(initialPosition + position.GetPosition());
  if (Advance(rotation, useRotation))
    own.SetLocalRotation(rotation.GetYawPitch() * initialRotation);
  // The shake adds the same to each axis: a rest scale of (1, 2, 1) and 0.1 give (1.1, 2.1, 1.1).
  if (Advance(scale, useScale)) own.SetLocalScale(initialScale + Vec3::Splat(scale.GetScalar()));
}

void TransformShaker::DoReset() {
  position.Reset();
  rotation.Reset();
  scale.Reset();
  GetTransform()->SetLocalPose(initialPosition, initialRotation);
  GetTransform()->SetLocalScale(initialScale);
}

}  // namespace vp
