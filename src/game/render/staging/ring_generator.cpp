/*
 * Keeps a fixed set of ring and target pairs and reuses them to make the course endless. Generate
 * places them along a path driven by `lastSeed` and `lastGeneratedPosition`, and PassRing carries
 * that same path on from its far end. EveryFrame tests the headset against the ring at `curIdx`
 * alone. A pass starts ScaleInRingGroup, which moves the pair over several frames while `curIdx`
 * goes on at once. Glitching is switched by adding renderers to a material group or removing them
 * from it.
 */
#include "game/render/staging/ring_generator.h"

#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/toys/targets.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

constexpr float kSeedStep = 0.5f;
constexpr float kScaleSeconds = 0.3f;

void BounceScale(Transform& transform, float t) {
  transform.SetLocalScale(Vec3::Splat(Easing::easeInOutBounce(0.0f, 1.0f, t)));
}

}  // namespace

VP_DESCRIBE(RingGenerator::RingGroup) { VP_FIELDS(ring, target); }

VP_DESCRIBE(RingGenerator, Component) {
  VP_FIELDS(ring, target, ringGroups, curIdx, ringSpacing, ringFreq, numRings, ringRadius);
  VP_OPERATIONS(Generate);
}

void RingGenerator::Generate() {
  for (const RingGroup& group : ringGroups) {
    if (group.ring) Destroy(group.ring->GetSceneObject());
    if (group.target) Destroy(group.target->GetSceneObject());
  }
  ringGroups.clear();
  // The path starts at the generator, and getNextPoint steps before it returns, so the first ring
  // stands one step ahead.
  lastGeneratedPosition = GetTransform()->GetPosition();
  for (int i = 0; i < numRings; ++i) {
    lastSeed = static_cast<float>(i) * kSeedStep;
    const RingGroup group{Instantiate(ring, getNextPoint(), Quat::Identity(), GetTransform()),
                          Instantiate(target, Vec3::Zero(), Quat::Identity(), GetTransform())};
    // The group has to be in the list before getRotationToLastPoint looks it up by index.
    ringGroups.push_back(group);
    // Ring 0 has no ring before it yet. The lookup would wrap round to ring 0 itself and give a
    // zero direction, so it keeps its identity rotation.
    if (i > 0) group.ring->SetRotation(getRotationToLastPoint(i));
    setTargetTransformFromRing(*group.target, *group.ring);
    group.ring->GetSceneObject()->SetActive(true);
    group.target->GetSceneObject()->SetActive(true);
  }
}

Vec3 RingGenerator::getNextPoint() {
  // The heading comes from the seed, not from the last heading: with `ringFreq.z` at 10, the
  // fourth ring has seed 1.5 and is turned by 15 degrees.
  const Quat heading =
      Quat::AngleAxis(ringFreq.z * lastSeed, Vec3::Up()) * GetTransform()->GetRotation();
  lastGeneratedPosition += heading * Vec3::Forward() * ringSpacing.z;
  const Vec3 phase = ringFreq * lastSeed;
  const float rise = ringSpacing.y * Math::Sin(phase.y) * Math::Sin(2.0f * phase.y);
  const float sway = ringSpacing.x * Math::Cos(3.0f * phase.x) * Math::Sin(2.0f * phase.x);
  // Rise and sway go into the result but not into `lastGeneratedPosition`, so they do not pile up
  // from ring to ring. At seed 0 both are 0.
  return lastGeneratedPosition + Vec3::Up() * rise + heading * Vec3::Right() * sway;
}

Quat RingGenerator::getRotationToLastPoint(int index) const {
  // The list is used as a circle: ring 0, when it is moved to the far end, follows the last one in
  // the list.
  const RingGroup& before = index > 0 ? ringGroups.at(index - 1) : ringGroups.back();
  return Quat::LookRotation(ringGroups.at(index).ring->GetPosition() - before.ring->GetPosition());
}

void RingGenerator::setTargetTransformFromRing(Transform& placed, const Transform& beside) const {
  const float side = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  // In the ring's own axes, a spacing of (4, 2, 10) puts the target 2 to 4 to either side, up to 1
  // above and 5 behind the ring.
  const Vec3 shares{side * Random::Range(0.5f, 1.0f), Random::Range(0.0f, 0.5f), -0.5f};
  placed.SetPose(beside.GetPosition() + beside.TransformDirection(Scale(shares, ringSpacing)),
                 beside.GetRotation());
}

void RingGenerator::WhenStarted() {
  if (ringGroups.empty()) Generate();
  if (ringGroups.empty()) return;
  // The template needs at least one renderer, or `at(0)` throws.
  glitchDefEnabled = GetRenderers(0).at(0)->GetMaterial()->IsKeywordEnabled("GLITCH");
  glitchGroup = VPMaterialManager::GetNewMaterialGroup("GlitchRings", false);
  // The group holds the opposite of the template's own state, so membership flips a ring's look in
  // either case.
  if (glitchGroup) glitchGroup->SetShaderFeatures(VPShaderFeatures::Glitch, !glitchDefEnabled);
  // Rings that were already in the list did not set the path's state, so it is taken from the last
  // one. Ten rings give a seed of 4.5.
  lastSeed = static_cast<float>(ringGroups.size() - 1) * kSeedStep;
  lastGeneratedPosition = ringGroups.back().ring->GetPosition();
  for (const RingGroup& group : ringGroups) SetGlitching(group, false);
}

void RingGenerator::WhenDestroyed() {
  if (glitchGroup) glitchGroup->ReturnToPool();
}

void RingGenerator::EveryFrame() {
  if (!VPPlayerGlobals::I || !VPPlayerGlobals::I->pilotableHeadset || ringGroups.empty()) return;
  const Transform& current = *ringGroups.at(curIdx).ring;
  const Vec3 offset =
      VPPlayerGlobals::I->pilotableHeadset->GetTransform()->GetPosition() - current.GetPosition();
  // The dot product is positive only on the far side of the ring's plane. Coming near from the
  // front does not count; the headset must be through and still within the radius.
  if (offset.Length() < ringRadius && Dot(offset, current.GetForward()) > 0.0f) PassRing();
}

void RingGenerator::PassRing() {
  // The seed and the next point advance here rather than in the routine, so rings passed in quick
  // succession get successive places on the path.
  lastSeed += kSeedStep;
  GlobalCoroutineContainer::AddThread(ScaleInRingGroup(curIdx, getNextPoint()), this);
  SetGlitching(ringGroups[curIdx], false);
  curIdx = (curIdx + 1) % static_cast<int>(ringGroups.size());
  SetGlitching(ringGroups[curIdx], true);
}

void RingGenerator::SetGlitching(const RingGroup& group, bool isGlitching) const {
  if (!glitchGroup) return;
  const Ref<MeshRenderer> renderer = group.ring->FindInChildren<MeshRenderer>();
  // If the template glitches by itself, the group turns glitching off, and the calm rings are its
  // members.
  if (isGlitching != glitchDefEnabled) {
    glitchGroup->AddRenderer(renderer);
  } else if (glitchGroup->ContainsRenderer(renderer)) {
    glitchGroup->RemoveRenderer(renderer);
  }
}

Routine RingGenerator::ScaleInRingGroup(int idx, Vec3 nextPoint) {
  // The copy keeps both references at hand for the tweens, which run on over later frames.
  const RingGroup group = ringGroups.at(idx);
  const auto shrinkBoth = [group](float t) {
    BounceScale(*group.ring, 1.0f - t);
    BounceScale(*group.target, 1.0f - t);
  };
  co_yield ZoExtensions::zoTween(this, shrinkBoth, kScaleSeconds);

  // The move happens while both are shrunk, so the jump is not seen. The position comes first,
  // since the rotation is worked out from it, and the target is then placed from both.
  group.ring->SetPosition(nextPoint);
  group.ring->SetRotation(getRotationToLastPoint(idx));
  setTargetTransformFromRing(*group.target, *group.ring);
  group.target->FindInChildren<ShatterTarget>(Search::IncludeInactive)->FullReset();
  group.target->FindInChildren<VPObject>(Search::IncludeInactive)->DoReset();

  const auto growRing = [group](float t) { BounceScale(*group.ring, t); };
  const auto growTarget = [group](float t) { BounceScale(*group.target, t); };
  // The target starts to grow when the ring is done, so the whole change takes about 0.9 s.
  co_yield ZoExtensions::zoTween(this, growRing, kScaleSeconds);
  co_yield ZoExtensions::zoTween(this, growTarget, kScaleSeconds);
}

std::vector<Ref<Renderer>> RingGenerator::GetRenderers(int /*group*/) {
  return ring->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

std::vector<VPFeatureCombination> RingGenerator::GetFeatureCombinations(int /*group*/) {
  using VPShaderVariantRequestHelper::BasicVariantRequest;
  // Both states are requested, because the group may switch the feature on or off, depending on
  // the template.
  return {BasicVariantRequest(VPShaderFeatures::Glitch, true),
          BasicVariantRequest(VPShaderFeatures::Glitch, false)};
}

}  // namespace vp
