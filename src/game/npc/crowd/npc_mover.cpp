/*
 * Tests a sphere in each frame for a collider on one layer, and sends the brain found on it to a
 * point outside the sphere.
 */
#include "game/npc/crowd/npc_mover.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/npc/crowd/generic_npc_brain.h"

namespace vp {
namespace {

constexpr float kClearance = 1.5f;  // radii

}  // namespace

VP_DESCRIBE(NpcMover, Component) { VP_FIELDS(_moverOrigin, _radius, _npcLayer); }

void NpcMover::WhenWoken() { _layerMask = LayerMask::Of(_npcLayer & (Layers::kCount - 1)); }

void NpcMover::EveryFrame() {
  const Vec3 origin = _moverOrigin->GetPosition();
  if (Physics::OverlapSphere(origin, _radius, hits, _layerMask) == 0) return;
  const Ref<GenericNPCBrain> brain = hits.front()->FindComponent<GenericNPCBrain>();
  if (!brain) return;
  const Vec3 away = (brain->GetTransform()->GetPosition() - origin).Normalized();
  // The goal is measured from the origin, not from the character: with a radius of 2 it lies 3
  // units out.
  brain->SetGoToTarget(VPTransform(origin + away * (kClearance * _radius)), false);
}

}  // namespace vp
