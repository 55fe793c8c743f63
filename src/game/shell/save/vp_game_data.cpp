/*
 * Holds the records of the active slot that outlive a scene as static pointers, and restores and
 * saves them as a set. The pointers start with default records, and RestoreStaticCollections swaps
 * in those of the slot. Game code changes the records in place; SaveToFile then marks the ones
 * that do not mark themselves, lets subscribers of OnBeforeSave mark theirs, and hands over to
 * GameDataManager. The VP_FIELDS lists name the members that are described for each record.
 */
#include "game/shell/save/vp_game_data.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/records/dialogue_save_data.h"
#include "game/shell/save/records/global_sequence_save_data.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/records/larvae_arena_save_data.h"

namespace vp {

VP_DESCRIBE(VPGameData::AbilitiesSaveData) {
  VP_FIELDS(_canUseVoiceBox, _canUseScrunchBud, _hasElectroPulseGlove, _hasPilotableHeadset,
            _isLeftFingerBitten, _isRightFingerBitten);
}

bool VPGameData::AbilitiesSaveData::GetAbilityState(Ability ability) const {
  switch (ability) {
    case Ability::VoiceBox:
      return _canUseVoiceBox;
    case Ability::ScrunchBud:
      return _canUseScrunchBud;
    case Ability::ElectroPulseGlove:
      return _hasElectroPulseGlove;
    case Ability::PilotableHeadset:
      return _hasPilotableHeadset;
  }
  // The switch covers every enumerator, so only a number cast to Ability gets here.
  Fail("Ability Getter Not Set Up: {0}", ability);
}

// Unlike GetAbilityState, this ignores a value that is no ability. It changes the record in memory
// only, and SaveToFile marks it for writing.
void VPGameData::AbilitiesSaveData::SetAbility(Ability ability, bool canUse) {
  if (ability == Ability::VoiceBox) _canUseVoiceBox = canUse;
  if (ability == Ability::ScrunchBud) _canUseScrunchBud = canUse;
  if (ability == Ability::ElectroPulseGlove) _hasElectroPulseGlove = canUse;
  if (ability == Ability::PilotableHeadset) _hasPilotableHeadset = canUse;
}

VP_DESCRIBE(VPGameData::CollectedGooSaveData) {
  VP_FIELDS(TotalCollected, TimeInSlowMotion, ReverseCount, BoostCount, EnteredPossesionCount);
}

// Entries start with the field's name and a colon. The colon matters: without it a longer name
// that begins with "TotalCollected" would match too. RestoreStaticCollections reads the flag to
// rebuild the total.
void VPGameData::CollectedGooSaveData::Repair(const std::vector<std::string>& damagedFields) {
  isTotalCollectedLost = std::ranges::any_of(
      damagedFields, [](std::string_view field) { return field.starts_with("TotalCollected:"); });
}

VP_DESCRIBE(VPGameData::ChapterSaveData) { VP_FIELDS(UnlockedChapters, MostRecentChapter); }

bool VPGameData::ChapterSaveData::IsChapterUnlocked(std::string_view key) const {
  return std::ranges::count(UnlockedChapters, key) > 0;
}

bool VPGameData::ChapterSaveData::SetChapterUnlocked(const std::string& key) {
  // Set before the early return, so that entering a chapter unlocked long ago still moves the
  // mark. The check after it keeps the list free of duplicates.
  MostRecentChapter = key;
  if (IsChapterUnlocked(key)) return false;
  UnlockedChapters.push_back(key);
  return true;
}

VP_DESCRIBE(VPGameData::UnlockedToolsSaveData) {
  VP_FIELDS(IsShopVacUnlocked, IsPlugGunUnlocked, IsClawManipulatorUnlocked, IsPuppetToolUnlocked);
}

bool VPGameData::UnlockedToolsSaveData::IsToolUnlocked(std::string_view toolName) const {
  if (toolName == "ShopVac") return IsShopVacUnlocked;
  if (toolName == "PlugGun") return IsPlugGunUnlocked;
  if (toolName == "ClawManipulator") return IsClawManipulatorUnlocked;
  if (toolName == "PuppetTool") return IsPuppetToolUnlocked;
  // A misspelt or empty name also ends up here and counts as unlocked.
  return toolName != "DisarmedTool";
}

// A name without a flag is ignored, so "DisarmedTool" stays locked whatever is passed.
void VPGameData::UnlockedToolsSaveData::SetToolLockedState(std::string_view toolName, bool value) {
  if (toolName == "ShopVac") IsShopVacUnlocked = value;
  if (toolName == "PlugGun") IsPlugGunUnlocked = value;
  if (toolName == "ClawManipulator") IsClawManipulatorUnlocked = value;
  if (toolName == "PuppetTool") IsPuppetToolUnlocked = value;
}

VP_DESCRIBE(VPGameData::MilestoneSaveData) { VP_FIELDS(LatestMilestone, PreviousMilestone); }

std::string VPGameData::MilestoneSaveData::ToString() const {
  return fmt::format("MilestoneSaveData - Current: {0}, Previous: {1}", LatestMilestone,
                     PreviousMilestone);
}

VP_DESCRIBE(VPGameData::SurveySelectionSaveData) {
  VP_FIELDS(DoggoChoice, DrinkChoice, RainChoice, DoughnutsChoice);
}

using std::make_shared;
using std::shared_ptr;

// Defaults exist from static initialisation on, so that code running before the first restore
// finds no null. What is written into them by then is dropped from here when the restore replaces
// the pointers.
shared_ptr<VPGameData::AbilitiesSaveData> VPGameData::ABILITIES = make_shared<AbilitiesSaveData>();
shared_ptr<VPGameData::CollectedGooSaveData> VPGameData::GOO = make_shared<CollectedGooSaveData>();
shared_ptr<VPGameData::ChapterSaveData> VPGameData::CHAPTERS = make_shared<ChapterSaveData>();
shared_ptr<VPGameData::UnlockedToolsSaveData> VPGameData::TOOLS =
    make_shared<UnlockedToolsSaveData>();
shared_ptr<VPGameData::MilestoneSaveData> VPGameData::MILESTONES = make_shared<MilestoneSaveData>();
shared_ptr<GlobalSequenceSaveData> VPGameData::GLOBALSEQUENCE =
    make_shared<GlobalSequenceSaveData>();
shared_ptr<DialogueSaveData> VPGameData::DIALOGUE = make_shared<DialogueSaveData>();
shared_ptr<LarvaeArenaSaveData> VPGameData::LARVAEARENADATA = make_shared<LarvaeArenaSaveData>();
shared_ptr<InteriorQuestSaveData> VPGameData::ZOZIVOFLASHBACKDATA =
    make_shared<InteriorQuestSaveData>();
shared_ptr<BatterySaveData> VPGameData::BATTERYSAVEDATA = make_shared<BatterySaveData>();
shared_ptr<VPGameData::SurveySelectionSaveData> VPGameData::SURVEY =
    make_shared<SurveySelectionSaveData>();
Event<> VPGameData::OnBeforeSave;

void VPGameData::RestoreStaticCollections() {
  // The file keeps its records in this order.
  ABILITIES = Restore<AbilitiesSaveData>();
  GOO = Restore<CollectedGooSaveData>();
  MILESTONES = Restore<MilestoneSaveData>();
  GLOBALSEQUENCE = Restore<GlobalSequenceSaveData>();
  DIALOGUE = Restore<DialogueSaveData>();
  CHAPTERS = Restore<ChapterSaveData>();
  TOOLS = Restore<UnlockedToolsSaveData>();
  LARVAEARENADATA = Restore<LarvaeArenaSaveData>();
  ZOZIVOFLASHBACKDATA = Restore<InteriorQuestSaveData>();
  // Goo is only ever collected: a total that the file lost was at least what it stood at when the
  // last flashback ended, a mark that the interior would otherwise lower to the total.
  if (GOO->isTotalCollectedLost) {
    // Needs both records, so it stands after the flashback data is restored. A total of 0 with a
    // mark of 350 becomes 350, while a total of 400 stays as it is.
    GOO->TotalCollected = std::max(
        GOO->TotalCollected, ZOZIVOFLASHBACKDATA->TotalGooCollectedWhenLastFlashbackCompleted);
  }
  BATTERYSAVEDATA = Restore<BatterySaveData>();
  SURVEY = Restore<SurveySelectionSaveData>();
}

// The list points to the records of this moment. After another RestoreStaticCollections it would
// still hold the replaced ones, so ask for it anew.
std::vector<shared_ptr<BaseSaveDataObject>> VPGameData::GetChapterAgnosticSaveData() {
  return {CHAPTERS, ZOZIVOFLASHBACKDATA, BATTERYSAVEDATA, GOO, SURVEY};
}

void VPGameData::SaveToFile() {
  // Setters such as SetAbility and SetChapterUnlocked change fields without marking the record, so
  // these five are marked at every full save. The other records rely on being marked elsewhere,
  // for instance by a subscriber of the event below.
  TOOLS->MarkDirty();
  ABILITIES->MarkDirty();
  GOO->MarkDirty();
  CHAPTERS->MarkDirty();
  MILESTONES->MarkDirty();
  // Must come before the save: a record marked later would wait for the next one.
  OnBeforeSave.Raise();
  GameDataManager::Save();
}

}  // namespace vp
