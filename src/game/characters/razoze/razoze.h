#pragma once

#include "engine/base/enum.h"
#include "engine/math/quat.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Animator;
class DataBodyCollisionTrigger;
class Material;
class MoveWithPhysics;
class NpcLocomotion;
class RazozeEmotionManager;
class RazozeSequence;
class RazozeWonderPoints;
class Renderer;
class Text;
class TutorialController;
class VPCustomDialogueActionHandle;
class VPNpc;

/// The small flying companion of the plaza. A physics follower pulls her body toward a movement
/// target and turns it toward a rotation target; everything she does picks, moves and blends those
/// two. Story code drives her through `instance`, and also reads and writes `state`, `canCount`,
/// `inQueueTalk`, `isPostSurvey`, `dialogue` and `queueCounter` directly.
class Razoze final : public VPObjectBehavior {
 public:
  enum class State { idle = 0, moving = 1, sequence = 2, animating = 3 };

  static inline Ref<Razoze> instance;

  static const VPCustomDialogueActionHandle cda_SetStopQueue;
  static const VPCustomDialogueActionHandle cda_Spin;
  static const VPCustomDialogueActionHandle cda_LookPlayer;
  static const VPCustomDialogueActionHandle cda_LookTarget;
  static const VPCustomDialogueActionHandle cda_MoveTarget;
  static const VPCustomDialogueActionHandle cda_HoverNearPlayer;

  // Set on the scene object.
  Ref<Transform> razozeColHanddle;  ///< Moved onto `pendBody` every frame.
  Ref<Transform> pendBody;
  Ref<TutorialController> controller;
  /// Written directly by story code too, which skips the steps of `SwitchState`.
  State state = State::idle;
  // The follower's settings, saved over a throw.
  float rotationForce = 0.0f;
  float movementForce = 5.0f;
  float closeEnough = 0.5f;  ///< metres: arrival radius of `GoToPoint` and `GoToTransform`
  float desiredDistFromplayer = 1.0f;  ///< metres in front of the player's head
  /// metres: farther from the player than this when a sequence starts, she is teleported.
  float maxDistanceFromPlayer = 6.0f;
  float rotationSpeed = 5.0f;    ///< 1/s toward the rotation target
  float animationDelay = 0.25f;  ///< seconds between two talk gestures, at least
  LayerMask layerMask;           ///< What pushes the hover target away.
  float shakeTheshold = 2.0f;    ///< m/s of the holding hand that makes her drop herself
  float leaveThreshold = 5.0f;   ///< desire to leave above which she drops herself
  float chanceOfRazozeReaction = 0.4f;
  Ref<VPBarkContainer> playerGrabBark;
  Ref<VPBarkContainer> playerPokeBark;
  Ref<VPBarkContainer> playerThrowBark;
  Ref<VPBarkContainer> queueBark;
  float secondsHU = 15.0f;  ///< seconds of idle time between two queue lines
  Ref<VPDialogueSource> dialogue;
  Ref<Text> text;  ///< Shows the state's name.
  Ref<RazozeEmotionManager> emotions;
  Ref<Renderer> gooRenderer;
  Ref<Transform> playerBody;  ///< Follows the player's head.
  Ref<Animator> a;
  Ref<Transform> face;
  Ref<Transform> bodyTransform;
  Ref<Transform> hoverTarget;
  Ref<Transform> dummyMovementTarget;
  Ref<Transform> dummyRotationTarget;
  Ref<NpcLocomotion> razozeAgenthelper;  ///< An unseen walker that finds her wandering paths.
  Ref<Transform> followAgent;            ///< That walker's transform.
  Ref<MoveWithPhysics> movementScript;
  Ref<VPNpc> npcRef;
  Ref<Transform> _POI;  ///< Holds her wonder points.
  /// The first is the follow zone.
  std::vector<Ref<DataBodyCollisionTrigger>> poiTriggers;
  float testingFollowSpeed = 2.0f;  ///< 1/s at which the dummy target trails the movement target
  Event<> OnGrabEvent;

  // Run-time state.
  Ref<RazozeSequence> activeSequence;
  Ref<Transform> movementTarget;
  Ref<Transform> rotationTarget;
  Ref<Transform> playerTransform;
  Ref<Material> gooMatInst;
  BarkInstancePtr grabInstance;
  BarkInstancePtr pokeInstance;
  BarkInstancePtr throwInstance;
  BarkInstancePtr queuInstance;
  DgActionSubscriptionGroup dgSubscriptions;
  std::vector<Ref<RazozeWonderPoints>> pointsToGo;
  /// Added to the desire to leave; nothing raises it.
  int timesPoked = 0;
  float timeHeld = 0.0f;
  float desireToLeave = 0.0f;
  float floatTimer = 0.0f;
  float animationTimer = 0.0f;
  int lastAnimationIndex = -1;
  float timeOfNextMove = 0.0f;  ///< pause-friendly seconds
  Vec3 randomTargetMoveOffset;
  Vec3 lastRandomTargetMoveOffset;
  Vec3 randomMoveOffset;
  Vec3 spiralXDir;
  Vec3 spiralZDir;
  float randomMoveLerp = 1.0f;
  float randomMoveSpeed = 1.0f;
  float queueCounter = 0.0f;
  bool lookingAround = false;  ///< A wander routine runs.
  /// A queue line plays and its stopping point is still ahead.
  bool inQueueTalk = false;
  /// The queue countdown may run; story code waits for it before it takes her over.
  bool canCount = true;
  bool animating = false;  ///< `Look` runs.
  Ref<Transform> ogDummyParent;
  /// Until the survey is over she does nothing per frame.
  bool isPostSurvey = false;

  State GetRazozeState() const { return state; }
  void SetRazozeState(State s) { state = s; }
  bool IsTalking() const;
  Ref<Transform> GetCameraTransform() const;
  bool IsTransformFree() const;
  Ref<VPObject> GetGrabbedObject() const;
  Vec3 GetDirToPlayer() const;
  Vec3 GetDirToplayerBody() const;
  Vec3 GetToMoveTarget() const;
  bool InQueueTalk() const { return inQueueTalk; }
  bool CanStartSequence() const { return canCount; }

  void SwitchState(State s);
  void SetState(int i);
  void TryStartSequence(Ref<RazozeSequence> s, bool force);
  void HandleSequenceLeft(Ref<RazozeSequence> left);
  void AbortActiveSequence(Ref<RazozeSequence> abortTarget);
  void LeaveWaypoint();

  void LookAtPlayer();
  void LookAtPoint(Vec3 v);
  void SetLookTarget(Ref<Transform> t);
  void HoverNearPlayer();
  bool GoToPoint(Vec3 v);
  bool GoToTransform(Ref<Transform> t);
  void GoToAgent();
  void GoFreeMove();
  bool CloseEnoughToTarget(float dist);
  void Teleport(Vec3 v);
  void TeleportPlayer();
  void PickUpObject(Ref<VPObject> o);
  void DropObject();
  void PlayEmote(NpcEmotion e, float time, bool fleeting);
  void Spin();
  void Recoil();
  void Ragdoll();
  void EyeWasPoked();

  Routine TalkingFromAnotherBark(Ref<VPBarkContainer> bark);
  Routine BringObjectToPlayer(Ref<VPObject> o);
  Routine LookingNearPlayerWhilePlayerMoves();
  Routine TryQueueTalk();
  Routine WaitingForStoppingPoint();

  // What she does by herself each frame.
  void UpdatePlayerCopy();
  void UpdateTransforms();
  void FollowPlayerNowInPOI();
  void RandomAroundPlayer();
  void QueuePlaying();
  void AnimatingRazozeFloat();
  bool ShouldFollowPlayer() const;
  /// The closest of `points` to `from` strictly within `maxSqrDist`; ties keep the earlier.
  static Ref<RazozeWonderPoints> GetClosestPoi(const std::vector<Ref<RazozeWonderPoints>>& points,
                                               Vec3 from, float maxSqrDist);
  bool GoToPOI(Ref<RazozeWonderPoints> point, bool faceLookPos);
  Vec3 GroundanPlayerRazozeCheck();
  Vec3 RazozeCantGoThroughWallsAndPlayer(LayerMask playerMask);
  Vec3 RandomVectorInRazozeXY();
  Vec3 SpiralCurveLerp();
  Routine GoToPOIAndBark(Ref<VPBarkContainer> bark, Ref<RazozeWonderPoints> point);
  Routine GoingWithSpiral(Ref<Transform> toMove, Vec3 goal, float duration, bool doSpin);

  // Her hands-on reactions.
  void GrabbingRazoze();
  void TryDropMe(bool drop);
  void OnLettingRazozeGo();
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(Razoze);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void SubscribeDialogueActions();
  void TryInterruptWithBarkChance(const BarkInstancePtr& bark, float chance);
  void SetMovementTarget(Ref<Transform> t);
  void DropFromPlayerHands();
  Routine Throw();
  Routine Look(Vec3 dir);
  Routine ChangeDesiredDistance(float d);
};
VP_ENUM(Razoze::State, idle, moving, sequence, animating);

}  // namespace vp
