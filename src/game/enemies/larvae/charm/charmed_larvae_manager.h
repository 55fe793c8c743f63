#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace vp {

class EnemyLarvaeBrain;

/// Keeps the larvae that the puppet's song has charmed, in the order they were charmed. One is
/// made with the larvae manager and lives as long as it.
class CharmedLarvaeManager {
 public:
  /// Never holds a larva twice.
  std::vector<Ref<EnemyLarvaeBrain>> charmedLarvae;

  /// Adds it once, and tells the larvae manager each time.
  void RegisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva);
  void DeregisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva);
};

}  // namespace vp
