#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(IBoardMechHitReceiver, Component) {}

bool IBoardMechHitReceiver::TryInitialize() {
  if (isInitialized) return false;
  isInitialized = true;
  colliders = GetSceneObject()->FindAllInChildren<Collider>(Search::IncludeInactive);
  for (const Ref<Collider>& collider : colliders) collidersToReceivers[collider] = this;
  return true;
}

bool IBoardMechHitReceiver::TryGetFromCollider(Ref<Collider> col,
                                               Ref<IBoardMechHitReceiver>& found) {
  const auto entry = collidersToReceivers.find(col);
  if (entry == collidersToReceivers.end()) return false;
  found = entry->second;
  return true;
}

void IBoardMechHitReceiver::WhenDestroyed() {
  for (const Ref<Collider>& collider : colliders) {
    const auto entry = collidersToReceivers.find(collider);
    if (entry != collidersToReceivers.end() && entry->second == this) {
      collidersToReceivers.erase(entry);
    }
  }
}

}  // namespace vp
