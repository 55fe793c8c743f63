#pragma once

#include <array>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/physics/collision.h"
#include "game/chapters/topiary/hedges/hedge_chunk_compute_manager.h"
#include "game/core/math/vp_transform.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class HedgeChunkArea;
class LeafGenerationSettings;
class Material;
class MeshRenderer;
class RigidBody;
class VPEnemy;

/// A destructible piece of hedge. It resists a pull until the hand has gone far enough and then
/// breaks, and it plays one of five leaf effects (dissolve, vacuum, impact, regurgitate, regrow),
/// during which its leaves are records in the hedge compute manager's buffer. In the vacuum room it
/// counts as a leaf.
class HedgeChunk final : public VPObjectBehavior, public IVPShaderVariantRequesterBase {
 public:
  /// One leaf, as the chunk stores it and as the leaf buffer holds it: 96 bytes of 32-bit floats.
  struct DynamicLeafInfo {
    VP_DESCRIBED(DynamicLeafInfo);

    static constexpr int SizeInBuffer = 96;

    /// Local to the chunk.
    Vec3 Position;
    /// Local x scale; negative for an extra leaf that was not one of the static ones.
    float Scale = 1.0f;
    Quat Rot;
    /// translate(Position) × rotate(Rot) × uniform scale(Scale, sign kept), column by column.
    Mat4 Transform;

    /// A leaf record built from its parts.
    static DynamicLeafInfo Make(Vec3 position, Quat rotation, float scale, bool isStaticLeaf);
  };

  static constexpr float sphereCastRadius = 2.0f;
  static constexpr float sphereCastRange = 12.0f;
  static constexpr int spherecastMask = 512;
  static constexpr float pushbackForceMax = 70.0f;
  static constexpr float hitDamageMax = 5.0f;
  static constexpr int kBlastHits = 32;

  /// Game time at which a chunk last began its vacuum effect; the shop-vac paces itself by it.
  static inline float lastVacTime = -1000.0f;

  // Written by the cutting tool.
  int ChunkIndex = 0;
  Ref<SceneObject> OuterSurfaceRoot;  ///< Its share of the hedge's shell; none for an inner one.
  Ref<MeshRenderer> OuterSurface;
  Ref<SceneObject> OuterSurfaceStaticLeafRoot;
  Ref<SceneObject> FullSurfaceRoot;  ///< Its own closed surface.
  Ref<MeshRenderer> FullSurface;
  Ref<SceneObject> FullSurfaceStaticLeafRoot;
  Ref<SceneObject> ColliderRoot;
  Ref<SceneObject> DynamicLeafRoot;
  Ref<MeshRenderer> DynamicLeafRenderer;
  Ref<HedgeChunkArea> ParentArea;
  std::vector<Ref<HedgeChunk>> AdjacentChunks;
  float OuterSurfaceArea = 0.0f;
  float TotalSurfaceArea = 0.0f;
  float TotalVolume = 0.0f;  ///< Sets the pull's reach.
  float SurfaceToVolumeRatio = 0.0f;
  int NLeaves = 0;
  int OuterVerts = 0;
  int OuterTris = 0;
  int CompleteVerts = 0;
  int CompleteTris = 0;
  int OuterSurfVertCount = 0;
  int FullSurfVertCount = 0;
  int MaxOuterLeafVertCount = 0;
  int MaxFullLeafVertCount = 0;
  std::vector<Vec3> verts;
  std::vector<Vec2> uvs;
  std::vector<int> tris;
  std::vector<int> outerSurfTris;
  std::vector<float> cumulativeAreaPerTriStart;
  Ref<LeafGenerationSettings> LeafGenSettings;
  std::vector<DynamicLeafInfo> dynamicLeafInfo;

  // The effects. Each answers false when the compute manager refuses it.
  bool Dissolve();
  bool VacuumScatter();
  bool ImpactDissolve();
  bool RegurgitateDissolve();
  bool Regrow();

  /// The shop-vac asks for the chunk in front of its mouth.
  void AttemptVac(ShopVacTool& tool);
  /// Makes it food for the topiary snail: consumable, grabbable, whole and solid.
  void SetUpForSnail();
  void SetSurfaceVisibility(bool surfacesVisible);
  void UnDissolve();
  /// The compute manager is done with the chunk's effect, or withdrew it.
  void OnRemovedFromComputeManager(HedgeChunkComputeManager::Behaviors behavior);
  /// Where its centre has been pushed to, from its rest place.
  Vec3 GetDisplacement(bool worldSpace) const;

  bool IsIntact() const { return isIntact; }
  /// Tells the area and refreshes the surfaces of this chunk and its neighbours.
  void SetIsIntact(bool intact);
  bool IsDissolved() const { return dissolved; }
  bool IsSurfaceChunk() const { return static_cast<bool>(OuterSurfaceRoot); }
  bool IsSingleChunk() const { return !ParentArea; }
  Vec3 InitialPosWS() const;
  bool InnerSurfacesVisible() const;
  const std::vector<DynamicLeafInfo>& LeafParticleStartInfo() const { return dynamicLeafInfo; }
  int MaxOuterVertCount() const { return OuterSurfVertCount + MaxOuterLeafVertCount; }
  int MaxFullVertCount() const { return FullSurfVertCount + MaxFullLeafVertCount; }
  int DynamicLeafCount() const { return static_cast<int>(dynamicLeafInfo.size()); }
  Vec3 VacHosePos() const { return vacHosePos; }
  Vec3 VacForward() const { return vacForward; }
  float VacProgress() const { return vacProgress; }
  bool IsRegrowing() const { return isRegrowing; }
  bool ResetIgnoresCheckpoints() const { return false; }
  Ref<Material> GetDynamicMaterial() const { return DynamicMaterial; }

  // Object hooks.
  void OnAwake(VPObject& baseObject) override;
  void OnStart() override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnCollisionEntered(const Collision& collision) override;
  void OnGrabFixedUpdate() override;
  void OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint, bool& hintUsed) override;
  void OnVacuumIn(ShopVacTool& tool) override;
  /// Whole again, shown, solid and grabbable, at its rest pose.
  void OnDoReset() override;
  bool OnLazerExplode(Vec3 relativeVelocity) override;
  bool OnRoomCulledChange() override;

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(HedgeChunk);

  /// Asks the compute manager and, when it agrees, hides the chunk's static look.
  bool StartEffect(HedgeChunkComputeManager::Behaviors behavior);
  void RefreshInnerSurfaceVisibility(bool forceVisible);
  Quat RestRotationWS() const;
  void ShotgunBlast();
  Routine C_Retract();
  Routine C_Vacuum();

  /// The rest pose, local to the parent, taken when the object wakes.
  VPTransform DefaultLocalTransform;
  bool isIntact = true;
  bool dissolved = false;
  bool surfacesVisible = true;
  bool isRegrowing = false;
  Ref<Material> DynamicMaterial;

  bool needsStartGrabberInfo = false;
  Vec3 grabberStartPos;
  Quat grabberStartRot;
  RoutineHandle retractRoutine;

  RoutineHandle vacRoutine;
  float vacProgress = 0.0f;
  Vec3 vacHosePos;
  Vec3 vacForward = Vec3::Forward();
  float vacSpeed = 1.3f;
  Vec3 easedHoseWorldPos;

  Vec3 _displacedPosWS;
  std::vector<Ref<RigidBody>> affectedRigidBodies;
  std::vector<Ref<VPEnemy>> affectedEnemies;
  std::vector<Ref<VPObject>> affectedObjects;
  std::array<RayHit, kBlastHits> results;
};

}  // namespace vp
