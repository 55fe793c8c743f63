#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// A way between two places of one mesh that is not walked, such as a lift between two floors. Only
/// agents whose mask has its area take it. Moving its object does not move its ends on the mesh.
class NavLink final : public Component {
 public:
  /// In its object's local space.
  Vec3 GetLocalStart() const { return startPoint; }
  Vec3 GetLocalEnd() const { return endPoint; }
  /// In world space.
  Vec3 GetStart() const;
  Vec3 GetEnd() const;

  bool IsBidirectional() const { return bidirectional; }
  int GetArea() const { return area; }
  int GetAgentType() const { return agentType; }

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(NavLink);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Vec3 startPoint;
  Vec3 endPoint;
  bool bidirectional = true;
  int area = 0;
  int agentType = -1;  // -1 for all
};

}  // namespace vp
