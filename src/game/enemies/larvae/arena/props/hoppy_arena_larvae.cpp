/*
 * Starts one endless routine for each larva that is set; each follows the same list of points in
 * order and wraps round at its end. The larvae begin on successive points, so with 3 points the
 * fourth one shares the first one's start.
 */
#include "game/enemies/larvae/arena/props/hoppy_arena_larvae.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {

VP_DESCRIBE(HoppyArenaLarvae, Component) { VP_FIELDS(hopLocations, allLarvae, delayRange); }

void HoppyArenaLarvae::WhenStarted() {
  const int pointCount = static_cast<int>(hopLocations->points.size());
  // The start index and every later hop are taken modulo the point count, so an empty path has to
  // end here.
  if (pointCount == 0) {
    Log::Error("{}: hopLocations has no points; the larvae stay where they are",
               GetSceneObject()->GetPath());
    return;
  }
  for (size_t i = 0; i < allLarvae.size(); ++i) {
    if (allLarvae[i]) {
      GlobalCoroutineContainer::AddThread(C_Hop(allLarvae[i], static_cast<int>(i) % pointCount),
                                          this);
    }
  }
}

// A leap that comes down on another layer than the floor's would never end by itself: it times out.
Routine HoppyArenaLarvae::C_Hop(Ref<LarvaeBody> larva, int startIndex) {
  const std::vector<Ref<Transform>>& points = hopLocations->points;
  int index = startIndex;
  larva->Teleport(VPTransform(*points[index]), true);
  while (true) {
    // Advancing first makes the first leap go to the point after the start. With a single point
    // the index stays 0 and the larva leaps on the spot.
    index = (index + 1) % static_cast<int>(points.size());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delayRange.RandomInRange(), this);
    const auto leap = larva->PhysicsLeap(points[index]->GetPosition(), kLeapTimeout, nullptr);
    larva->rb->AddTorque(Random::UnitVector() * kSpin, ForceKind::VelocityChange);
    while (leap && leap->IsRunning()) co_yield Wait::NextFrame();
  }
}

}  // namespace vp
