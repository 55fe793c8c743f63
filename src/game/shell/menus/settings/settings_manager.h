#pragma once

#include "game/core/scene/singleton_kestrel.h"
#include "game/shell/save/save_data_object.h"

namespace vp::Vennport::Settings {

/// The player's options, by id. Setting one applies it and saves the game at once. An id that is
/// asked for as another type than its own logs an error.
class SettingsManager final : public SingletonKestrel<SettingsManager> {
 public:
  enum class Settings {
    PlayerSituation = 0,
    SubtitlesEnabled = 2,
    SubtitleLanguage = 3,
    FFRLevel = 4,
    DynamicFFR = 5,
    EasyMode = 7,
    ReducedMotion = 8,
    LeftStick = 9,
    RightStick = 10,
    GraphicsQuality = 11,
    BlinkTeleport = 12,
    MusicVolume = 13,
  };

  struct SettingsSave final : GlobalSaveDataObject<SettingsSave> {
    static constexpr char kTypeName[] = "Vennport.Settings.SettingsManager+SettingsSave";

    bool SubtitlesEnabled = false;
    bool EasyMode = false;
    /// A `LocalizationKey`.
    int SubtitleLanguage = 0;
    /// 1 is seated, anything else standing.
    int PlayerSituation = 0;
    /// 0..4, an `FFRLevels`.
    int FFRLevel = 2;
    bool DynamicFFR = true;
    bool ReducedMotion = false;
    bool BlinkTeleport = false;
    /// 0..2: at 2 the stick moves the player, and below that it turns.
    int LeftStick = 2;
    int RightStick = 1;
    /// 0..2.
    int GraphicsQuality = 0;
    /// 0..1.
    float MusicVolume = 0.7f;

    /// Brings the numbers into their ranges.
    void Repair();

    VP_DESCRIBED(SettingsSave);
  };

  bool GetBoolValue(Settings setting) const;
  int GetIntValue(Settings setting) const;
  float GetFloatValue(Settings setting) const;
  void SetBoolValue(Settings setting, bool value);
  void SetIntValue(Settings setting, int value);
  void SetFloatValue(Settings setting, float value);

  const SettingsSave& GetSave() const { return *_save; }

 private:
  VP_DESCRIBED(SettingsManager);

  void OnSetSingleton() override;
  void RefreshSaveValues();
  void Apply(Settings setting);
  /// False when no scene has the helper.
  bool ApplyPlayerSituation();
  void ApplyMusicVolume();
  /// Leaves the record to the autosave, which writes a burst of changes once. A menu that shows a
  /// setting sets it to the value that it has, which changes nothing and is not saved.
  void Save();

  std::shared_ptr<SettingsSave> _save = std::make_shared<SettingsSave>();
};
VP_ENUM(SettingsManager::Settings, PlayerSituation, SubtitlesEnabled, SubtitleLanguage, FFRLevel,
        DynamicFFR, EasyMode, ReducedMotion, LeftStick, RightStick, GraphicsQuality, BlinkTeleport,
        MusicVolume);

}  // namespace vp::Vennport::Settings
