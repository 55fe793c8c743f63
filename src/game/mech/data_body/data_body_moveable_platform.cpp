/*
 * Keeps a shared register of colliders that count as moving ground, filled and emptied by the
 * markers as they come and go.
 */
#include "game/mech/data_body/data_body_moveable_platform.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DataBodyMoveablePlatform, Component) {}

std::unordered_multiset<Ref<Collider>> DataBodyMoveablePlatform::movingPlatformColliders;

bool DataBodyMoveablePlatform::IsColliderMovingPlatform(Ref<Collider> collider) {
  return movingPlatformColliders.contains(collider);
}

void DataBodyMoveablePlatform::WhenWoken() {
  markedColliders = FindAllInChildren<Collider>();
  movingPlatformColliders.insert(markedColliders.begin(), markedColliders.end());
}

void DataBodyMoveablePlatform::WhenDestroyed() {
  // `extract` takes out one entry, where `erase` by key would drop them all and unmark a collider
  // that another marker still lists.
  for (Ref<Collider> collider : markedColliders) movingPlatformColliders.extract(collider);
}

}  // namespace vp
