#pragma once

#include <memory>

#include "engine/render/shader_values.h"
#include "engine/scene/component.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class MaterialGroup;

/// Scans what is below it into or out of existence: a line sweeps up to build it or down to take it
/// apart, and a second of glitch follows. It does nothing if no material group is to be had.
class ScannableFX final : public Component, public IVPShaderVariantRequesterBase {
 public:
  static inline const PropertyId OverrideHeadsetVac = "_OverrideHeadsetVac";
  static inline const PropertyId RebuildWorldHeight = "_RebuildWorldHeight";
  static inline const PropertyId GlitchValue = "_GlitchValue";

  Ref<Transform> startDeletePos;  ///< Its height is where the building starts.
  bool startUnscanned = false;
  float completeRebuildHeight = 3.0f;

  /// Both take seconds, and are ignored while a scan or its glitch runs.
  void ScanIn(float time) { StartScan(true, time); }
  void ScanOut(float time) { StartScan(false, time); }
  /// The running scan, which others wait on.
  const RoutineHandle& GetScanRoutine() const { return scanRoutine; }
  /// Returns to the resting height. The shader features stay as the scan left them.
  void AbortScan();
  /// Takes a fresh group.
  void Init();
  /// Puts the line at its resting height.
  void SoftInit();

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(ScannableFX);

  void WhenEnabled() override { Init(); }
  void WhenDisabled() override { ReturnGroup(); }

  void ReturnGroup();
  void StartScan(bool isBuilding, float time);
  Routine C_Scan(bool isBuilding, float time);
  void SetBuiltShare(float share);
  void SetFeature(VPShaderFeatures feature, bool enable);

  std::shared_ptr<MaterialGroup> matGroup;
  RoutineHandle scanRoutine;
};

}  // namespace vp
