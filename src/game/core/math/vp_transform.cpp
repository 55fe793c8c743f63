/*
 * Copies poses between scene transforms, rigid bodies and plain values. Reading a transform takes
 * either its world or its local numbers, and a VPTransform doesn't remember which, so the caller
 * must choose the matching apply function. The helpers at the end combine one read with one write.
 */
#include "game/core/math/vp_transform.h"

#include "engine/content/describe.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/transform.h"
#include "game/core/text/text_helpers.h"

namespace vp {

VP_DESCRIBE(VPTransform) { VP_FIELDS(position, rotation); }

VPTransform::VPTransform(const Transform& t)
    : position(t.GetPosition()), rotation(t.GetRotation()) {}

VPTransform VPTransform::FromLocalValues(const Transform& t) {
  return {t.GetLocalPosition(), t.GetLocalRotation()};
}

VPTransform VPTransform::Lerp(const VPTransform& a, const VPTransform& b, float t) {
  return LerpUnclamped(a, b, Math::Clamp01(t));
}

VPTransform VPTransform::LerpUnclamped(const VPTransform& a, const VPTransform& b, float t) {
  // The vp:: is needed because the member of the same name hides the free function.
  return {vp::LerpUnclamped(a.position, b.position, t), SlerpUnclamped(a.rotation, b.rotation, t)};
}

VPTransform VPTransform::localToGlobal(const Transform& parent) const {
  // The parent's rotation goes on the left, so the local rotation acts first and the parent's then
  // turns the result.
  return {parent.TransformPoint(position), parent.GetRotation() * rotation};
}

void VPTransform::applyToAbsoluteValuesOf(Transform& t) const { t.SetPose(position, rotation); }

void VPTransform::applyToLocalValuesOf(Transform& t) const { t.SetLocalPose(position, rotation); }

void VPTransform::applyToRigidbody(RigidBody& r) const {
  r.SetPosition(position);
  r.SetRotation(rotation);
}

std::string VPTransform::ToString() const {
  return ZoExtensions::ToStringPrecise(position, 4) + ", " +
         ZoExtensions::ToStringPrecise(rotation, 1);
}

namespace EvenMoreExtensions {

VPTransform TransformTransform(const Transform& t, const VPTransform& p) {
  return p.localToGlobal(t);
}

VPTransform InverseTransformTransform(const Transform& t, const VPTransform& p) {
  // The inverse on the left cancels the parent's rotation, which makes this the reverse of
  // localToGlobal.
  return {t.InverseTransformPoint(p.position), t.GetRotation().Inverse() * p.rotation};
}

void SetLocalTransform(Transform& t, const VPTransform& p) { p.applyToLocalValuesOf(t); }

void SetWorldFromWorld(Transform& t, const Transform& s) {
  // The pose is copied out before t is written.
  VPTransform::FromWorldValues(s).applyToAbsoluteValuesOf(t);
}

void SetLocalFromLocal(Transform& t, const Transform& s) {
  VPTransform::FromLocalValues(s).applyToLocalValuesOf(t);
}

void SetLocalFromWorld(Transform& t, const Transform& s) {
  // The world numbers are stored as they are, not converted into the space of t's parent. With x =
  // 5 from s and an unrotated, unscaled parent at x = 10, t ends up at x = 15 in the world.
  VPTransform::FromWorldValues(s).applyToLocalValuesOf(t);
}

void SetWorldFromLocal(Transform& t, const Transform& s) {
  // The parent of s is left out: a local x of 2 puts t at world x = 2, wherever that parent
  // stands.
  VPTransform::FromLocalValues(s).applyToAbsoluteValuesOf(t);
}

}  // namespace EvenMoreExtensions
}  // namespace vp
