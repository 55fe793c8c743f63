/*
 * Keeps the player's options in one saved record and pushes changes out to the systems that use
 * them. A setter finds the record's field for the id, stores and repairs the value, and goes on to
 * Apply and Save only if the field really changed. Apply reads from the record, so storing has to
 * come first. When the singleton is set, the saved record replaces the default one and a few of
 * its values are applied.
 */
#include "game/shell/menus/settings/settings_manager.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/dialogue/localization/vp_localization.h"
#include "game/dialogue/subtitles/subtitle_runner.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/camera/vp_ffr_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/settings/player_situation_helper.h"
#include "game/shell/save/vp_game_data.h"

namespace vp::Vennport::Settings {
namespace {

using Id = SettingsManager::Settings;
using Record = SettingsManager::SettingsSave;

constexpr int kSeated = 1;

// Gives a null member pointer, which the getters turn into false or 0 and Store turns into no
// change.
template <class T>
T Record::* NotMapped(Id setting, std::string_view typeName) {
  Log::Error("Setting: {0} is not mapped as {1}", setting, typeName);
  return nullptr;
}

bool Record::* FindBool(Id setting) {
  switch (setting) {
    case Id::SubtitlesEnabled:
      return &Record::SubtitlesEnabled;
    case Id::DynamicFFR:
      return &Record::DynamicFFR;
    case Id::EasyMode:
      return &Record::EasyMode;
    case Id::ReducedMotion:
      return &Record::ReducedMotion;
    case Id::BlinkTeleport:
      return &Record::BlinkTeleport;
    default:
      return NotMapped<bool>(setting, "bool");
  }
}

int Record::* FindInt(Id setting) {
  switch (setting) {
    case Id::PlayerSituation:
      return &Record::PlayerSituation;
    case Id::SubtitleLanguage:
      return &Record::SubtitleLanguage;
    case Id::FFRLevel:
      return &Record::FFRLevel;
    case Id::LeftStick:
      return &Record::LeftStick;
    case Id::RightStick:
      return &Record::RightStick;
    case Id::GraphicsQuality:
      return &Record::GraphicsQuality;
    default:
      return NotMapped<int>(setting, "int");
  }
}

float Record::* FindFloat(Id setting) {
  return setting == Id::MusicVolume ? &Record::MusicVolume : NotMapped<float>(setting, "float");
}

/// True when the value changed; false too for an id that has no field of this type.
template <class T>
bool Store(Record& record, T Record::* field, T value) {
  if (!field) return false;
  const T old = record.*field;
  record.*field = value;
  // Repair runs before the comparison, so a value that is cut back to the old one counts as
  // unchanged. With FFRLevel at 4, storing 9 is clamped to 4 and returns false, and nothing is
  // applied or saved.
  record.Repair();
  return record.*field != old;
}

}  // namespace

VP_DESCRIBE(SettingsManager::SettingsSave) {
  VP_FIELDS(SubtitlesEnabled, EasyMode, SubtitleLanguage, PlayerSituation, FFRLevel, DynamicFFR,
            ReducedMotion, BlinkTeleport, LeftStick, RightStick, GraphicsQuality, MusicVolume);
}

// PlayerSituation needs no range here, since each value other than kSeated is treated as standing.
void SettingsManager::SettingsSave::Repair() {
  FFRLevel = std::clamp(FFRLevel, 0, 4);
  LeftStick = std::clamp(LeftStick, 0, 2);
  RightStick = std::clamp(RightStick, 0, 2);
  GraphicsQuality = std::clamp(GraphicsQuality, 0, 2);
  MusicVolume = MusicVolume > 0.0f ? std::min(MusicVolume, 1.0f) : 0.0f;  // NaN too gives 0
}

VP_DESCRIBE(SettingsManager, Component) { VP_OPERATIONS(SetBoolValue, SetIntValue, SetFloatValue); }

bool SettingsManager::GetBoolValue(Settings setting) const {
  const auto field = FindBool(setting);
  // The unary star binds tighter than the member access, so this reads the field of the record
  // that _save points to.
  return field && *_save.*field;
}

int SettingsManager::GetIntValue(Settings setting) const {
  const auto field = FindInt(setting);
  return field ? *_save.*field : 0;
}

float SettingsManager::GetFloatValue(Settings setting) const {
  const auto field = FindFloat(setting);
  return field ? *_save.*field : 0.0f;
}

void SettingsManager::SetBoolValue(Settings setting, bool value) {
  // An unchanged value stops here. That lets menu controls write back what they have just read
  // without causing a save.
  if (!Store(*_save, FindBool(setting), value)) return;
  Apply(setting);
  Save();
}

void SettingsManager::SetIntValue(Settings setting, int value) {
  if (!Store(*_save, FindInt(setting), value)) return;
  Apply(setting);
  Save();
}

void SettingsManager::SetFloatValue(Settings setting, float value) {
  if (!Store(*_save, FindFloat(setting), value)) return;
  Apply(setting);
  Save();
}

void SettingsManager::Save() { _save->MarkDirty(); }

void SettingsManager::OnSetSingleton() {
  // Has to precede RefreshSaveValues, which would otherwise apply the defaults of the record made
  // with the manager.
  _save = VPGameData::Restore<SettingsSave>();
  RefreshSaveValues();
}

void SettingsManager::RefreshSaveValues() {
  // Called directly and not through Apply, so a scene without the helper is passed over without a
  // log line.
  ApplyPlayerSituation();
  Apply(Id::FFRLevel);
  VPLocalization::SetLocalization(static_cast<LocalizationKey>(_save->SubtitleLanguage));
}

// Hands the stored value of one setting to the system that uses it. A system that does not exist
// at that moment is skipped, and the value stays in the record.
void SettingsManager::Apply(Settings setting) {
  switch (setting) {
    case Id::PlayerSituation:
      if (!ApplyPlayerSituation()) Log::Info("Couldn't find Player Situation Helper!");
      break;
    case Id::SubtitleLanguage:
      VPLocalization::SetLocalization(static_cast<LocalizationKey>(_save->SubtitleLanguage));
      if (SubtitleRunner::Instance)
        SubtitleRunner::Instance->SetLanguage(VPLocalization::ActiveKey);
      break;
    case Id::FFRLevel:
      VPFFRController::SetFFRLevel(_save->FFRLevel);
      break;
    case Id::DynamicFFR:
      VPFFRController::SetDynamicFoveation(_save->DynamicFFR);
      break;
    case Id::EasyMode:
      if (Duzu9000::i) Duzu9000::i->SetDifficulty(_save->EasyMode);
      break;
    case Id::ReducedMotion:
      if (Duzu9000::i) Duzu9000::i->SetReducedMotion(_save->ReducedMotion);
      break;
    case Id::BlinkTeleport:
      if (Duzu9000::i) Duzu9000::i->SetBlinkTeleport(_save->BlinkTeleport);
      break;
    case Id::MusicVolume:
      ApplyMusicVolume();
      break;
    default:
      // SubtitlesEnabled, both sticks and GraphicsQuality come through here.
      break;  // read by whoever needs it
  }
}

bool SettingsManager::ApplyPlayerSituation() {
  using Situations = PlayerSituationHelper::Situations;
  // Searched for on each call, so no reference to a helper is held from one scene to the next.
  const auto helper = FindInScenes<PlayerSituationHelper>();
  if (!helper) return false;
  helper->SetPlayerSituation(_save->PlayerSituation == kSeated ? Situations::Sitting
                                                               : Situations::Standing);
  return true;
}

void SettingsManager::ApplyMusicVolume() {
  const Ref<VPGlobals> globals = VPGlobals::I;
  // Each link to the mixer may be absent; the volume then stays in the record and is not applied.
  if (!globals || !globals->audioMixer || !globals->audioManager || !globals->audioManager->mixer)
    return;
  const auto group = globals->audioManager->mixer->GetMixerGroup(VPAudio::VPMixer::MusicDad);
  if (group) group->SetVolume(_save->MusicVolume);
}

}  // namespace vp::Vennport::Settings
