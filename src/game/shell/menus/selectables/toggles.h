#pragma once

#include <optional>

#include "game/shell/menus/selectables/base_selectable.h"
#include "game/shell/menus/settings/setting_access.h"

namespace vp {
class Text;
}

namespace vp::Vennport::Menus {

class BaseHoverAndAltEffectBehaviour;
class OvelActionSelectable;

/// A tick box that changes nothing but its own look.
class SimpleToggleSelectable final : public BaseSelectable {
 public:
  void Populate(std::string_view text);
  MenuSFX::SFXType GetSfxType() const override { return _currentState ? _toOffSfx : _toOnSfx; }

 private:
  VP_DESCRIBED(SimpleToggleSelectable);

  void Internal_Init() override { _toggledRoot->SetActive(_currentState); }
  Routine Internal_OnSelect() override;

  bool _currentState = false;
  Ref<SceneObject> _toggledRoot;
  Ref<Text> _label;
  MenuSFX::SFXType _toOnSfx = MenuSFX::SFXType::Back;
  MenuSFX::SFXType _toOffSfx = MenuSFX::SFXType::Switch;
};

/// Steps a whole-number setting through its values. It writes the setting whenever its view opens.
class BaseToggleSelectable : public BaseSelectable {
 public:
  int GetCurrentSelectionIndex() const { return _currentSelectionIndex; }
  /// Past either end it goes to the other.
  void SetSelection(int index);
  virtual void SaveValue();
  void PointAt(const Ray& ray) override;

 protected:
  void Internal_Init() override;
  Routine Internal_OnSelect() override;

 private:
  VP_DESCRIBED(BaseToggleSelectable);

  std::vector<Ref<BaseHoverAndAltEffectBehaviour>> _selections;
  Ref<Settings::IntSettingAccess> _settingAccess;
  int _currentSelectionIndex = 0;
  int pointedIndex = -1;  // the value under the pointer, or -1
};

/// The same, but the setting waits for a separate apply button.
class ToggleSelectableWithConfirm final : public BaseToggleSelectable {
 public:
  void SaveValue() override;

 private:
  VP_DESCRIBED(ToggleSelectableWithConfirm);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void Internal_Init() override;
  Routine Internal_OnSelect() override;
  void OnConfirm();
  void RefreshApplyButton();

  Ref<OvelActionSelectable> _confirmSelectable;  // its parent is the apply button
  int _lastConfirmedIndex = 0;
};

class BoolToggleSelectable final : public BaseSelectable {
 public:
  void SetSelection(bool selection);
  void SaveValue();
  void PointAt(const Ray& ray) override;

 private:
  VP_DESCRIBED(BoolToggleSelectable);

  void Internal_Init() override;
  Routine Internal_OnSelect() override;

  Ref<BaseHoverAndAltEffectBehaviour> _trueSelection;
  Ref<BaseHoverAndAltEffectBehaviour> _falseSelection;
  Ref<Settings::BoolSettingAccess> _settingAccess;
  bool _currentSelection = false;
  std::optional<bool> pointedSelection;  // the value under the pointer
};

/// Steps a fractional setting up or down, and shows it as a percentage.
class FloatIncrementSelectable final : public BaseSelectable {
 public:
  MenuSFX::SFXType GetSfxType() const override;

 private:
  VP_DESCRIBED(FloatIncrementSelectable);

  void Internal_Init() override { Show(_settingAccess->GetValue()); }
  Routine Internal_OnSelect() override;
  void Show(float value);

  Ref<Text> _output;
  float _increment = 0.5f;
  Ref<Settings::FloatSettingAccess> _settingAccess;
  Vec2 _range{0.0f, 1.0f};
  bool _isMaxed = false;
};

}  // namespace vp::Vennport::Menus
