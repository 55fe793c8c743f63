/*
 * Lists the saved fields of the interior quest record, in the order of the file.
 */
#include "game/shell/save/records/interior_quest_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(InteriorQuestSaveData) {
  // A new member of the struct is saved only once it is also named here; left out, it would start
  // from its default at each load.
  VP_FIELDS(GooStealingIntroAPt1Completed, GooStealingIntroAPt2Completed,
            GooStealingSection1Completed, GooStealingSection2Completed,
            GooStealingSection3Completed, GooGrindingSection1Completed,
            GooGrindingSection2Completed, RezovudovQuestBoardSequenceCompleted, Flashback1Completed,
            Flashback2Completed, Flashback3Completed, Flashback4Completed,
            ZozivoSlowmoOnDamageReminderPlayed, ZozivoSlowmoOnDeathReminderPlayed,
            TotalGooCollectedWhenLastFlashbackCompleted);
}

}  // namespace vp
