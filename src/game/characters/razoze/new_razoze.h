#pragma once

#include "engine/math/vector.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class MoveWithPhysics;
class NpcLocomotion;
class RazozeEmotionManager;
class RazozeWonderPoints;
class RigidBody;
class TutorialController;
class VPNpc;
class VPScriptedSequence;

/// A second way to make the companion, which a scene may carry in place of Razoze: the same barks,
/// queue talk, grab reactions and dialogue actions, but it follows an unseen walker that it sends
/// after the player whenever the player moves, and it hovers with a steady bob. Only the lines of
/// its own dialogue source move it.
class NewRazoze final : public VPObjectBehavior {
 public:
  enum class State {
    TalkingToPlayer = 0,
    Idle = 1,
    Animating = 2,
    Sequence = 3,
    FollowingPlayer = 4
  };
  /// Whether the follower chases the walker or a transform directly.
  enum class RazozeMovement { MovingAgent = 0, MovingNoAgent = 1 };

  static inline Ref<NewRazoze> I;

  State currentRazozeState = State::Idle;
  RazozeMovement currentMovement = RazozeMovement::MovingAgent;
  Ref<VPScriptedSequence> currentScriptedSequence;  ///< Not read.
  Ref<VPNpc> npcRef;
  Ref<TutorialController> controller;  ///< Not read.
  Ref<Transform> razozeColHanddle;     ///< Not read.
  Ref<Transform> pendBody;             ///< Only its rigid body is taken.
  Ref<Transform> rotationTargetTrans;  ///< The look target of the latest physics step.
  Vec3 lookDirection;
  Ref<RazozeEmotionManager> emotions;
  Ref<Transform> bodyToAnimateHover;
  float hoverSpeed = 2.0f;
  float hoverHeight = 2.0f;
  Ref<Transform> freeMoveTransform;
  Ref<Transform> agentFollowTransform;
  Ref<NpcLocomotion> agentLocomotion;  ///< The unseen walker.
  Ref<MoveWithPhysics> physicsMovement;
  float movementForce = 5.0f;
  float rotationForce = 0.0f;
  Ref<Transform> playerBodyCopy;
  /// The look target: the player's head, or the look marker that the scene sets here.
  Ref<Transform> dummyLookAtTrans;
  Ref<Transform> nearbyPlayerTransform;  ///< The point in front of the player.
  Ref<Transform> playerFeet;
  Ref<Transform> behindPlayer;
  float maxDistanceFromPlayer = 6.0f;  ///< metres
  float desiredDistFromplayer = 2.0f;  ///< metres
  LayerMask floorLayerMask;
  float chanceOfRazozeReaction = 0.4f;
  Ref<VPBarkContainer> playerGrabBark;
  Ref<VPBarkContainer> playerPokeBark;
  Ref<VPBarkContainer> playerThrowBark;
  BarkInstancePtr grabInstance;
  BarkInstancePtr pokeInstance;
  BarkInstancePtr throwInstance;
  DgActionSubscriptionGroup dgSubscriptions;
  Ref<VPDialogueSource> dialogue;
  Ref<VPBarkContainer> queueBark;
  BarkInstancePtr queuInstance;
  float secondsHU = 15.0f;
  float queueCounter = 0.0f;
  float testingFollowSpeed = 2.0f;  ///< Not read.
  bool inQueueTalk = false;
  bool canCount = true;
  /// The stopping-point action counts only while it is set.
  bool shouldCosiderAction = false;
  Ref<Transform> _POI;
  std::vector<Ref<RazozeWonderPoints>> pointsToGo;
  float shakeTheshold = 2.0f;
  float desireToBeDropped = 0.0f;  ///< Not read.
  int timesPoked = 0;
  float timeHeld = 0.0f;
  float floatTimer = 0.0f;
  float desireToLeave = 0.0f;
  float leaveThreshold = 5.0f;
  Event<> OnGrabEvent;
  float adjustingRadious = 0.5f;  ///< metres
  RoutineHandle MovingToPlayer;
  Vec3 nearPlayerNav;  ///< The last probe point of a wander or a follow.
  float nearPlayerRadiousLook = 2.0f;
  bool lookingAround = false;

  bool InQueueTalk() const { return inQueueTalk; }
  bool CanStartSequence() const { return canCount; }
  bool ConsiderAction() const { return shouldCosiderAction; }
  float GetMovementForce() const { return movementForce; }
  Ref<Transform> GetPlayerCameraTrans() const;
  Ref<VPObject> GetGrabbedObject() const;
  bool IsTransformFree() const;

  void SwitchState(State s);
  void LookAtPlayer();
  void LookAtPoint(Vec3 v);
  void SetLookTarget(Ref<Transform> t) { dummyLookAtTrans = t; }
  void HoverNearPlayer();
  void GoToPoint(Vec3 v);
  void GoToTransform(Ref<Transform> t, RazozeMovement m);
  void GoToAgent();
  void GoToPlayer();
  void GoFreeMove();
  void Teleport(Vec3 v);
  void PickUpObject(Ref<VPObject> o);
  void DropObject();
  void PlayEmote(NpcEmotion e, float time, bool fleeting);
  void TryDropMe(bool drop);
  void Spin();
  Routine TalkingFromAnotherBark(Ref<VPBarkContainer> bark);
  bool CloseEnoughToTarget() const;
  void CheckingAgentTargetSurroundings();
  /// The hit of the last of `count` rays spread over a sphere from the walker; zero for none.
  Vec3 GetPointToGround(int count, float maxDistance);

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(NewRazoze);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;
  void EveryPhysicsStep() override;
  void EveryFrame() override;

  void SubscribeDialogueActions();
  void SetFollowerTarget(RazozeMovement movement, Ref<Transform> target);
  void TryInterruptWithBarkChance(const BarkInstancePtr& bark, float chance);
  void Hover();
  void UpdatePlayerCopy();
  Vec3 GroundOffset(const Transform& t) const;
  void QueuePlaying();
  void Wander();
  Routine CheckingIfCloseToPlayerMoving();
  Routine GotToPOI(Ref<VPBarkContainer> bark, Ref<RazozeWonderPoints> point);
  Routine GoingWithSpiral(Vec3 goal);
  Routine TryQueueTalk();
  Routine WaitingForStoppingPoint();
  Routine Throw();

  Ref<RigidBody> pendBodyRb;
  /// The look marker that the scene set, kept while the look target is the player's head.
  Ref<Transform> lookMarker;
};
VP_ENUM(NewRazoze::State, TalkingToPlayer, Idle, Animating, Sequence, FollowingPlayer);
VP_ENUM(NewRazoze::RazozeMovement, MovingAgent, MovingNoAgent);

}  // namespace vp
