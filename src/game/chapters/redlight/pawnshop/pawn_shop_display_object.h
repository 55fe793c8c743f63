#pragma once

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class VPObject;

/// Added at run time to each of the shop's grabbable goods: it slides the item home along a
/// height curve, with the others when the mech leaves, or alone when the door sends it back.
class PawnShopDisplayObject final : public Component {
 public:
  /// Records the item's present world pose as its home.
  void Init(Ref<VPObject> object, Curve yCurve);
  /// Alone, over `seconds`, unless it is already on its way.
  void IndividualReset(float seconds);

  /// Starts a return: drops and freezes the item. Answers whether it must move at all.
  bool InitializeReset(bool randomOffset);
  /// `t` runs from 0 to 2 over a collective return, 0 to 1 over a single one.
  void TickReset(float t);
  void OnResetComplete();

  bool IsResetting() const { return _isResetting; }
  Vec3 HomePosition() const { return _homePos; }
  float StartOffset() const { return _tOffset; }

 private:
  VP_DESCRIBED(PawnShopDisplayObject);

  Routine C_IndividualReset(float seconds);

  Vec3 _homePos;
  Quat _homeRot;
  Vec3 _resetStartPos;
  Quat _resetStartRot;
  Curve _yCurve;
  Ref<VPObject> _object;
  float _tOffset = 0.0f;
  bool _isResetting = false;
};

}  // namespace vp
