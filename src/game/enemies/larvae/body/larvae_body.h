#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/curve.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/arena/larvae_arena_stats.h"
#include "game/npc/vp_spatial_target.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Animator;
class FixedJoint;
class IInfestable;
class LarvaeManager;
class LarvaePerception;
class Material;
class Mesh;
class MeshRenderer;
class NpcHand;
class ParticleSystem;
class Renderer;
class StuckDetector;
class VPAudioEvent;
class VPObject;
class WaypointPath;

/// The physical larva: a rigid body at the head of a chain of joints, with a mouth and its looks.
/// It carries out one body task at a time for whoever drives it, and reports through the task.
/// Ages and task timers are in scaled seconds.
class LarvaeBody final : public Component, public IResettable {
 public:
  enum class TaskState { Running, Success, Failure, Aborted };
  enum class AnimState { Idle, Biting, Threaten, COUNT };

  /// A piece of work that the body carries out. The caller keeps it and watches its state, which
  /// never changes again once it has left Running. Tasks come from the block pool
  /// (`MakePooledShared`): larvae start several a second.
  class BodyTask : public std::enable_shared_from_this<BodyTask> {
   public:
    virtual ~BodyTask() = default;

    TaskState state = TaskState::Running;
    PooledVector<std::function<void(BodyTask&)>> onAbort;
    std::shared_ptr<BodyTask> activeSubtask;
    std::string name;

    bool IsRunning() const { return state == TaskState::Running; }
    virtual std::string ToString() const;
    /// Aborts the subtask first, then this, then tells `onAbort`. False when it was not Running.
    virtual bool TryAbort();
  };

  /// A task carried out by a routine, which stops with it.
  class CoroutineTask : public BodyTask {
   public:
    RoutineHandle coroutine;

    bool TryAbort() override;
  };

  /// Slithering to a goal. The body finishes it, and calls `onFinishCallback` once.
  class MoveTask final : public BodyTask {
   public:
    VPSpatialTarget goal;
    std::function<void(bool success)> onFinishCallback;
    float reachRadius = -1.0f;    ///< Metres; at or below 0, the body's `reachTargetThreshold`.
    float stuckFailTime = -1.0f;  ///< Seconds stuck before it fails; below 0, never.
    bool followIndefinitely = false;
    bool trackGroundedness = false;
    bool isGrounded = false;
    bool wasEverGrounded = false;
    Event<> onLoseGroundedness;

    void NotifyGroundednessLost() { onLoseGroundedness.Raise(); }
  };

  /// Along a waypoint path; its subtask is the move task of the current leg.
  class FollowPathTask final : public BodyTask {};

  /// A physical jump at a point.
  class LeapTask final : public CoroutineTask {
   public:
    Vec3 target;
    float horizJumpSpeed = -1.0f;   ///< At or below 0, the body's `leapAttackXSpeed`.
    float maxVertSpeed = -1.0f;     ///< Below 0, no cap.
    float timeoutDuration = -1.0f;  ///< Below 0, none.
    Ref<RigidBody> targetRb;
    Ref<Collider> targetCollider;
    bool detectTriggersForTarget = false;
    Ref<Collider> landingCollider;
    Ref<RigidBody> landingRb;
  };

  using TaskPtr = std::shared_ptr<BodyTask>;
  using MoveTaskPtr = std::shared_ptr<MoveTask>;

  // Layers by space.
  static constexpr int kWorldLayer = 9;
  static constexpr int kWorldStaticLayer = 10;
  static constexpr int kInteriorLayer = 23;
  static constexpr int kInteriorStaticLayer = 21;

  // Set on the template.
  Ref<VPObject> vpObject;
  Ref<LarvaePerception> perception;
  Ref<RigidBody> rb;
  Ref<Collider> bodyCollider;
  Ref<Transform> noseTrans;
  Ref<Transform> neckTrans;
  /// Head first.
  std::vector<Ref<Transform>> joints;
  std::vector<Ref<Renderer>> segmentRenderers;
  /// The visible body; its parent goes dark while the larva is inside something.
  Ref<Transform> larvaeBody;
  Ref<Animator> animator;
  Ref<Transform> topJaw;
  Ref<Transform> bottomJaw;
  Ref<StuckDetector> stuckDetector;
  Ref<MeshRenderer> eyeMeshFilter;
  Ref<Mesh> enemyEyeMesh;
  Ref<Mesh> charmedEyeMesh;
  // Of one length, by index.
  std::vector<Ref<MeshRenderer>> headMeshFilters;
  std::vector<Ref<Mesh>> enemyHeadMeshes;
  std::vector<Ref<Mesh>> charmedHeadMeshes;
  Ref<Material> enemySegmentMaterial;
  Ref<Material> charmedSegmentMaterial;
  Ref<NpcHand> mouthGrabber;
  Ref<ParticleSystem> enemyTrailParticles;
  Ref<ParticleSystem> charmedTrailParticles;
  VPSpaces spaceType = VPSpaces::World;

  // Tuning.
  float segmentLength = 0.15f;  ///< Metres between joints.
  float moveSpeed = 5.0f;       ///< Metres a second.
  float diveHeight = 5.0f;      ///< Arc height factor of a dive.
  float lookAtLerpSpeed = 20.0f;
  float reachTargetThreshold = 0.1f;  ///< Metres.
  float segmentCatchupSpeed = 25.0f;
  float slitherSineFreq = 4.0f;
  float slitherSineAmp = 1.0f;
  float leapAttackXSpeed = 6.0f;  ///< Metres a second.
  float vacuumMultiplierAsEnemy = 0.35f;
  float vacuumMultiplierWhileCharmed = 0.125f;
  float bounceInfestedVelocity = 5.0f;  ///< Metres a second.
  float bounceInfestedVelocityOnEmerge = 5.0f;
  MinMaxRange bounceInfestedTimerRange{3.0f, 4.5f};  ///< Seconds.
  float eatInfestedSpeed = 1.0f;                     ///< Life a second.
  Curve standAtAttentionSpineCurve{
      {CurveKey{0.0f, 0.0f}, CurveKey{1.0f, 0.0f}, CurveKey{1.0f, 0.0f}}};
  float standAtAttentionSpineDisplacement = 0.2f;  ///< Metres.
  float standAtAttentionHeight = 0.5f;             ///< Metres.
  bool useVerboseLogging = false;

  Event<LarvaeBody&, bool> onKilled;  ///< With whether the player did it.
  Event<LarvaeBody&, IInfestable&> onEnterInfest;
  /// With whether it was thrown out rudely.
  Event<LarvaeBody&, IInfestable&, bool> onExitInfest;
  /// After every jump to a pose, which is no motion.
  Event<> onTeleported;

  // Set by its users, and left alone by a reset.
  float speedModifier = 1.0f;
  bool autoUpdateSegmentFollowing = true;
  bool spawnGooOnDie = true;
  /// When set, a fall that would kill calls it instead.
  std::function<void()> fallKillOverrideAction;
  bool useMoreFrequentFallKillChecks = false;

  LarvaeArenaStats arenaStats;
  bool isMarkedForKill = false;
  /// What it is inside of, if anything, and whether it eats it.
  Ref<IInfestable> infestedObject;
  bool shouldEatInfested = false;
  VPTransform startingHeadTransform;

  /// Being dived at by some larva; a hunt for something to infest passes these by. Each is in it
  /// once; a list, since larvae dive all the time and a list keeps its room.
  static inline std::vector<Ref<IInfestable>> allTargetedInfestables;
  static bool IsTargetedForInfest(Ref<IInfestable> target) {
    return std::ranges::count(allTargetedInfestables, target) > 0;
  }

  static Ref<LarvaeBody> GetLarvaeFromRigidbody(Ref<RigidBody> body);
  /// Enabled, open to larvae, and not the ground that the mech stands on.
  static bool IsObjectValidInfestable(Ref<VPObject> object);
  static bool IsObjectValidInfestable(Ref<IInfestable> infestable);

  // The task protocol.
  const TaskPtr& GetActiveTask() const { return activeTask; }
  /// Aborts the active task if it runs, and installs this one.
  void ReplaceActiveBodyTask(TaskPtr newTask);
  void AbortActiveTask();
  static void MarkTaskFinished(BodyTask& task, TaskState state) { task.state = state; }
  MoveTaskPtr GetActiveMoveTask() const;
  bool HasMoveTask() const { return GetActiveMoveTask() != nullptr; }

  // Locomotion.
  MoveTaskPtr AssignMovementTask(VPSpatialTarget goal, std::function<void(bool)> onFinish);
  MoveTaskPtr AssignMovementTask(MoveTaskPtr task);
  std::shared_ptr<FollowPathTask> AssignWaypointPathTask(Ref<WaypointPath> path,
                                                         std::function<void(bool)> onFinish,
                                                         int startingIndex);
  std::shared_ptr<CoroutineTask> DiveTo(VPSpatialTarget target, float timeoutDuration,
                                        bool isSubtask);
  std::shared_ptr<LeapTask> PhysicsLeap(Vec3 target);
  std::shared_ptr<LeapTask> PhysicsLeap(Vec3 target, float timeoutDuration,
                                        Ref<VPObject> targetObj);
  std::shared_ptr<LeapTask> PhysicsLeap(std::shared_ptr<LeapTask> task);
  std::shared_ptr<CoroutineTask> StandAtAttention(
      VPSpatialTarget lookTarget, std::optional<VPSpatialTarget> footTarget = std::nullopt);
  bool HasReachedMoveTarget() const;
  void SetBaseSpeed(float speed);
  void SetSpeedModifier(float modifier);
  /// Ground below the body, within the collider's reach and the tolerance.
  bool CheckGrounded(RayHit& hit, float extraFloatTolerance = 0.0f) const;
  /// Lays the joints behind the head; skipping the smoothing, at once.
  void UpdateBodySegments(bool skipSmoothing);

  // Infestation, latching and the mouth.
  std::shared_ptr<CoroutineTask> DiveAndInfest(Ref<IInfestable> target, bool shouldEat,
                                               bool giveInfestedGravity, float timeoutDuration);
  void StartInfest(Ref<IInfestable> target, bool eatInfested, bool giveInfestedGravity);
  /// Leaves its host, and tells the host so. Nothing when it is inside nothing.
  void ExitInfest(bool isRudeEviction);
  void ExecuteInvasion(bool prioritySpawnInterior);
  std::shared_ptr<CoroutineTask> LatchAndInvade(Ref<RigidBody> target,
                                                std::function<void()> onFinish);
  std::shared_ptr<CoroutineTask> EnterLatchAndWiggleState(Ref<RigidBody> target, bool shouldWiggle);
  void MouthGrab(Ref<VPObject> object);
  void MouthDrop();
  /// Only when the mouth holds that object.
  void MouthDrop(Ref<VPObject> object);
  /// 0 shut, 1 wide open; the animator lets go of the jaws meanwhile.
  void SetManualMouthOpenness(float openness);
  void EndManualMouthControl();
  /// Inside something, or left it less than 0.15 s ago.
  bool WasRecentlyInfesting() const;
  bool WasRecentlyInfesting(float withinSeconds) const;

  /// Once until the next reset.
  void Kill(bool playDefaultKillFeedback, bool wasKilledByPlayer);
  void Teleport(const VPTransform& destination, bool resetVelocity);
  void ApplyCharmedState(bool isCharmed, bool eyesOnly);
  void SetAnimation(AnimState state);
  /// For a larva inside the mech, as its room is culled.
  void ApplyCulling(bool isCulled);
  void Rename(const std::string& newName);

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return true; }

  Ref<Transform> GetHeadTrans() const { return joints.at(0); }
  Vec3 GetHeadPosition() const;
  /// Scaled seconds since it woke or was last reset.
  float GetAge() const;
  int GetInstanceNumber() const { return instanceNumber; }
  LayerMask GetFixedQueryMask() const { return fixedQueryMask; }
  LayerMask GetDynamicQueryMask() const { return dynamicQueryMask; }
  bool IsCharmedState() const { return isCharmedState; }
  bool IsInfesting() const { return static_cast<bool>(infestedObject); }

 private:
  VP_DESCRIBED(LarvaeBody);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenDestroyed() override;

  void SetUpSpace();
  void ShareSegmentMaterial();
  void SetTrailParticlesActive();
  void DropFromEveryGrabber();
  void PlayKillFeedback();
  void FinishMovementTask(bool success);
  void HandleMoveAbort(BodyTask& task);
  void InstallActiveTask(TaskPtr newTask);

  // Locomotion.
  void TickMoveTask(MoveTask& task);
  void UpdateSlither(MoveTask& task);
  void TrackGroundedness(MoveTask& task);
  /// Goals above the floor are followed at floor level.
  void UpdateTargetGroundProjection(Vec3 goal);
  void TickFallKillCheck();
  bool IsFalling() const;
  Routine C_Dive(std::shared_ptr<CoroutineTask> task, VPSpatialTarget target,
                 float timeoutDuration);
  Routine C_Leap(std::shared_ptr<LeapTask> task);
  Vec3 GetLeapVelocity(const LeapTask& task) const;
  bool IsLeapTarget(const LeapTask& task, Collider& collider) const;
  void OnLeapCollision(LarvaeBody& larva, const Collision& collision);
  void OnLeapTrigger(LarvaeBody& larva, Collider& other);
  void StopListeningForLanding();
  Routine C_StandAtAttention(std::shared_ptr<CoroutineTask> task, VPSpatialTarget lookTarget,
                             std::optional<VPSpatialTarget> footTarget);
  void StartPathLeg(std::shared_ptr<FollowPathTask> task, Ref<WaypointPath> path, int index,
                    std::function<void(bool)> onFinish);

  // Infestation.
  void TickInfestation();
  /// While someone can see it shake.
  bool MayBounce(const VPObject& object) const;
  void BounceInfestedObject(float force);
  void PlayEmergence(IInfestable& host, bool isRudeEviction);
  void PlaySound(Ref<VPAudioEvent> LarvaeManager::* event);
  void PlaySoundOnHead(Ref<VPAudioEvent> LarvaeManager::* event);
  Routine C_DiveAndInfest(std::shared_ptr<CoroutineTask> task, Ref<IInfestable> target,
                          bool shouldEat, bool giveInfestedGravity, float timeoutDuration);
  Routine C_LatchAndInvade(std::shared_ptr<CoroutineTask> task, Ref<RigidBody> target,
                           std::function<void()> onFinish);
  Routine C_LatchAndWiggle(std::shared_ptr<CoroutineTask> task, bool shouldWiggle);
  void AttachTo(Ref<RigidBody> target);
  /// Lets go of what the latch holds, if anything.
  void Detach();
  void RestoreLatchLook();
  void SetBlockScale(float value);

  static inline int instanceCounter = 0;
  static inline std::unordered_map<Ref<RigidBody>, Ref<LarvaeBody>> rigidbodiesToLarvae;

  TaskPtr activeTask;
  float startTimestamp = 0.0f;
  int numFallKillChecks = 0;
  float lastFallKillCheckTimestamp = 0.0f;
  int instanceNumber = 0;
  float cachedTargetFloorOffset = 0.0f;
  float lastMoveGroundednessCheckTs = -1.0f;
  bool isCharmedState = false;
  bool infestedHasTempGravity = false;
  float bounceInfestedTimer = 0.0f;
  float lastInfestTickTimestamp = 0.0f;
  float lastInfestExitTimestamp = -1.0f;
  LayerMask fixedQueryMask;
  LayerMask dynamicQueryMask;
  std::vector<Vec3> defaultJointScales;
  Vec3 defaultNeckScale;
  /// Only while latched, so that a pooled larva carries nothing of its latches.
  Ref<FixedJoint> attachFixedJoint;
  float slitherOffsetRadians = 0.0f;
  float defaultMoveSpeed = 0.0f;
  float defaultStuckDistanceThreshold = 0.0f;
  Ref<Material> segMatInst;
  // The leap under way.
  std::weak_ptr<LeapTask> leapTask;
  bool leapLanded = false;
  int leapLandingLayer = kWorldStaticLayer;
  float leapStartTimestamp = 0.0f;
  bool isMouthManual = false;
};
VP_ENUM(LarvaeBody::TaskState, Running, Success, Failure, Aborted);
VP_ENUM(LarvaeBody::AnimState, Idle, Biting, Threaten, COUNT);

}  // namespace vp
