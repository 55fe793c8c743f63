#pragma once

#include <unordered_map>

#include "engine/scene/component.h"

namespace vp {

class MechArmHandle;

/// Reports the contacts of one part of a handle's jointed arm to that handle.
class MechArmHandleProxy final : public Component {
 public:
  /// The colliders at and below these are not its own.
  std::vector<Ref<SceneObject>> NonProxyComponentRoots;

  // Set by `Initialize`.
  Ref<MechArmHandle> ParentHandle;
  std::vector<Ref<Collider>> ProxyCols;
  std::vector<Ref<Collider>> NonProxyChildColliders;

  void Initialize(MechArmHandle& handle);

 private:
  VP_DESCRIBED(MechArmHandleProxy);

  void WhenCollisionEntered(const Collision& collision) override;
  void WhenCollisionStayed(const Collision& collision) override;
  void WhenDestroyed() override;
  bool IsListening() const;
  static Ref<MechArmHandle> FindHeldHandle(Ref<Collider> collider);

  static inline std::unordered_map<Ref<Collider>, Ref<MechArmHandle>> collidersToArmHandles;
};

}  // namespace vp
