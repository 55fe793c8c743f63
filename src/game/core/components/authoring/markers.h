#pragma once

#include "engine/scene/component.h"

// Components that only mark an object, hold data for its author, or help to find a fault.

namespace vp {

class Mesh;
class MeshRenderer;

class ClimbingWallBehaviour final : public Component {
  VP_DESCRIBED(ClimbingWallBehaviour);
};

class GradientCubemapGenerator final : public Component {
  VP_DESCRIBED(GradientCubemapGenerator);
};

class SkinnedMeshBoneViewer final : public Component {
  VP_DESCRIBED(SkinnedMeshBoneViewer);
};

class RootableObjectSetterUpper final : public Component {
  VP_DESCRIBED(RootableObjectSetterUpper);
};

class HandholdBehaviour final : public Component {
  VP_DESCRIBED(HandholdBehaviour);

  std::vector<Ref<Mesh>> handholdMeshes;
  Ref<MeshRenderer> m;
};

class PlayerRigPusher final : public Component {
  VP_DESCRIBED(PlayerRigPusher);

  Ref<Transform> _headTracking;
  Ref<Transform> _rightHandTracking;
  Ref<Transform> _leftHandTracking;
};

/// Logs what its object runs into.
class CollisionLogger final : public Component {
  VP_DESCRIBED(CollisionLogger);
  void WhenCollisionEntered(const Collision& collision) override;
};

/// Logs an error when it is disabled: a place for a breakpoint.
class OnDisableChecker final : public Component {
  VP_DESCRIBED(OnDisableChecker);
  void WhenDisabled() override;
};

}  // namespace vp
