#pragma once

#include "engine/scene/scene_object.h"
#include "game/core/scene/modify_on_scene_save.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/shell/loading/loading_space_preset_ids.h"
#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/menus/transitions/transition_args.h"

namespace vp {

class Camera;
class EnvironmentProperties;
class MaterialGroup;
class VPDirectSpawnPoint;
class VPLoadingSpaceTransition;
class VPRoom;

/// Where the player waits while a chapter loads: a tunnel of things in a whirlwind, which the
/// shaders move, seen through a camera of its own. It stands outside its own root.
class VPLoadingSpace final : public Component,
                             public IVPShaderVariantRequesterBase,
                             public IModifyOnSceneSave {
 public:
  using PresetIDs = LoadingSpacePresetIDs;

  struct Preset {
    Ref<SceneObject> GeoRoot;
    Ref<EnvironmentProperties> EnvProps;
    /// Half the length of the geometry along the tunnel.
    float GeneratedZExtents = 0.0f;
    VP_DESCRIBED(Preset);
  };

  static inline Ref<VPLoadingSpace> I;

  VPLoadingSpace();

  /// Empty when the player is in it already, or still on the way out.
  RoutineHandle EnterLoadingSpace(PresetIDs presetID);
  /// No sooner than 6 s after entering. It leaves the view covered. Empty when not in it.
  RoutineHandle ExitLoadingSpace();

  std::shared_ptr<Preset> GetActivePreset() const { return _activePreset; }
  void SetActivePreset(std::shared_ptr<Preset> preset);

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;
  /// Each preset takes its length from the generator below its root.
  void OnSceneSaved() override;
  int GetSceneSavedProcessOrder() const override { return 0; }

 private:
  VP_DESCRIBED(VPLoadingSpace);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  void SetUpMaterialGroups();
  std::vector<Ref<Renderer>> GetPresetRenderers(Search search) const;
  void UploadWhirlwind() const;
  Routine C_Enter();
  void ShowSpace();
  void CentreCamera(int frame);
  Routine C_Exit();

  Ref<SceneObject> _root;
  Ref<Camera> _fallbackCamera;          // has a parent
  Ref<VPDirectSpawnPoint> _spawnPoint;  // the tunnel's centre
  Ref<VPRoom> _outsideRoom;
  std::vector<std::shared_ptr<Preset>> Presets;  // by PresetIDs
  std::shared_ptr<VPLoadingSpaceTransition> _transition;
  Vennport::Transitions::BaseTransition::Style _transitionStyle{};
  std::shared_ptr<Vennport::Transitions::TransitionArgs> _transitionArgs;

  // For the shaders.
  float TunnelExtents = 300.0f;  // half its length
  Vec3 WhirlwindAxis = Vec3::Forward();
  float WhirlwindHeight = 0.0f;
  float WhirlwindBandLength = 0.0f;
  float VortexSpeedMultiplier = 1.0f;
  float NoiseSpeedMultiplier = 1.0f;
  float InnerRadius = 10.0f;
  float OuterRadius = 90.0f;
  float InnerRadiusNudged = 10.0f;  // near the camera
  float OuterRadiusNudged = 90.0f;
  float RadiusSizeBoost = 90.0f;
  float SpeedVariability = 1.0f;
  float OffsetSpeed = 0.0f;  // of WhirlwindOffset, per second
  float WhirlwindOffset = 0.0f;
  float WhirlwindSpread = 1.0f;
  float ResetAmount = 1.0f;
  Vec3 crossAxis0;
  Vec3 crossAxis1;
  Vec3 centerPos;
  std::shared_ptr<MaterialGroup> whirlwindGroup;
  std::shared_ptr<MaterialGroup> resetGroup;

  std::shared_ptr<Preset> _activePreset;
  bool _isInLoadingSpace = false;
  RoutineHandle _activeLoadingSpaceTransition;
  float startTime = 0.0f;
};

}  // namespace vp
