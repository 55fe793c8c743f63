/*
 * Passes reads and writes of one setting, chosen by key, straight to the SettingsManager
 * singleton. No value is kept here, so controls that share a key see the same one, and a write
 * brings the manager's range checks, applying and saving with it. The bool and float versions need
 * the manager to exist before their first call.
 */
#include "game/shell/menus/settings/setting_access.h"

#include "engine/content/describe.h"

namespace vp::Vennport::Settings {

VP_DESCRIBE(BoolSettingAccess, Component) {
  VP_FIELDS(_settingKey);
  VP_OPERATIONS(SetValue);
}

bool BoolSettingAccess::GetValue() const {
  return SettingsManager::Instance->GetBoolValue(_settingKey);
}

void BoolSettingAccess::SetValue(bool value) {
  SettingsManager::Instance->SetBoolValue(_settingKey, value);
}

VP_DESCRIBE(IntSettingAccess, Component) {
  VP_FIELDS(_settingKey);
  VP_OPERATIONS(SetValue);
}

int IntSettingAccess::GetValue() const {
  return SettingsManager::Instance ? SettingsManager::Instance->GetIntValue(_settingKey) : 0;
}

void IntSettingAccess::SetValue(int value) {
  if (SettingsManager::Instance) SettingsManager::Instance->SetIntValue(_settingKey, value);
}

VP_DESCRIBE(FloatSettingAccess, Component) {
  VP_FIELDS(_settingKey);
  VP_OPERATIONS(SetValue);
}

float FloatSettingAccess::GetValue() const {
  return SettingsManager::Instance->GetFloatValue(_settingKey);
}

void FloatSettingAccess::SetValue(float value) {
  SettingsManager::Instance->SetFloatValue(_settingKey, value);
}

}  // namespace vp::Vennport::Settings
