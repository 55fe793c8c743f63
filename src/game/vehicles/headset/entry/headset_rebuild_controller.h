#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class MaterialGroup;
class VPAudioEvent;
class VPBarkContainer;

/// Shows the headset's cabin deleted after a full reset of a headset that flew, and rebuilds it
/// with a 6 s shader sweep once the flap is up. The player cannot enter meanwhile.
class HeadsetRebuildController final : public Component, public IVPShaderVariantRequesterBase {
 public:
  static constexpr float kRebuildSeconds = 6.0f;

  void Init();
  /// The cabin is deleted at the end of the full reset under way.
  void DestroyHeadsetVisuals() { NeedsRebuild = true; }
  void StartRebuildRoutine();
  bool GetNeedsRebuild() const { return NeedsRebuild; }

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(HeadsetRebuildController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnSceneReset(bool headsetOnly);
  Routine C_Rebuild();
  void ShowNonRebuildables(bool show);

  Ref<Transform> _headsetRoot;  // carried for the content; not read
  Ref<Transform> startingDeletePos;
  std::vector<Ref<SceneObject>> nonRebuildableObjs;
  std::vector<Ref<Transform>> headsetInteriorRoots;
  Ref<VPAudioEvent> rebuildStartSFX;  // optional
  Ref<VPAudioEvent> rebuildLoopSFX;
  Ref<VPAudioEvent> rebuildFinishSFX;  // optional
  Ref<VPBarkContainer> rebuildDialogueBark;
  BarkInstancePtr rebuildBarkInstance;
  int fullRebuildFeatures = 0;  // carried for the content; the fixed set is used
  bool NeedsRebuild = false;
  std::shared_ptr<MaterialGroup> rebuildGroup;
  bool hasInited = false;
};

}  // namespace vp
