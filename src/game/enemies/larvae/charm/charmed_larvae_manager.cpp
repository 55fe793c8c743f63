#include "game/enemies/larvae/charm/charmed_larvae_manager.h"

#include <algorithm>

#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"

namespace vp {

void CharmedLarvaeManager::RegisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva) {
  if (std::ranges::count(charmedLarvae, larva) == 0) {
    charmedLarvae.push_back(larva);
    // TODO(larvae): send it after the best of the stuck puppet globs (DecideNewLarvaeTarget).
  }
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) manager->NotifyLarvaeCharmed(*larva);
}

void CharmedLarvaeManager::DeregisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva) {
  if (std::erase(charmedLarvae, larva) == 0) return;
  // TODO(larvae): forget its glob, and take it off the glob that counts it among its larvae.
}

}  // namespace vp
