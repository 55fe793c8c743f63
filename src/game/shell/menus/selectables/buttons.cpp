/*
 * Supplies the selectables that differ in what a press does: raising an event, running a menu
 * action, calling back with an index, or acting after several quick presses. Each puts its work in
 * Internal_OnSelect, which the base class starts when the context is not busy.
 */
#include "game/shell/menus/selectables/buttons.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/actions/base_menu_action.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(CallbackSelectable, BaseSelectable) {}

Routine CallbackSelectable::Internal_OnSelect() {
  OnSelectCallback.Raise();
  co_return;
}

VP_DESCRIBE(OvelActionSelectable, BaseSelectable) { VP_FIELDS(_action); }

Routine OvelActionSelectable::Internal_OnSelect() {
  _action.Raise();
  co_return;
}

VP_DESCRIBE(MenuActionSelectable, BaseSelectable) { VP_FIELDS(_action); }

Routine MenuActionSelectable::Internal_OnSelect() {
  // Waiting for the action keeps this routine alive as long, so the handle from OnSelect ends only
  // after the action does.
  co_yield GlobalCoroutineContainer::AddGlobalThread(_action->DoAction());
}

VP_DESCRIBE(OptionSelectable, BaseSelectable) { VP_FIELDS(_label); }

void OptionSelectable::Populate(std::string_view text, int index,
                                std::function<void(int)> onSelect) {
  _index = index;
  _onSelect = std::move(onSelect);
  if (_label) _label->SetText(text);
}

Routine OptionSelectable::Internal_OnSelect() {
  // A copy, since the answer may fill this option anew.
  if (const auto onSelect = _onSelect) onSelect(_index);
  co_return;
}

VP_DESCRIBE(MultiClickSelectable, BaseSelectable) {
  VP_FIELDS(_onSelectMenuAction, OnSelectOvelEvent, _numClicksRequired, _maxTimeBetweenClicks);
}

Routine MultiClickSelectable::Internal_OnSelect() {
  const float sinceLast = Time::Now() - std::exchange(_lastTimeStamp, Time::Now());
  // With 3 clicks required and 0.5 seconds allowed, presses at 0, 0.3 and 0.6 act on the third,
  // while a last press at 1.0 counts as the first of a new series.
  _numClicks = sinceLast > _maxTimeBetweenClicks ? 1 : _numClicks + 1;
  if (_numClicks < _numClicksRequired) co_return;

  // The menu action, if there is one, runs to its end before the two events are raised.
  if (_onSelectMenuAction)
    co_yield GlobalCoroutineContainer::AddThread(_onSelectMenuAction->DoAction(), this);
  OnSelectOvelEvent.Raise();
  OnSelectCallback.Raise();
  _numClicks = 0;
}

}  // namespace vp::Vennport::Menus
