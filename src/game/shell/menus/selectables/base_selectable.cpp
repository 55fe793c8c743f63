/*
 * Carries a menu element from set-up through hover to selection. Hovering moves its root out of
 * the layout and leaves a marker there; a routine then keeps the root at the marker's position
 * until the hover is cleared and the root goes back. Selecting runs the derived class's action.
 * Init has to come before OnSelect, which reaches the context through the view.
 */
#include "game/shell/menus/selectables/base_selectable.h"

#include "engine/scene/prelude.h"
#include "engine/ui/ui_rect.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/effects/display_handlers.h"
#include "game/shell/menus/effects/hover_effects.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(BaseSelectable, Component) {
  VP_FIELDS(_sfxType, _selectableRoot, _hoverEffect, _displayHandler);
  VP_READOUT("isHovered", self._isHovered);
}

namespace {

void TakePlaceOf(Transform& mover, const Transform& place) {
  mover.SetPose(place.GetPosition(), place.GetRotation());
  mover.SetParent(place.GetParent());
  // The index comes after the parent, since it counts among the new parent's children.
  mover.SetSiblingIndex(place.GetSiblingIndex());
}

}  // namespace

void BaseSelectable::Init(BaseView& owner) {
  _selectableRoot = GetRoot();
  view = owner;
  if (_hoverEffect) _hoverEffect->Init();
  if (_displayHandler) _displayHandler->Init();
  // Derived classes come last, so they find the root, the view and the effects already set up.
  Internal_Init();
}

Ref<Transform> BaseSelectable::GetRoot() const {
  return _selectableRoot ? _selectableRoot : GetTransform()->GetParent();
}

void BaseSelectable::OnHover(Ref<Transform> newParent) {
  _isHovered = true;
  Transform& root = *GetRoot();
  const Ref<SceneObject> marker = SceneObject::Create("HOME_POSITION", root.GetParent());
  const Ref<UiRect> markerRect = marker->AddComponent<UiRect>();
  // A layout places an element by its pivot, so a marker with a different one would draw the root
  // to another point of the slot.
  if (const Ref<UiRect> rect = root.FindComponent<UiRect>()) markerRect->pivot = rect->pivot;
  _homePosition = marker->GetTransform();
  // The marker has to take over before the root leaves, because it copies the root's parent and
  // sibling index.
  TakePlaceOf(*_homePosition, root);

  root.SetParent(newParent);
  followHome = GlobalCoroutineContainer::AddThread(C_FollowHome(), this);
  if (_hoverEffect) _hoverEffect->SetHover(true);
}

Routine BaseSelectable::C_FollowHome() {
  while (_isHovered && _homePosition) {
    GetRoot()->SetPosition(_homePosition->GetPosition());
    co_yield Wait::NextFrame();
  }
}

void BaseSelectable::OnClearHover() {
  _isHovered = false;
  // The root returns before the marker is destroyed, as the marker alone still holds its parent,
  // pose and place in the order.
  if (_homePosition) TakePlaceOf(*GetRoot(), *_homePosition);
  DestroyMarker();
  if (_hoverEffect) _hoverEffect->SetHover(false);
}

void BaseSelectable::DestroyMarker() {
  followHome.StopIfActive();
  if (!_homePosition) return;
  // Off at once, or a layout would make room for it once more.
  const Ref<SceneObject> marker = std::exchange(_homePosition, nullptr)->GetSceneObject();
  marker->SetActive(false);
  Destroy(marker);
}

RoutineHandle BaseSelectable::OnSelect() {
  if (view->GetContext()->IsContextBusy()) return nullptr;
  return GlobalCoroutineContainer::AddGlobalThread(Internal_OnSelect());
}

RoutineHandle BaseSelectable::DisplaySelectable(bool isShowing) {
  if (_displayHandler) return _displayHandler->DisplaySelectable(isShowing);
  // Without a handler, hiding still removes the marker, which would otherwise go on holding a
  // place in the layout.
  if (!isShowing) DestroyMarker();
  return nullptr;
}

void BaseSelectableExtensions::SafeDestroy(Ref<BaseSelectable> selectable) {
  if (selectable && selectable->GetRoot()) Destroy(selectable->GetRoot()->GetSceneObject());
}

}  // namespace vp::Vennport::Menus
