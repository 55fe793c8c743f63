#pragma once

#include "engine/scene/transform.h"

namespace vp {

/// Places the mech's outside: the hull around the interior, or while the player possesses the mech,
/// the legs under their view.
class MechExterior final : public Component {
 private:
  VP_DESCRIBED(MechExterior);

  void WhenStarted() override;
  void AfterFrame() override;
  void SetUp();
  void FollowView();

  Ref<Transform> _root;
  Ref<SceneObject> _dataBodyArtRoot;
  Ref<SceneObject> _mechPossessionLegsRoot;
  float _catchUpRotationSpeed = 5.0f;

  Ref<Transform> _rootFollow;
  Ref<Transform> _rootRotationFollow;
  Quat _goalRotation;
};

}  // namespace vp
