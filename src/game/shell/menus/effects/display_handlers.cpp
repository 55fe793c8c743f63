/*
 * Shows and hides a selectable through coroutines, with the base class choosing the direction and
 * the subclass supplying the routine. One subclass scales a transform along a curve; the other
 * runs a list of handlers, which may themselves be lists.
 */
#include "game/shell/menus/effects/display_handlers.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp::Vennport::Menus {

RoutineHandle BaseSelectableDisplayHandler::DisplaySelectable(bool isShowing) {
  return GlobalCoroutineContainer::AddThread(isShowing ? ShowSelectable() : HideSelectable(), this);
}

VP_DESCRIBE(ScaleSelectableDisplayHandler, Component) {
  VP_FIELDS(_root, _hiddenScale, _showingScale, _showTime, _showAnimationCurve, _hideTime,
            _hideAnimationCurve);
}

Routine ScaleSelectableDisplayHandler::ShowSelectable() {
  co_yield GlobalCoroutineContainer::AddThread(
      C_Scale(_hiddenScale, _showingScale, _showTime, _showAnimationCurve), this);
}

Routine ScaleSelectableDisplayHandler::HideSelectable() {
  co_yield GlobalCoroutineContainer::AddThread(
      C_Scale(_showingScale, _hiddenScale, _hideTime, _hideAnimationCurve), this);
}

Routine ScaleSelectableDisplayHandler::C_Scale(Vec3 start, Vec3 end, float length, Curve curve) {
  // The timer grows before it is used, so the last pass lies beyond the full length: 0.1 s frames
  // and a length of 0.25 give 0.4, 0.8 and 1.2. A length of zero makes one pass, at 1.
  for (float timer = 0.0f; timer <= length;) {
    timer += Time::Delta();
    _root->SetLocalScale(Lerp(start, end, curve.Evaluate(length > 0.0f ? timer / length : 1.0f)));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(OrderedCollectionSelectableDisplayHandler, Component) { VP_FIELDS(_handlers); }

void OrderedCollectionSelectableDisplayHandler::Init() {
  for (Ref<BaseSelectableDisplayHandler> handler : _handlers) handler->Init();
}

Routine OrderedCollectionSelectableDisplayHandler::C_DisplayInOrder(bool isShowing) {
  for (Ref<BaseSelectableDisplayHandler> handler : _handlers) {
    // Each handler is waited for, so the times add up: two scale handlers at the default 0.3 s
    // take about 0.6 s to show.
    co_yield handler->DisplaySelectable(isShowing);
  }
}

}  // namespace vp::Vennport::Menus
