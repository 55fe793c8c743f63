// Takes any bytes for a save file, restores every kind of record from them and writes them back.

#include <cstdlib>

#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/records/dialogue_save_data.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/records/topiary_save_data.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

using SaveLoad::JsonSaveFile;
using SaveLoad::SaveFileCollection;

/// Whatever was read, its text must come through a write and a second read unchanged.
template <class T>
std::shared_ptr<T> RoundTrip(std::string_view bytes) {
  const std::string key = T().GetSaveKey();
  // Two separate collections are used, so the text is all that passes from the first to the
  // second.
  SaveFileCollection first("Main");
  first.LoadFromFile(bytes);
  const auto read = std::make_shared<JsonSaveFile<T>>();
  first.Restore(key, read);

  SaveFileCollection second("Main");
  std::string text;
  first.SaveToFile(text);
  second.LoadFromFile(text);
  const auto reread = std::make_shared<JsonSaveFile<T>>();
  second.Restore(key, reread);
  std::string readText;
  std::string rereadText;
  read->Save(readText);
  reread->Save(rereadText);
  // Compares the two readings with each other and not with the input, since damaged bytes need not
  // come out as they went in. The abort is what the fuzzer records as a finding.
  if (readText != rereadText) std::abort();
  return read->Data;
}

void Fuzz(std::string_view bytes) {
  if (const auto slot = RoundTrip<GameDataManager::SaveSlotData>(bytes)->GetActiveSlotSave()) {
    // The strings are thrown away; they are built to run the formatting on whatever numbers the
    // bytes produced.
    slot->GetDateString();
    slot->GetTotalPlayTimeString();
  }
  RoundTrip<Vennport::Settings::SettingsManager::SettingsSave>(bytes);
  RoundTrip<VPGameData::MilestoneSaveData>(bytes)->ToString();
  RoundTrip<VPGameData::ChapterSaveData>(bytes);
  RoundTrip<DialogueSaveData>(bytes)->GetRandomFlags("a");
  RoundTrip<LarvaeArenaSaveData>(bytes);
  RoundTrip<BatterySaveData>(bytes);
  RoundTrip<PlazaDestroyedSaveData>(bytes);
  RoundTrip<TopiarySceneSaveData>(bytes);
}

}  // namespace
}  // namespace vp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Damaged input may log on every run, which would slow the fuzzer and bury its own output.
  vp::Log::Redirect([](vp::Log::Level, std::string_view) {});
  // The input has no terminator, so its size must go along with the pointer.
  vp::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
