/*
 * Spreads copies of a goo template along a tube's main spline and then along its branches. Each
 * position is pushed sideways by a sine wave and kept only where the tube is wide enough to steer.
 * The copies hang under one generated root, so a new run can drop the old set whole. Their
 * colliders are listed in GeneratedCols, and that list is what enabling and disabling add to or
 * take from the set shared through MechSzaduzo.
 */
#include "game/vehicles/goo_tube/spline_tube_goo.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {
namespace {

constexpr int kTableSamples = 128;

}  // namespace

VP_DESCRIBE(SplineTubeGoo, Component) {
  VP_FIELDS(GooTemplate, SplineTube, GooSpacing, WaveFreq, XBounds, generatedRoot, GeneratedCols);
  VP_OPERATIONS(Generate);
}

void SplineTubeGoo::WhenEnabled() { MechSzaduzo::AddGooColliders(GeneratedCols); }

void SplineTubeGoo::WhenDisabled() { MechSzaduzo::RemoveGooColliders(GeneratedCols); }

void SplineTubeGoo::Generate() {
  // Must come before the list is cleared below, because the list is what tells the shared set
  // which colliders to drop.
  MechSzaduzo::RemoveGooColliders(GeneratedCols);
  if (generatedRoot) DestroyImmediately(generatedRoot);
  GooTemplate->SetActive(true);
  generatedRoot = ZoExtensions::EmptyChild(*GetSceneObject(), "Generated");
  GeneratedCols.clear();

  struct Run {
    Ref<Curvanta::BezierSpline> spline;
    float startFraction;
    bool isBranch;
  };
  std::vector<Run> runs{{SplineTube->Spline, 0.0f, false}};
  for (const SplineTube::BranchSpline& branch : SplineTube->BranchSplines) {
    runs.push_back({branch.Spline, branch.mainSplineStartT, true});
  }
  for (const Run& run : runs) {
    Curvanta::BezierSpline& spline = *run.spline;
    spline.ComputeSplinePointDistances(kTableSamples);
    spline.ComputeRotations(kTableSamples);
    const int n = Math::RoundToInt(spline.GetLength() / GooSpacing);
    // A 40 m spline with 4 m spacing gives n = 10, spread from end to end, so neighbours lie 40 /
    // 9 = 4.4 m apart. A branch leaves out its first position, so one with n = 1 gets no pickup.
    for (int i = run.isBranch ? 1 : 0; i < n; ++i) {
      // With a single pickup on a spline it goes at the spline's start.
      const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      const float t = spline.NormalizedDistToT(along);
      Vec3 point = spline.GetPoint(t);
      const Vec3 side = Cross(spline.GetTangent(t), Vec3::Up()).Normalized();
      // Maps a branch onto the rest of the tube's length: one that starts at 0.4 has u = 0.7 at
      // its middle. The radius curve and the wave both read u.
      const float u = Math::Lerp(run.startFraction, 1.0f, t);
      const float radius = SplineTube->RadiusMultCurve.Evaluate(u);
      // With WaveFreq 2, u = 0.125 gives a sine of 1, so a radius of 3 and XBounds of 0.85 shift
      // the point by 2.55.
      point +=
          side * (Math::Sin(u * static_cast<float>(WaveFreq) * Math::kTwoPi) * radius * XBounds);
      if (radius < MechSzaduzo::enableTurningTubeRadius) continue;
      const Ref<SceneObject> goo = Instantiate(GooTemplate, generatedRoot->GetTransform());
      goo->GetTransform()->SetPosition(point);
      for (const Ref<Collider>& col : goo->FindAllInChildren<Collider>(Search::IncludeInactive)) {
        GeneratedCols.push_back(col);
      }
    }
  }
  GooTemplate->SetActive(false);
  // While disabled, the new colliders stay in the list until WhenEnabled hands them over.
  if (IsActiveAndEnabled()) MechSzaduzo::AddGooColliders(GeneratedCols);
}

}  // namespace vp
