#pragma once

#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/moments/wait_for_players_attention_object.h"

namespace vp {

/// Also tells when the mech is inside and looks at something, from whatever distance.
class MechNearbyAndLookingTrigger final : public MechCollisionTrigger {
 public:
  /// In every such frame, or as a one-shot only in the first ever: a reset does not arm it again.
  Event<>& GetOnMechNearbyAndLooking() { return _onMechNearbyAndLooking; }
  bool IsMechNearbyAndLooking() const { return isMechNearbyAndLooking; }

 private:
  VP_DESCRIBED(MechNearbyAndLookingTrigger);

  void EveryFrame() override;
  bool IsLooking();

  Event<> _onMechNearbyAndLooking;
  bool _isOneShot = true;
  bool _useMechEye = false;  // judges by the mech's eye, and not by the player's attention
  Ref<Transform> _attentionObject;
  float _viewpointThreshold = 0.35f;  // the cosine of the widest angle off the eye's forward
  WaitForPlayersAttentionObject _playersAttentionObject;

  bool isMechNearbyAndLooking = false;
  bool _didFire = false;
};

}  // namespace vp
