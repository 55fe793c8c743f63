/*
 * Lets a lamp come apart under laser hits. A bolt's collision leads to TakeHit, which plays an
 * effect, may break a cable or the whole lamp, then flickers the renderers and pushes the body.
 * Each cable draws itself as a line between its anchor and its joint until it is broken.
 */
#include "game/render/lights/breakable_light.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joints.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/render/materials/material_group.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {
namespace {

constexpr float kSnappingForce = 1e-6f;
constexpr int kTargetedCables = 2;
constexpr float kFlickerSeconds = 0.5f;
constexpr int kFlickerCount = 14;
constexpr float kImpulsePerSpeed = 1000.0f;

void BreakAndDisable(BreakableLightCable& cable) {
  cable.Break();
  cable.SetEnabled(false);
}

}  // namespace

VP_DESCRIBE(BreakableLightCable, Component) {
  VP_FIELDS(lineRenderer, joint, anchor);
  VP_OPERATIONS(Break);
}

void BreakableLightCable::EveryFrame() {
  if (isBroken || !joint) return;
  const Ref<RigidBody> holder = joint->GetConnectedBody();
  const Vec3 end = joint->GetConnectedAnchor();
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, anchor->GetPosition());
  // Without a connected body the joint's anchor is already a world position.
  lineRenderer->SetPosition(1, holder ? holder->GetTransform()->TransformPoint(end) : end);
}

void BreakableLightCable::Break() {
  if (joint) joint->SetBreakForce(kSnappingForce);
  lineRenderer->SetEnabled(false);
  isBroken = true;
}

VP_DESCRIBE(BreakableLight, Component) {
  VP_FIELDS(flickerColor, lightCables, spark, explode, rb, OnBreak);
  VP_OPERATIONS(TakeHit, Break);
}

void BreakableLight::WhenLoaded() {
  // TakeHit draws index 0 or 1, so a shorter list would make its lookup throw.
  if (std::ssize(lightCables) < kTargetedCables) Fail("list at least two lightCables");
}

void BreakableLight::WhenStarted() {
  renderers = FindAllInChildren<Renderer>();
  // Only the first lamp, or one that finds the shared group invalid, creates it; the others'
  // flickerColor goes unused.
  if (!flickerGroup || !flickerGroup->IsValid()) {
    flickerGroup = QuarnTools::GetNewFlickerMatGroup("LightFlicker", flickerColor);
  }
}

void BreakableLight::WhenCollisionEntered(const Collision& collision) {
  if (!collision.collider->FindComponent<HeadsetLazerBullet>()) return;
  TakeHit(collision.relativeVelocity, collision.GetContact(0).point);
}

void BreakableLight::TakeHit(Vec3 dir, Vec3 pos) {
  ParticleSystem& effect = timesHit == 0 ? *spark : *explode;
  effect.GetTransform()->SetPosition(pos);
  effect.Play();
  if (timesHit > 0) {
    // If only hits break cables, the second hit breaks one, the third has an even chance of
    // finding it again and breaking the lamp, and the fourth is certain to.
    BreakableLightCable& cable = *lightCables.at(Random::Index(kTargetedCables));
    if (cable.IsBroken()) {
      Break();
    } else {
      BreakAndDisable(cable);
    }
  }
  QuarnTools::FlickerRenderers(renderers, flickerGroup, kFlickerSeconds, kFlickerCount, this);
  rb->AddForce(dir * kImpulsePerSpeed, ForceKind::Impulse);
  ++timesHit;
}

void BreakableLight::Break() {
  // The flag is set before the event is raised, so a listener that calls Break again returns here.
  if (std::exchange(fullyBrken, true)) return;
  // Also reaches cables past the first two, which hits never pick.
  for (Ref<BreakableLightCable> cable : lightCables) {
    if (!cable->IsBroken()) BreakAndDisable(*cable);
  }
  OnBreak.Raise();
}

}  // namespace vp
