#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class Collider;

/// Something in the arena that the board mech smashes. It registers every collider below it in
/// one lookup shared by all receivers, so that whatever part of the boss touches a collider can
/// find the receiver. Each kind says how it shatters and how it comes back.
class IBoardMechHitReceiver : public Component {
 public:
  /// Every registered collider, to its receiver.
  static inline std::unordered_map<Ref<Collider>, Ref<IBoardMechHitReceiver>> collidersToReceivers;

  /// Registers the colliders below, inactive ones included, the first time; false after that.
  virtual bool TryInitialize();
  virtual Routine C_ExecuteShatter() = 0;
  virtual Routine RespawnTweenIn() = 0;

  /// False for a collider that no receiver registered.
  static bool TryGetFromCollider(Ref<Collider> col, Ref<IBoardMechHitReceiver>& found);

  bool isInitialized = false;
  std::vector<Ref<Collider>> colliders;

 protected:
  VP_DESCRIBED(IBoardMechHitReceiver);

  /// Takes this receiver's colliders out of the lookup.
  void WhenDestroyed() override;
};

}  // namespace vp
