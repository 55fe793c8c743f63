#include "game/chapters/spa/spa_level_controller.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/mech/spawn/vp_spawn_point.h"

namespace vp {

VP_DESCRIBE(SpaLevelController, Component) {
  VP_FIELDS(_steamroomSpawnPoint, daverud, OnLarvaeSpawn, OnLarvaeDie);
}

void SpaLevelController::WhenDestroyed() {
  if (i == this) i = nullptr;
}

void SpaLevelController::SetNewActiveSequence(Sequence newSequence) {
  const Sequence old = activeSequence;
  if (newSequence == old) return;
  if (newSequence < old) {
    Log::Warning("Should not regress save progress; did the player backtrack too much?");
    return;
  }
  const EnumTable& names = DescribedEnum(Sequence{});
  Log::Info("Saving player progress: {0} -> {1}", names.NameOf(static_cast<int64_t>(old)),
            names.NameOf(static_cast<int64_t>(newSequence)));
  activeSequence = newSequence;
  // TODO(spa): save the spa record at once; at steamroom, switch on the steam room's ASMR triggers
  // and force-start the steam room's first sequence.
}

}  // namespace vp
