/*
 * Each frame blends a crab's height and facing between a level cruise when far from its target and
 * a direct approach when near, and moves it by a fixed step until it is close enough.
 */
#include "game/chapters/topiary/crabs/crab_fetch.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(CrabFetch, Component) {
  VP_FIELDS(target, crabMover, crabBody, defaultHeight, minHeight, maxHeight, closeEnough, farAway,
            moveTowardsRate);
  VP_OPERATIONS(SetTarget);
}

namespace {

Vec3 AtHeight(Vec3 point, float height) { return {point.x, height, point.z}; }

}  // namespace

void CrabFetch::EveryFrame() {
  if (!target) return;
  const Ref<Transform> mover = crabMover ? crabMover : GetTransform();
  const Ref<Transform> body = crabBody ? crabBody : mover;
  const float h = defaultHeight;
  const Vec3 bodyPosition = body->GetPosition();
  const Vec3 targetPosition = target->GetPosition();
  const Vec3 from = AtHeight(bodyPosition, h);
  const Vec3 goal = AtHeight(targetPosition, h);
  const float d = Distance(from, goal);
  // Runs from 0 at farAway to 1 at closeEnough. With the defaults, 8.5 m gives 0.5; a target at
  // height 10 is clamped to 6, so the crab flies at 5.25.
  const float closeness = Math::InverseLerp(farAway, closeEnough, d);
  const float height =
      Math::Lerp(h, Math::Clamp(targetPosition.y, minHeight, maxHeight), closeness);

  if (d > closeEnough)
    mover->SetPosition(AtHeight(MoveTowards(from, goal, moveTowardsRate), height));

  const Quat level = Quat::LookRotation(goal - from, Vec3::Up());
  const Quat direct = Quat::LookRotation(targetPosition - bodyPosition, Vec3::Up());
  mover->SetRotation(Lerp(level, direct, closeness));
}

}  // namespace vp
