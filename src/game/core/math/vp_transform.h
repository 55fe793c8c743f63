#pragma once

#include <string>

#include "engine/math/quat.h"
#include "engine/scene/object.h"

namespace vp {

class RigidBody;
class Transform;

/// A pose as a value: no scale, no parent. A scene transform converts to its world pose.
struct VPTransform {
  Vec3 position;
  Quat rotation;

  constexpr VPTransform() = default;
  constexpr explicit VPTransform(Vec3 position) : position(position) {}
  constexpr VPTransform(Vec3 position, Quat rotation) : position(position), rotation(rotation) {}
  VPTransform(Vec3 position, Vec3 eulerAngles)
      : position(position), rotation(Quat::Euler(eulerAngles)) {}
  VPTransform(const Transform& t);

  static constexpr VPTransform Identity() { return {}; }
  static VPTransform FromWorldValues(const Transform& t) { return t; }
  static VPTransform FromLocalValues(const Transform& t);
  /// The rotation blends at constant speed. `t` is clamped to 0..1.
  static VPTransform Lerp(const VPTransform& a, const VPTransform& b, float t);
  static VPTransform LerpUnclamped(const VPTransform& a, const VPTransform& b, float t);

  /// Positions and rotations are combined apart; each operator undoes the other.
  constexpr VPTransform operator+(const VPTransform& b) const {
    return {position + b.position, rotation * b.rotation};
  }
  constexpr VPTransform operator-(const VPTransform& b) const {
    return {position - b.position, rotation * b.rotation.Inverse()};
  }

  constexpr Vec3 TransformPoint(Vec3 localPoint, float withScale = 1.0f) const {
    return rotation * localPoint * withScale + position;
  }
  constexpr Vec3 InverseTransformPoint(Vec3 worldPoint) const {
    return rotation.Inverse() * (worldPoint - position);
  }
  constexpr VPTransform TransformTransform(const VPTransform& localTransform,
                                           float withScale = 1.0f) const {
    return {TransformPoint(localTransform.position, withScale), rotation * localTransform.rotation};
  }
  constexpr VPTransform InverseTransformTransform(const VPTransform& worldTransform) const {
    return {InverseTransformPoint(worldTransform.position),
            rotation.Inverse() * worldTransform.rotation};
  }
  /// This pose, taken as local to `parent` and its scale, in the world.
  VPTransform localToGlobal(const Transform& parent) const;

  constexpr Vec3 GetRight() const { return rotation * Vec3::Right(); }
  constexpr Vec3 GetUp() const { return rotation * Vec3::Up(); }
  constexpr Vec3 GetForward() const { return rotation * Vec3::Forward(); }
  Vec3 GetEulerAngles() const { return rotation.ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { rotation = Quat::Euler(degrees); }

  void applyToAbsoluteValuesOf(Transform& t) const;
  void applyToLocalValuesOf(Transform& t) const;
  /// Teleports the body.
  void applyToRigidbody(RigidBody& r) const;
  void setValuesFrom(const Transform& t) { *this = t; }

  std::string ToString() const;

  VP_DESCRIBED(VPTransform);
};

/// Moves poses between transforms and pose values. The scale of `t` counts for positions.
namespace EvenMoreExtensions {

/// From the local space of `t` to the world, and back.
VPTransform TransformTransform(const Transform& t, const VPTransform& p);
VPTransform InverseTransformTransform(const Transform& t, const VPTransform& p);
void SetLocalTransform(Transform& t, const VPTransform& p);
/// Each sets a pose of `t` from a pose of `s`.
void SetWorldFromWorld(Transform& t, const Transform& s);
void SetLocalFromLocal(Transform& t, const Transform& s);
void SetLocalFromWorld(Transform& t, const Transform& s);
void SetWorldFromLocal(Transform& t, const Transform& s);

}  // namespace EvenMoreExtensions
}  // namespace vp
