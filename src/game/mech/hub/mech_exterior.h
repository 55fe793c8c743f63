#pragma once

#include "engine/scene/transform.h"

namespace vp {

class Renderer;

/// Places the mech's outside: the hull around the interior, or while the player possesses the mech,
/// the legs under their view.
class MechExterior final : public Component {
 private:
  VP_DESCRIBED(MechExterior);

  void WhenStarted() override;
  void AfterFrame() override;
  void SetUp();
  void FollowView();
  void HideFurnishings(bool hide);

  Ref<Transform> _root;
  Ref<SceneObject> _dataBodyArtRoot;
  Ref<SceneObject> _mechPossessionLegsRoot;
  /// Parts of the interior that must go on working, unseen, while the mech is possessed. A room
  /// cannot cull them, since that would switch them off.
  std::vector<Ref<SceneObject>> _interiorFurnishings;
  float _catchUpRotationSpeed = 5.0f;

  Ref<Transform> _rootFollow;
  Ref<Transform> _rootRotationFollow;
  Quat _goalRotation;
  std::vector<Ref<Renderer>> hiddenRenderers;
  bool areFurnishingsHidden = false;
};

}  // namespace vp
