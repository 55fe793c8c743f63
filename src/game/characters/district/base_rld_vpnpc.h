#pragma once

#include <vector>

#include "game/characters/district/rld_animation_controller_npc.h"
#include "game/characters/district/teleport_guard.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

class BaseLoopingSequence;
class VPAudioEvent;
class VPObject;
namespace SimpleNavMap {
class NavigationMap;
class NavNode;
}  // namespace SimpleNavMap

/// A citizen of the red light district: shown by the stage of the district's story, walking its
/// path graph if asked, reacting to punches, hits, throws, grabs and touches through its looping
/// conversation, and able to vanish.
class BaseRLD_VPNpc final : public VPNpc {
 public:
  enum class RLDNPCsIdentity {
    OutsidePreTucsonEnter,
    OutsidePostTucson,
    InsidePreQuest,
    InsidePostQuest,
    AlwaysOff,
    AlwaysOn
  };

  /// Holds the citizen: it startles, stops walking and looks at the player.
  void Interrupting();
  /// Lets it go, walking again if it walks from the start.
  void StoppedInterrupting();
  void WalkOnPath();
  void PlaceInPosition(Ref<Transform> target);
  void PlaceInPosition(Vec3 position, Quat rotation);
  void SendToPosition(Ref<Transform> target);
  void SendToRLDNode(Ref<SimpleNavMap::NavNode> node);
  /// Spins out of sight and drops 3000 m, staying active.
  void Vanish();

  bool GetCanBeHit() const { return _canBeHit; }
  void SetCanBeHit(bool value) { _canBeHit = value; }
  /// Takes effect at the next enabling.
  bool GetCanBeGrabbed() const { return _canBeGrabbed; }
  void SetCanBeGrabbed(bool value) { _canBeGrabbed = value; }
  bool GetCanBePhysical() const { return _anyPhysicalInteraction; }
  void SetCanBePhysical(bool value) { _anyPhysicalInteraction = value; }

  Event<> OnPunched;
  Event<> OnGrabbed;
  Event<> OnAnyPhysicalInteraction;
  RLDNPCsIdentity whereAmI = RLDNPCsIdentity::AlwaysOff;

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(BaseRLD_VPNpc);

  static constexpr float k_pathRetryDelay = 2.0f;  // seconds
  static constexpr float k_vanishDepth = 3000.0f;  // metres

  Routine CheckWalkOnPath();
  void NextNode(bool success);
  Routine ContinueWalking(float sec);
  Routine CanInteractAgain(float seconds);
  Routine C_TeleportTo(Vec3 targetPosition);
  void CheckS(bool success);
  void OnObjectCollision(VPObject& object, ObjectTrigger::ImpactType impact);
  void OnAnyCollision(ObjectTrigger& trigger, const Collision& collision,
                      ObjectTrigger::ImpactType impact);
  void OnBecameGrabbed();
  /// The reaction of a punch or a touch, by the channel chosen.
  void ReactToHit();
  void StartHitCooldown();
  void SetAnimation(RLDAnimationControllerNPC::NpcState state);
  void SetWalkUnlessWalking();

  bool walkFromStart = false;
  bool mapInOrder = true;
  Ref<SimpleNavMap::NavigationMap> _rldMap;
  Ref<VPAudioEvent> sfxOnHit;
  bool _canBeHit = false;
  float secondsBeforeAnotherChance = 5.0f;
  std::vector<Ref<ObjectTrigger>> objectCollisionListener;
  bool _canBeGrabbed = false;
  Ref<VPObject> grabbedVPObject;
  bool _anyPhysicalInteraction = false;
  Ref<RLDAnimationControllerNPC> animationController;
  Ref<BaseLoopingSequence> mainLoopingSequence;

  RoutineHandle continueWalking;
  int nodeIndex = 0;
  RoutineHandle startMoving;
  bool canInteract = true;
  RoutineHandle grabCooldown;
  RoutineHandle hitCooldown;
  TeleportGuard teleport;
};
VP_ENUM(BaseRLD_VPNpc::RLDNPCsIdentity, OutsidePreTucsonEnter, OutsidePostTucson, InsidePreQuest,
        InsidePostQuest, AlwaysOff, AlwaysOn);

}  // namespace vp
