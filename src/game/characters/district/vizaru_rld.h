#pragma once

#include <vector>

#include "game/characters/district/teleport_guard.h"
#include "game/characters/minor/minor_bodies.h"

namespace vp {

class Renderer;
class RotateObject;
namespace SimpleNavMap {
class NavigationMap;
class NavNode;
}  // namespace SimpleNavMap

/// The district's Vizaru, who changes swimsuits, spins away along a path and vanishes.
class VPNpcVizaruRLD final : public VizaruNPC {
 public:
  enum class Vizarus { regular, sparkle, none };

  void ChangeVizaru(Vizarus which);
  void OnGotNewVizaru();
  void SendToNode(Ref<SimpleNavMap::NavNode> node);
  /// Whether or not it got there.
  void FinishedMoving(bool success);
  void Vanish();
  /// The body of the first swimsuit, or none.
  Ref<Renderer> FirstVizaruRenderer() const {
    return vizarusRender.empty() ? nullptr : vizarusRender.front();
  }

  Ref<Transform> propTarget;
  Ref<Transform> vizaruProp;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(VPNpcVizaruRLD);

  static constexpr float k_vanishDepth = 3000.0f;  // metres

  Routine C_TeleportTo(Vec3 targetPosition);

  Vizarus currWearing = Vizarus::regular;
  Ref<SimpleNavMap::NavigationMap> _vizaruMap;
  Ref<SimpleNavMap::NavNode> _endNode;
  Ref<RotateObject> _spinNow;
  std::vector<Ref<Renderer>> vizarusRender;  // one for each of `Vizarus`
  TeleportGuard teleport;
};
VP_ENUM(VPNpcVizaruRLD::Vizarus, regular, sparkle, none);

}  // namespace vp
