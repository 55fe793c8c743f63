#pragma once

#include "engine/math/quat.h"
#include "game/objects/doors/vp_door.h"

namespace vp {

class VPObject;

/// A clam shell around one object, which can be taken only while the case is fully open. It shows
/// as one model while closed, as two halves while it moves, and not at all while open.
class ObjectCase final : public VPDoor {
 public:
  Ref<VPObject> LinkedObject;

 private:
  VP_DESCRIBED(ObjectCase);

  void WhenWoken() override;
  void OnStateChangeStart(bool open) override;
  void OnStateChangeComplete(bool open) override;
  void SetOpenAmount(float amount) override;
  void ShowHalves(bool show);

  Ref<Transform> IntactTransform;
  Ref<Transform> TopHalfTransform;
  Ref<Transform> BottomHalfTransform;
  Vec3 rotAxis;  // the hinge, in the space of the halves' parent

  Quat defTopRot;
  Quat defBottomRot;
};

}  // namespace vp
