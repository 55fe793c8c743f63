#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/game_layers.h"

namespace vp {

class MaterialGroup;
class Renderer;
class VPRoom;

/// Lights a thing in the mech as inside or as outside, as the room that it is in asks.
class InsideOutsideMaterialsSetter final : public Component {
 public:
  void SetOutside(bool outside);

 private:
  VP_DESCRIBED(InsideOutsideMaterialsSetter);

  void WhenStarted() override;
  void EveryFrame() override;
  void FollowRoom();

  // Both are its own transform when empty.
  Ref<Transform> RoomTestOrigin;
  Ref<Transform> RendererRoot;
  bool SetRendererLayers = true;
  int InsideRendererLayer = GameLayers::kInteriorDynamic;
  int OutsideRendererLayer = GameLayers::kExteriorDynamic;

  Ref<VPRoom> currentRoom;
  std::vector<Ref<Renderer>> renderers;
  std::shared_ptr<MaterialGroup> currMatGroup;
};

}  // namespace vp
