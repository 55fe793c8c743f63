/*
 * Keeps a hedge's combined shell, its chunks' own surfaces and its branches in step. Chunks report
 * breaks and repairs to RefreshIntact, which swaps the shell for the chunk surfaces or back, and
 * room changes to OnObjectRoomCullChange, which defers the work to the end of the frame. Both meet
 * in ApplyBranchVisibility, which reads the shared intact and culled flags.
 */
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(HedgeChunkArea, Component) {
  VP_FIELDS(ParentArea, AdjacentAreas, ChildAreas, ChildChunks, BranchRenderers,
            CombinedOuterSurfaceRenderer, ChildChunksRoot, ChildAreasRoot, HideBranchesIfIntact);
  VP_OPERATIONS(ForwardDoReset);
  VP_READOUT("isIntact", self.isIntact);
  VP_READOUT("isCulled", self.isCulled);
}

void HedgeChunkArea::WhenWoken() {
  if (CombinedOuterSurfaceRenderer) r = CombinedOuterSurfaceRenderer->FindComponent<MeshRenderer>();
  if (HideBranchesIfIntact) {
    for (const Ref<Renderer>& branch : BranchRenderers) {
      if (branch) branch->SetEnabled(false);
    }
  }
}

void HedgeChunkArea::WhenStarted() {
  // The chunks know their rooms once they have woken.
  for (const Ref<HedgeChunk>& chunk : ChildChunks) {
    const Ref<VPObject> object = chunk ? chunk->GetBaseObjSafe() : nullptr;
    const Ref<VPRoom> room = object ? object->GetInitialRoom() : nullptr;
    // Chunks often share a room, so each room is listed once.
    if (room && std::ranges::find(rooms, room) == rooms.end()) rooms.push_back(room);
  }
}

void HedgeChunkArea::Initialize() {
  // Runs once, ahead of the first report; a second run would mark a broken area intact.
  if (initialized) return;
  initialized = true;
  isIntact = true;
}

void HedgeChunkArea::ApplyBranchVisibility() {
  const bool shown = !isCulled && (!isIntact || !HideBranchesIfIntact);
  for (const Ref<Renderer>& branch : BranchRenderers) {
    if (branch) branch->SetEnabled(shown);
  }
}

void HedgeChunkArea::RefreshIntact(bool forceBroken) {
  Initialize();
  bool intact = false;
  if (!forceBroken) {
    // A chunk that no longer exists counts as intact. With two chunks broken, repairing one
    // changes nothing here; repairing the second brings the shell back.
    intact = std::ranges::all_of(
        ChildChunks, [](const Ref<HedgeChunk>& chunk) { return !chunk || chunk->IsIntact(); });
    if (intact == isIntact) return;
  } else if (!isIntact) {
    return;
  }
  isIntact = intact;
  if (CombinedOuterSurfaceRenderer) CombinedOuterSurfaceRenderer->SetActive(intact);
  for (const Ref<HedgeChunk>& chunk : ChildChunks) {
    if (chunk) chunk->SetSurfaceVisibility(!intact);
  }
  // The branches follow the shell, as the culling does.
  if (HideBranchesIfIntact) ApplyBranchVisibility();
}

void HedgeChunkArea::OnObjectRoomCullChange() {
  Initialize();
  // Many chunks may report in one frame; they share a single pending check.
  if (updateCullRoutine.IsActive()) return;
  updateCullRoutine = GlobalCoroutineContainer::AddThread(C_UpdateCull(), this);
}

Routine HedgeChunkArea::C_UpdateCull() {
  co_yield Wait::EndOfFrame();
  // One visible room keeps the area drawn. With no rooms listed it counts as culled.
  isCulled = !std::ranges::any_of(rooms, [](const Ref<VPRoom>& room) {
    return room && !room->AreContainedObjectsCulled(false);
  });
  ApplyBranchVisibility();
  if (r) r->SetEnabled(!isCulled);
  // Clearing the handle lets the next report start a new check.
  updateCullRoutine = {};
}

void HedgeChunkArea::ForwardDoReset() {
  for (const Ref<HedgeChunk>& chunk : ChildChunks) {
    if (chunk) chunk->OnDoReset();
  }
}

std::vector<Ref<Transform>> HedgeChunkArea::GetDynamicDetachables() {
  std::vector<Ref<Transform>> detachables{GetTransform()};
  for (const Ref<Renderer>& branch : BranchRenderers) {
    if (branch) detachables.push_back(branch->GetTransform());
  }
  return detachables;
}

}  // namespace vp
