#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class EnvironmentProperties;
class Material;
class MaterialGroup;
class Renderer;
class VPAudioEvent;

/// Makes the trench's outdoor environment flicker between glitch environments, slowly most of
/// the time and fast in the degradation surges that the trench's story sets off.
class TrenchFlashFxManager final : public Component {
 public:
  static constexpr int kPostProcessOrder = 11;

  Curve glitchPropSurgeCurve{{{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
  /// Seconds between switches at a surge's peak.
  MinMaxRange glitchPropSwitchInterval{0.25f, 2.0f};
  float perlinSpeedMult = 1.0f;
  float perlinLerpPow = 1.5f;
  /// How much slower the switches come outside a surge.
  float outOfSurgeSlowFactor = 40.0f;
  MinMaxRange surgeDurRange{6.0f, 8.0f};
  std::vector<Ref<EnvironmentProperties>> glitchEnviroProps;
  /// Where the blend is written.
  Ref<EnvironmentProperties> scratchEnviroProps;
  Ref<VPAudioEvent> sfx_EnviroPropGlitch;
  Ref<VPAudioEvent> sfx_DegredationSurge;

  /// Adds the post-process once.
  void EnablePostProcessing();
  void DisablePostProcessing();
  void DoPropSurge();
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps);

  int GetEnviroPropIdx() const { return enviroPropIdx; }
  float GetLastEnviroPropSfxTs() const { return lastEnviroPropSfxTs; }
  /// A glitch environment other than `previous`, unless there is only one.
  static int PickNext(int previous, int count);

 private:
  VP_DESCRIBED(TrenchFlashFxManager);

  void WhenDestroyed() override;

  float degredationSurgeTs = 0.0f;
  float degredationSurgeDur = 0.0f;
  int enviroPropIdx = 0;
  int lastEnviroPropIdx = 0;
  float lastEnviroPropChangeTs = -1.0f;
  float lastEnviroPropSfxTs = -1.0f;
  bool isPostProcessing = false;
};

/// Draws the whole trench, and the headset's sky sphere, in one group pushed far forward in the
/// render order.
class TrenchMaterialManager final : public Component {
 public:
  std::vector<Ref<Material>> exemptMaterials;

  void AddRenderersToGroup(const std::vector<Ref<Renderer>>& renderers);
  void RemoveRenderersToGroup(const std::vector<Ref<Renderer>>& renderers);

  const std::shared_ptr<MaterialGroup>& GetGroup() const { return trenchMatGroup; }

 private:
  VP_DESCRIBED(TrenchMaterialManager);

  void WhenWoken() override;
  void WhenDestroyed() override;

  std::shared_ptr<MaterialGroup> trenchMatGroup;
  std::vector<Ref<Renderer>> allRenderers;
  std::set<Ref<Material>> exemptMatSet;
};

/// On a grid tile: its renderers join the trench's group while the tile exists.
class TrenchTileMaterialGroupHelper final : public Component {
 public:
  Ref<TrenchMaterialManager> matManager;

 private:
  VP_DESCRIBED(TrenchTileMaterialGroupHelper);

  void WhenStarted() override;
  void WhenDestroyed() override;

  std::vector<Ref<Renderer>> childRenderers;
};

}  // namespace vp
