#pragma once

#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class RootableObjectBehavior;
class Text;
class VPAudioEvent;

/// A climbing hold that wired events free and root again.
class RockHoldBehaviour final : public VPObjectBehavior {
 public:
  void Detach();
  void Reattach();

 private:
  VP_DESCRIBED(RockHoldBehaviour);

  Ref<RootableObjectBehavior> rootBehaviour;
};

/// Marks an object of another platform, which never shows.
class PcOnlyObj final : public Component {
 private:
  VP_DESCRIBED(PcOnlyObj);

  void WhenEnabled() override;
};

/// Plays one sound as it is grabbed, and another as it is let go.
class NoisyGrabbedObject final : public VPObjectBehavior {
 public:
  void PlayOnGrabInitializedAudioEvent();
  void PlayOnGrabReleasedAudioEvent();

  void OnGrabInitialize(IGrabber& /*newGrabber*/) override { PlayOnGrabInitializedAudioEvent(); }
  void OnGrabRelease(IGrabber& /*releasingGrabber*/) override { PlayOnGrabReleasedAudioEvent(); }

 private:
  VP_DESCRIBED(NoisyGrabbedObject);

  Ref<VPAudioEvent> OnGrabInitializedAudioEvent;
  Ref<VPAudioEvent> OnGrabReleasedAudioEvent;
};

/// A part that jumps back to a point when it is let go, turned as the hand left it.
class SnappableObjBehavior final : public VPObjectBehavior {
 public:
  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(SnappableObjBehavior);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> _snapTarget;
  float _snapBackSpeed = 0.5f;  // how fast it follows the point while it is not held
  Quat _lastRot;
};

/// A name label that scrambles while the vacuum sucks at it.
class DeadAvatarName final : public VPObjectBehavior {
 public:
  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override;

 private:
  VP_DESCRIBED(DeadAvatarName);

  Ref<Text> nameText;
  std::vector<std::string> glitchNames{"#a*&^",   "25lwn*(0", "Wejn$2", "3:Jsl00",
                                       "1adnDL#", "# 09&lal", "jwn$ 5%"};
};

}  // namespace vp
