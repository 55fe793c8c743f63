/*
 * Answers how old a debris piece is, how high it sits and where an area could take another one. An
 * area signs on with the global pool when the player enters, and the pool then asks it for random
 * points over the following frames. When the area is disabled, it signs off and its pieces go back
 * to stock.
 */
#include "game/core/components/debris/debris.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/random_helpers.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(Debris, Component) { VP_FIELDS(baseObj, type, customOffset); }

float Debris::GetAge() const { return VPTimeInfo::Now() - spawnTime; }

float Debris::GetGroundOffset() const {
  // A diameter of 0.5 gives 0.2 m. Only exactly -1 asks for the size, so a custom offset of 0
  // stays 0.
  constexpr float kShareOfDiameter = 0.4f;
  return customOffset == kOffsetFromSize ? kShareOfDiameter * baseObj->outsideObjectDiam
                                         : customOffset;
}

VP_DESCRIBE(DebrisArea, Component) {
  VP_FIELDS(debrisStyle, spawnOnGround, maxSpawnable, extents);
  VP_OPERATIONS(OnPlayerEnter, OnPlayerExit);
}

void DebrisArea::OnPlayerEnter() {
  _playerInside = true;
  if (const auto manager = GlobalDebrisPool::Find()) manager->RegisterArea(this);
}

void DebrisArea::WhenDisabled() {
  const auto manager = GlobalDebrisPool::Find();
  if (!manager) return;
  manager->DeRegisterArea(this);
  manager->ForceRecycleAllInArea(*this);
}

std::optional<Vec3> DebrisArea::TryPickSpawnPoint() const {
  // Metres.
  constexpr float kLift = 2.0f;
  constexpr float kGroundReach = 8.0f;
  constexpr float kFloatingClearance = 0.3f;
  constexpr LayerMask kGround = LayerMask::Of(GameLayers::kExteriorFixed);

  // The area's scale counts twice, and levels are laid out for that.
  const Vec3 local =
      Scale(ZoUtil::RandomBetween(-extents, extents), GetTransform()->GetLocalScale()) * 0.5f;
  // Extents of 10 at scale 1 give -5 to 5 on that axis. With the lift, the ray finds ground from 2
  // m above the point to 6 m below it; a floating piece keeps the lift.
  const Vec3 origin = GetTransform()->TransformPoint(local) + Vec3::Up() * kLift;
  if (spawnOnGround) {
    const RayHit hit =
        Physics::Raycast({origin, Vec3::Down()}, kGroundReach, kGround, Triggers::Ignore);
    return hit ? std::optional(hit.point) : std::nullopt;
  }
  if (Physics::IsSphereTouching(origin, kFloatingClearance, kGround, Triggers::Ignore)) return {};
  return origin;
}

}  // namespace vp
