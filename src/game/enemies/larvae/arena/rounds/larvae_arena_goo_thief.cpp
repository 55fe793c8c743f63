/*
 * Voices the thief and reports its end: one line starts with Activate, another when a larva
 * infests it, and being eaten plays a last one and tells the discipline round.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_goo_thief.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_discipline_minigame.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaGooThief, VPObjectBehavior) {
  VP_FIELDS(dgSource, dg_resistanceLoop, dg_onInfested, dg_onEaten);
  VP_OPERATIONS(Activate);
}

void LarvaeArenaGooThief::Activate() {
  if (dgSource && dg_resistanceLoop)
    dgSource->PlayDialogueImmediately(dg_resistanceLoop, nullptr, true);
}

void LarvaeArenaGooThief::OnInfesterAdded(LarvaeBody& infester) {
  VPObjectBehavior::OnInfesterAdded(infester);
  if (dgSource && dg_onInfested) dgSource->PlayDialogueImmediately(dg_onInfested);
}

void LarvaeArenaGooThief::OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) {
  // The colliders go off first, so that the eaten thief no longer blocks or registers contacts
  // while its last line plays and the round handles the report.
  for (const Ref<Collider>& collider : GetBaseObjSafe()->GetColliders()) {
    if (collider) collider->SetEnabled(false);
  }
  if (dgSource && dg_onEaten) dgSource->PlayDialogueImmediately(dg_onEaten);
  if (disciplineController) disciplineController->ReportThiefEaten(GetBaseObjSafe(), eaters);
}

}  // namespace vp
