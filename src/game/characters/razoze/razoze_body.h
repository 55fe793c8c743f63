#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Razoze;

/// The trigger on Razoze's face side: a pointing finger from her front pokes her eye.
class RazozeBody final : public Component {
 public:
  /// Counted here, and read by nothing.
  int timesPoked = 0;
  Ref<Razoze> razozeController;

 private:
  VP_DESCRIBED(RazozeBody);

  void WhenTriggerEntered(Collider& other) override;
};

/// Razoze's lower half, a grabbable of its own whose grabs count as grabs of her.
class BottomRazoze final : public VPObjectBehavior {
 public:
  Ref<Razoze> topRazoze;

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(BottomRazoze);
};

}  // namespace vp
