/*
 * Holds a body at a height worked out from its target and the floor, and steps it closer each
 * frame until it is within closeEnough. The rotation is still updated while the body stands at its
 * goal.
 */
#include "game/enemies/sculptures/kinds/physics_fetch.h"

#include "engine/content/describe.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PhysicsFetch, Component) {
  VP_FIELDS(floorCheck, target, bodyMover, heightReference, body, closeEnough, farAway,
            moveTowardsRate, adjustHeight, bumpHeight);
  VP_READOUT("isCloseToTarget", self.isCloseToTarget);
}

void PhysicsFetch::WhenStarted() {
  if (!bodyMover) bodyMover = GetTransform();
}

void PhysicsFetch::EveryFrame() {
  if (!target || !body) return;
  if (heightReference) {
    const Ray down{heightReference->GetPosition(), -heightReference->GetUp()};
    if (const RayHit floor = Physics::Raycast(down, Math::kInfinity, floorCheck)) {
      // When the ray finds no floor, the last adjustHeight stays in use.
      adjustHeight = -floor.distance;
    }
    maxHeight = heightReference->GetPosition().y;
  }
  minHeight = target->GetPosition().y;
  defaultHeight = target->GetPosition().y + adjustHeight;

  Vec3 from = body->GetPosition();
  Vec3 to = target->GetPosition();
  from.y = defaultHeight;
  to.y = defaultHeight;
  const float distance = Distance(from, to);
  // Runs from 0 at farAway to 1 at closeEnough: with 12 and 5, a distance of 8.5 gives 0.5,
  // halfway between the level look and the straight one.
  const float closeness = Math::Clamp01(Math::InverseLerp(farAway, closeEnough, distance));
  if (distance > closeEnough) {
    Vec3 step = MoveTowards(from, to, moveTowardsRate);
    step.y = defaultHeight + bumpHeight;
    bodyMover->SetPosition(step);
    isCloseToTarget = false;
  } else {
    isCloseToTarget = true;
  }
  const Quat level = Quat::LookRotation(to - from);
  const Quat straight = Quat::LookRotation(target->GetPosition() - body->GetPosition());
  bodyMover->SetRotation(Lerp(level, straight, closeness));
}

}  // namespace vp
