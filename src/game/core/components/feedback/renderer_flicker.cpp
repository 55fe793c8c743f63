/*
 * Makes renderers flicker by adding them to a material group that overrides their colour and
 * taking them out again at a steady interval. GetNewFlickerMatGroup prepares such a group, and
 * FlickerRenderers starts the coroutine that does the switching, one step a frame. The group is
 * shared with the coroutine, which keeps it alive until the flicker ends.
 */
#include "game/core/components/feedback/renderer_flicker.h"

#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp::QuarnTools {
namespace {

constexpr float kFlickerWeight = 0.75f;

void SetMembership(MaterialGroup& group, std::span<const Ref<Renderer>> renderers, bool isMember) {
  for (const Ref<Renderer> renderer : renderers) {
    if (isMember) {
      group.AddRenderer(renderer);
    } else {
      group.RemoveRenderer(renderer);
    }
  }
}

}  // namespace

std::shared_ptr<MaterialGroup> GetNewFlickerMatGroup(std::string_view name, Color flickerColor) {
  std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(name, false);
  if (!group) group = VPMaterialManager::GetNewMaterialGroup(name, true);
  group->SetFloat(VPGlobalConstants::overrideVertexColorWeightPropId, kFlickerWeight);
  group->SetColor(VPGlobalConstants::emissivePropId, flickerColor);
  group->SetColor(VPGlobalConstants::overrideVertexColorPropId, flickerColor);
  return group;
}

RoutineHandle FlickerRenderers(std::span<const Ref<Renderer>> renders,
                               std::shared_ptr<MaterialGroup> materialGroup, float time,
                               int numFlickers, Ref<Component> attachedBehavior) {
  return GlobalCoroutineContainer::AddThread(
      FlickerCoroutine(PooledVector<Ref<Renderer>>(renders.begin(), renders.end()),
                       std::move(materialGroup), time, numFlickers),
      attachedBehavior);
}

Routine FlickerCoroutine(PooledVector<Ref<Renderer>> renderers,
                         std::shared_ptr<MaterialGroup> materialGroup, float time,
                         int numFlickers) {
  // Tested before the group, so an empty list ends quietly even without one.
  if (renderers.empty()) co_return;
  if (!materialGroup) Fail("A flicker needs a material group");
  // Each flicker is one spell on and one off: 2 flickers in 1 s switch every 0.25 s.
  const float interval = time / (2.0f * static_cast<float>(numFlickers));
  bool isColorOn = true;
  SetMembership(*materialGroup, renderers, isColorOn);
  float elapsed = 0.0f;
  float timer = 0.0f;
  do {
    elapsed += Time::Delta();
    timer += Time::Delta();
    if (timer >= interval) {
      // Starting again from zero drops the overshoot, so a switch comes at most once a frame and
      // can run late: at 0.1 s a frame, an interval of 0.25 s becomes 0.3 s.
      timer = 0.0f;
      isColorOn = !isColorOn;
      SetMembership(*materialGroup, renderers, isColorOn);
    }
    co_yield Wait::NextFrame();
  } while (elapsed <= time);
  // The time can run out during a spell with the colour on, and the renderers would then keep it.
  if (isColorOn) SetMembership(*materialGroup, renderers, false);
}

}  // namespace vp::QuarnTools
