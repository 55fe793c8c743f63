#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/scene/modify_on_scene_save.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/render/vortex/vortex_shader_values.h"

namespace vp {

class MaterialGroup;

/// Shows the generated geometry of one area, bent into a long vortex that scrolls along its axis.
class VPDataTunnel final : public Component,
                           public IModifyOnSceneSave,
                           public IVPShaderVariantRequesterBase {
 public:
  enum class PresetIDs { PlazaMain, Topiary, Rezovudov, PlazaDestroyed, COUNT };

  struct Preset {
    Ref<SceneObject> GeoRoot;
    float GeneratedZExtents = 0.0f;
    VP_DESCRIBED(Preset);
  };

  /// Also restarts the vortex. Throws for a preset that the tunnel lacks.
  void EnterDataTunnel(PresetIDs presetID);
  std::optional<PresetIDs> GetActivePreset() const { return activePreset; }
  void SetActivePreset(PresetIDs presetID);

  /// Each preset takes its extents from the generator below its root, if it has one.
  void OnSceneSaved() override;
  int GetSceneSavedProcessOrder() const override { return 0; }
  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(VPDataTunnel);

  void WhenWoken() override;
  void WhenEnabled() override { EnterDataTunnel(initialPreset); }
  void WhenDestroyed() override;
  void EveryFrame() override;

  PresetIDs initialPreset = PresetIDs::PlazaMain;
  std::vector<Preset> Presets;  // by `PresetIDs`
  float TunnelExtents = 300.0f;
  Vec3 WhirlwindAxis = Vec3::Forward();
  float WhirlwindHeight = 0.0f;
  float WhirlwindBandLength = 0.0f;
  float WhirlwindOffset = 0.0f;
  float WhirlwindSpread = 1.0f;
  float VortexSpeedMultiplier = 1.0f;
  float NoiseSpeedMultiplier = 1.0f;
  float InnerRadius = 10.0f;
  float OuterRadius = 90.0f;
  float InnerRadiusNudged = 10.0f;
  float OuterRadiusNudged = 90.0f;
  float RadiusSizeBoost = 90.0f;
  float SpeedVariability = 1.0f;
  float ResetAmount = 1.0f;           // of the reset look, on all that is below the tunnel
  Ref<Transform> centerPosTransform;  // read once, on waking
  float OffsetSpeed = 0.0f;

  std::optional<PresetIDs> activePreset;
  VortexCrossAxes across;
  Vec3 centerPos;
  std::shared_ptr<MaterialGroup> whirlwindGroup;
  std::shared_ptr<MaterialGroup> resetGroup;
};
VP_ENUM(VPDataTunnel::PresetIDs, PlazaMain, Topiary, Rezovudov, PlazaDestroyed, COUNT);

}  // namespace vp
