#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class RigidBody;

/// Marks a shard that whatever broke throws about.
class ShardObjBehavior final : public VPObjectBehavior {
 public:
  /// Set by `OnBreak`.
  Ref<RigidBody> shardRb;

  void OnBreak() override;

 private:
  VP_DESCRIBED(ShardObjBehavior);
};

}  // namespace vp
