#pragma once

#include "engine/math/color.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class VPObject;
class VPObjectCaster;

/// A tool that stands in for a pointer, and does nothing with what it is given.
class VP2DTool final : public VPTool {
 public:
  void Grab(VPObject& /*object*/, Vec3 /*grabPoint*/, bool /*playSound*/) {}
  void Drop() {}

 private:
  VP_DESCRIBED(VP2DTool);
};

/// A plainer pointer than the hands: it lights up the object in the view's centre, and a click
/// hangs that from a holding point, puts it back or presses a button.
class VP2DDataMindObjectHolder final : public Component {
 private:
  VP_DESCRIBED(VP2DDataMindObjectHolder);

  void EveryFrame() override;
  void Point(bool isClicked);
  void Hold(VPObject& object);
  void DropHeldObject();
  void UpdateHighlight();

  Ref<VPObjectCaster> _caster;
  Ref<VP2DTool> _tool;
  Ref<Transform> _heldObjParent;
  Color emissiveColor = Color::Yellow();

  Ref<VPObject> _mostRecentTarget;
  Ref<VPObject> _oldTarget;
  Ref<VPObject> _heldObj;
  Ref<Transform> _oldHeldObjParent;
  Color lastObjectEmissive = Color::White();
};

}  // namespace vp
