#include "game/chapters/interior/interior_quest_manager.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

constexpr float kNotApplicable = -1.0f;

bool IsPast(VPMilestone milestone) {
  return !VPGlobals::I->milestones->IsCurrentMilestoneInRange(VPMilestone::START, milestone);
}

}  // namespace

VP_DESCRIBE(InteriorQuestManager, Component) {
  VP_FIELDS(ZozivoSlowmoDamageReminder, ZozivoSlowmoDeathReminder);
}

bool InteriorQuestManager::GetGooStealingSection3Completed() const {
  return VPGameData::ZOZIVOFLASHBACKDATA->GooStealingSection3Completed;
}

float InteriorQuestManager::GetNormalizedProgressToNextHeadset() const {
  const InteriorQuestSaveData& save = *VPGameData::ZOZIVOFLASHBACKDATA;
  // TODO(interior): nor while an important goo-grinding sequence is scheduled.
  const bool hasBegun =
      save.GooStealingSection2Completed || IsPast(VPMilestone::_070_Upload_Rezovudov);
  const bool isOver = save.Flashback3Completed || IsPast(VPMilestone::_220_Upload_Zodida);
  const bool isTooEarly =
      !IsPast(VPMilestone::_040_PlazaEscape) ||
      (save.Flashback1Completed && !IsPast(VPMilestone::_070_Upload_Rezovudov)) ||
      (save.Flashback2Completed && !IsPast(VPMilestone::_130_AutoWalkBush));
  if (!hasBegun || isOver || isTooEarly) return kNotApplicable;

  const float needed = !save.Flashback1Completed   ? 125.0f
                       : !save.Flashback2Completed ? 150.0f
                                                   : 200.0f;
  const float collected =
      VPGameData::GOO->TotalCollected - save.TotalGooCollectedWhenLastFlashbackCompleted;
  return Math::Clamp01(collected / needed);
}

}  // namespace vp
