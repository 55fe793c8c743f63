/*
 * Lists the saved fields of the parts that make up the red light district's share of the destroyed
 * plaza's record. The controller's list names the questlines, the acolyte hints and the rewards,
 * so a part is saved through the one that holds it.
 */
#include "game/shell/save/records/red_light_district_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(RLDArenaAdmittanceSaveData) { VP_FIELDS(savedProgress, hasHeardZodidaSpeech); }

VP_DESCRIBE(SecurityDeskSaveData) { VP_FIELDS(HasHeardVaviraFirstVisit); }

VP_DESCRIBE(RLDQuestlineSaveData) { VP_FIELDS(Status); }

// The base is named because its `Status` is saved too, while this list holds just the step.
VP_DESCRIBE(ZorQuestlineSaveData, RLDQuestlineSaveData) { VP_FIELDS(ActiveStep); }

VP_DESCRIBE(MuseumDirectorQuestlineSaveData, RLDQuestlineSaveData) { VP_FIELDS(ActiveStep); }

VP_DESCRIBE(VizarupizziniQuestlineSaveData, RLDQuestlineSaveData) { VP_FIELDS(ActiveStep); }

VP_DESCRIBE(RLDAcolyteSaveData) { VP_FIELDS(ZodidaHintsSeen, VarididHintsSeen); }

VP_DESCRIBE(RLDQuestRewardSaveData) {
  VP_FIELDS(RewardKey, IsAquiredByPlayer, IsTurnedIntoPawnShop);
}

VP_DESCRIBE(RLDQuestlineControllerSaveData) {
  VP_FIELDS(RLDQBOA, RLQM, HasMetWithZodida, HasStartedOarQuest, HasMetWithPawnshopOwner,
            PlayerHasOar, NumMeetVarididSequences, NumBrotherFightSequences, NumBouncerSequences,
            AcolyteSaveData, RewardObjectSaves, RLDQSP);
}

}  // namespace vp
