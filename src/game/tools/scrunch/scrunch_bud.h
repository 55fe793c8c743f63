#pragma once

#include <optional>

#include "engine/math/curve.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/game_layers.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class ClawManipulator;
class HookTargetObjBehavior;
class Light;
class LineRenderer;
class TrailRenderer;
class VPSceneRoot;

/// The claw's slingshot. Pulling the stick back aims the bud and letting go fires it; it settles
/// over walkable ground in sight of the mech's eye, or comes back.
class ScrunchBud final : public Component, public IResettable {
 public:
  enum class ScrunchBudState { Inactive, Aiming, Deploying, Deployed, Retracting };
  using ScrunchEvent = Event<>;

  /// Beyond this many metres from the claw, the bud lands on whatever it finds ahead.
  static constexpr float maxBudFreeFlyDist = 39.6f;

  Ref<HookTargetObjBehavior> HookTarget;  ///< The bud itself; its first child is its looks.
  Ref<Light> scrunchLight;                ///< Lit while the bud is away.
  Vec3 AimPosition;                       ///< The last point of the preview.
  ScrunchEvent FirstAimingEvent, AimingEvent, FirstDeployedEvent, DeployedEvent,
      FirstRetractingEvent, RetractingEvent;

  ScrunchBudState GetState() const { return State; }
  static float GetMaxWalkableAngleDeg();

  /// Once a frame while a hand drives the claw.
  void DoUpdate(VPInput::Hand tickingHand);
  void OnUnequip();
  void DisableSFXNotHeld();
  void ShowTrail(bool show);
  void OnHookTargetEnteredCollision(const Collision& collision);

  /// Brings the bud back. From `offsetTiming` seconds on, the point that it returns from is moved
  /// by `offset`, which keeps its flight whole across a scrunch's jump.
  void Retract(Vec3 offset = Vec3::Zero(), float offsetTiming = 0.0f);
  void Retract(float duration, Vec3 offset, float offsetTiming, bool showTrail);

  void DoReset() override { Retract(); }
  bool ResetIgnoresCheckpoints() const override { return true; }

 private:
  VP_DESCRIBED(ScrunchBud);

  /// The bud flies this much faster than a thrown thing, under as much more gravity.
  static constexpr float kPace = 1.6f;
  static constexpr float kGravity = 9.8f;

  // Aiming: scrunch_bud.cpp.
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void ReadPull();
  void UpdateInactive();
  void UpdateAiming();
  void Misfire();
  void SetAimChargeT();
  void ShowPreview(bool show);
  void DrawBands();
  void UpdateAimingLines(Vec3 startVelocity);
  bool WallHackDetected() const;
  Vec3 GetDeployVel() const;
  Transform& GetBud() const;
  RigidBody& GetBody() const;

  // Flying out and back: scrunch_bud_flight.cpp.
  void EveryPhysicsStep() override;
  void Deploy();
  Routine C_Fly();
  Routine C_Land();
  void FinishLanding(Quat rotation);
  Routine C_Return(float duration, Vec3 offset, float offsetTiming);
  void Grow(float flightSeconds);
  void SetVisualScale(float scale);
  void Freeze();

  // Finding ground: scrunch_bud_probes.cpp.
  static Vec3 GetEye();
  static Vec3 GetMechUp();
  static bool IsWalkable(Vec3 normal);
  /// False once the bud has flown too far to go on.
  bool SearchForGround(Vec3 lastPosition);
  void SearchAhead();
  bool CheckDownForLandingSpot(Vec3 position, bool lineOfSightCheck, bool checkInside);
  bool EdgeWrapCheck(Vec3 position, float downDist);
  void TryEdgeWraps(Vec3 point, Vec3 forward);
  bool TryLandingSpot(const RayHit& ground, float minEyeDistance, bool checkInside);
  void SetLastFoundGroundPos(Vec3 point, Vec3 normal, Collider& collider);

  Ref<ClawManipulator> clawTool;
  float maxBallisticTiltAngs = 20.0f;
  float minBallisticPullDist = 0.025f, maxBallisticPullDist = 0.05f;
  float maxBallisticPullUpMult = 0.15f;
  float minChargeShakeDist = 0.0f, maxChargeShakeDist = 0.0f;
  float minChargeShakeSpeed = 0.0f, maxChargeShakeSpeed = 0.0f;  // radians a second
  float deployEndScaleMult = 40.0f;
  Curve deployArcCurve, deployEndPosCurve, deployScaleCurve, chargeCurve;
  LayerMask scrunchCollisionMask =
      LayerMask::Of({GameLayers::kExteriorFixed, GameLayers::kMechWalkable});
  std::vector<Ref<SceneObject>> dashes;  // the preview's dots, under one parent
  Ref<LineRenderer> leftSlingLine, rightSlingLine;
  Ref<TrailRenderer> budTrail;
  Ref<VPAudioEvent> LoopSFX, MisfireSFX, FireSFX, RetractSFX;

  ScrunchBudState State = ScrunchBudState::Inactive;
  VPInput::Hand hand = VPInput::Hand::left;
  bool cancelInput = false;
  bool needsRetrigger = false;
  bool input = false, pInput = false;  // whether the pull is held, now and a frame ago
  float inputAmt = 0.0f, pInputAmt = 0.0f;
  float chargeInterp = 0.0f;
  float chargeOffset = 0.0f;
  float shakePos = 0.0f;
  float aimStartUpLerp = 0.0f;
  VPTransform deployStartPos;
  VPAudio::HeldEmitter loopEmitter;
  bool aimOnce = false, firstDeploy = false, firstRetract = false;

  Vec3 defLocalPos;
  Quat defLocalRot;
  Ref<Transform> hookVisualRoot;
  float hookVisRootDefScale = 1.0f;
  Ref<Collider> hookCol;

  RoutineHandle stateChangeRoutine;
  Ref<VPSceneRoot> activeResetRoot;
  float lastDeployTime = -999.0f;
  bool goodCloseCollisionOverride = false;
  bool enteredRetractCol = false;
  bool colEntered = false;
  float lastLineOfSightTimer = 0.0f;  // for which the ground below has been out of sight
  std::optional<Vec3> lastFoundGroundPos;
  Ref<Collider> lastFoundGround;
  int lastFoundGroundSpawnCount = 0;
  Vec3 groundToDeployedOffset, groundNormal;  // in the ground's space
};
VP_ENUM(ScrunchBud::ScrunchBudState, Inactive, Aiming, Deploying, Deployed, Retracting);

}  // namespace vp
