/*
 * Collects a view's selectables, and shows or hides them and the view's panel through coroutines.
 * DisplayAllViewSelectables picks the show or hide routine of the subclass, and both subclasses
 * end in C_DisplayEach, differing only in the gap they pass. The panel goes the same way through
 * DisplayView and HideView, which BaseView yields on before it turns to the selectables.
 */
#include "game/shell/menus/context/view_companions.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(GetChildrenViewSelectableManager, Component) {}

void GetChildrenViewSelectableManager::Init(BaseView& view) {
  // OpenView can call this before the root is activated, so inactive selectables must be searched
  // too. The old list is replaced, not added to.
  _selectables = view.GetRoot()->FindAllInChildren<BaseSelectable>(Search::IncludeInactive);
  for (Ref<BaseSelectable> selectable : _selectables) selectable->Init(view);
}

RoutineHandle BaseViewSelectablesDisplay::DisplayAllViewSelectables(
    bool isShowing, Ref<BaseViewSelectableManager> manager) {
  return GlobalCoroutineContainer::AddThread(
      isShowing ? ShowSelectables(manager) : HideSelectables(manager), this);
}

Routine BaseViewSelectablesDisplay::C_DisplayEach(Ref<BaseViewSelectableManager> manager,
                                                  bool isShowing, std::optional<float> gap) {
  // Without a manager the routine ends at once, and whoever yields on it carries on.
  if (!manager) co_return;
  for (Ref<BaseSelectable> selectable : manager->GetViewSelectables()) {
    if (selectable) selectable->DisplaySelectable(isShowing);
    // The gap follows the last entry too: three selectables at 0.1 s keep the routine running for
    // about 0.3 s.
    if (gap) co_yield Wait::Seconds(*gap);
  }
}

VP_DESCRIBE(SimultaneousViewSelectablesDisplay, Component) {}

Routine SimultaneousViewSelectablesDisplay::ShowSelectables(
    Ref<BaseViewSelectableManager> manager) {
  // With no gap the loop never yields, so all selectables are told in the same step.
  return C_DisplayEach(manager, true, std::nullopt);
}

Routine SimultaneousViewSelectablesDisplay::HideSelectables(
    Ref<BaseViewSelectableManager> manager) {
  return C_DisplayEach(manager, false, std::nullopt);
}

VP_DESCRIBE(WaterfallViewSelectablesDisplay, Component) {
  VP_FIELDS(_timeBetweenShowing, _timeBetweeenHiding);
}

Routine WaterfallViewSelectablesDisplay::ShowSelectables(Ref<BaseViewSelectableManager> manager) {
  return C_DisplayEach(manager, true, _timeBetweenShowing);
}

Routine WaterfallViewSelectablesDisplay::HideSelectables(Ref<BaseViewSelectableManager> manager) {
  return C_DisplayEach(manager, false, _timeBetweeenHiding);
}

RoutineHandle BaseViewDisplayControl::DisplayView() {
  return GlobalCoroutineContainer::AddThread(C_DisplayView(), this);
}
RoutineHandle BaseViewDisplayControl::HideView() {
  return GlobalCoroutineContainer::AddThread(C_HideView(), this);
}

VP_DESCRIBE(AnimatorViewDisplayControl, Component) { VP_FIELDS(_animator, _speed); }

Routine AnimatorViewDisplayControl::C_DisplayView() {
  if (!_animator->GetSceneObject()->IsActiveSelf()) {
    _animator->GetSceneObject()->SetActive(true);
    // A newly activated animator gets a frame before its parameters are set.
    co_yield Wait::NextFrame();
  }
  co_yield C_Animate(true);
}

Routine AnimatorViewDisplayControl::C_Animate(bool doDisplay) {
  constexpr const char* DISPLAY_BOOL_KEY = "doDisplay";
  constexpr const char* SPEED_ANIMATION = "speed";
  _animator->SetFloat(SPEED_ANIMATION, _speed);
  _animator->SetBool(DISPLAY_BOOL_KEY, doDisplay);
  // The animator needs a frame to act on the new bool; read sooner, the length could be that of
  // the state it is leaving.
  co_yield Wait::NextFrame();
  co_yield Wait::Seconds(_animator->GetCurrentState().length);
}

}  // namespace vp::Vennport::Menus
