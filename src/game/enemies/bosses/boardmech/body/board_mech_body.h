#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class BoardMechHead;
class BoardMechLaser;
class BoardMechTreadTemplate;
class ChainSolver;
class Collider;
class LookAtSolver;
class MeshRenderer;
class ObjectTrigger;
class ParticleSystem;
class TrailRenderer;
class TransformShaker;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}
namespace Curvanta {
class BezierPoint;
class BezierSpline;
}  // namespace Curvanta

/// Moves and poses the final boss: a walking machine with a backboard, a head on a long spine, two
/// arms whose hands join into a mallet, and a tail of treads that carries it. It decides nothing:
/// the brain and the tree tasks hand it at most one move task and one upper-body task, and every
/// physics step it poses itself from a few blend amounts and drives its root over the ground.
class BoardMechBody final : public Component {
 public:
  enum class TaskState { Running, Success, Failure, Aborted };
  enum class Poses { Mallet, MalletAssemble, MalletAssembleMid, StunnedMid, StunnedFull };

  /// A piece of work held by one of the body's slots. Whoever holds the record may keep it after
  /// it has left its slot; once it has left Running its state never changes again.
  class BodyTask : public std::enable_shared_from_this<BodyTask> {
   public:
    virtual ~BodyTask() = default;

    Ref<BoardMechBody> owner;
    TaskState state = TaskState::Running;
    std::vector<std::function<void(BodyTask&, TaskState)>> onFinish;
    std::vector<std::function<void(BodyTask&)>> onAbort;
    /// Aborted together with this task.
    std::shared_ptr<BodyTask> activeSubtask;
    std::string name;

    virtual std::string ToString() const;
    /// Aborts the subtask, tells `onAbort`, then finishes as Aborted through the owner, which
    /// empties the slot. False, and nothing done, when the task is not Running.
    virtual bool TryAbort();

    /// Stores the state, then tells every `onFinish`.
    void SetResultState(TaskState newState);
    bool IsRunning() const { return state == TaskState::Running; }
    /// A routine on the owner that ends the frame after the task has left Running.
    RoutineHandle AwaitFinish();

   private:
    static Routine C_Await(std::shared_ptr<BodyTask> pinned);
  };

  /// A task carried out by a routine, which is stopped when the task is aborted.
  class CoroutineTask : public BodyTask {
   public:
    RoutineHandle coroutine;

    bool TryAbort() override;
  };

  /// Walking to a goal, which is resolved again every physics step.
  class MoveTask final : public BodyTask {
   public:
    VPSpatialTarget goal;
    /// Metres short of the goal, on the level line from the body.
    float inFrontOfTargetOffset = 0.0f;
    /// Around that stand-off point; negative takes the body's `DefaultReachRadius`.
    float reachRadius = -1.0f;
    bool followIndefinitely = false;
    /// Degrees within which the body must also face the goal; negative, or no offset: no test.
    float minFaceDegreesToFinish = -1.0f;
    float speedMultiplier = 1.0f;
    float orientMultipler = 1.0f;
    /// Steers the mallet's aim point, not the body, onto the goal.
    bool navigateAsMalletTarget = false;
  };

  class LaserSweepTask final : public CoroutineTask {
   public:
    VPSpatialTarget target;
    int sweepDirection = 0;
    float sweepRadius = 0.0f;
    float sweepDuration = 0.0f;
  };

  class SwingMalletTask final : public CoroutineTask {
   public:
    VPSpatialTarget target;
  };

  class StunnedRecoverTask final : public CoroutineTask {};

  /// One of the two long arms, posed procedurally each physics step: a solved chain that the
  /// cached poses blend over as the hands join into the mallet or the boss falls onto them.
  class ArmController {
   public:
    VP_DESCRIBED(ArmController);

    /// 0 closed, 1 open.
    float HandOpenness = 0.0f;
    /// The rest task sets it to 0 while the boss rests.
    float FingerPulsing = 0.0f;
    /// -1 shortest to 1 longest: the arm's length when not posed.
    float ArmExtension = 0.0f;
    Ref<Transform> Shoulder;
    Ref<Transform> Elbow;
    Ref<Transform> Forearm;
    Ref<Transform> WristCup;
    Ref<Transform> Wrist;
    /// The first child of each finger is its knuckle.
    std::vector<Ref<Transform>> TopFingers;
    std::vector<Ref<Transform>> BottomFingers;
    /// Its target follows the wrist.
    Ref<ChainSolver> ArmIK;
    /// Scaled up as the hands join.
    Ref<Transform> MalletCap;
    Ref<Collider> UncombinedHandCol;
    bool isLeftHand = false;
    Ref<BoardMechBody> charController;

    // Shoulder, elbow and wrist; then the fingers, top ones first; then their knuckles.
    std::vector<Ref<Transform>> allFingers;
    std::vector<Ref<Transform>> allKnuckles;
    std::vector<Ref<Transform>> allMajorJoints;
    std::vector<Ref<Transform>> allJoints;

    // Baked on the rig.
    float baseForearmScale = 1.0f;
    Vec3 baseWristCupPos;
    float distPerExtension = 0.0f;
    /// One local rotation per joint each.
    std::vector<Quat> malletPose;
    std::vector<Quat> malletAssemblePose;
    std::vector<Quat> malletAssembleMidPose;
    std::vector<Quat> stunnedMidPose;
    std::vector<Quat> stunnedFullPose;

    /// The last solution, put back before each solve.
    std::vector<Quat> ikPose;
    // The hands resting on the ground while stunned.
    float groundedBlend = 0.0f;
    float groundedExtension = 0.0f;
    Quat groundedWristRot;

    void Initialize(Ref<BoardMechBody> body, bool isLeft);
    void SetupJointCache();
    void CachePose(Poses pose);
    void AssumePose(Poses pose);
    /// None for a value outside the five.
    std::vector<Quat>* GetRotCacheForPose(Poses pose);
    void CachePose(std::vector<Quat>& pose);
    /// Only a list with one rotation per joint is taken; any other leaves the arm as it is.
    void AssumePose(const std::vector<Quat>& pose);
    void InterpolatePose(const std::vector<Quat>& pose, float t);
    void SetArmExtensionAmount(float extensionAmount);
    void CacheDefaultArmLengths();
    void SyncIKTarget();
    /// The arm's part of the body's physics step.
    void Update();

   private:
    void BlendAssembly(float posed);
    void RestOnGround(float deltaTime);
    int FingerCount() const { return static_cast<int>(allFingers.size()); }
  };

  /// The curved path under and behind the body along which two rows of tread segments run. It keeps
  /// the body on the ground, bends with the terrain, steering and speed, and throws up dirt.
  class TailController {
   public:
    VP_DESCRIBED(TailController);

    /// One tread segment, carried round the spline.
    class TailSegment {
     public:
      VP_DESCRIBED(TailSegment);

      TailSegment() = default;
      TailSegment(bool isLeft, Ref<Transform> segTransform, float splineT, float splineDist,
                  Ref<BoardMechTreadTemplate> treadTemplate);

      bool IsLeft = false;
      Ref<Transform> SegTransform;
      float SplineT = 0.0f;
      /// Metres along the spline.
      float SplineDist = 0.0f;
      Ref<ObjectTrigger> treadTrigger;
      /// What the brain damages through.
      Ref<ObjectTrigger> spikeTrigger;
      /// Its object is the hitter when the treads push the mech.
      Ref<MeshRenderer> meshFilter;
    };

    /// Its parent is the body's spine root.
    Ref<Transform> TailOrigin;
    Ref<Curvanta::BezierSpline> TailSpline;
    Ref<BoardMechTreadTemplate> LeftTailTemplate;
    Ref<BoardMechTreadTemplate> RightTailTemplate;
    float TailSegmentWidth = 0.0f;
    float TailSegmentLength = 0.0f;
    float TailSegmentXSpacingFront = 0.0f;
    float TailSegmentXSpacingBack = 0.0f;
    float TailSegmentZSpacing = 0.0f;
    float TailSegmentEndZSpacing = 0.0f;
    /// Metres above the ground of a ground point.
    float TailToGroundCushion = 0.0f;
    float TailDeltaExtrapolation = 0.0f;
    float SteerCompXDispl = 0.0f;
    float SteerCompZDispl = 0.0f;
    float SpeedCompZDispl = 0.0f;
    float SpeedCompYDispl = 0.0f;
    float SlopeCompDispl = 0.0f;
    /// Per second.
    float SlopeCompSpeed = 0.0f;
    /// Of the slower row.
    float LiftDispl = 0.0f;
    /// The first and last spline points that touch the ground.
    Ref<Curvanta::BezierPoint> FrontGroundPoint;
    Ref<Curvanta::BezierPoint> BackGroundPoint;
    Ref<Transform> LeftTailParent;
    Ref<Transform> RightTailParent;
    /// Its local x and z add an idle sway.
    Ref<Transform> AmbientTailMovementSource;
    /// Segments shrink to nothing before the first and after the second.
    float minSplineDist = 0.0f;
    float maxSplineDist = 0.0f;
    std::vector<TailSegment> LeftSegments;
    std::vector<TailSegment> RightSegments;
    Ref<SceneObject> generatedGeo;
    Ref<BoardMechBody> charController;
    /// x turning, y forward input.
    Vec2 MovementVector;
    /// Metres a second of tread travel at full input.
    float MaxSpeed = 0.0f;

    std::vector<int> groundPtInds;
    int frontGroundInd = 0;
    int backGroundInd = 0;
    float frontGroundT = 0.0f;
    float backGroundT = 0.0f;
    std::vector<Vec3> groundPtDeltas;
    std::vector<Vec3> defSplinePoss;
    std::vector<Vec3> defSplineDirs;
    std::vector<float> groundXNormals;
    float leftLiftAmt = 0.0f;
    float rightLiftAmt = 0.0f;
    /// Each row's travel in metres this step.
    float leftSpeed = 0.0f;
    float rightSpeed = 0.0f;
    float leftLift = 0.0f;
    float rightLift = 0.0f;
    Vec3 defSegScale = Vec3::One();
    Vec2 steeringCompensation;
    Vec3 defTailOrigin;

    bool IsGrounded() const { return isGrounded; }

    void Initialize(Ref<BoardMechBody> body);
    /// Builds the segments on the rig.
    void GenerateTail(Ref<BoardMechBody> body);
    void Update();
    std::optional<RayHit> CastForGround(int groundPtIndex);
    Vec3 GetTailAdjust(int splinePointIndex) const;
    void EmitDirt(bool left);

   private:
    void FollowGround(float deltaTime);
    void BendSpline();
    void UpdateRowSpeeds(float deltaTime);
    void PlaceSegment(TailSegment& segment, float length);
    float XSpacing(float t) const;
    Ref<Curvanta::BezierPoint> PointAt(int index) const;
    Transform& Root() const;

    bool isGrounded = false;
    std::vector<Quat> defSplineRots;
  };

  using TaskPtr = std::shared_ptr<BodyTask>;
  using MoveTaskPtr = std::shared_ptr<MoveTask>;

  static constexpr float MinMalletAimUpAngs = -60.0f;
  static constexpr float MaxMalletAimDownAngs = 30.0f;
  static constexpr int kHitBufferSize = 100;
  /// The physics layers 9 and 10, the only ones that hold ground.
  static constexpr int kGroundMask = 1536;

  // Blend state, written by the routines and read every physics step.
  float PosedAmount = 0.0f;
  float AssembledAmount = 0.0f;
  float StunnedPoseProgress = 0.0f;
  float SwingProgress = 0.0f;
  float ArmStabilization = 0.0f;
  /// 0 aims the mallet up, 1 down.
  float MalletAim = 0.0f;
  float LookShakeStrength = 1.0f;
  float StunnedAmount = 0.0f;
  float StunnedStruggleAmount = 0.0f;
  float DefeatedAmount = 0.0f;
  float DefeatedMotionReductionAmount = 0.0f;

  /// The root never sinks below this height.
  Ref<Transform> minimumYLocator;
  float DistToWrist = 0.0f;

  // Movement.
  float OrientationEaseSpeed = 0.0f;
  float MovementEaseSpeed = 0.0f;
  float DefaultReachRadius = 2.0f;

  // Spine look.
  float SpineMinEaseSpeed = 0.0f;
  float SpineMaxEaseSpeed = 0.0f;
  Curve SpineEaseCurve;

  float PoseDisassembleDur = 0.0f;
  float PoseToNormalDur = 0.0f;

  /// Metres a second at full forward input.
  float MovementSpeed = 0.0f;
  /// Degrees a second at full turning input.
  float TurnSpeed = 0.0f;

  /// The only colliders that count as ground.
  std::vector<Ref<Collider>> groundColliders;
  Ref<Transform> DebugMalletSwingTarget;

  // Swing.
  float SwingTiltAmount = 0.0f;
  Curve SwingProgressCurve;
  Curve SpineAimCurve;
  float SwingMinLookEaseSpeed = 0.0f;
  float SwingMaxLookEaseSpeed = 0.0f;
  float SwingToPoseDur = 0.0f;
  float PoseAssembleDur = 0.0f;
  float SwingDur = 0.0f;
  float SwingAngles = 0.0f;
  Ref<Collider> MalletCollider;
  Ref<ObjectTrigger> MalletCollisionReporter;
  Ref<TrailRenderer> SwingTrail;
  Curve LeftAssembleCurve0;
  Curve LeftAssembleCurve1;
  Curve RightAssembleCurve0;
  Curve RightAssembleCurve1;
  Curve MajorJointAssembleCurve0;
  Curve MajorJointAssembleCurve1;

  // Stun.
  float MinStunnedGroundDist = 0.0f;
  float MaxStunnedGroundDist = -25.0f;
  float StunnedGroundDist = 0.0f;
  float MinStunnedExtraCollarboneTilt = 0.0f;
  float MaxStunnedExtraCollarboneTilt = 0.0f;
  float StunnedCollarboneTilt = 0.0f;
  float MinStunnedLowerAmount = 0.0f;
  float MaxStunnedLowerAmount = 0.0f;
  float StunnedLowerAmount = 0.0f;
  float MinStunnedTiltAmount = 0.0f;
  float MaxStunnedTiltAmount = 0.0f;
  float StunnedTiltAmount = 0.0f;
  float StunnedHeadSwimSpeed = 2.0f;
  float StunMinLookEaseSpeed = 0.0f;
  float StunMaxLookEaseSpeed = 0.0f;

  // Stun and defeat effects.
  std::vector<Ref<ParticleSystem>> StunnedParticles;
  /// Their objects are shown while stunned.
  std::vector<Ref<Component>> StunClimbLights;
  /// What the player climbs while the boss is stunned.
  std::vector<Ref<Collider>> StumClimbColliders;

  float stunnedLookAmountBlend = 1.0f;
  float MinStunStruggleSpeed = 0.0f;
  float MaxStunStruggleSpeed = 0.0f;
  float StunnedStruggleTilt = 0.0f;
  Curve RecoverStunnedCurve;
  Curve RecoverStruggleCurve;
  Curve RecoverPoseCurve;
  float StunRecoverDur = 0.0f;

  // Defeat.
  float MinDefeatedLowerAmount = 0.0f;
  float MaxDefeatedLowerAmount = 0.0f;
  float MinDefeatedTiltAmount = 0.0f;
  float MaxDefeatedTiltAmount = 0.0f;
  float MinDefeatedCollarboneTilt = 0.0f;
  float MaxDefeatedCollarboneTilt = 0.0f;
  std::vector<Ref<ParticleSystem>> DefeatedParticles;
  float DefeatedHeadTilt = 0.0f;
  float DefeatedReducedHeadTilt = 0.0f;
  float DefeatedLookTargetInfluence = 0.0f;
  float DefeatedBackboardOffset = 0.0f;
  std::vector<Ref<ParticleSystem>> DefeatedHandParticles;
  float CollapseDuration = 0.0f;
  Curve CollapseStunnedCurve;
  Curve CollapseStruggleCurve;
  Curve CollapsePoseCurve;
  Curve CollapseDefeatedCurve;

  /// The mallet's aim, baked on the rig: the spine's local rotations aiming up and down.
  std::vector<Quat> defSpineMalletLooksAimingUp;
  std::vector<Quat> defSpineMalletLooksAimingDown;
  Ref<LookAtSolver> LookIK;
  Ref<BoardMechLaser> laser;
  Ref<BoardMechHead> headController;

  ArmController& LeftArm() { return leftArm; }
  ArmController& RightArm() { return rightArm; }
  TailController& Tail() { return tail; }
  Ref<Transform> BackboardRoot;
  /// Moves and turns; everything hangs below it.
  Ref<Transform> CharacterRoot;
  Ref<Transform> SharedArmRoot;

  /// The mallet's aim, baked in character-root space.
  Vec3 malletAimUpVec;
  Vec3 malletAimDownVec;
  Vec3 malletAimUpPos;

  /// The backboard whose forward axis the defeat offset follows.
  Ref<Transform> backBoardRoot;
  Ref<TransformShaker> lookTargetShaker;

  Ref<VPAudioEvent> sfx_MoveLoop;
  Ref<VPAudioEvent> sfx_MalletApproach;
  Ref<VPAudioEvent> sfx_MalletAssemble;
  Ref<VPAudioEvent> sfx_MalletPullback;
  Ref<VPAudioEvent> sfx_MalletHitsMech;
  Ref<VPAudioEvent> sfx_MalletSwing;
  Ref<VPAudioEvent> sfx_MalletDisassemble;
  Ref<VPAudioEvent> sfx_MalletFail;
  Ref<VPAudioEvent> sfx_DashWarning;
  Ref<VPAudioEvent> sfx_DashAttack;
  Ref<VPAudioEvent> sfx_TreadsHitMech;
  Ref<VPAudioEvent> sfx_Rest;
  Ref<VPAudioEvent> sfx_FallOnHands;
  Ref<VPAudioEvent> sfx_RecoverWarningLoop;
  Ref<VPAudioEvent> sfx_GetUp;
  Ref<VPAudioEvent> sfx_NoticePlayer;

  /// Where the head looks; the tree tasks write it directly.
  VPSpatialTarget lookTarget;

  BoardMechBody();

  // Upper-body starters: each owns the task, starts its routine, then puts it in the slot.
  /// Stops the laser when the sweep is aborted.
  std::shared_ptr<LaserSweepTask> LaserSweep(std::shared_ptr<LaserSweepTask> task);
  std::shared_ptr<SwingMalletTask> TriggerSwing(std::shared_ptr<SwingMalletTask> task);
  /// The swing that a mallet trap catches: the boss falls onto its hands, stunned.
  std::shared_ptr<SwingMalletTask> TriggerFailedSwing(std::shared_ptr<SwingMalletTask> task);
  void TriggerDebugSwing();
  void TriggerDebugFailedSwing();
  std::shared_ptr<StunnedRecoverTask> TriggerStunnedRecover();
  /// The defeated collapse. Its task never finishes by itself.
  std::shared_ptr<CoroutineTask> EnterTanksDestroyedState();
  /// Calms the defeated body's struggling, or lets it struggle again, at 0.5 a second.
  void ReduceDestroyedMotion();
  void RestoreDestroyedMotion();

  // Baking on the rig while the content is made.
  void CacheMalletPose() { CachePoseOnBothArms(Poses::Mallet); }
  void CacheMalletAssemblePose() { CachePoseOnBothArms(Poses::MalletAssemble); }
  void CacheMalletAssembleMidPose() { CachePoseOnBothArms(Poses::MalletAssembleMid); }
  void CacheStunnedMidPose() { CachePoseOnBothArms(Poses::StunnedMid); }
  void CacheStunnedFullPose() { CachePoseOnBothArms(Poses::StunnedFull); }
  void AssumeMalletPose() { AssumePoseOnBothArms(Poses::Mallet); }
  void AssumeMalletAssemblePose() { AssumePoseOnBothArms(Poses::MalletAssemble); }
  void AssumeMalletAssembleMidPose() { AssumePoseOnBothArms(Poses::MalletAssembleMid); }
  void AssumeStunnedMidPose() { AssumePoseOnBothArms(Poses::StunnedMid); }
  void AssumeStunnedFullPose() { AssumePoseOnBothArms(Poses::StunnedFull); }
  void CacheArmLengths();
  void CacheDefaultSpineLooks();
  /// Bakes the spine's look and the mallet's aim with the collarbone pitched up or down.
  void GetSpineDefaultLooks(bool lookingUp);
  void GenerateTail() { tail.GenerateTail(this); }

  // Task slots.
  /// A move task with the defaults, towards `goal`.
  MoveTaskPtr AssignMoveTask(VPSpatialTarget goal);
  /// Owns the task, gives it the default reach when it has none, and puts it in the move slot.
  MoveTaskPtr AssignMoveTask(MoveTaskPtr task);
  void ReplaceActiveMoveTask(MoveTaskPtr task);
  void ReplaceUpperBodyTask(TaskPtr task);
  /// Empties the move slot, leaving its task Running.
  void ClearMoveTask() { activeMoveTask = nullptr; }
  void AbortMoveTask() { AbortTask(activeMoveTask); }
  void AbortUpperBodyTask() { AbortTask(activeUpperBodyTask); }
  /// Aborts the task when it is there and Running.
  static void AbortTask(const TaskPtr& task);
  /// Sets the state, then empties the slot that held the task.
  void MarkTaskFinished(BodyTask& task, TaskState finishedState);
  const MoveTaskPtr& GetActiveMoveTask() const { return activeMoveTask; }
  const TaskPtr& GetActiveUpperBodyTask() const { return activeUpperBodyTask; }

  // Queries.
  /// Metres a second forward; negative when reversing.
  float CurrentSpeed() const { return MovementSpeed * CurrentSpeedPercent(); }
  /// The forward input times the move task's speed multiplier.
  float CurrentSpeedPercent() const;
  float StunnedLookAmount() const;
  Quat SwingRot() const { return swingRot; }
  Ref<Transform> SpineRoot() const { return spineRoot; }
  float StunStruggleInterp() const { return stunStruggleInterp; }
  /// The last spine bone.
  Ref<Transform> Head() const { return spineBones.empty() ? nullptr : spineBones.back(); }
  /// The nearest hit on a ground collider that is not a hit receiver's, ignoring triggers.
  bool GroundRaycast(const Ray& ray, RayHit& hit, float maxDistance);
  void SetMalletAimForWSPos(Vec3 worldPosition);
  Vec3 GetActualWSAimPos() const;
  Vec2 GetTailMotionVector() const { return tailMotionVector; }
  float GetTailOrientVector() const { return tailOrientVector; }
  /// "Board Mech", made on first use; the tasks log through it.
  WrenChannelHandle& wChannel();

 private:
  VP_DESCRIBED(BoardMechBody);

  void EveryPhysicsStep() override;

  void InitializeOnFirstFrame();
  void CacheParticleDefaults();
  void CachePoseOnBothArms(Poses pose);
  void AssumePoseOnBothArms(Poses pose);
  template <class T>
  std::shared_ptr<T> StartUpperBodyTask(std::shared_ptr<T> task, Routine routine);

  // The pose from the blend amounts, before the arms.
  void ProbeStunnedGround();
  void OffsetBackboard();
  void PoseSpineRoot(float deltaTime);
  void UpdateStunAndDefeatParticles();
  void UpdateClimbing();
  void PlaceLookTarget();
  void SwimStunnedHead();
  void SolveLook();
  void UpdateSwingTrail();
  void EaseSpine(float deltaTime);
  void StabiliseCollarboneAndArmRoot();
  /// The swing curve at the swing's progress.
  float SwingCurveValue() const { return SwingProgressCurve.Evaluate(SwingProgress); }

  Routine C_LaserSweep(std::shared_ptr<LaserSweepTask> task);
  Routine SwingRoutine(std::shared_ptr<SwingMalletTask> task);
  Routine FailedSwingRoutine(std::shared_ptr<SwingMalletTask> task);
  /// Aims, poses the arms and joins the hands: how both swings begin.
  Routine C_RaiseMallet(std::shared_ptr<SwingMalletTask> task);
  Routine StunnedRecoverRoutine(std::shared_ptr<StunnedRecoverTask> task);
  Routine TanksDestroyedStateRoutine();
  Routine ReduceDestroyedMotionRoutine(bool restoreMotion);
  /// Moves an amount from 0 to 1 over the duration, one step a frame.
  Routine C_BlendIn(float BoardMechBody::* amount, float duration);
  void PlayFromLeftWrist(const Ref<VPAudioEvent>& sound);
  void UpdateMalletCollider();
  void UpdateMoveLoopSound();
  void UpdateMove(float deltaTime);
  /// A running task in the slot is aborted first, which empties the slot; a finished one is
  /// simply overwritten.
  template <class T>
  static void ReplaceTask(std::shared_ptr<T>& slot, std::shared_ptr<T> task) {
    if (slot && slot->IsRunning()) slot->TryAbort();
    slot = std::move(task);
  }
  /// Empties whichever slot holds the task.
  void ReleaseSlotOf(const BodyTask& task);

  ArmController leftArm;
  ArmController rightArm;
  TailController tail;

  bool hasInitialized = false;
  int groundMask = 0;
  std::array<RayHit, kHitBufferSize> hitBuffer;

  // The rest pose, recorded on the first frame.
  Quat defArmRootRot;
  Quat defArmRootLocalRot;
  Quat defCollarboneLocalRot;
  Quat defCollarboneRot;
  Vec3 defSpinePos;
  Ref<Transform> collarbone;
  std::vector<ArmController*> arms;
  Vec3 defBackboardPos;

  // Defaults of the effects, recorded on the first frame; the systems are their own emission.
  std::vector<float> stunDefRates;
  std::vector<float> defeatedDefCounts;
  std::vector<float> defeatedHandDefRates;

  RoutineHandle reduceDestroyedMotionCoroutine;
  bool destroyedMotionReductionEnabled = false;

  Vec2 tailMotionVector;
  float tailOrientVector = 0.0f;
  Quat swingRot;
  std::vector<Ref<Transform>> spineBones;
  std::vector<Quat> spineRotCache;
  std::vector<Quat> spineIKCache;
  Ref<Transform> spineRoot;
  float maxLookShakeAmount = 0.0f;
  float stunStrugglePos = 0.0f;
  float stunStruggleInterp = 0.0f;

  MoveTaskPtr activeMoveTask;
  TaskPtr activeUpperBodyTask;
  Ref<VPAudio::VPAudioEmitter> moveLoopEmitter;
  std::optional<WrenChannelHandle> channel;
};

}  // namespace vp
