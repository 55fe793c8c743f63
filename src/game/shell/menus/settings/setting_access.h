#pragma once

#include "game/shell/menus/settings/settings_manager.h"

namespace vp::Vennport::Settings {

/// A menu control's way to one setting.
template <class T>
class SettingAccess : public Component {
 public:
  SettingsManager::Settings GetSettingKey() const { return _settingKey; }

  virtual T GetValue() const = 0;
  virtual void SetValue(T value) = 0;

 protected:
  SettingsManager::Settings _settingKey{};
};

class BoolSettingAccess final : public SettingAccess<bool> {
 public:
  bool GetValue() const override;
  void SetValue(bool value) override;

 private:
  VP_DESCRIBED(BoolSettingAccess);
};

/// Unlike the other two, it does without a manager: it then reads 0 and sets nothing.
class IntSettingAccess final : public SettingAccess<int> {
 public:
  int GetValue() const override;
  void SetValue(int value) override;

 private:
  VP_DESCRIBED(IntSettingAccess);
};

class FloatSettingAccess final : public SettingAccess<float> {
 public:
  float GetValue() const override;
  void SetValue(float value) override;

 private:
  VP_DESCRIBED(FloatSettingAccess);
};

}  // namespace vp::Vennport::Settings
