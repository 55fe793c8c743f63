/*
 * Plays the shattering of a shield, with shards flying away from a hit. WhenWoken records the
 * shards' local poses and hides them; Break lines them up with the shield, picks a path for each
 * and starts C_Scatter, which gathers and hides them at its end. The stored poses, paths and
 * speeds are matched to shards by index, so that list must not change after the wake.
 */
#include "game/tools/plug_gun/shield_break.h"

#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(ShieldBreak, Component) {
  VP_FIELDS(shards, shieldRoot, shardRoot, scaleCurve, hitMat, originalMat);
  VP_OPERATIONS(Break);
}

namespace {

constexpr float kScatterTime = 2.5f;   // seconds
constexpr float kBlastOffset = 0.15f;  // in front of the hit
constexpr float kNearPush = 2.0f;      // the extra distance of a shard right at the blast
constexpr float kTumbleShare = 0.3f;

}  // namespace

void ShieldBreak::WhenWoken() {
  for (Ref<Renderer> shard : shards) {
    startPositions.push_back(VPTransform::FromLocalValues(*shard->GetTransform()));
  }
  shardRoot->GetSceneObject()->SetActive(false);
  // Without a parent, the shards stay put and visible if the shield moves or is switched off.
  shardRoot->SetParent(nullptr);
}

void ShieldBreak::GatherShards() {
  for (size_t i = 0; i < shards.size(); ++i) {
    startPositions.at(i).applyToLocalValuesOf(*shards[i]->GetTransform());
    shards[i]->GetTransform()->SetLocalScale(Vec3::One());
  }
}

void ShieldBreak::Break(Vec3 worldSpaceHit) {
  EvenMoreExtensions::SetWorldFromWorld(*shardRoot, *shieldRoot);
  // The old scatter must stop and the shards be gathered first, as the new paths are measured from
  // where the shards are now.
  routine.StopIfActive();
  GatherShards();
  breakPositions.clear();
  shardSpeeds.clear();
  const Vec3 blast = worldSpaceHit + shieldRoot->GetForward() * kBlastOffset;
  for (Ref<Renderer> renderer : shards) {
    const Transform& shard = *renderer->GetTransform();
    const Vec3 away = shard.GetPosition() - blast;
    // A shard 0.25 from the blast gets 1.5 extra, for a push of 2 to 2.5; from a distance of 1 on
    // there is no extra.
    const float push = Random::Range(0.5f, 1.0f) + kNearPush * Math::Clamp01(1.0f - away.Length());
    const auto degrees = static_cast<float>(Random::Range(-180, 180));
    breakPositions.emplace_back(
        shard.InverseTransformPoint(shard.GetPosition() + away.Normalized() * push),
        Quat::AngleAxis(degrees, Random::UnitVector()));
    shardSpeeds.push_back(Random::Range(1.0f, 2.0f));
  }
  shardRoot->GetSceneObject()->SetActive(true);
  routine = GlobalCoroutineContainer::AddThread(C_Scatter(), *this);
}

Routine ShieldBreak::C_Scatter() {
  for (float t = 0.0f; t < 1.0f;) {
    t += Time::Delta() / kScatterTime;
    for (size_t i = 0; i < shards.size(); ++i) {
      const float k = t * shardSpeeds[i];
      // Drawn anew each frame, so the shards flicker: hitMat has a 75% chance at k = 0, 25% at
      // 0.25 and none from 0.375 on.
      shards[i]->SetMaterial(Random::Value() > k * 2.0f + 0.25f ? hitMat : originalMat);
      Transform& shard = *shards[i]->GetTransform();
      shard.SetLocalPose(
          Lerp(startPositions[i].position, breakPositions[i].position, k),
          Lerp(startPositions[i].rotation, breakPositions[i].rotation, k * kTumbleShare));
      shard.SetLocalScale(Vec3::Splat(scaleCurve.Evaluate(k)));
    }
    co_yield Wait::NextFrame();
  }
  GatherShards();
  shardRoot->GetSceneObject()->SetActive(false);
  routine = nullptr;
}

}  // namespace vp
