/*
 * Turns presses on menu rows into a state, a stored setting and a matching look. PointAt only
 * notes which value the ray meets; a later press uses up that note in Internal_OnSelect and hands
 * the result to SetSelection. SetSelection brings index, setting and graphics into line, and
 * Internal_Init goes through it too, so opening and pressing share one path. The confirming
 * variant overrides the virtual SaveValue to hold the write back until its apply button is
 * pressed.
 */
#include "game/shell/menus/selectables/toggles.h"

#include <algorithm>
#include <utility>

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/shell/menus/effects/hover_effects.h"
#include "game/shell/menus/selectables/buttons.h"

namespace vp::Vennport::Menus {
namespace {

/// Whether the ray meets the rectangle of the value's own graphic.
bool IsPointedAt(const BaseHoverAndAltEffectBehaviour& value, const Ray& ray) {
  const Ref<UiRect> rect = value.FindComponent<UiRect>();
  float distance = 0.0f;
  return rect && rect->Raycast(ray, distance);
}

}  // namespace

VP_DESCRIBE(SimpleToggleSelectable, BaseSelectable) {
  VP_FIELDS(_currentState, _toggledRoot, _label, _toOnSfx, _toOffSfx);
}

void SimpleToggleSelectable::Populate(std::string_view text) {
  if (_label) _label->SetText(text);
}

Routine SimpleToggleSelectable::Internal_OnSelect() {
  _currentState = !_currentState;
  _toggledRoot->SetActive(_currentState);
  co_return;
}

VP_DESCRIBE(BaseToggleSelectable, BaseSelectable) {
  VP_FIELDS(_selections, _settingAccess, _currentSelectionIndex);
  VP_OPERATIONS(SetSelection, SaveValue);
}

void BaseToggleSelectable::Internal_Init() {
  // Without a setting the described index is the start; either one is brought into range by
  // SetSelection.
  SetSelection(_settingAccess ? _settingAccess->GetValue() : _currentSelectionIndex);
}

// A value pointed at is chosen; elsewhere on the row the selection steps on to the next value.
Routine BaseToggleSelectable::Internal_OnSelect() {
  // The exchange puts pointedIndex back to -1, so one pointing serves one press. With 1 selected,
  // a pointed 0 selects 0, and a further press without a new PointAt steps on to 1.
  SetSelection(pointedIndex >= 0 ? std::exchange(pointedIndex, -1) : _currentSelectionIndex + 1);
  co_return;
}

void BaseToggleSelectable::PointAt(const Ray& ray) {
  const auto pointed = std::ranges::find_if(
      _selections, [&](const auto& value) { return value && IsPointedAt(*value, ray); });
  pointedIndex =
      pointed == _selections.end() ? -1 : static_cast<int>(pointed - _selections.begin());
}

void BaseToggleSelectable::SetSelection(int index) {
  const int count = static_cast<int>(_selections.size());
  // An overshoot lands on the opposite end, not on a remainder: with 3 values, 3 and 7 both give
  // 0, and -1 gives 2.
  _currentSelectionIndex = index >= count ? 0 : index < 0 ? count - 1 : index;
  SaveValue();
  for (int i = 0; i < count; ++i) _selections[i]->SetAltState(i == _currentSelectionIndex);
}

void BaseToggleSelectable::SaveValue() {
  if (_settingAccess) _settingAccess->SetValue(_currentSelectionIndex);
}

VP_DESCRIBE(ToggleSelectableWithConfirm, BaseToggleSelectable) { VP_FIELDS(_confirmSelectable); }

void ToggleSelectableWithConfirm::WhenEnabled() {
  _confirmSelectable->OnSelectAction().Add(*this, &ToggleSelectableWithConfirm::OnConfirm);
}

void ToggleSelectableWithConfirm::WhenDisabled() {
  if (_confirmSelectable) _confirmSelectable->OnSelectAction().RemoveAll(*this);
}

void ToggleSelectableWithConfirm::SaveValue() {
  // SetSelection calls this on each step, so the test keeps unconfirmed values out of the setting.
  // With 0 confirmed, stepping to 1 writes nothing, and stepping back to 0 writes the 0 again.
  if (GetCurrentSelectionIndex() == _lastConfirmedIndex) BaseToggleSelectable::SaveValue();
}

void ToggleSelectableWithConfirm::Internal_Init() {
  BaseToggleSelectable::Internal_Init();
  // The value found on opening counts as confirmed, so the apply button starts hidden.
  _lastConfirmedIndex = GetCurrentSelectionIndex();
  RefreshApplyButton();
}

Routine ToggleSelectableWithConfirm::Internal_OnSelect() {
  // The base press has to move the index first, since the button depends on comparing the new
  // index with the confirmed one.
  co_yield BaseToggleSelectable::Internal_OnSelect();
  RefreshApplyButton();
}

void ToggleSelectableWithConfirm::OnConfirm() {
  // Must come before SaveValue, which writes only while the two indexes agree.
  _lastConfirmedIndex = GetCurrentSelectionIndex();
  SaveValue();
  RefreshApplyButton();
}

void ToggleSelectableWithConfirm::RefreshApplyButton() {
  const Ref<SceneObject> button = _confirmSelectable->GetTransform()->GetParent()->GetSceneObject();
  button->SetActive(GetCurrentSelectionIndex() != _lastConfirmedIndex);
}

VP_DESCRIBE(BoolToggleSelectable, BaseSelectable) {
  VP_FIELDS(_trueSelection, _falseSelection, _settingAccess, _currentSelection);
  VP_OPERATIONS(SetSelection, SaveValue);
}

void BoolToggleSelectable::Internal_Init() {
  SetSelection(_settingAccess ? _settingAccess->GetValue() : _currentSelection);
}

Routine BoolToggleSelectable::Internal_OnSelect() {
  // Without a noted value the selection flips; a noted one is used once and may equal the current
  // selection.
  SetSelection(std::exchange(pointedSelection, std::nullopt).value_or(!_currentSelection));
  co_return;
}

void BoolToggleSelectable::PointAt(const Ray& ray) {
  // Drops the note of an earlier ray. Should both graphics be hit, false wins because it is tested
  // last.
  pointedSelection.reset();
  if (_trueSelection && IsPointedAt(*_trueSelection, ray)) pointedSelection = true;
  if (_falseSelection && IsPointedAt(*_falseSelection, ray)) pointedSelection = false;
}

void BoolToggleSelectable::SetSelection(bool selection) {
  _currentSelection = selection;
  SaveValue();
  _trueSelection->SetAltState(selection);
  _falseSelection->SetAltState(!selection);
}

void BoolToggleSelectable::SaveValue() {
  if (_settingAccess) _settingAccess->SetValue(_currentSelection);
}

VP_DESCRIBE(FloatIncrementSelectable, BaseSelectable) {
  VP_FIELDS(_output, _increment, _settingAccess, _range);
}

MenuSFX::SFXType FloatIncrementSelectable::GetSfxType() const {
  return _isMaxed ? MenuSFX::SFXType::Back : MenuSFX::SFXType::Select;
}

Routine FloatIncrementSelectable::Internal_OnSelect() {
  const float wanted = _settingAccess->GetValue() + _increment;
  const float value = Math::Clamp(wanted, _range.x, _range.y);
  // Landing exactly on a limit does not count as maxed. With the default step and range, 0.5 goes
  // to 1.0 and leaves the flag clear; the next press wants 1.5, is cut to 1.0 and sets it.
  _isMaxed = wanted != value;
  _settingAccess->SetValue(value);
  Show(value);
  co_yield Wait::NextFrame();
}

void FloatIncrementSelectable::Show(float value) {
  _output->SetText(fmt::format("{} %", Math::RoundToInt(value * 100.0f)));
}

}  // namespace vp::Vennport::Menus
