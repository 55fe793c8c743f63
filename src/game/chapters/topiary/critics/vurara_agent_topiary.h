#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class CroquetBallTalker;
class LivingAmmoCroquetBall;
class ParticleSystem;
class RigidBody;
class VPAudioEvent;
class WaypointPath;

/// Vazer or Vurara in the topiary: a character made of talking croquet balls round a physics
/// centre. It walks the centre toward its target with a hobble, a fixed height above the floor;
/// it barks when a ball is punched or grabbed; and on the story's request it bursts into walking
/// ammunition balls, gathers them back, or spins, shrinks and vanishes.
class VuraraAgentTopiary final : public Component {
 public:
  enum class BodyState { FormedCharacter = 0, DissolvedIntoAmmo = 1, Disappeared = 2 };

  /// The floor the character walks on.
  static constexpr int kFloorLayer = 10;
  /// Metres a reforming ball may stand off the reform point, squared.
  static constexpr float kReturnRadiusSqr = 1.44f;
  /// Seconds of a reform before far balls are fetched, and before the body reforms regardless.
  static constexpr float kReformFetchTime = 18.0f;
  static constexpr float kReformGiveUpTime = 30.0f;

  Ref<VPDialogueSource> dialogueSource;
  Color color;
  /// The physics centre that the balls hang from.
  Ref<RigidBody> jointsCenter;
  float moveSpeed = 2.0f;          ///< m/s before the hobble
  float reachAcceptRadius = 0.5f;  ///< metres
  float ammoSpawnRadius = 0.75f;   ///< metres
  float ammoSpawnForce = 300.0f;
  Ref<VPBarkContainer> bc_onPunched;
  Ref<VPBarkContainer> bc_onGrabbed;
  Ref<ParticleSystem> fx_transformPuff;
  Ref<VPAudioEvent> sfx_popOutBodyBall;
  Ref<VPAudioEvent> sfx_popInBodyBall;
  Ref<VPAudioEvent> sfx_disappear;
  Ref<Transform> debugTarget;
  BodyState bodyState = BodyState::FormedCharacter;
  /// The walking ammunition balls among its children, active or not.
  std::vector<Ref<LivingAmmoCroquetBall>> ammoBalls;

  const VPSpatialTarget& GetMoveTarget() const { return moveTarget; }
  void SetMoveTarget(VPSpatialTarget target) { moveTarget = std::move(target); }
  void MoveTo(VPSpatialTarget target) { SetMoveTarget(std::move(target)); }
  /// Walks the path's points in order; the handle ends at the last.
  RoutineHandle FollowPath(Ref<WaypointPath> path);
  bool HasArrivedAtTarget() const;
  /// From the centre to the target, the target taken at the walking height. Not a number before
  /// the floor has been measured.
  float GetSqrDistToTarget() const;

  void DissolveIntoAmmo();
  void ReformCharacter(Vec3 reformPosition);
  RoutineHandle Disappear();
  void SetAmmoBallsWalkTarget(Vec3 targetPos, bool shouldUsePersonalOffset);
  void MoveToDebugTarget();
  /// Reforms at `debugTarget`.
  void ReformAtDebugTarget();

  const std::vector<Ref<CroquetBallTalker>>& GetBodyBalls() const { return bodyBalls; }
  int GetAmmoPerTalkerBalls() const { return ammoPerTalkerBalls; }
  float GetLastFloorYPos() const { return lastFloorYPos; }

 private:
  VP_DESCRIBED(VuraraAgentTopiary);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  void UpdateFloorHeight();
  void OnBallCollision(ObjectTrigger& reporter, const Collision& collision,
                       ObjectTrigger::ImpactType collisionType);
  void OnBallGrabbed();
  void Puff(Vec3 where, int particles);
  void ReformNextBodyBall(size_t& next);
  void TeleportOutOfRangeBalls(Vec3 referencePos, float distThreshold);
  Routine C_FollowPath(Ref<WaypointPath> path);
  Routine C_DissolveIntoAmmo();
  Routine C_ReformCharacter(Vec3 reformPosition);
  Routine C_Disappear();

  VPSpatialTarget moveTarget;
  std::vector<Ref<CroquetBallTalker>> bodyBalls;
  int ammoPerTalkerBalls = 0;
  float desiredHeightAboveGround = 0.0f;
  float lastFloorYPos = Math::kNaN;
  float hobbleOffset = 0.0f;
  /// The critic draws from a stream of its own, so that its idling leaves the game's shared stream
  /// as it would be without it.
  RandomStream randomStream;
  int raycastFrameOffset = 0;
  float lastPunchTimestamp = -Math::kInfinity;
  std::vector<Ref<LivingAmmoCroquetBall>> returnedAmmoBalls;
  VPBarkContainerInstanceGroup barkPlayer;
  RoutineHandle transformRoutine;

  static inline int numAgents = 0;
};
VP_ENUM(VuraraAgentTopiary::BodyState, FormedCharacter, DissolvedIntoAmmo, Disappeared);

}  // namespace vp
