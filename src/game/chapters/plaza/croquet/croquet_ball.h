#pragma once

#include "engine/math/vector.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class LegController;
class TrailRenderer;
class MoveWithPhysics;
class RigidBody;
class VPAudioEvent;
class VPDialogueSource;

/// A croquet ball that lives: it stands on two legs, walks back to where it was struck from when
/// somebody else hits it, shakes itself free when it is picked up, wanders off from a mallet that
/// lingers, and takes a coffee break at the end of the game.
class CroquetBall final : public VPObjectBehavior {
 public:
  static constexpr float kMovingSpeed = 0.05f;  // m/s

  CroquetManager::Player player = CroquetManager::Player::player;
  int goalIndex = 0;
  bool hasWon = false;
  bool moving = false;
  /// Its owner struck it and the shot is not over yet.
  bool hit = false;
  bool scored = false;
  bool wantsToWalk = false;
  /// Where it walks; also the spot it rested on when it was last struck.
  Vec3 targetPos;
  float closeEnough = 0.2f;  ///< metres, level distance
  // Kept for content; not read.
  float walkSpeed = 1.0f;
  float maxSpeed = 3.0f;
  Ref<LegController> legs;
  Ref<MoveWithPhysics> movementScript;
  Ref<RigidBody> rb;
  float aimAssistStrength = 0.0f;
  float aimAssistTimer = 0.0f;
  float timeSinceWalking = 0.0f;
  float timeSinceDisplaced = 0.0f;
  /// Cool-down of the click of two balls.
  float timer = 0.0f;
  Ref<Transform> breakSpot;
  Ref<Transform> ballResetTransform;
  /// The trail of a rolling ball.
  Ref<TrailRenderer> t;
  Ref<VPAudioEvent> hitBallSound;
  Ref<VPAudioEvent> hitMalletSound;
  Ref<VPAudioEvent> popSound;
  Ref<VPAudioEvent> hitBarks;
  Ref<VPDialogueSource> dialogueSource;
  Ref<SceneObject> coffee;
  bool inBreak = false;
  // Kept for content; no effect.
  bool rotationUpOnWalk = false;
  bool dodgeHit = false;

  /// From the ball to its next wicket; zero once it has passed them all.
  Vec3 dirToWicket() const;

  void Hit();
  void WalkToPosition(Vec3 p);
  void WalkAwayFromPlayer();
  void TakeBreak();
  void ResetPosition();
  void PlayHitFX();
  void PlayBark();
  void ShouldWalk(bool on);

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(CroquetBall);

  void WhenStarted() override;
  void EveryFrame() override;

  void CheckIfStopped();
  void TryWalking();
  /// The ball shakes itself free of the hand that holds it.
  Routine DropBall();
  /// To the break spot, and sits there.
  Routine WalkBack();
  Vec3 BreakTarget() const;
};

/// The grabbable mallet with which balls are struck.
class CroquetMalletBehaviour final : public VPObjectBehavior, public IVPShaderVariantRequesterFull {
 public:
  static constexpr int kQuietLayer = 19;  // what the mallet knocks on it does not shake the world

  CroquetManager::Player grabber = CroquetManager::Player::player;
  Ref<Transform> head;
  Ref<Transform> startTransform;
  float hitSoundThreshold = 0.0f;   ///< m/s relative
  float hitWobbleThreshold = 0.0f;  ///< m/s relative
  Ref<VPAudioEvent> hitGroundSound;
  float hitCooldown = 0.5f;
  float timer = 0.0f;
  float timeSinceHitBall = 0.0f;
  float timeSincePickedUp = 0.0f;
  Vec3 startPos;  // not read

  bool IsHeld() const;
  void ResetPosition();
  void GrabFromPlayer() {}

  void OnCollisionEntered(const Collision& collision) override;

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;
  bool IsGlobalEnable() const override { return true; }
  bool FeaturesAreConfigurable() const override { return false; }
  int GetNRendererGroups() const override { return 1; }

 private:
  VP_DESCRIBED(CroquetMalletBehaviour);

  void WhenStarted() override;
  void EveryFrame() override;
};

}  // namespace vp
