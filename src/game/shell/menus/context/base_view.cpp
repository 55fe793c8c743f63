/*
 * Opens and closes a menu panel as coroutines, yielding on the panel's display control first and
 * on its selectables second, in both directions. Init has to run before either, because it ties
 * the view to its context and has the manager collect the selectables. OpenView runs it itself if
 * no context is set.
 */
#include "game/shell/menus/context/base_view.h"

#include "engine/scene/prelude.h"
#include "engine/ui/ui_rect.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/context/view_companions.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(BaseView, Component) {
  VP_FIELDS(_root, _selectableManager, _selectablesDisplay, _displayControl,
            _activeSelectableParent, viewClosed);
  VP_OPERATIONS(OpenView, CloseView);
  VP_READOUT("IsOpen", self.IsOpen());
}

VP_DESCRIBE(SimpleView, BaseView) {}

void BaseView::Init(BaseContext& owner) {
  if (!_activeSelectableParent) {
    const auto lifted = SceneObject::Create("View Selectable Parent", _root->GetTransform());
    lifted->AddComponent<UiRect>();
    _activeSelectableParent = lifted->GetTransform();
  }
  context = owner;
  Internal_Init();
  // Made once and then kept, while the call below collects the selectables afresh on each Init.
  if (!_selectableManager) _selectableManager = AddComponent<GetChildrenViewSelectableManager>();
  _selectableManager->Init(*this);
}

RoutineHandle BaseView::OpenView() {
  if (!context) Init(*FindInParents<BaseContext>());
  return GlobalCoroutineContainer::AddThread(C_Open(), this);
}

Routine BaseView::C_Open() {
  // The root goes active before the first yield, so the panel and its selectables animate on
  // active objects.
  _root->SetActive(true);
  isOpen = true;
  if (_displayControl) co_yield _displayControl->DisplayView();
  if (!_selectablesDisplay)
    _selectablesDisplay = AddComponent<SimultaneousViewSelectablesDisplay>();
  co_yield _selectablesDisplay->DisplayAllViewSelectables(true, _selectableManager);
}

RoutineHandle BaseView::CloseView() { return GlobalCoroutineContainer::AddThread(C_Close(), this); }

Routine BaseView::C_Close() {
  if (_displayControl) co_yield _displayControl->HideView();
  if (_selectablesDisplay) {
    co_yield _selectablesDisplay->DisplayAllViewSelectables(false, _selectableManager);
  }
  // Listeners run while IsOpen is still true and the root is active; Internal_OnViewClosed runs
  // after both have changed.
  viewClosed.Raise();
  isOpen = false;
  _root->SetActive(false);
  Internal_OnViewClosed();
}

}  // namespace vp::Vennport::Menus
