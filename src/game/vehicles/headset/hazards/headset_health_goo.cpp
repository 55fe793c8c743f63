/*
 * Runs healing goo blobs and the pool that supplies them. The spawner activates its copies in
 * turn; each activation moves a blob and starts a routine that grows, holds and shrinks it, about
 * 12 seconds in all. While that routine runs, each frame heals a headset in range and blends the
 * surface's pull toward it. The routine's handle therefore doubles as the sign that a blob is
 * active.
 */
#include "game/vehicles/headset/hazards/headset_health_goo.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr float kGrowSeconds = 1.0f;
constexpr float kStaySeconds = 10.0f;
constexpr float kShrinkSeconds = 1.0f;
constexpr float kAttractionRate = 3.0f;  // of the full pull, a second

const PropertyId kGooTarget1("_GooTarget1");
const PropertyId kUseGooAttraction("_UseGooAttraction");

}  // namespace

VP_DESCRIBE(HeadsetHealthGoo, Component) {
  VP_FIELDS(r, radius, stickyRadius, attractionRadius);
  VP_OPERATIONS(Activate);
}

void HeadsetHealthGoo::WhenStarted() {
  // A pooled copy first starts when it is first activated: it must not hide itself then.
  if (!ZoExtensions::IsNonNullAndRunningOrPaused(activationRoutine)) {
    GetSceneObject()->SetActive(false);
  }
  // The instance lets this blob carry its own pull target and strength.
  matInst = VPMaterialManagerExtensions::AssignMaterialInstance(r);
}

void HeadsetHealthGoo::Activate(Vec3 position) {
  GetTransform()->SetPosition(position);
  // A blob may be reused while still showing; two routines would otherwise both set its scale, and
  // the older one would hide it early.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(activationRoutine)) activationRoutine.Stop();
  activationRoutine = GlobalCoroutineContainer::AddThread(C_Activation(), this);
  transitionGooAmt = 0.0f;
}

Routine HeadsetHealthGoo::C_Activation() {
  GetSceneObject()->SetActive(true);
  for (float t = 0.0f; t < kGrowSeconds; t += Time::Delta()) {
    // With a radius of 2, a quarter of a second in gives a scale of 0.5.
    GetTransform()->SetLocalScale(Vec3::Splat(Math::Lerp(0.0f, radius, t / kGrowSeconds)));
    co_yield Wait::NextFrame();
  }
  // The loop ends on the first frame at or past the full time, so the last step falls short of
  // full size; this sets it exactly.
  GetTransform()->SetLocalScale(Vec3::Splat(radius));
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStaySeconds, this);
  for (float t = 0.0f; t < kShrinkSeconds; t += Time::Delta()) {
    GetTransform()->SetLocalScale(Vec3::Splat(Math::Lerp(radius, 0.0f, t / kShrinkSeconds)));
    co_yield Wait::NextFrame();
  }
  GetTransform()->SetLocalScale(Vec3::Zero());
  GetSceneObject()->SetActive(false);
}

void HeadsetHealthGoo::EveryFrame() {
  if (!ZoExtensions::IsNonNullAndRunningOrPaused(activationRoutine)) return;
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (!headset) return;
  const float dt = Time::Delta();
  const Vec3 headsetPosition = headset->GetTransform()->GetPosition();
  const float d = Distance(GetTransform()->GetPosition(), headsetPosition);
  // Measured against the full radius and not the current scale, so healing reaches just as far
  // while the blob grows or shrinks.
  if (d <= radius) headset->Heal(dt);
  if (d <= attractionRadius) {
    transitionGooAmt += kAttractionRate * dt;
    // Passes the inverse square of the sticky radius: 2 metres gives 0.25. The radius must not be
    // zero.
    matInst->SetVector(kGooTarget1, Vec4(headsetPosition, 1.0f / (stickyRadius * stickyRadius)));
  } else {
    // The target stays at its last position while the pull fades, which takes a third of a second
    // from full strength.
    transitionGooAmt -= kAttractionRate * dt;
  }
  transitionGooAmt = Math::Clamp01(transitionGooAmt);
  matInst->SetFloat(kUseGooAttraction, transitionGooAmt);
}

VP_DESCRIBE(HeadsetHealthGooSpawner, Component) {
  VP_FIELDS(Goo);
  VP_OPERATIONS(SpawnGoo);
}

void HeadsetHealthGooSpawner::WhenStarted() {
  // SpawnGoo needs this to have run, as it takes a remainder by the pool's size.
  for (int i = 0; i < kPoolSize; ++i) gooPool.push_back(Instantiate(Goo, GetTransform()));
}

void HeadsetHealthGooSpawner::SpawnGoo(Vec3 position) {
  // Goes round the pool: the eleventh call has index 10, and 10 % 10 picks the first blob again,
  // restarting it even if it is still active.
  gooPool[gooIndex % gooPool.size()]->Activate(position);
  ++gooIndex;
}

}  // namespace vp
