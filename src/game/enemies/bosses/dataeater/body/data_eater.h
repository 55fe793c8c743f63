#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/core/math/min_max_range.h"
#include "game/core/math/vp_transform.h"
#include "game/npc/vp_spatial_target.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}
class DataEaterBodySegment;
class DataEaterMouth;
class DataEaterPerception;
class DataEaterWeakSpot;
class Material;
class MeshRenderer;
class SplineShaderRope;
class VPObject;

/// The giant worm's body. It decides nothing: brains, tree tasks and sequences hand it one body
/// task at a time (a new one aborts the old), and it moves its head and drags its segments after
/// it. Screams and eats run beside the task.
class DataEater final : public Component,
                        public IResettable,
                        public IRestricterGeneric<VPRestrictableAbility>,
                        public IVPShaderVariantRequesterFull {
 public:
  /// Tasks end only with Success or Aborted.
  enum class TaskState { Running = 0, Success = 1, Failure = 2, Aborted = 3 };

  class BodyTask {
   public:
    virtual ~BodyTask() = default;

    Ref<DataEater> owner;
    Event<BodyTask&, TaskState> onFinish;
    Event<BodyTask&> onAbort;
    /// Aborted with its parent, and searched for a running move task.
    std::shared_ptr<BodyTask> activeSubtask;
    std::string name;

    TaskState GetState() const { return state; }
    bool IsRunning() const { return state == TaskState::Running; }
    /// Stores the state and tells `onFinish`, whatever the state was.
    void SetResultState(TaskState resultState);

    virtual std::string ToString() const;
    /// False, doing nothing, on a task that no longer runs.
    virtual bool TryAbort();

   private:
    TaskState state = TaskState::Running;
  };

  class CoroutineTask : public BodyTask {
   public:
    RoutineHandle coroutine;

    bool TryAbort() override;
  };

  class MoveTask final : public BodyTask, public std::enable_shared_from_this<MoveTask> {
   public:
    VPSpatialTarget goal;    ///< Resolved again every frame.
    float reachRadius = -1;  ///< Negative: the body's `defaultReachRadius`.
    bool followIndefinitely = false;
    float speedModifier = 1;
    /// Reach is measured on the ground plane: set where a held-up head joins a path on the ground.
    bool reachOnGroundPlane = false;

    /// Ends once the task no longer runs.
    RoutineHandle AwaitFinish();

   private:
    Routine C_Await(std::shared_ptr<MoveTask> pinned);
  };

  class SplineTask final : public CoroutineTask {
   public:
    Ref<Curvanta::BezierSpline> spline;
    bool followIndefinitely = false;  ///< Loops for ever.
    float speedModifier = 1;          ///< Read every frame.
    /// Metres along the spline from its start at which the body may join it at most; NaN for any.
    float maxStartSkipDistance = std::numeric_limits<float>::quiet_NaN();
    float currentT = 0;
  };

  class LookTask final : public CoroutineTask {
   public:
    VPSpatialTarget lookTarget;
    bool lookIndefinitely = false;
    float slerpSpeedModifier = 1;
  };

  static inline bool enablePulseDuringRoars = true;
  static inline bool enableSplineRopes = true;

  static constexpr float k_openMouthDuration = 2;

  // The body's tasks.
  std::shared_ptr<MoveTask> AssignMoveTask(VPSpatialTarget goal, bool isSubtask = false);
  std::shared_ptr<MoveTask> AssignMoveTask(std::shared_ptr<MoveTask> moveTask,
                                           bool isSubtask = false);
  std::shared_ptr<SplineTask> FollowSpline(Ref<Curvanta::BezierSpline> spline);
  std::shared_ptr<SplineTask> FollowSpline(std::shared_ptr<SplineTask> task);
  std::shared_ptr<LookTask> AssignLookTask(VPSpatialTarget target);
  std::shared_ptr<LookTask> AssignLookTask(std::shared_ptr<LookTask> task);
  /// Already Success when the body is burrowed; the arc and dive still run and finish it again.
  std::shared_ptr<CoroutineTask> Burrow();
  /// Already Success above ground; the arc still runs and finishes it again.
  std::shared_ptr<CoroutineTask> UnBurrow();
  void AbortActiveTask();
  /// The first running move task from the active task down its subtasks.
  std::shared_ptr<MoveTask> GetActiveMoveTask() const;
  std::shared_ptr<BodyTask> GetActiveTask() const { return activeTask; }
  /// Puts the head at the pose and lays the chain straight behind it.
  void Teleport(const VPTransform& targetHeadTrans);

  // Screaming and eating, beside the task.
  RoutineHandle Scream(bool closeAtEnd, bool usePulse);
  RoutineHandle Scream(bool closeAtEnd, bool usePulse, Ref<VPAudioEvent> screamSfxEvent);
  /// Lowers the scream openness; a running scream goes on.
  RoutineHandle CloseUnfinishedScream(bool shouldStopSfx, bool doInstantly);
  /// A second real eat of an object already being eaten does nothing and returns a finished
  /// handle. A visuals-only eat deactivates the object and leaves its life.
  RoutineHandle EatVpObject(Ref<VPObject> obj, bool visualsOnly);

  /// For every data eater: bodies whose content hid the rope keep it hidden.
  static void SetGlobalRopesEnabled(bool shouldBeEnabled);

  Ref<Transform> GetHead() const { return head; }
  const VPTransform& GetHeadSpawnTrans() const { return headSpawnTrans; }
  const WrenChannelHandle& GetWChannel();
  Ref<DataEaterPerception> GetPerception() const { return perception; }
  Ref<DataEaterMouth> GetMouthController() const { return mouthController; }
  const std::vector<Ref<DataEaterBodySegment>>& GetBodySegments() const { return bodySegments; }
  const std::vector<Ref<DataEaterWeakSpot>>& GetWeakSpots() const { return weakSpots; }
  Ref<Transform> GetCenterMouthLocator() const { return centerMouthLocator; }
  Ref<Transform> GetGroundTrackerTrans() const { return groundTrackerTrans; }
  Ref<VPAudioEvent> GetMovePulseSfx() const { return sfx_movePulse; }
  const std::set<Ref<VPObject>>& GetObjectsInGullet() const { return objectsInGullet; }
  int GetScreamMouthOpennessHandle() const { return screamMouthOpennessHandle; }
  int GetEatMouthOpennessHandle() const { return eatMouthOpennessHandle; }
  bool IsBurrowed() const { return isBurrowed; }

  float raycastOffset = 2;  ///< Metres above the head at which the ground ray starts.
  bool isGroundBound = true;
  bool useVpObjectScales = false;
  float moveSpeed = 5;  ///< Metres per second; also scales the joint rule and the burrow arcs.
  float jointSeparationDist = 2;
  float headAboveGroundDist = 2.35f;
  float headLookLerpMultiplier = 3;  ///< Per second.
  float defaultReachRadius = 2;
  MinMaxRange antiDeathSpiralRange{3, 1.5f};  ///< Metres over which the turn to the goal is forced.
  float burrowJumpStrength = 2.5f;            ///< Arc apex = `moveSpeed` times this.
  float burrowJumpTime = 1.5f;                ///< Seconds of each arc.
  float burrowFxBumpSize = 2;
  float burrowFxBumpRadius = 6;
  float eatObjectDuration = 0.5f;
  float eatObjectRbVelocity = 2.5f;
  float eatShaderVacPower = 0.5f;
  float eatPullForce = 0.5f;
  bool isChargingPlayer = false;  ///< Set by content, read by the endless-grid controller.
  bool isAggro = false;           ///< Set by the endless-grid controller.
  /// Nothing sets it, and the body never registers as a restricter.
  bool isRestrictingMovement = false;
  float currentHeadTwistDeg = 0;

  // IResettable
  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

  // IRestricterGeneric
  bool IsPermitted(VPRestrictableAbility ability) const override;

  // IVPShaderVariantRequesterFull
  bool IsGlobalEnable() const override { return true; }
  bool FeaturesAreConfigurable() const override { return false; }
  int GetNRendererGroups() const override { return 1; }
  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(DataEater);

  static constexpr float kGroundRayLength = 50;
  static constexpr int kGroundLayerMask = 1024;

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  void MakeTaskActive(std::shared_ptr<BodyTask> task);
  void MarkTaskFinished(BodyTask& task, TaskState finishedState);
  void UpdateGroundTracker();
  void UpdateBurrowRenderer();
  void RunMoveStep(MoveTask& task);
  void TickSegmentChain();
  Vec3 GetTwistedUp() const;
  void ApplyBurrowednessState(bool shouldBeBurrowed);
  void PlayMoveSfxLoop(bool burrowed);
  void StopMoveSfx();
  void SetRopeEnabled(bool shouldBeEnabled);
  void StartBurrowTransitionSfx();
  /// One frame of a burrow arc from `p0`: moves the head and `t`, and answers the step's speed.
  float StepBurrowArc(Vec3 p0, Vec3 fwd0, float& t);

  Routine C_HeadTwist();
  Routine C_FollowSpline(std::shared_ptr<SplineTask> task);
  Routine C_LookAt(std::shared_ptr<LookTask> task);
  Routine C_BurrowRoutine(std::shared_ptr<CoroutineTask> task);
  Routine C_Unburrow(std::shared_ptr<CoroutineTask> task);
  Routine C_Scream(bool closeAtEnd, Ref<VPAudioEvent> screamSfxEvent, bool usePulse);
  Routine C_EatVpObject(Ref<VPObject> eatObj, bool visualsOnly);

  Event<VPObject&> onSwallowVpObject;

  Ref<DataEaterPerception> perception;
  Ref<DataEaterMouth> mouthController;
  Ref<Transform> head;
  std::vector<Ref<DataEaterBodySegment>> bodySegments;  ///< Head end first; three at least.
  std::vector<Ref<DataEaterWeakSpot>> weakSpots;
  Ref<Transform> centerMouthLocator;
  Ref<Transform> groundTrackerTrans;
  Ref<VPAudioEvent> sfx_MoveLoop;
  Ref<VPAudioEvent> sfx_BurrowedMoveLoop;
  Ref<VPAudioEvent> sfx_BurrowingTransitionLoop;
  Ref<VPAudioEvent> sfx_Scream;
  Ref<VPAudioEvent> sfx_movePulse;
  bool isBurrowed = false;
  std::shared_ptr<BodyTask> activeTask;  ///< Stays after it has ended.
  std::set<Ref<VPObject>> objectsInGullet;
  VPTransform headSpawnTrans;
  WrenChannelHandle wChannel;
  bool hasWChannel = false;
  Ref<Material> burrowMat;
  Ref<MeshRenderer> burrowRenderer;
  Ref<VPAudioEvent::Emitter> moveSfxEmitter;
  int screamMouthOpennessHandle = -1;
  int eatMouthOpennessHandle = -1;
  Ref<VPAudioEvent::Emitter> screamEmitter;
  Ref<SplineShaderRope> splineSpine;
  bool defaultSplineSpineEnabled = false;
  bool ropeSearched = false;
};

VP_ENUM(DataEater::TaskState, Running, Success, Failure, Aborted);

}  // namespace vp
