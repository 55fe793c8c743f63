#pragma once

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LegController;
class MoveWithPhysics;
class RigidBody;
class VPAudioEvent;

/// A walking croquet ball that follows the mech as ammunition: it trots to a point in front of the
/// mech, is sucked up and shot out again at enemies, and comes back after falling out of the world.
class LivingAmmoCroquetBall final : public VPObjectBehavior {
 public:
  enum class MovementType { FollowMech = 0, CustomTarget = 1 };
  enum class SfxState {
    AwaitFirstApproach = 0,
    DidFirstApproach = 1,
    Ejected = 2,
    AwaitReturn = 3,
    DidReturn = 4,
  };

  /// The point in front of the mech that all living balls share, worked out once a frame.
  static inline Vec3 lastMechTarget;

  Ref<MoveWithPhysics> physicsMover;
  Ref<LegController> legs;
  Ref<RigidBody> rb;
  MovementType movementType = MovementType::FollowMech;
  float inFrontOfMechDistance = 4.0f;  // metres
  float reachRadius = 0.75f;           // metres
  float killFloor = -300.0f;
  /// This ball's place, 0.5 m off the common target.
  Vec3 personalTargetOffset;
  Vec3 customTarget;
  bool shouldApplyPersonalOffset = false;
  bool shouldWalk = false;
  int lastTargetRaycastFrame = -1;
  SfxState sfxState = SfxState::AwaitFirstApproach;
  Ref<VPAudioEvent> sfx_FirstApproach;
  Ref<VPAudioEvent> sfx_SuckedIn;
  Ref<VPAudioEvent> sfx_Ejected;
  Ref<VPAudioEvent> sfx_Return;
  Ref<VPAudioEvent> sfx_HitWeakSpot;
  Ref<VPAudioEvent> sfx_HitNonWeakSpot;

  void Initialize();
  void EnableWalk();
  void DisableWalk();
  void GoToCustomTarget(Vec3 target, bool usePersonalOffset);
  /// Brings it back near the charmed larvae's catch-up point, at rest.
  void MoveToDiscreetCatchup();

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnVacuumIn(ShopVacTool& tool) override;
  void OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint,
                     bool& positionHintUsed) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(LivingAmmoCroquetBall);

  void EveryFrame() override;

  Vec3 FindTarget();
  void PlayAttached(const Ref<VPAudioEvent>& sound);
};
VP_ENUM(LivingAmmoCroquetBall::MovementType, FollowMech, CustomTarget);
VP_ENUM(LivingAmmoCroquetBall::SfxState, AwaitFirstApproach, DidFirstApproach, Ejected, AwaitReturn,
        DidReturn);

}  // namespace vp
