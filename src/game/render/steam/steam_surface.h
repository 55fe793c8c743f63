#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "game/render/steam/steam_surface_compute_manager.h"
#include "game/render/steam/steam_volume.h"

namespace vp {

class Material;
class PlugGun;
class Texture;
class VPMech;
class VPObject;

/// A layer of steam: a grid of heights, centred on the object, that a compute program simulates.
/// The mech, flying gloves and the objects in its trigger push it aside, and the shop-vac sucks it
/// up or blows it back.
class SteamSurface final : public Component {
 public:
  using SteamSurfacePoint = SteamSurfaceComputeManager::SteamSurfacePoint;

  struct LODConfig {
    int ReductionFactor = 0;
    float StartViewPercent = 0.0f;
    VP_DESCRIBED(LODConfig);
  };

  int GetNSimPoints() const { return xResolution * zResolution; }
  std::span<const SteamSurfacePoint> GetInitialSurfacePoints() const {
    return InitialSurfacePoints;
  }
  /// -1 when the buffer had no room for it.
  int GetComputeBufferStartInd() const { return computeBufferStartInd; }
  bool IsAddedToComputeManager() const { return computeBufferStartInd != -1; }
  bool IsUsingVac() const { return UsingVac; }
  int GetNActiveDisplacers() const { return NActiveDisplacers; }
  float GetAvgVolPerPt() const { return avgVolPerPt; }

  // The manager calls these two in each frame. They do nothing while there is no mech.
  void DoUpdate();
  /// Hands the program this surface's values. False if it did not.
  bool DoLateUpdate(ComputeProgram& program);

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(SteamSurface);

  static constexpr int maxDisplacers = SteamSurfaceComputeManager::maxDisplacers;

  /// A sphere swept over the last frame's motion of a transform, in the surface's coordinates.
  struct DisplacerInfo {
    Vec3 currentPos;
    Vec3 prevPos;
    int currPosFrame = -1;
    Ref<Transform> pTransform;

    /// There is no sweep unless it followed the same transform in the frame before.
    void Follow(Ref<Transform> followed, const Transform& surface);
  };

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Vec3 GetSurfMinPos() const;
  Vec2 GetGridSize() const;
  void MakeInitialPoints();
  void UploadSettings(ComputeProgram& program) const;

  void UpdateDisplacers(ComputeProgram& program, const VPMech& mech);
  void UpdateMechDisplacer(ComputeProgram& program, const VPMech& mech);
  void UpdateBoxingGloveDisplacers(ComputeProgram& program, Ref<PlugGun> gun,
                                   DisplacerInfo& displacer);
  void UpdateObjectDisplacers(ComputeProgram& program);
  /// Fills the next free slot.
  void ApplyToComputeShader(ComputeProgram& program, DisplacerInfo& displacer,
                            Ref<Transform> followed, float radius, float strength);

  Ref<Material> SteamSurfaceMat;
  Ref<SceneObject> surfaceRoot;
  int xResolution = 0;
  int zResolution = 0;
  std::vector<float> defHeightPercents;  // of `SurfaceHeight`; point x, z is at x + z * xResolution
  float SurfaceHeight = 0.0f;
  Vec2 SurfaceSize;
  bool DisableCPUSim = true;
  float EaseDownSpeed = 0.0f;
  float PropagationDownAccel = 0.0f, PropagationUpAccel = 0.0f, EquilibriumAccel = 0.0f;
  float Friction = 0.0f;  // the share of the velocity that survives 1/72 s
  float NoiseFreq = 0.0f, NoiseAmp = 0.0f, NoiseSpeed = 0.0f;
  float VolumeDiffusionSpeed = 0.0f;
  float VacRange = 0.0f, VacDotCutoff = 0.0f, VacSpeed = 0.0f;
  float MechRadius = 0.0f, MechDisplStrength = 0.0f;
  float BoxingGloveDisplRad = 0.0f, BoxingGloveDisplStrength = 0.0f;
  float ObjectDisplRadMult = 0.0f, ObjectDisplStrength = 0.0f;

  // How the grid and the mesh were authored. Nothing reads these in play.
  Ref<Texture> MaskTex;
  bool UseBorderFalloff = false;
  int BorderFalloffGridSpaces = 1;
  float GridSize = 0.0f;
  std::vector<LODConfig> LODConfigs;
  bool GenerateRegions = false;
  float RegionSize = 0.0f;

  Ref<Material> realtimeMat;
  std::vector<SteamSurfacePoint> InitialSurfacePoints;
  std::vector<SteamVolume::Point> initCPUSurfPtData;
  SteamVolume cpuVolume;
  float startAvgVolPerPt = 0.0f;
  float avgVolPerPt = 0.0f;
  float preVacVolume = 0.0f;
  Vec4 vacPos, vacDir, vacParams;
  bool UsingVac = false;
  int NActiveDisplacers = 0;
  DisplacerInfo mechDisplacer, boxingGloveRDisplacer, boxingGloveLDisplacer;
  std::array<DisplacerInfo, maxDisplacers - 1> objDisplacerCache;
  std::vector<Ref<VPObject>> objsInsideSurf;  // the last to enter is last
  int computeBufferStartInd = -1;
};

}  // namespace vp
