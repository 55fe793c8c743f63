/*
 * Holds the stateless steps of a menu pointer's frame: testing for a press, going from a
 * selectable through its view to its context, and drawing the ray.
 */
#include "game/shell/menus/pointers/pointer_helpers.h"

#include "engine/render/line_renderer.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp::Vennport::Menus {

// Passing the test in lets the same pair of intents serve both a fresh press and a held button.
bool IsSelectButton(bool (*test)(VPInput::Intent, VPInput::Hand), VPInput::Hand hand) {
  return test(VPInput::Intent::DataBodyTeleport, hand) ||
         test(VPInput::Intent::PrimaryToolAction, hand);
}

Ref<BaseContext> GetContextOf(Ref<BaseSelectable> selectable) {
  return selectable && selectable->GetView() ? selectable->GetView()->GetContext() : nullptr;
}

void DrawPointerLine(LineRenderer& line, const Transform& origin, const Transform& end) {
  line.SetPositionCount(2);
  line.SetPosition(0, origin.GetPosition());
  line.SetPosition(1, end.GetPosition());
}

}  // namespace vp::Vennport::Menus
