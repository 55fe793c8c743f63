/*
 * Scrolls a vortex over the geometry of one preset at a time. Waking gathers the material groups
 * and fixes the cross axes and centre; enabling enters the initial preset, which picks the visible
 * root, derives the spread and sets the offset back to its start. From then on each frame advances
 * the offset and uploads the fields as they stand, so a changed field shows on the next frame
 * without a setter. Saving a scene refreshes the extents that the spread is derived from.
 */
#include "game/render/vortex/vp_data_tunnel.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/loading/loading_geo_generator.h"

namespace vp {
namespace {

const PropertyId kResetAmountId = "_LocalResetAmt";
const PropertyId kNudgedRadiusId = "_WhirlwindInnerRadiusNudged";
const PropertyId kNudgedThicknessId = "_WhirlwindOuterMinusInnerRadiusNudged";

/// A group with one feature on and one float at 1. Null when none is left.
std::shared_ptr<MaterialGroup> MakeGroup(std::string_view name, VPShaderFeatures feature,
                                         PropertyId flag,
                                         const std::vector<Ref<Renderer>>& renderers) {
  std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(name, false);
  // The caller stores the null and tests for it before each use, so the tunnel runs on without
  // that look.
  if (!group) return nullptr;
  group->SetShaderFeatures(feature, true);
  group->SetFloat(flag, 1.0f);
  for (Ref<Renderer> renderer : renderers) group->AddRenderer(renderer);
  return group;
}

}  // namespace

VP_DESCRIBE(VPDataTunnel::Preset) { VP_FIELDS(GeoRoot, GeneratedZExtents); }

VP_DESCRIBE(VPDataTunnel, Component) {
  VP_FIELDS(initialPreset, Presets, TunnelExtents, ResetAmount, centerPosTransform, OffsetSpeed);
  VP_FIELDS(WhirlwindAxis, WhirlwindHeight, WhirlwindBandLength, WhirlwindOffset, WhirlwindSpread,
            VortexSpeedMultiplier, NoiseSpeedMultiplier, InnerRadius, OuterRadius,
            InnerRadiusNudged, OuterRadiusNudged, RadiusSizeBoost, SpeedVariability);
  VP_OPERATIONS(EnterDataTunnel);
}

void VPDataTunnel::WhenWoken() {
  // Derived once, while EveryFrame uploads both: code that turns WhirlwindAxis later must derive
  // this again.
  across = VortexCrossAxes::Around(WhirlwindAxis);
  centerPos = centerPosTransform->GetPosition();
  // Takes in the renderers of all presets, inactive ones too, so a change of preset needs no new
  // group.
  whirlwindGroup = MakeGroup("DataTunnelWhirlwind", VPShaderFeatures::Whirlwind,
                             "_CombinedWhirlwind", GetRenderers(0));
  resetGroup = MakeGroup("DataTunnelReset", VPShaderFeatures::Reset, "_LocalReset",
                         FindAllInChildren<Renderer>(Search::IncludeInactive));
}

void VPDataTunnel::WhenDestroyed() {
  if (whirlwindGroup) whirlwindGroup->ReturnToPool();
  if (resetGroup) resetGroup->ReturnToPool();
}

void VPDataTunnel::EnterDataTunnel(PresetIDs presetID) {
  SetActivePreset(presetID);
  if (const Ref<Camera> camera = VPCameraAccess::GetMainCamera()) {
    // A far clip of 1000 gives 999. Without a main camera the last value stays.
    ShaderGlobals::Get().SetFloat("_CamFarClip", camera->farClip - 1.0f);
  }
  // Done here and not in SetActivePreset, which returns early for the preset already active;
  // entering that one again still restarts the scroll.
  WhirlwindOffset = TunnelExtents;
}

void VPDataTunnel::SetActivePreset(PresetIDs presetID) {
  if (activePreset == presetID) return;
  const int index = ToInt(presetID);
  // Checked before anything changes, so a failed call leaves the former preset active. With four
  // presets, COUNT has index 4 and fails as well.
  if (index < 0 || index >= std::ssize(Presets)) Fail("The data tunnel has no preset {}", index);
  activePreset = presetID;
  const Preset& chosen = Presets[index];
  // Compares roots, not indices: when two presets share a root, the later entry must not switch it
  // off again.
  for (const Preset& preset : Presets) preset.GeoRoot->SetActive(preset.GeoRoot == chosen.GeoRoot);
  // Tunnel extents of 300 over generated extents of 150 give a spread of 2. The divisor must not
  // be 0, which is what a preset holds until it is filled in.
  WhirlwindSpread = TunnelExtents / chosen.GeneratedZExtents;
}

void VPDataTunnel::EveryFrame() {
  // At a speed of -30 an offset of 300 reaches 0 after ten seconds.
  WhirlwindOffset += OffsetSpeed * Time::Delta();
  if (resetGroup) resetGroup->SetFloat(kResetAmountId, ResetAmount);
  VortexShaderValues{.height = WhirlwindHeight,
                     .bandLength = WhirlwindBandLength,
                     .center = centerPos,
                     .spread = WhirlwindSpread,
                     .axis = WhirlwindAxis,
                     .across = across,
                     .offset = WhirlwindOffset,
                     .noiseSpeed = NoiseSpeedMultiplier,
                     .vortexSpeed = VortexSpeedMultiplier,
                     .innerRadius = InnerRadius,
                     .outerRadius = OuterRadius,
                     .radiusSizeBoost = RadiusSizeBoost,
                     .speedVariability = SpeedVariability,
                     .cameraNudge = 1.0f}
      .Upload();
  ShaderGlobals::Get().SetFloat(kNudgedRadiusId, InnerRadiusNudged);
  // Sent as a difference: radii of 10 and 90 give a thickness of 80.
  ShaderGlobals::Get().SetFloat(kNudgedThicknessId, OuterRadiusNudged - InnerRadiusNudged);
}

void VPDataTunnel::OnSceneSaved() {
  for (Preset& preset : Presets) {
    // Inactive objects count, since at most one preset root is normally shown and the others would
    // be missed. Without a generator the stored extents stay.
    const auto generator =
        preset.GeoRoot->FindInChildren<LoadingGeoGenerator>(Search::IncludeInactive);
    if (generator) preset.GeneratedZExtents = generator->GetGeneratedZExtents();
  }
}

std::vector<Ref<Renderer>> VPDataTunnel::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (const Preset& preset : Presets) {
    const auto below = preset.GeoRoot->FindAllInChildren<Renderer>(Search::IncludeInactive);
    renderers.insert(renderers.end(), below.begin(), below.end());
  }
  return renderers;
}

std::vector<VPFeatureCombination> VPDataTunnel::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Whirlwind)};
}

}  // namespace vp
