/*
 * Drives three display widgets: a bar that is scaled and tinted, a row of segments switched on by
 * threshold, and a set of objects shown by index. Both bars ignore a fill value that is nearly the
 * current one, so their start hooks force the first draw of the fill they were set up with.
 */
#include "game/mech/display/display_widgets.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

VP_DESCRIBE(UIFill, Component) {
  VP_FIELDS(fillValue, bar, barTransform, color, cap, capEndLocalPosition, reverse);
  VP_OPERATION_AS("SetFillAmount", [](UIFill& fill, float val) { fill.SetFillAmount(val); });
}

void UIFill::WhenStarted() {
  // The cap's resting place has to be read before SetFillAmount moves the cap away from it.
  if (cap) capStartLocalPosition = cap->GetLocalPosition();
  SetFillAmount(fillValue, true);
  SetSharedFloat(matInst, VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
}

void UIFill::SetFillAmount(float val, bool force) {
  // This stands before the early return so that the material exists even when the value has not
  // changed.
  if (!matInst) matInst = AssignMaterialInstance(bar);
  if (!force && Math::Approximately(val, fillValue)) return;
  fillValue = val;

  if (cap) cap->SetLocalPosition(Lerp(capStartLocalPosition, capEndLocalPosition, val));
  // Reversing affects length and colour but not the cap: a value of 0.3 gives length 0.7 and the
  // colour at 0.7, while the cap sits 0.3 of the way along.
  const float length = reverse ? 1.0f - val : val;
  barTransform->SetLocalScale({length, 1.0f, 1.0f});
  SetSharedColor(matInst, VPGlobalConstants::overrideVertexColorPropId, color.Evaluate(length));
}

VP_DESCRIBE(UIBar, Component) {
  VP_FIELDS(fillValue, bars, backingBars, useBack, reverse);
  VP_OPERATIONS(SetColor);
  VP_OPERATION_AS("SetFillAmount", [](UIBar& bar, float val) { bar.SetFillAmount(val); });
}

void UIBar::WhenStarted() {
  // Until this is set the loop in SetFillAmount covers no segments, so an earlier call just
  // records its value, which the forced call then draws.
  numBars = static_cast<int>(bars.size());
  SetFillAmount(fillValue, true);
}

void UIBar::WhenDestroyed() {
  if (colorChangeGroup) colorChangeGroup->ReturnToPool();
}

void UIBar::SetFillAmount(float val, bool force) {
  if (!force && Math::Approximately(val, fillValue)) return;
  fillValue = val;
  for (int index = 0; index < numBars; ++index) {
    // With four segments running forward, the places are 0, 0.25, 0.5 and 0.75, so a value of 0.5
    // lights the first two. The strict comparison keeps them all dark at 0.
    const float place = static_cast<float>(index) / numBars;
    const bool isOn = (reverse ? 1.0f - place : place) < val;
    bars[index]->SetEnabled(isOn);
    if (useBack) backingBars.at(index)->SetEnabled(!isOn);
  }
}

void UIBar::SetColor(Color color) {
  // The group is made on the first colour change and reused afterwards. WhenDestroyed gives it
  // back to the pool.
  if (!colorChangeGroup) {
    colorChangeGroup = VPMaterialManager::GetNewMaterialGroup("UiBarColorChangeGroup", true);
    for (Ref<Renderer> segment : bars) colorChangeGroup->AddRenderer(segment);
  }
  colorChangeGroup->SetFloat(VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
  colorChangeGroup->SetColor(VPGlobalConstants::overrideVertexColorPropId, color);
}

VP_DESCRIBE(UIMechBushCode, Component) {
  VP_FIELDS(bushCodeInOrder);
  VP_OPERATIONS(ActivateWithIndex, DeactivateAll);
}

// Objects already shown stay on, so calls add up until DeactivateAll. An index outside the list
// throws.
void UIMechBushCode::ActivateWithIndex(int index) { bushCodeInOrder.at(index)->SetActive(true); }

void UIMechBushCode::DeactivateAll() {
  for (Ref<SceneObject> bush : bushCodeInOrder) bush->SetActive(false);
}

}  // namespace vp
