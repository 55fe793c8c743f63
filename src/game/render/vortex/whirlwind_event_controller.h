#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/render/vortex/vortex_shader_values.h"
#include "game/shell/scenes/detach_controller.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class EnvironmentProperties;
class MaterialGroup;
class VPAudioEvent;

/// The whirlwind of the climb: a band that rises along an axis and tears up the geometry that it
/// passes. It tints the world for a player who looks down or is nearly caught, and has a mech that
/// falls below it respawn. Easy mode makes the rise three times as long.
class WhirlwindEventController final : public Component,
                                       public IResettable,
                                       public IVPShaderVariantRequesterBase,
                                       public IVPDetachController {
 public:
  bool EffectEnabled = false;
  float WhirlwindHeight = 0.0f;  ///< Along the axis.
  float WhirlwindBandLength = 0.0f;
  bool IgnoreDuration = false;  ///< The two above stay as they are.
  bool KillsPlayer = true;

  void BeginWhirlwind();
  /// Where in the rise, 0..1, a respawn goes on from.
  void SetResetPercentage(float resetToPercentage);
  void EnvPostProcess(EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps);
  float GetLookingDownEnvBlend() const { return LookingDownEnvBlend; }
  float GetWithinWarningEnvBlend() const { return WithinWarningEnvBlend; }

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return true; }
  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;
  std::vector<Ref<Transform>> GetStaticDetachables() override;
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(WhirlwindEventController);

  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  static float DurMult();
  float ActualDuration() const { return Duration * DurMult(); }
  float ActualBandTrailDur() const { return BandTrailDur * DurMult(); }
  float GetSecondsPlayed() const;

  void SetUpMaterialGroups();
  std::shared_ptr<MaterialGroup> MakeGroup(std::string_view name, bool isCombined,
                                           const std::vector<Ref<SceneObject>>& roots);
  void SetPostProcessActive(bool active);
  void RaiseBand();
  void FollowCamera();
  void CatchMech() const;
  void SyncFeature();

  std::vector<Ref<SceneObject>> CombinedRendererRoots;
  std::vector<Ref<SceneObject>> DynamicGeoRendererRoots;
  Vec3 WhirlwindAxis = Vec3::Up();
  float CenterPosLerpSpeed = 1.0f;
  float LookOffsetLerpSpeed = 1.0f;
  float CenterLookOffsetMag = 100.0f;
  float WhirlwindOffset = 0.0f;
  float WhirlwindSpread = 1.0f;
  float VortexSpeedMultiplier = 1.0f;
  float NoiseSpeedMultiplier = 1.0f;
  float InnerRadius = 10.0f;
  float OuterRadius = 90.0f;
  float RadiusSizeBoost = 90.0f;
  float StartHeight = 0.0f;
  float EndHeight = 0.0f;
  float Duration = 0.0f;
  Curve HeightCurve;
  float BandTrailDur = 0.0f;  // seconds by which the lower edge trails the top
  bool ApplyEnvProps = true;
  Ref<EnvironmentProperties> WhirlStartProps;  // the look when looking down
  Ref<EnvironmentProperties> WhirlEndProps;    // the look near the band
  Curve ViewCurve;
  float StartWarningHeightDelta = 0.0f;
  float FullWarningHeightDelta = 0.0f;
  Curve WarningCurve;
  Ref<VPAudioEvent> dataWindSFX;  // may be absent
  int EnvPostProcessOrder = 0;

  float startTime = 0.0f;  // pause-friendly
  bool isPlaying = false;
  float LookingDownEnvBlend = 0.0f;
  float WithinWarningEnvBlend = 0.0f;
  Vec3 centerPos;
  Vec3 centerLookOffset;
  bool addedPostProcess = false;
  float resetToSeconds = 0.0f;
  std::shared_ptr<MaterialGroup> combinedGeoMatGroup;
  std::shared_ptr<MaterialGroup> dynamicGeoMatGroup;
  bool comingFromDisabled = false;
  VortexCrossAxes across;
  std::vector<Ref<Renderer>> allRenderers;
};

}  // namespace vp
