#pragma once

#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

class IkSolver;

/// Zozivo, the rat co-pilot, in the headset: a head turned by an IK chain toward what it looks at,
/// and four dialogue actions that turn it toward the player, ahead or the other co-pilots.
class PilotableHeadsetRoroRat final : public VPNpc {
 public:
  static const VPCustomDialogueActionHandle cda_LookAtPlayer;
  static const VPCustomDialogueActionHandle cda_LookForward;
  static const VPCustomDialogueActionHandle cda_LookAtZodida;
  static const VPCustomDialogueActionHandle cda_LookAtZavod;

  /// Null looks ahead again.
  void SetLookTarget(Ref<Transform> t);

 private:
  VP_DESCRIBED(PilotableHeadsetRoroRat);

  void WhenWoken() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void SubscribeToActions();

  Ref<IkSolver> ikChain;
  Ref<Transform> lookTarget;
  Ref<Transform> ikTarget;
  Ref<Transform> forwardLookTarget;
  Ref<Transform> root;
  float ikMoveSpeed = 2.0f;  // metres a second
  float lookTime = 0.5f;     // carried for the content; not read
  float turnSpeed = 3.0f;    // carried for the content; not read
  bool hasInited = false;
  DgActionSubscriptionGroup dgSubscriptions;
};

}  // namespace vp
