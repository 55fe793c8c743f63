/*
 * Lights up the object that the caster finds and lets one click hang it from _heldObjParent and
 * the next put it back under its old parent. EveryFrame points only while nothing is held, then
 * updates the highlight from _mostRecentTarget.
 */
#include "game/vehicles/flat_screen/vp_2d_data_mind_object_holder.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/hands/vp_object_caster.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kHighlightStrength = 0.3f;
const PropertyId kEmissive("_Emissive");

void SetEmissive(const VPObject& object, Color color) {
  for (Ref<Renderer> renderer : object.FindAllInChildren<Renderer>()) {
    // Set in the renderer's overrides, not in the material, from which UpdateHighlight reads the
    // plain colour.
    renderer->GetOverrides().SetColor(kEmissive, color);
  }
}

}  // namespace

VP_DESCRIBE(VP2DTool, VPTool) {}

VP_DESCRIBE(VP2DDataMindObjectHolder, Component) {
  VP_FIELDS(_caster, _tool, _heldObjParent, emissiveColor);
}

void VP2DDataMindObjectHolder::EveryFrame() {
  const bool isClicked = VPInput::GetButtonDown(VPInput::Intent::Grab, VPInput::Hand::right);
  // One test with two branches, so the click that takes an object cannot also drop it in the same
  // frame.
  if (!_heldObj) {
    Point(isClicked);
  } else if (isClicked) {
    DropHeldObject();
  }
  UpdateHighlight();
}

void VP2DDataMindObjectHolder::Point(bool isClicked) {
  RayHit hit;
  if (!_caster->SearchForObject(hit)) return;
  if (Ref<VPObject> object; _caster->IsOfType(object)) {
    _mostRecentTarget = object->ungrabbable ? nullptr : object;
    if (_mostRecentTarget && isClicked) Hold(*object);
  } else if (Ref<ObjectButtonReal> button; isClicked && _caster->IsOfType(button)) {
    button->DoPress();
  }
}

void VP2DDataMindObjectHolder::Hold(VPObject& object) {
  _heldObj = object;
  Transform& held = *object.GetTransform();
  _oldHeldObjParent = held.GetParent();
  // The object keeps its turn in the world, and only its position then snaps to the holding point.
  held.SetParent(_heldObjParent, Keep::WorldPose);
  held.SetLocalPosition(Vec3::Zero());
}

void VP2DDataMindObjectHolder::DropHeldObject() {
  // Needs a held object, which EveryFrame has checked. It stays where it hung.
  std::exchange(_heldObj, nullptr)->GetTransform()->SetParent(_oldHeldObjParent, Keep::WorldPose);
}

void VP2DDataMindObjectHolder::UpdateHighlight() {
  const Ref<VPObject> target = _mostRecentTarget;
  // The old target is restored first, because lastObjectEmissive has room for one colour and the
  // next block overwrites it.
  if (_oldTarget && (target != _oldTarget || target == _heldObj)) {
    Log::Info("Trying to clear highlight");
    SetEmissive(*_oldTarget, lastObjectEmissive);
  }
  if (target && !target->isGrabbed) {
    const Ref<Renderer> first = target->FindInChildren<Renderer>();
    if (first && first->GetMaterial()) {
      lastObjectEmissive = first->GetMaterial()->GetColor(kEmissive);
    }
    SetEmissive(*target, emissiveColor * kHighlightStrength);
  }
  _oldTarget = target;
}

}  // namespace vp
