#include "game/render/materials/inside_outside_materials_setter.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"

namespace vp {

VP_DESCRIBE(InsideOutsideMaterialsSetter, Component) {
  VP_FIELDS(RoomTestOrigin, RendererRoot, SetRendererLayers, InsideRendererLayer,
            OutsideRendererLayer);
}

void InsideOutsideMaterialsSetter::WhenStarted() {
  if (!RoomTestOrigin) RoomTestOrigin = GetTransform();
  if (!RendererRoot) RendererRoot = GetTransform();
  renderers = RendererRoot->FindAllInChildren<Renderer>(Search::IncludeInactive);
  FollowRoom();
}

void InsideOutsideMaterialsSetter::EveryFrame() { FollowRoom(); }

void InsideOutsideMaterialsSetter::FollowRoom() {
  // TODO(rooms): the room at RoomTestOrigin (GetRoomForPosition: MechInterior, no disabled rooms,
  // portals checked, InsideOnly), and its insideLitAsOutside.
  const Ref<VPRoom> room;
  const bool isLitAsOutside = false;
  if (std::exchange(currentRoom, room) != room && room) SetOutside(isLitAsOutside);
}

void InsideOutsideMaterialsSetter::SetOutside(bool outside) {
  // The first object makes the groups, and there may be none yet.
  const std::shared_ptr<MaterialGroup> existing = VPObject::GetInsideMaterialsGroup();
  if (!existing || !existing->IsValid()) VPObject::SetupStaticMatGroups();
  const std::shared_ptr<MaterialGroup> target =
      outside ? VPObject::GetOutsideMaterialsGroup() : VPObject::GetInsideMaterialsGroup();
  for (Ref<Renderer> renderer : renderers) {
    if (currMatGroup) currMatGroup->RemoveRenderer(renderer);
    target->AddRenderer(renderer);
    if (renderer && SetRendererLayers) {
      renderer->GetSceneObject()->SetLayer(outside ? OutsideRendererLayer : InsideRendererLayer);
    }
  }
  currMatGroup = target;
}

}  // namespace vp
