/*
 * Holds a save slot's quest flags and one amount, which start as false and zero. It is not a scene
 * record, so it lies in the slot's main file under its own key.
 */
#pragma once

#include "game/shell/save/save_data_object.h"

namespace vp {

/// The progress of the quests and flashbacks inside the mech.
struct InteriorQuestSaveData final : SaveDataObject<InteriorQuestSaveData> {
  static constexpr char kTypeName[] = "InteriorQuestSaveData";

  // The flags are independent: nothing here sets an earlier part when a later one is set, so code
  // that needs both has to check both.
  bool GooStealingIntroAPt1Completed = false;
  bool GooStealingIntroAPt2Completed = false;
  bool GooStealingSection1Completed = false;
  bool GooStealingSection2Completed = false;
  bool GooStealingSection3Completed = false;
  bool GooGrindingSection1Completed = false;
  bool GooGrindingSection2Completed = false;
  bool RezovudovQuestBoardSequenceCompleted = false;
  bool Flashback1Completed = false;
  bool Flashback2Completed = false;
  bool Flashback3Completed = false;
  bool Flashback4Completed = false;
  bool ZozivoSlowmoOnDamageReminderPlayed = false;
  bool ZozivoSlowmoOnDeathReminderPlayed = false;
  float TotalGooCollectedWhenLastFlashbackCompleted = 0.0f;

  VP_DESCRIBED(InteriorQuestSaveData);
};

}  // namespace vp
