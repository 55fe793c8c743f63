#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

namespace navigation {
class BakedMesh;
}

/// Who a mesh is baked for, and how finely. Lengths are metres.
struct NavBakeSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float stepHeight = 0.4f;
  float maxSlope = 45.0f;  ///< Degrees.
  float cellSize = 0.15f;
  float cellHeight = 0.05f;

  VP_DESCRIBED(NavBakeSettings);
};

/// A navigation mesh for one type of agent, baked in world space from the active, solid, static
/// colliders at and below its object when it starts or is first asked. Paths do not cross from one
/// surface to another.
class NavSurface final : public Component {
 public:
  NavSurface();
  ~NavSurface() override;

  /// Bakes again, from the colliders as they are now.
  void Bake();

  void WhenLoaded() override;

  int agentType = 0;
  int area = 0;  ///< 0..31, wherever no `NavArea` says otherwise.
  LayerMask layers = LayerMask::All();
  /// Takes the colliders of its whole scene, and not only those below it.
  bool wholeScene = false;
  NavBakeSettings settings;

 private:
  VP_DESCRIBED(NavSurface);
  friend class navigation::BakedMesh;

  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;

  std::unique_ptr<navigation::BakedMesh> mesh;
};

/// Says how the colliders at and below its object are baked.
class NavArea final : public Component {
 public:
  void WhenLoaded() override;

  int area = 0;          ///< 0..31
  bool walkable = true;  ///< When not, they only stand in the way.
  bool ignored = false;  ///< Leaves them out altogether, as suits a door.

 private:
  VP_DESCRIBED(NavArea);
};

}  // namespace vp
