#pragma once

#include "game/shell/input/vp_input.h"

// What the two menu pointers share.

namespace vp {
class LineRenderer;
}

namespace vp::Vennport::Menus {

class BaseContext;
class BaseSelectable;

/// Either of the two intents that press a selectable, as `test` sees it.
bool IsSelectButton(bool (*test)(VPInput::Intent, VPInput::Hand), VPInput::Hand hand);
/// Empty for a selectable that is gone, or whose view has never been set up.
Ref<BaseContext> GetContextOf(Ref<BaseSelectable> selectable);
void DrawPointerLine(LineRenderer& line, const Transform& origin, const Transform& end);

}  // namespace vp::Vennport::Menus
