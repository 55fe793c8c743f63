#pragma once

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Which pose stays the same when an object gets another parent.
enum class Keep { WorldPose, LocalPose };

/// A scene object's pose and its place in the hierarchy. What is not called local is in world
/// space. Rotations are normalised as they are written; a pose that is not finite is refused with
/// an error line.
class Transform final : public Component {
 public:
  Vec3 GetLocalPosition() const { return localPosition; }
  Quat GetLocalRotation() const { return localRotation; }
  Vec3 GetLocalScale() const { return localScale; }
  /// Degrees, each read back in 0..360.
  Vec3 GetLocalEuler() const { return localRotation.ToEuler(); }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  void SetLocalPose(Vec3 position, Quat rotation);

  Vec3 GetPosition() const;
  Quat GetRotation() const;
  Vec3 GetEuler() const { return GetRotation().ToEuler(); }
  /// The world scale along its own axes; it cannot express skew.
  Vec3 GetLossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetEuler(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPose(Vec3 position, Quat rotation);

  Vec3 GetForward() const { return GetRotation() * Vec3::Forward(); }
  Vec3 GetRight() const { return GetRotation() * Vec3::Right(); }
  Vec3 GetUp() const { return GetRotation() * Vec3::Up(); }
  /// Looks along the direction, upright.
  void SetForward(Vec3 direction);
  /// The shortest turn of the world's axis onto the direction.
  void SetRight(Vec3 direction);
  void SetUp(Vec3 direction);

  void LookAt(Vec3 point, Vec3 up = Vec3::Up());
  void Translate(Vec3 offset) { SetPosition(GetPosition() + offset); }
  /// Turns about the world's axes.
  void Rotate(Quat turn) { SetRotation(turn * GetRotation()); }
  /// Turns about its own axes.
  void RotateLocal(Quat turn) { SetLocalRotation(localRotation * turn); }
  void RotateAround(Vec3 point, Vec3 axis, float degrees);

  const Mat4& GetLocalToWorld() const;
  /// An axis of scale zero maps to zero, here and in the inverse operations below.
  Mat4 GetWorldToLocal() const;
  Vec3 TransformPoint(Vec3 point) const { return GetLocalToWorld().TransformPoint(point); }
  /// Rotates and scales.
  Vec3 TransformVector(Vec3 vector) const { return GetLocalToWorld().TransformVector(vector); }
  /// Rotates only.
  Vec3 TransformDirection(Vec3 direction) const { return GetRotation() * direction; }
  Vec3 InverseTransformPoint(Vec3 point) const;
  Vec3 InverseTransformVector(Vec3 vector) const;
  Vec3 InverseTransformDirection(Vec3 direction) const;

  Ref<Transform> GetParent() const { return parent; }
  Ref<Transform> GetRoot() const;
  /// The object joins its new parent's scene; with none it goes to the top of its present scene.
  /// Throws when the parent is the object itself or below it.
  void SetParent(Ref<Transform> newParent, Keep keep = Keep::WorldPose);
  /// True also for the ancestor itself.
  bool IsChildOf(Ref<Transform> ancestor) const;

  int GetChildCount() const { return static_cast<int>(children.size()); }
  /// Throws when out of range.
  Ref<Transform> GetChild(int index) const;
  /// A copy, so that the hierarchy may change while it is walked.
  std::vector<Ref<Transform>> GetChildren() const;
  /// By a name or a path of names such as "Arm/Hand", inactive ones too. Empty when there is none.
  Ref<Transform> FindChild(std::string_view path) const;
  int GetSiblingIndex() const;
  /// Clamps the index. Top-level objects keep their order.
  void SetSiblingIndex(int index);

  /// Set whenever it or an ancestor moves, and cleared only by callers.
  bool HasChanged() const { return hasChanged; }
  void SetChanged(bool changed) { hasChanged = changed; }
  /// Differs after every such move: the key for anything cached from the world pose.
  uint32_t GetVersion() const { return version; }

  void WhenFieldsChanged() override;

 private:
  VP_DESCRIBED(Transform);
  friend class TransformWatch;
  friend struct Kernel;

  Transform() = default;
  bool Accepts(bool isFinite) const;
  void MarkMoved();
  void Refresh() const;

  Vec3 localPosition;
  mutable bool isStale = true;
  bool hasChanged = true;
  uint8_t watchedBy = 0;   // a bit for each TransformWatch
  uint8_t reportedTo = 0;  // the watches that have it on their list
  uint32_t version = 1;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Quat localRotation;
  Vec3 localScale = Vec3::One();
  mutable Mat4 localToWorld;
  mutable Quat worldRotation;
};

/// Tells an engine system which of the transforms that it cares about have moved, so that those at
/// rest cost nothing. At most eight exist.
class TransformWatch {
 public:
  TransformWatch();

  void Add(Transform& transform) { transform.watchedBy |= bit; }
  void Remove(Transform& transform) { transform.watchedBy &= ~bit; }

  /// Visits, once each, the watched transforms that moved since the last call.
  void TakeMoved(FunctionRef<void(Transform&)> visit);

 private:
  friend class Transform;

  uint8_t bit;
  std::vector<Ref<Transform>> moved;
};

}  // namespace vp
