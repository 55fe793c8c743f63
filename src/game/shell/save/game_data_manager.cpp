/*
 * Keeps the global save, the active slot's save and the slot table in step. Initialize has to come
 * first, because the table it restores decides which slot becomes active. From then on Save is the
 * common way to disk: a change of slot and the end of the game both go through it, and it stamps
 * the slot in the table before the global save is written. Play time gathers in the table in
 * between, with a flag of its own instead of a dirty mark.
 */
#include "game/shell/save/game_data_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/content/describe.h"
#include "game/core/files/date_ticks.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

namespace chrono = std::chrono;
using SlotSave = GameDataManager::SaveSlotData::SlotSave;
using Ticks = chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Tick 0 falls on this day at midnight.
constexpr chrono::sys_days kFirstDay = chrono::year(1) / 1 / 1;
constexpr chrono::sys_days kLastDay = chrono::year(9999) / 12 / 31;

/// A damaged file may hold any number.
Ticks ToValidTicks(int64_t ticks) {
  // A negative count becomes 0, and one that is too large becomes the start of 9999-12-31, so the
  // year always fits four digits.
  return std::clamp(Ticks(ticks), Ticks(0), Ticks(kLastDay - kFirstDay));
}

// The remainder drops whole days, and seconds are cut off, not rounded. 495,000,000,000 ticks are
// 49,500 seconds, which gives "13:45".
std::string FormatTimeOfDay(int64_t ticks) {
  const chrono::hh_mm_ss time(ToValidTicks(ticks) % chrono::days(1));
  return fmt::format("{:02}:{:02}", time.hours().count(), time.minutes().count());
}

// The global slot, -1, is no player slot.
bool IsPlayerSlot(int slotId) { return slotId >= 0 && slotId < GameDataManager::SAVE_SLOT_COUNT; }

}  // namespace

VP_DESCRIBE(GameDataManager::SaveSlotData::SlotSave) {
  VP_FIELDS(HasStartedGame, TotalPlaytime, LastSaveTime);
}

std::string SlotSave::GetTimeString() const { return FormatTimeOfDay(LastSaveTime); }

std::string SlotSave::GetDateString() const {
  // Rounds down to whole days before adding them to the first day. 0 ticks give "0001-1-1": the
  // year is padded, the month and day are not.
  const chrono::year_month_day date(kFirstDay +
                                    chrono::floor<chrono::days>(ToValidTicks(LastSaveTime)));
  return fmt::format("{:04}-{}-{}", int(date.year()), unsigned(date.month()), unsigned(date.day()));
}

std::string SlotSave::GetTotalPlayTimeString() const { return FormatTimeOfDay(TotalPlaytime); }

std::string SlotSave::ToString() const {
  return fmt::format("Slot Save: {0} - {1} - {2}", HasStartedGame, TotalPlaytime, LastSaveTime);
}

VP_DESCRIBE(GameDataManager::SaveSlotData) { VP_FIELDS(ActiveSaveSlot, SlotSaves); }

bool GameDataManager::SaveSlotData::TryGetSlotSave(int slotId,
                                                   std::shared_ptr<SlotSave>& slotSave) const {
  // Tests against the table's real length, which a file may have made longer than SAVE_SLOT_COUNT.
  slotSave = slotId >= 0 && slotId < std::ssize(SlotSaves) ? SlotSaves[slotId] : nullptr;
  return slotSave != nullptr;
}

std::shared_ptr<SlotSave> GameDataManager::SaveSlotData::GetActiveSlotSave() const {
  std::shared_ptr<SlotSave> slotSave;
  TryGetSlotSave(ActiveSaveSlot, slotSave);
  return slotSave;
}

void GameDataManager::SaveSlotData::Repair() {
  // Grows a short table but never cuts a long one, so surplus entries survive.
  if (std::ssize(SlotSaves) < SAVE_SLOT_COUNT) SlotSaves.resize(SAVE_SLOT_COUNT);
  for (std::shared_ptr<SlotSave>& slotSave : SlotSaves) {
    if (!slotSave) slotSave = std::make_shared<SlotSave>();
  }
  if (IsPlayerSlot(ActiveSaveSlot)) return;
  // The entries have to be filled by now, because GetLatestSavedSlot dereferences each of them.
  const int chosen = GetLatestSavedSlot();
  Log::Warning(
      "The slot table names slot {} as the active one, which is none; slot {} is active "
      "instead",
      ActiveSaveSlot, chosen);
  ActiveSaveSlot = chosen;
}

// A started slot beats one that is not, and among equals the later save wins; a tie keeps the
// lower slot. With slot 0 not started and saved at 900, slot 1 started at 500 and slot 2 started
// at 700, slot 1 replaces 0 and slot 2 replaces 1.
int GameDataManager::SaveSlotData::GetLatestSavedSlot() const {
  int latest = 0;
  for (int slotId = 0; slotId < SAVE_SLOT_COUNT; ++slotId) {
    const SlotSave& slot = *SlotSaves[slotId];
    const SlotSave& best = *SlotSaves[latest];
    const bool isStartedFirst = slot.HasStartedGame && !best.HasStartedGame;
    const bool isLater =
        slot.HasStartedGame == best.HasStartedGame && slot.LastSaveTime > best.LastSaveTime;
    if (isStartedFirst || isLater) latest = slotId;
  }
  return latest;
}

std::shared_ptr<GameDataManager::SaveSlotData> GameDataManager::SlotData;
std::shared_ptr<SaveLoad::BaseSaveManager> GameDataManager::GlobalSave;
std::shared_ptr<SaveLoad::BaseSaveManager> GameDataManager::ActiveSave;

void GameDataManager::Initialize() {
  GlobalSave = SaveLoad::BaseSaveManager::Get(kGlobalSlot);
  SlotData = RestoreData<SaveSlotData>();
  // Read from a file, the table has mended a slot that does not exist.
  ActiveSave = SaveLoad::BaseSaveManager::Get(SlotData->ActiveSaveSlot);
  VPGameData::RestoreStaticCollections();
}

void GameDataManager::ChangeActiveSaveSlot(int slotId) {
  if (!IsPlayerSlot(slotId)) {
    Log::Error("Save Slot: {0} Invalid!", slotId);
    return;
  }
  if (!ActiveSave) Fail("A slot is chosen before GameDataManager::Initialize");
  if (slotId == ActiveSave->GetSlotId()) return;
  // The old slot's pending records have to go out while ActiveSave still points to its manager.
  if (ActiveSave->IsDirty()) ActiveSave->TrySave();

  ActiveSave = SaveLoad::BaseSaveManager::Get(slotId);
  SlotData->ActiveSaveSlot = slotId;
  SlotData->MarkDirty();
  // Follows the switch of ActiveSave, so that the collections come from the new slot.
  VPGameData::RestoreStaticCollections();
  // Also stamps the new slot with the current time, even if none of its records has changed.
  Save();
}

void GameDataManager::Save() {
  if (!ActiveSave) Fail("The game is saved before GameDataManager::Initialize");
  ActiveSave->TrySave();
  // The play time sits in the slot table, which is marked dirty below before the global save is
  // written.
  hasUnsavedPlaytime = false;

  const int slotId = ActiveSave->GetSlotId();
  SlotData->ActiveSaveSlot = slotId;
  if (IsPlayerSlot(slotId)) {
    // Makes sure that the entry indexed next exists. ActiveSaveSlot has just been set to a valid
    // slot, so this gives no warning.
    SlotData->Repair();
    SlotData->SlotSaves[slotId]->LastSaveTime = DateTicks::Now();
  } else {
    Log::Error("Save Slot ID: {0} Is Out Of Range!", slotId);
  }
  SlotData->MarkDirty();
  GlobalSave->TrySave();
}

void GameDataManager::FlagHasStartedGame() {
  const auto slotSave = SlotData ? SlotData->GetActiveSlotSave() : nullptr;
  if (!slotSave || slotSave->HasStartedGame) return;
  slotSave->HasStartedGame = true;
  SlotData->MarkDirty();
}

void GameDataManager::AddPlaytime(float seconds) {
  const auto slotSave = SlotData ? SlotData->GetActiveSlotSave() : nullptr;
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!slotSave || !slotSave->HasStartedGame || !(seconds > 0.0f)) return;
  // Half a second adds 5,000,000 ticks.
  slotSave->TotalPlaytime += chrono::round<Ticks>(chrono::duration<float>(seconds)).count();
  // The table is not marked dirty, because DirtySaveWatcher adds time in frame after frame and
  // waits for a quiet interval, which each mark would start anew. SaveAtQuit looks at this flag
  // instead.
  hasUnsavedPlaytime = true;
}

void GameDataManager::SaveAtQuit() {
  // Initialize sets GlobalSave before ActiveSave, so the one null test covers both.
  if (!ActiveSave || SaveLoad::BaseSaveManager::IsDeletingAll) return;
  if (hasUnsavedPlaytime || ActiveSave->IsDirty() || GlobalSave->IsDirty()) Save();
}

}  // namespace vp
