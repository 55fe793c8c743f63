/*
 * Moves a set of renderers between the two static material groups of `VPObject`, depending on the
 * room that a test point lies in. The renderers are collected once at the start; after that the
 * room is looked up every frame, and the groups change only when the room does.
 */
#include "game/render/materials/inside_outside_materials_setter.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"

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
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  const Ref<VPRoom> room = rooms->GetRoomForPosition(
      RoomTestOrigin->GetPosition(), VPSpaces::MechInterior, false, true, RoomFilters::InsideOnly);
  // `std::exchange` stores the new room and returns the old one, so this acts once per change.
  // Outside any room the last lighting stays, and coming back into a room applies its setting
  // again.
  if (std::exchange(currentRoom, room) != room && room) SetOutside(room->insideLitAsOutside);
}

void InsideOutsideMaterialsSetter::SetOutside(bool outside) {
  // The first object makes the groups, and there may be none yet.
  const std::shared_ptr<MaterialGroup> existing = VPObject::GetInsideMaterialsGroup();
  if (!existing || !existing->IsValid()) VPObject::SetupStaticMatGroups();
  const std::shared_ptr<MaterialGroup> target =
      outside ? VPObject::GetOutsideMaterialsGroup() : VPObject::GetInsideMaterialsGroup();
  for (Ref<Renderer> renderer : renderers) {
    // Leaving the old group first keeps the renderer from being in both groups, whose overrides
    // would mix. The first call has no old group to leave.
    if (currMatGroup) currMatGroup->RemoveRenderer(renderer);
    target->AddRenderer(renderer);
    if (renderer && SetRendererLayers) {
      renderer->GetSceneObject()->SetLayer(outside ? OutsideRendererLayer : InsideRendererLayer);
    }
  }
  currMatGroup = target;
}

}  // namespace vp
