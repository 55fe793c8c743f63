#pragma once

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/core/components/presence/ws_player_collision_trigger.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class MeshRenderer;
class RigidBody;
class VPAudioEvent;
namespace Curvanta {
class BezierPoint;
class BezierSpline;
}  // namespace Curvanta

/// A tube along a main spline and a tree of branches, through which the mech is carried. Its
/// geometry comes ready made with the scene. It tells a rider where the forks are, switches between
/// near and far geometry, and can be blown apart until the scene is reset.
class SplineTube final : public Component, public IResettable {
 public:
  struct BranchSpline {
    Ref<Curvanta::BezierSpline> Spline;
    /// On the main spline or on another branch.
    Ref<Curvanta::BezierPoint> BranchesFromPoint;
    Ref<Curvanta::BezierPoint> JoinsWithPoint;
    /// Where it starts, as a share of the main spline's length and of the spline that it leaves.
    float mainSplineStartT = 0.0f;
    float parentSplineStartT = 0.0f;

    VP_DESCRIBED(BranchSpline);
  };

  /// A fork. Its lists have an entry for each branch that leaves here, then one for going straight
  /// on.
  struct BranchPointInfo {
    Ref<Curvanta::BezierPoint> Point;
    float BranchT = 0.0f;
    std::vector<Ref<Curvanta::BezierSpline>> NextSplines;
    /// -1 left to 1 right.
    std::vector<float> NextSplineNormalizedSteerDirs;
    std::vector<float> NextSplineMainStartT;
  };

  struct RuntimeBranchInfo {
    Ref<Curvanta::BezierSpline> Spline;
    /// In order along the spline.
    std::vector<BranchPointInfo> BranchPoints;
  };

  Ref<Curvanta::BezierSpline> Spline;
  std::vector<BranchSpline> BranchSplines;
  Curve RadiusMultCurve;
  int NBodyChunks = 0;

  // For the rider, which raises the events.
  Ref<Transform> ExitTransform;
  Event<> OnPlayerEnter;
  Event<> OnPlayerExit;
  Event<> OnTubeThresholdPassEvent;
  float PassEventThreshold = 0.0f;  // t on the main spline

  bool Destructible = false;
  float ExplosionCenterT = 0.0f;  // a share of the main spline's length
  float ExplosionStrength = 0.0f;
  float ExplosionRadius = 0.0f;
  float ExplosionPropagateDuration = 0.0f;  // seconds to the farthest chunk
  Vec3 ExplosionPosHint;                    // added to the blast's centre
  float MinTimeToShatter = 0.0f;
  float MaxTimeToShatter = 0.0f;
  std::vector<Ref<VPAudioEvent>> BreakAudio;
  std::vector<Ref<VPAudioEvent>> ShatterAudio;

  /// Null for a foreign spline, and for every spline of a tube without branches.
  std::shared_ptr<const RuntimeBranchInfo> GetRuntimeBranchInfo(
      Ref<Curvanta::BezierSpline> spline) const;

  bool IsHighCombinedVisible() const { return HighCombinedVisible; }
  void SetVisibleCombinedLOD(bool high);

  bool CanDestroy() const { return Destructible; }
  /// Blows the tube apart, unless it is indestructible or blown apart already.
  void Destroy();
  void SetDestructionPropogationDur(float seconds) { ExplosionPropagateDuration = seconds; }

  bool ResetIgnoresCheckpoints() const override { return resetIgnoresCheckpoints; }
  void DoReset() override;

 private:
  VP_DESCRIBED(SplineTube);

  void WhenStarted() override;
  void SetUpBranches();
  void SetUpBranch(int index);
  void AddRuntimeBranchInfo(Curvanta::BezierSpline& spline, float mainStartT);
  Routine C_BreakUp();
  void BreakLoose(RigidBody& chunk, Vec3 impactPoint);
  void Shatter(RigidBody& chunk);

  // How authoring tools made the geometry; play does not read these.
  std::vector<Ref<MeshRenderer>> HighLODBodyChunkTemplates;
  std::vector<Ref<MeshRenderer>> LowLODBodyChunkTemplates;
  Ref<MeshRenderer> TemplateEndRenderer;
  Ref<MeshRenderer> TemplateStartRenderer;
  bool UseEndMeshes = false;
  bool AutoChunkNumber = false;
  bool GenerateHighLOD = true;
  bool GenerateLowLOD = true;
  float LODSwitchDistance = 35.0f;
  Curve SubdivisionHintCurve;
  float MaxSubdivisionAngle = 90.0f;
  float DestructibleTransitionScreenPercentage = 0.05f;
  bool DebugThresholdPassEvent = true;
  bool DebugExplosionOrigin = true;

  bool HighCombinedVisible = false;
  bool resetIgnoresCheckpoints = false;
  Ref<SceneObject> generatedGeoRoot;
  Ref<SceneObject> combinedGeoRoot;
  Ref<SceneObject> combinedHighGeoRoot;
  Ref<SceneObject> combinedLowGeoRoot;
  Ref<WSPlayerCollisionTrigger>
      lodTrigger;  // optional; its wired events call SetVisibleCombinedLOD
  Ref<SceneObject> destructibleGeoRoot;
  std::vector<VPTransform> chunkTs;  // local poses while intact
  std::vector<Ref<RigidBody>> chunkRBs;

  std::unordered_map<Ref<Curvanta::BezierSpline>, int> splineToBranchInfo;
  std::set<int> branchesSetUp;
  std::vector<Ref<Curvanta::BezierSpline>> allSplines;
  std::vector<std::shared_ptr<RuntimeBranchInfo>> runtimeBranches;
  std::unordered_map<Ref<Curvanta::BezierSpline>, std::shared_ptr<RuntimeBranchInfo>>
      runtimeBranchesBySpline;
  bool isDestroyed = false;
  RoutineHandle destructionRoutine;
};

}  // namespace vp
