#pragma once

#include "engine/scene/component.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// Keeps its object at the pose of a target.
class TransformFollow final : public Component {
 public:
  enum class FollowType { FixedUpdate, Update, LateUpdate };

  /// Takes the target's world pose now, whatever the space.
  void SyncPosition();

  Ref<Transform> target;
  /// The phase of the frame in which it moves.
  FollowType followType = FollowType::LateUpdate;
  /// In any space but the world, the target's world pose becomes this object's local pose.
  VPSpaces targetSpace = VPSpaces::World;

 private:
  VP_DESCRIBED(TransformFollow);

  void EveryPhysicsStep() override { FollowIn(FollowType::FixedUpdate); }
  void EveryFrame() override { FollowIn(FollowType::Update); }
  void AfterFrame() override { FollowIn(FollowType::LateUpdate); }
  void FollowIn(FollowType phase);
};
VP_ENUM(TransformFollow::FollowType, FixedUpdate, Update, LateUpdate);

}  // namespace vp
