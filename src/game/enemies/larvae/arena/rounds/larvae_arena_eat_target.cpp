/*
 * Raises a food object out of the floor to its spawn point and passes word of its eating to the
 * frenzy round. Activate resets the object, then starts the rise as a routine, which keeps
 * isGlitchable off until the object is fully up. When it is eaten, its colliders go off before the
 * round hears of it.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_eat_target.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_minigame.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaEatTarget, VPObjectBehavior) {
  VP_FIELDS(pointValue, startBelowFloorDist, emergeDuration);
}

void LarvaeArenaEatTarget::Activate(Vec3 spawnPos) {
  GetBaseObjSafe()->DoReset(false);
  GlobalCoroutineContainer::AddThread(C_Rise(spawnPos), this);
}

Routine LarvaeArenaEatTarget::C_Rise(Vec3 spawnPos) {
  VPObject& object = *GetBaseObjSafe();
  object.isGlitchable = false;
  const Vec3 below = spawnPos + Vec3::Down() * startBelowFloorDist;
  const Ref<Transform> self = object.GetTransform();
  self->SetPose(below, Quat::AngleAxis(Random::Range(0.0f, 360.0f), Vec3::Up()));
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    // A duration of zero or less gives t = 1 at once, which avoids the division and puts the
    // object at spawnPos in the first pass.
    const float t = emergeDuration > 0.0f ? Math::Clamp01(elapsed / emergeDuration) : 1.0f;
    self->SetPosition(Lerp(below, spawnPos, std::sqrt(t)));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  object.isGlitchable = true;
}

void LarvaeArenaEatTarget::OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) {
  for (const Ref<Collider>& collider : GetBaseObjSafe()->GetColliders()) {
    if (collider) collider->SetEnabled(false);
  }
  if (frenzyController) frenzyController->ReportTargetEaten(GetBaseObjSafe(), eaters);
}

}  // namespace vp
