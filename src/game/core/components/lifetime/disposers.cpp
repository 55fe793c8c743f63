/*
 * Each component here takes something out of play on a condition of its own: time, height,
 * finished particles or a touch. Three of them check once a frame and destroy their own object.
 * The trigger only deactivates the object that entered, so that one still exists.
 */
#include "game/core/components/lifetime/disposers.h"

#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(ItemDisabler, Component) { VP_FIELDS(timeUntilDisable); }

// Counted from the wake, so enabling the object again does not restart the time.
void ItemDisabler::WhenWoken() { timeEnabled = VPTimeInfo::Now(); }

void ItemDisabler::EveryFrame() {
  if (VPTimeInfo::Now() - timeEnabled > timeUntilDisable) Destroy(GetSceneObject());
}

VP_DESCRIBE(VomitDestroy, Component) {}

void VomitDestroy::EveryFrame() {
  constexpr float kOutOfWorldHeight = -60.0f;
  if (GetTransform()->GetPosition().y < kOutOfWorldHeight) Destroy(GetSceneObject());
}

VP_DESCRIBE(ParticleDisposal, Component) {}

void ParticleDisposal::WhenStarted() {
  if (FindComponent<ParticleSystem>()) {
    systems = FindAllInChildren<ParticleSystem>(Search::IncludeInactive);
  } else {
    // With no system on this very object, only the component goes; the object stays, whatever its
    // children carry.
    Destroy(this);
  }
}

void ParticleDisposal::EveryFrame() {
  const auto isPlaying = [](Ref<ParticleSystem> system) { return system && system->IsPlaying(); };
  // `none_of` holds for an empty list, so without the first test an object with nothing collected
  // would be destroyed. References that have gone null count as finished.
  if (!systems.empty() && std::ranges::none_of(systems, isPlaying)) Destroy(GetSceneObject());
}

VP_DESCRIBE(SpawnedObjectDisabler, Component) {}

void SpawnedObjectDisabler::WhenTriggerEntered(Collider& other) {
  if (const auto spawned = other.FindInParents<SpawnObjectTemplate>()) {
    spawned->GetSceneObject()->SetActive(false);
  }
}

}  // namespace vp
