#pragma once

#include "engine/scene/component.h"
#include "game/core/components/motion/transform_follow.h"

namespace vp {

/// Takes its children, authored in the mech interior's coordinates, along with the mech: they
/// really move through the world, and are not just drawn there.
class VPStaticInteriorSynced final : public Component {
 public:
  /// When it looks for a change of its own pose. A static object never does.
  TransformFollow::FollowType followType = TransformFollow::FollowType::FixedUpdate;

  void Sync(bool syncScale);

 private:
  VP_DESCRIBED(VPStaticInteriorSynced);

  void WhenStarted() override;
  void EveryPhysicsStep() override { SyncIn(TransformFollow::FollowType::FixedUpdate); }
  void EveryFrame() override { SyncIn(TransformFollow::FollowType::Update); }
  void AfterFrame() override { SyncIn(TransformFollow::FollowType::LateUpdate); }
  void SyncIn(TransformFollow::FollowType phase);

  Ref<Transform> intSpaceRoot;
  Ref<Transform> wsRoot;  // holds the children, under the motion root
};

}  // namespace vp
