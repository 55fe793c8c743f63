#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {
class MaterialGroup;
class Renderer;
}  // namespace vp

/// The flicker with which enemies and props show a hit.
namespace vp::QuarnTools {

/// Make one group and keep it for every flicker. Never null: when the fixed pool of groups has run
/// out, which the material manager logs, it is an entity group.
std::shared_ptr<MaterialGroup> GetNewFlickerMatGroup(std::string_view name, Color flickerColor);

/// Shows the group's colour `numFlickers` times over `time` scaled seconds, and ends without it.
/// The routine keeps its own list of the renderers, from the block pool: enemies flicker at every
/// hit.
RoutineHandle FlickerRenderers(std::span<const Ref<Renderer>> renders,
                               std::shared_ptr<MaterialGroup> materialGroup, float time,
                               int numFlickers, Ref<Component> attachedBehavior);
Routine FlickerCoroutine(PooledVector<Ref<Renderer>> renderers,
                         std::shared_ptr<MaterialGroup> materialGroup, float time, int numFlickers);

}  // namespace vp::QuarnTools
