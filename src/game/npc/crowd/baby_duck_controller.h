#pragma once

#include "engine/scene/transform.h"

namespace vp {

class BaseLoopingSequence;
class GenericNPCBrain;
class VPNpc;
class VPObject;

/// A duckling that hops about, and wriggles free and glides home when it is picked up.
class BabyDuckController final : public Component {
 public:
  /// Sets the height of a hop. `isOther` is half a hop out of step.
  static void JumpLoop(Transform& trans, float amp, float frequency, bool isGrabed, bool isOther);

  /// Wire the duck's grab event to this, with 1.
  void WasGrabbed(int whicDuck);

 private:
  VP_DESCRIBED(BabyDuckController);

  void WhenStarted() override;
  void AfterFrame() override;
  Routine DropAfterOneSecond(Ref<VPObject> vpDuck, Ref<GenericNPCBrain> duckbrain, float sec);

  Ref<VPNpc> duck1;
  Ref<Transform> home;
  float jumpHeight = 1.0f;
  float jumpSpeed = 1.0f;
  Ref<BaseLoopingSequence> duckloop;  // optional

  Ref<VPObject> vpDuck1;
  Ref<GenericNPCBrain> brainDuck1;
};

}  // namespace vp
