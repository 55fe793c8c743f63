/*
 * Drives a rebuild height and two shader features on a material group that holds the renderers
 * below this object. Enabling takes the group and disabling gives it back, so it may vanish in the
 * middle of a scan, and the helpers check for it at each use. One routine handle covers both
 * directions, which keeps scans from overlapping.
 */
#include "game/render/staging/scannable_fx.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

constexpr float kGlitchAmount = 0.25f;
constexpr float kGlitchSeconds = 1.0f;

}  // namespace

VP_DESCRIBE(ScannableFX, Component) {
  VP_FIELDS(startDeletePos, startUnscanned, completeRebuildHeight);
  VP_OPERATIONS(ScanIn, ScanOut, AbortScan, Init, SoftInit);
}

void ScannableFX::Init() {
  // Init may run again while a group is held, so the old one goes back to the pool first.
  ReturnGroup();
  matGroup = VPMaterialManager::GetNewMaterialGroup(GetName() + "Rebuild", false);
  if (!matGroup) return;
  matGroup->SetVector("_RebuildVector", Vec3::Up());
  matGroup->SetFloat(OverrideHeadsetVac, 1.0f);
  // Renderers are gathered once, inactive ones included. A child added later joins at the next
  // Init.
  for (Ref<Renderer> renderer : FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    matGroup->AddRenderer(renderer);
  }
  SoftInit();
}

void ScannableFX::SoftInit() { SetBuiltShare(startUnscanned ? 0.0f : 1.0f); }

void ScannableFX::ReturnGroup() {
  if (matGroup) matGroup->ReturnToPool();
  matGroup = nullptr;
}

void ScannableFX::StartScan(bool isBuilding, float time) {
  // The handle stays active through the sweep and the glitch after it.
  if (scanRoutine.IsActive()) return;
  scanRoutine = GlobalCoroutineContainer::AddThread(C_Scan(isBuilding, time), this);
}

void ScannableFX::AbortScan() {
  if (!scanRoutine.IsActive()) return;
  scanRoutine.Stop();
  scanRoutine = nullptr;
  // A stopped routine sets no more heights, so the resting one is put back here.
  SoftInit();
}

Routine ScannableFX::C_Scan(bool isBuilding, float time) {
  if (!matGroup) Init();
  if (!matGroup) co_return;
  SetFeature(VPShaderFeatures::Rebuild, true);
  for (float progress = 0.0f; progress <= 1.0f;) {
    // A `time` of zero or less adds infinity, which ends the sweep after a single frame and avoids
    // a division by zero.
    progress += time > 0.0f ? Time::Delta() / time : Math::kInfinity;
    SetBuiltShare(isBuilding ? progress : 1.0f - progress);
    co_yield Wait::NextFrame();
  }
  SetFeature(VPShaderFeatures::Rebuild, false);
  SetFeature(VPShaderFeatures::Glitch, true);
  if (matGroup) matGroup->SetFloat(GlitchValue, kGlitchAmount);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kGlitchSeconds, this);
  SetFeature(VPShaderFeatures::Glitch, false);
}

void ScannableFX::SetBuiltShare(float share) {
  if (!matGroup) return;
  const float base = startDeletePos->GetPosition().y;
  // With the start at height 1 and a rebuild height of 3, a share of 0.5 puts the line at 2.5. The
  // start is read at each call, so the line follows if it moves.
  matGroup->SetFloat(RebuildWorldHeight, Math::Lerp(base, base + completeRebuildHeight, share));
}

void ScannableFX::SetFeature(VPShaderFeatures feature, bool enable) {
  if (matGroup) matGroup->SetShaderFeatures(feature, enable);
}

std::vector<Ref<Renderer>> ScannableFX::GetRenderers(int /*group*/) {
  const std::vector<Ref<MeshRenderer>> meshes = FindAllInChildren<MeshRenderer>();
  return {meshes.begin(), meshes.end()};
}

std::vector<VPFeatureCombination> ScannableFX::GetFeatureCombinations(int /*group*/) {
  using VPShaderVariantRequestHelper::BasicVariantRequest;
  return {BasicVariantRequest(VPShaderFeatures::Rebuild),
          BasicVariantRequest(VPShaderFeatures::Glitch)};
}

}  // namespace vp
