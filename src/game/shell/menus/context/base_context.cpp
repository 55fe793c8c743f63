/*
 * Runs a menu's views and its hover state, with one handle, busy, as the lock between them.
 * Opening a view takes the lock, closes the views opened before if asked, waits for the new one to
 * open, and then lets go. Selection has a handle of its own, so an action started by a selectable
 * can itself open a view.
 */
#include "game/shell/menus/context/base_context.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/context/providers.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(BaseContext, Component) {
  VP_FIELDS(_startingViewProvider, _sfx, _forceCloseOnDisable);
  VP_OPERATIONS(OpenContext, CloseContext, ForceCloseContext);
  VP_READOUT("IsContextBusy", self.IsContextBusy());
}

void BaseContext::OpenContext(bool force) {
  if (IsContextBusy() && !force) return Log::Info("Cant Open Context Because It's Busy");
  // With force, the old routine has to stop, or it would go on and open its view as well.
  busy.StopIfActive();
  busy = GlobalCoroutineContainer::AddThread(C_OpenContext(), this);
}

Routine BaseContext::C_OpenContext() {
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  // This routine is what busy holds, so OpenView would refuse the starting view if the handle were
  // not dropped first.
  busy = nullptr;
  if (!_startingViewProvider) co_return;
  if (const Ref<BaseView> view = _startingViewProvider->GetStartingView()) OpenView(view);
}

void BaseContext::CloseContext() {
  if (IsContextBusy()) Log::Info("Can't Close Context because Context Is Busy.");
  ForceCloseContext();
}

void BaseContext::ForceCloseContext() {
  // The list of open views stays as it is, so the next OpenView that closes views still finds
  // them.
  busy = nullptr;
  _activeSelectable = nullptr;
}

void BaseContext::WhenDisabled() {
  if (_forceCloseOnDisable) ForceCloseContext();
}

RoutineHandle BaseContext::OpenView(Ref<BaseView> view, bool closeOpenViews, bool playSound) {
  if (IsContextBusy()) {
    Log::Info("CONTEXT BUSY");
    return nullptr;
  }
  view->Init(*this);
  busy = GlobalCoroutineContainer::AddThread(C_OpenView(view, closeOpenViews, playSound), this);
  return busy;
}

Routine BaseContext::C_OpenView(Ref<BaseView> view, bool closeOpenViews, bool playSound) {
  if (closeOpenViews) co_yield C_CloseOpenViews(playSound);
  // Again, since closing may have undone the first time.
  view->Init(*this);
  if (playSound) _sfx->PlaySFX(MenuSFX::SFXType::WooshForward);
  co_yield view->OpenView();
  // Listed only once it has opened. With closeOpenViews false the earlier views stay in the list
  // beside it, and a later closing takes them all.
  _openViews.push_back(view);
  busy = nullptr;
}

Routine BaseContext::C_CloseOpenViews(bool playSound) {
  const auto isOpen = [](Ref<BaseView> view) { return view && view->IsOpen(); };
  if (playSound && !_openViews.empty()) _sfx->PlaySFX(MenuSFX::SFXType::WooshBack);
  // Walks a copy, so the loop holds even if closing a view changes the list.
  for (Ref<BaseView> view : std::vector(_openViews)) {
    if (isOpen(view)) view->CloseView();
  }

  bool wasAnyOpen = true;
  // Every close has been requested by now, so the views close side by side. The wait comes after
  // the test, so one frame passes even when nothing was open, and one more after the last view has
  // closed.
  while (wasAnyOpen) {
    wasAnyOpen = std::ranges::any_of(_openViews, isOpen);
    co_yield Wait::NextFrame();
  }
  _openViews.clear();
}

bool BaseContext::SetActiveSelectable(Ref<BaseSelectable> selectable) {
  // A refusal leaves the earlier hover untouched.
  if (selectable == _activeSelectable || IsContextBusy()) return false;
  if (_activeSelectable) _activeSelectable->OnClearHover();
  _activeSelectable = selectable;
  // An empty selectable is valid: it ends the hover without a sound, and the result is still true.
  if (selectable) {
    _sfx->PlaySFX(MenuSFX::SFXType::Hover);
    selectable->OnHover(selectable->GetView()->GetActiveSelectableParent());
  }
  return true;
}

void BaseContext::ClearActiveSelectable(Ref<BaseSelectable> selectable) {
  // Only the current one may clear the hover. If the pointer has moved from A to B, a late call
  // for A changes nothing.
  if (selectable != _activeSelectable) return;
  if (selectable) selectable->OnClearHover();
  _activeSelectable = nullptr;
}

void BaseContext::SelectActiveSelectable() {
  if (selection.IsActive() || !_activeSelectable) return;
  _sfx->PlaySFX(_activeSelectable->GetSfxType());
  selection = GlobalCoroutineContainer::AddGlobalThread(C_Select());
}

Routine BaseContext::C_Select() { co_yield _activeSelectable->OnSelect(); }

VP_DESCRIBE(PositionContextInFrontOfUser, Component) {
  VP_FIELDS(_context, _user);
  VP_OPERATIONS(Fire);
}

void PositionContextInFrontOfUser::Fire() {
  const Vec3 user = _user->GetPosition();
  // The distance is measured before the move. With the user at the origin facing (0, 0, 1) and the
  // menu at (3, 0, 4), it is 5, so the menu goes to (0, 0, 5). The forward direction includes
  // pitch, so looking up raises the menu.
  _context->SetPosition(user + _user->GetForward() * Distance(user, _context->GetPosition()));
  _context->LookAt(user);
}

}  // namespace vp::Vennport::Menus
