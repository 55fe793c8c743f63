#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/render/shader_values.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Collider;
class MaterialGroup;
class Renderer;
class RigidBody;
class SplineTube;

namespace Curvanta {
class BezierSpline;
}

/// A column of debris platforms that fall around the mech's way up: a pooled population kept in a
/// band around the mech's height along a vertical path, each falling, spinning and dissolving in
/// and out over its life. A platform the mech stands on, or is pulled to, stops spinning, turns
/// solid and does not die until it is let go. Every copy is made once, as the field starts. A reset
/// of the level puts each live platform back where and as it came, to live its life again, so that
/// a checkpoint laid on one finds it there, level, however long the mech was away.
class FallingPlatField final : public Component, public IResettable {
 public:
  static constexpr int kPathPoints = 64;

  /// One live platform.
  struct FallingPlatInst {
    Ref<Transform> transform;
    Ref<RigidBody> rb;
    std::vector<Ref<Renderer>> renderers;
    std::set<Ref<Collider>> colliders;
    float lifeStart = 0.0f;  ///< pause-friendly seconds
    float lifetime = 0.0f;
    Vec3 fallVec;
    Vec3 rotVec;
    float rotSpeed = 0.0f;  ///< degrees a second
    int index = 0;
    std::shared_ptr<MaterialGroup> matGroup;
    PropertyId resetId;
    float dissolveAmt = 0.0f;
    float dissolveInDur = 0.0f;
    float dissolveOutDur = 0.0f;
    Vec3 spawnPosition;  ///< where and as it came, for a reset
    Quat spawnRotation;
  };
  using InstPtr = std::shared_ptr<FallingPlatInst>;

  /// One kind of platform.
  struct FallingPlatTemplate {
    std::string Name;
    /// Its children are the template objects.
    Ref<SceneObject> TemplateObjectFolder;
    int MaxInstances = 0;
    /// The share of `MaxInstances` wanted at each place along the field, 0..1.
    Curve DensityCurveOverField;
    float SpawnBandLength = 0.0f;  ///< shares of the path's length
    float SpawnBandUpwardBias = 0.0f;
    Curve FieldRadiusCurve;
    float MinRadiusMult = 0.0f;
    float SpawnMinHeightOffset = 0.0f;
    float SpawnMaxHeightOffset = 0.0f;
    float MinDistFromPlayer = 0.0f;
    float MinScale = 1.0f;
    float MaxScale = 1.0f;
    Vec3 SkewAxis;
    float MinSkew = 0.0f;
    float MaxSkew = 0.0f;
    float MinTilt = 0.0f;  ///< degrees
    float MaxTilt = 0.0f;
    float MinFallSpeed = 0.0f;
    float MaxFallSpeed = 0.0f;
    float MinHorizAmount = 0.0f;
    float MaxHorizAmount = 0.0f;
    float MinRotSpeed = 0.0f;
    float MaxRotSpeed = 0.0f;
    float MinLife = 0.0f;
    float MaxLife = 0.0f;
    float DissolveInDur = 0.0f;
    float DissolveOutDur = 0.0f;

    // Run-time pools.
    std::vector<InstPtr> instancePool;
    std::vector<InstPtr> activeInstances;
    std::vector<Ref<RigidBody>> instObjPool;
    std::set<Ref<RigidBody>> activeInstObjs;
    std::set<Ref<RigidBody>> validInstObjs;
    std::map<Ref<SceneObject>, std::set<Ref<RigidBody>>> instObjPoolByTemplateObj;
    std::map<Ref<RigidBody>, Ref<SceneObject>> instObjToOriginalTemplate;
    std::map<Ref<RigidBody>, std::vector<Ref<Renderer>>> instRenderers;
    std::map<Ref<RigidBody>, std::set<Ref<Collider>>> instColliders;
    std::map<Ref<RigidBody>, Vec3> defLocalScales;
    std::set<Ref<SceneObject>> disabledTemplateObjs;
    std::set<Ref<RigidBody>> scratch;
    int NActive = 0;
    int NInactive = 0;
    int NInactiveRbs = 0;

    /// A random free copy, now in use.
    Ref<RigidBody> PopNewInstance();

    VP_DESCRIBED(FallingPlatTemplate);
  };

  std::vector<FallingPlatTemplate> PlatformTemplates;
  /// Rises with t.
  Ref<Curvanta::BezierSpline> FieldPath;
  /// While the mech rides it, its place in the tube is its place in the field.
  Ref<SplineTube> FieldTube;
  Curve DissolveInCurve;
  Curve DissolveOutCurve;
  float GlobalDensityModifier = 1.0f;

  void SetGlobalDensityModifier(float density) { GlobalDensityModifier = density; }
  /// Disabling stops new copies of `inst`'s template object; those in use live out their life and
  /// are not returned.
  void SetTemplateObjectActive(Ref<RigidBody> inst, bool enableTemplateObjects);
  bool IsTemplateObjectEnabled(Ref<RigidBody> inst) const;

  /// The band of the path, as shares of its length, in which a template spawns at `mechT`.
  static std::pair<float, float> SpawnBand(const FallingPlatTemplate& plat, float mechT);
  /// The place along the field of a height, by a search over the path's points.
  float FieldTOfHeight(float y) const;
  int CountActive() const;

  bool ResetIgnoresCheckpoints() const override { return true; }
  void DoReset() override;

 private:
  VP_DESCRIBED(FallingPlatField);

  void WhenStarted() override;
  void EveryPhysicsStep() override;

  void BuildTemplate(FallingPlatTemplate& plat);
  void UpdateTemplate(FallingPlatTemplate& plat, float mechT);
  void ResetInstance(FallingPlatTemplate& plat, FallingPlatInst& inst, float mechT);
  /// False when the platform died.
  bool UpdateInstance(FallingPlatTemplate& plat, InstPtr inst);
  void Kill(FallingPlatTemplate& plat, InstPtr inst);
  bool IsHeld(const FallingPlatInst& inst) const;
  FallingPlatTemplate* TemplateOf(const Ref<RigidBody>& inst);
  const FallingPlatTemplate* TemplateOf(const Ref<RigidBody>& inst) const;

  Ref<Transform> instRoot;
  std::set<Ref<Collider>> allInstColliders;
  std::array<Vec3, kPathPoints> splinePositions{};
  Vec3 playerPos;
  Ref<Collider> activeMechGroundCol;
  Ref<Collider> activeScrunchDeployedCol;
  std::map<Ref<RigidBody>, int> instRBsToTemplates;  // by index into `PlatformTemplates`
};

/// The settings of a hand-laid path of platforms, kept for authoring.
class PlatformPathBuilder final : public Component {
 public:
  struct Distributable {
    std::string Name;
    float DistributeStartPoint = 0.0f;
    float DistributeEndPoint = 0.0f;
    float SpacingT = 0.5f;
    bool SnapToMajorPlats = false;
    bool SnapToMinorPlats = false;
    int MinCount = 0;
    int MaxCount = 0;
    float XRange = 0.0f;
    float InnerXRange = 0.0f;
    bool RandomizeRotation = false;
    bool CancelTilt = true;
    std::vector<Ref<SceneObject>> Templates;
    bool RandomizeTemplateOrder = false;
    bool ClampTemplateOrder = false;

    VP_DESCRIBED(Distributable);
  };
  struct PlacedPlatform {
    Ref<SceneObject> platform;
    float t = 0.0f;
  };

  Ref<Curvanta::BezierSpline> Spline;
  float StartScale = 1.0f;
  float EndScale = 1.0f;
  float InnerTCushion = 0.25f;
  float ScaleRandomization = 0.0f;
  bool StartWithMinorPlat = false;
  bool EndWithMinorPlat = false;
  bool StartWithKeyPlat = false;
  bool EndWithKeyPlat = false;
  float PlatRotRandomization = 0.0f;
  float MinorPlatXVar = 0.0f;
  bool DifferentEndXVar = false;
  float EndMinorPlatXVar = 0.0f;
  float XVarRandomization = 0.0f;
  int NoMinorPlatsAfterPts = 0;
  std::vector<Ref<SceneObject>> SplinePtPlatformTemplates;
  bool RandomizeMajorPlatOrder = false;
  std::vector<Ref<SceneObject>> BetweenSplinePtPlatformTemplates;
  bool RandomizeMinorPlatOrder = false;
  float MinSpaceBetweenPlatforms = 0.0f;
  bool HasDiffPlatSpaceAtEnd = false;
  float MinSpaceBetweenPlatformsEnd = 0.0f;
  std::vector<int> KeyPlatformPts;
  std::vector<Ref<SceneObject>> KeyPlatformTemplates;
  std::vector<Distributable> Distributables;
  Ref<Transform> generatedRoot;

  /// The platform whose t is nearest `targetT`, the earlier one of two as near; none for none.
  static Ref<SceneObject> FindClosest(const std::vector<PlacedPlatform>& platforms, float targetT);

 private:
  VP_DESCRIBED(PlatformPathBuilder);
};

/// Templates of a platform path, for authoring.
class PlatformPathPattern final : public Asset {
 public:
  std::vector<Ref<SceneObject>> MajorPlatformTemplates;
  std::vector<Ref<SceneObject>> MinorPlatformTemplates;
  std::vector<float> MinorPlatformXOffsets;

 private:
  VP_DESCRIBED(PlatformPathPattern);
};

}  // namespace vp
