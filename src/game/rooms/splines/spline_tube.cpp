/*
 * Sets up a tube's branches at the start, and later blows the tube apart and puts it back. Each
 * branch gets its place on the main spline, parents first, and each spline then gets a sorted list
 * of forks with steering values. Destroy swaps the combined geometry for separate chunk bodies and
 * starts C_BreakUp, which frees and shatters them in a wave from the blast. A chunk's kinematic
 * and active flags record how far it has got, and DoReset restores both along with its pose.
 */
#include "game/rooms/splines/spline_tube.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

using Curvanta::BezierSpline;

/// The direction of a way is judged this far towards its next point.
constexpr float kSteerLookAhead = 0.1f;
constexpr float kDetailedShatterDistance = 20.0f;

// Must run before a spline is asked for precomputed rotations, as in AddWay, or for a distance as
// t, as in C_BreakUp.
void BuildTables(BezierSpline& spline) {
  spline.ComputeRotations();
  spline.ComputeSplinePointDistances();
}

/// Appends a way, which `ahead` lies on, to a fork of `spline`.
void AddWay(SplineTube::BranchPointInfo& fork, BezierSpline& spline, BezierSpline& way, Vec3 ahead,
            float mainStartT) {
  const Quat along = spline.GetInterpolatedPreComputedRotation(fork.BranchT, /*inWorldSpace=*/true);
  // Built from the forward direction alone, this drops the spline's roll, so a twisted spline does
  // not swap left and right.
  const Quat upright = Quat::LookRotation(along * Vec3::Forward());
  fork.NextSplines.emplace_back(way);
  fork.NextSplineNormalizedSteerDirs.push_back(
      (upright.Inverse() * (ahead - fork.Point->GetPosition())).x);
  fork.NextSplineMainStartT.push_back(mainStartT);
}

// Scales by the widest value and keeps the signs, so -2 and 0.5 become -1 and 0.25. When no way
// leads sideways the zeros stay, which avoids a division by zero.
void NormalizeSteering(std::vector<float>& steering) {
  float widest = 0.0f;
  for (const float value : steering) widest = Math::Max(widest, Math::Abs(value));
  if (widest == 0.0f) return;
  for (float& value : steering) value /= widest;
}

/// 0..1: looks random, and is the same every time.
float ShatterPick(int chunk) {
  // Depends on the index alone, because C_BreakUp asks again every frame and a chunk's shatter
  // time must not move between frames. The remainder can be negative, hence the Abs.
  const float wave = Math::Sin(static_cast<float>(chunk) * 5.23423f + 3.623464f);
  return Math::Abs(std::fmod(wave * 62344.414f, 1.0f));
}

}  // namespace

VP_DESCRIBE(SplineTube::BranchSpline) { VP_FIELDS(Spline, BranchesFromPoint, JoinsWithPoint); }

VP_DESCRIBE(SplineTube, Component) {
  VP_FIELDS(Spline, HighLODBodyChunkTemplates, LowLODBodyChunkTemplates, TemplateEndRenderer,
            TemplateStartRenderer, UseEndMeshes, RadiusMultCurve, AutoChunkNumber, NBodyChunks,
            BranchSplines, GenerateHighLOD, GenerateLowLOD, LODSwitchDistance, SubdivisionHintCurve,
            MaxSubdivisionAngle, DestructibleTransitionScreenPercentage, HighCombinedVisible);
  VP_FIELDS(Destructible, ExplosionCenterT, ExplosionStrength, ExplosionRadius,
            ExplosionPropagateDuration, ExplosionPosHint, MinTimeToShatter, MaxTimeToShatter,
            BreakAudio, ShatterAudio);
  VP_FIELD_AS("ResetIgnoresCheckpoints", resetIgnoresCheckpoints);
  VP_FIELDS(ExitTransform, OnPlayerEnter, OnPlayerExit, OnTubeThresholdPassEvent,
            PassEventThreshold, DebugThresholdPassEvent, DebugExplosionOrigin, generatedGeoRoot,
            combinedGeoRoot, combinedHighGeoRoot, combinedLowGeoRoot, lodTrigger,
            destructibleGeoRoot, chunkTs, chunkRBs);
  VP_OPERATIONS(SetVisibleCombinedLOD, Destroy, SetDestructionPropogationDur);
}

void SplineTube::WhenStarted() {
  if (generatedGeoRoot) {
    for (const auto renderer :
         generatedGeoRoot->FindAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
      renderer->castsShadows = false;
    }
  }
  if (lodTrigger) SetVisibleCombinedLOD(false);
  BuildTables(*Spline);
  if (BranchSplines.empty()) return;
  SetUpBranches();
  // The forks copy mainSplineStartT, so SetUpBranches must have worked it out for the branches
  // first.
  AddRuntimeBranchInfo(*Spline, 0.0f);
  for (const BranchSpline& branch : BranchSplines) {
    AddRuntimeBranchInfo(*branch.Spline, branch.mainSplineStartT);
  }
}

void SplineTube::SetVisibleCombinedLOD(bool high) {
  HighCombinedVisible = high;
  if (combinedHighGeoRoot) combinedHighGeoRoot->SetActive(high);
  if (combinedLowGeoRoot) combinedLowGeoRoot->SetActive(!high);
}

void SplineTube::SetUpBranches() {
  allSplines = {Spline};
  for (int i = 0; i < std::ssize(BranchSplines); ++i) {
    splineToBranchInfo[BranchSplines[i].Spline] = i;
    BuildTables(*BranchSplines[i].Spline);
    allSplines.push_back(BranchSplines[i].Spline);
  }
  // A second pass, because a branch may leave from one listed later, whose index and tables must
  // already be there.
  for (int i = 0; i < std::ssize(BranchSplines); ++i) SetUpBranch(i);
}

void SplineTube::SetUpBranch(int index) {
  // Marked first, so that branches that leave from each other cannot recurse for ever.
  if (!branchesSetUp.insert(index).second) return;
  BranchSpline& branch = BranchSplines[index];
  const Ref<BezierSpline> parent = branch.BranchesFromPoint->ParentSpline;
  float parentStart = 0.0f;
  if (parent != Spline) {
    const auto listed = splineToBranchInfo.find(parent);
    if (listed == splineToBranchInfo.end()) {
      Log::Error("Illegal branch point! Tube needs to include spline {}",
                 parent ? parent->GetLabel() : "");
      return;
    }
    // The parent goes first, since its own start is needed to place this branch.
    SetUpBranch(listed->second);
    parentStart = BranchSplines[listed->second].mainSplineStartT;
  }
  branch.parentSplineStartT = branch.BranchesFromPoint->GetNormalizedDistTraveledByT();
  // What is left of the main spline after the parent's start is spread along the parent. A branch
  // halfway along the main spline starts at 0.5, and one halfway along that branch at Lerp(0.5, 1,
  // 0.5) = 0.75.
  branch.mainSplineStartT = Math::Lerp(parentStart, 1.0f, branch.parentSplineStartT);
}

void SplineTube::AddRuntimeBranchInfo(BezierSpline& spline, float mainStartT) {
  const auto info = std::make_shared<RuntimeBranchInfo>(RuntimeBranchInfo{spline});
  std::vector<BranchPointInfo>& forks = info->BranchPoints;
  for (const BranchSpline& branch : BranchSplines) {
    const Ref<Curvanta::BezierPoint> point = branch.BranchesFromPoint;
    if (point->ParentSpline != info->Spline) continue;
    auto fork = std::ranges::find(forks, point, &BranchPointInfo::Point);
    if (fork == forks.end()) fork = forks.insert(forks.end(), {point, point->GetT()});
    BezierSpline& way = *branch.Spline;
    // Needs a way of at least two points. With the second at t 0.5, the direction is judged at t
    // 0.05.
    AddWay(*fork, spline, way, way.GetPoint(way[1]->GetT() * kSteerLookAhead),
           branch.mainSplineStartT);
  }
  std::ranges::stable_sort(forks, {}, &BranchPointInfo::BranchT);
  // Going straight on is added after the branches, which makes it the last entry. Only then are
  // all the ways known that share one steering scale.
  for (BranchPointInfo& fork : forks) {
    const Ref<Curvanta::BezierPoint> next = fork.Point->GetNextPoint();
    // A fork at t 0.4 with the next point at 0.6 looks ahead to 0.42; without a next point it
    // looks towards 1.
    const float t = Math::Lerp(fork.BranchT, next ? next->GetT() : 1.0f, kSteerLookAhead);
    AddWay(fork, spline, spline, spline.GetPoint(t), mainStartT);
    NormalizeSteering(fork.NextSplineNormalizedSteerDirs);
  }
  runtimeBranches.push_back(info);
  runtimeBranchesBySpline[spline] = info;
}

std::shared_ptr<const SplineTube::RuntimeBranchInfo> SplineTube::GetRuntimeBranchInfo(
    Ref<BezierSpline> spline) const {
  const auto found = runtimeBranchesBySpline.find(spline);
  return found != runtimeBranchesBySpline.end() ? found->second : nullptr;
}

void SplineTube::Destroy() {
  if (!Destructible || isDestroyed) return;
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) root->AddResettable(this);
  isDestroyed = true;
  combinedGeoRoot->SetActive(false);
  destructibleGeoRoot->SetActive(true);
  destructionRoutine.Stop();
  destructionRoutine = GlobalCoroutineContainer::AddThread(C_BreakUp(), *this);
}

Routine SplineTube::C_BreakUp() {
  const Vec3 impactPoint =
      Spline->GetPoint(Spline->NormalizedDistToT(ExplosionCenterT)) + ExplosionPosHint;
  const auto chunkCount = static_cast<float>(NBodyChunks);
  // With 20 chunks and a centre of 0.5 this is chunk 10. Chunk 15 is then 0.25 away, and a
  // propagation time of 2 seconds reaches it after 0.5.
  const float impactChunk = Math::Floor(ExplosionCenterT * chunkCount);
  const float totalTime = ExplosionPropagateDuration + MaxTimeToShatter;
  for (float timer = 0.0f; timer < totalTime;) {
    timer += Time::Delta();
    for (int i = 0; i < NBodyChunks; ++i) {
      RigidBody& chunk = *chunkRBs.at(i);
      if (!chunk.GetSceneObject()->IsActiveSelf()) continue;
      const float away = Math::Abs(static_cast<float>(i) - impactChunk) / chunkCount;
      const float arrival = ExplosionPropagateDuration * away;
      // A body that is no longer kinematic has broken loose already. The last test keeps the wave
      // from crossing a full tube length in less than a second, even when
      // ExplosionPropagateDuration is 0.
      if (chunk.IsKinematic() && timer > arrival && timer > away) BreakLoose(chunk, impactPoint);
      // With limits of 1 and 3 seconds, a pick of 0.5 shatters the chunk 2 seconds after the wave
      // arrives.
      if (timer > arrival + Math::Lerp(MinTimeToShatter, MaxTimeToShatter, ShatterPick(i))) {
        Shatter(chunk);
      }
    }
    co_yield Wait::NextFrame();
  }
}

void SplineTube::BreakLoose(RigidBody& chunk, Vec3 impactPoint) {
  const Ref<Transform> place = chunk.GetTransform();
  // Has to come before the force, which would not move a kinematic body.
  chunk.SetKinematic(false);
  VPParticleManager::PlayParticle(this, ParticleTypes::TubeBreak, place->GetPosition(),
                                  place->GetRotation());
  chunk.AddExplosionForce(ExplosionStrength, impactPoint, ExplosionRadius, 0.0f,
                          ForceKind::Impulse);
  for (const Ref<VPAudioEvent> sound : BreakAudio) sound->PlayEvent(place);
}

void SplineTube::Shatter(RigidBody& chunk) {
  const VPTransform pose = *chunk.GetTransform();
  const Ref<Camera> camera = Camera::GetMain();
  const bool isNear = camera && Distance(camera->GetTransform()->GetPosition(), pose.position) <
                                    kDetailedShatterDistance;
  const auto effect = VPParticleManager::PlayParticle(
      this, isNear ? ParticleTypes::TubeShatterDetailed : ParticleTypes::TubeShatter, pose.position,
      pose.rotation);
  chunk.GetSceneObject()->SetActive(false);
  // The chunk is inactive by now, so the sound comes from the effect where there is one.
  const Ref<Transform> heardAt = effect ? effect->instRoot->GetTransform() : chunk.GetTransform();
  for (const Ref<VPAudioEvent> sound : ShatterAudio) {
    sound->PlayEvent(heardAt, 0.0f, /*reserveEmitter=*/false, /*ignoreSpamFilter=*/true);
  }
}

void SplineTube::DoReset() {
  isDestroyed = false;
  for (size_t i = 0; i < chunkRBs.size(); ++i) {
    RigidBody& chunk = *chunkRBs[i];
    // The poses are local and lie in the same order as the bodies.
    chunkTs.at(i).applyToLocalValuesOf(*chunk.GetTransform());
    chunk.SetKinematic(true);  // which also stops it
    chunk.GetSceneObject()->SetActive(true);
  }
  // Left running, C_BreakUp would break the restored chunks loose again on a later frame.
  destructionRoutine.Stop();
  combinedGeoRoot->SetActive(true);
  destructibleGeoRoot->SetActive(false);
}

}  // namespace vp
