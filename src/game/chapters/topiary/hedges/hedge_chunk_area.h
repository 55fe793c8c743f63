#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

class HedgeChunk;
class MeshRenderer;
class Renderer;
class VPRoom;

/// The chunks of one hedge, and for a compound hedge its child areas. While every chunk is intact
/// it draws one combined shell in place of the chunks' own surfaces, and it hides the branches
/// while intact or culled.
class HedgeChunkArea final : public Component, public IVPDetachController {
 public:
  Ref<HedgeChunkArea> ParentArea;
  std::vector<Ref<HedgeChunkArea>> AdjacentAreas;
  std::vector<Ref<HedgeChunkArea>> ChildAreas;
  std::vector<Ref<HedgeChunk>> ChildChunks;
  std::vector<Ref<Renderer>> BranchRenderers;
  Ref<SceneObject> CombinedOuterSurfaceRenderer;
  Ref<SceneObject> ChildChunksRoot;
  Ref<SceneObject> ChildAreasRoot;
  bool HideBranchesIfIntact = false;

  bool IsIntact() const { return isIntact; }
  bool IsCulled() const { return isCulled; }
  bool IsCompoundArea() const { return !ChildAreas.empty(); }
  bool ResetIgnoresCheckpoints() const { return false; }

  /// A chunk's intact flag changed; `forceBroken` when it broke.
  void RefreshIntact(bool forceBroken);
  /// A chunk's room culling changed: the culling is looked at again at the frame's end, once.
  void OnObjectRoomCullChange();
  /// Resets every chunk that still exists, in list order.
  void ForwardDoReset();

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override { return {}; }
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(HedgeChunkArea);

  void WhenWoken() override;
  void WhenStarted() override;

  void Initialize();
  void ApplyBranchVisibility();
  Routine C_UpdateCull();

  Ref<MeshRenderer> r;
  bool initialized = false;
  bool isIntact = true;
  bool isCulled = false;
  std::vector<Ref<VPRoom>> rooms;
  RoutineHandle updateCullRoutine;
};

}  // namespace vp
