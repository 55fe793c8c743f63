#pragma once

#include <vector>

#include "engine/animation/name_hash.h"
#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Animator;
class CroquetBall;
class CroquetMalletBehaviour;
class CroquetMound;
class Material;
class Renderer;

/// A wicket of the croquet course, or its final target. Some walk about on little legs, rabid ones
/// chase the nearest ball and snap at it, and a mallet's knock makes them burrow.
class Wicket final : public Component {
 public:
  using WicketAction = Event<>;

  int index = 0;
  Ref<CroquetManager> controller;
  bool isStake = false;
  bool isAnimated = false;
  bool isRabid = false;
  bool isOnHill = false;
  Ref<CroquetMound> mound;
  Ref<Animator> a;
  Ref<Transform> legs;
  /// The ground that its height follows.
  LayerMask mask;
  float moveSpeed = 3.0f;  ///< m/s
  Ref<Renderer> goalEffect;
  Ref<Material> goalMatInst;
  bool bugging = false;
  bool _isUpRight = false;
  bool animating = false;
  bool moving = false;
  /// Seconds since the last knock of a mallet.
  float hitTimer = 0.0f;
  /// Seconds of the next move.
  float timeOffset = 0.0f;
  float noiseOffset = 0.0f;
  /// The game time at which the move or the rest under way ends.
  float moveTimer = 0.0f;
  Vec3 startPos;
  Vec3 startSize;
  Vec3 targetPos;            // not read
  WicketAction OnGameStart;  // never raised
  bool idle = false;         // not read

  /// Sets it misbehaving; the value written is not read.
  void set_bugging(bool value);
  Routine Scale(bool scaleIn);
  void Initialize();
  void FlashGoal(CroquetManager::Player player);
  void SetRightUp();

 private:
  VP_DESCRIBED(Wicket);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenCollisionEntered(const Collision& collision) override;

  Routine AlphaOut();
  void StartMove(NameHash trigger);
  void FollowGround();
  void WalkAbout();
  void ChaseNearestBall();
  void TurnHome();

  bool firstFrame = true;
};

/// A mound that lifts a wicket until the player pounds it flat.
class CroquetMound final : public Component {
 public:
  static constexpr float kFlatHeight = 0.1f;

  Ref<Transform> mound;
  float hitsNeeded = 3.0f;
  float hitForceRequired = 0.0f;  ///< m/s relative
  Curve popUpCurve;
  Vec3 startSize;
  float sizeStep = 0.0f;
  bool hasBeenHit = false;
  /// Never cleared, also not by a later scale-in.
  bool isFlattened = false;
  float timeSinceHit = 0.0f;

  RoutineHandle ScaleIn();
  RoutineHandle ScaleDown();
  /// One step down, at most once in half a second.
  void Hit();
  RoutineHandle PoundDown();
  void Initialize() { ScaleIn(); }

 private:
  VP_DESCRIBED(CroquetMound);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
};

/// A hole that grows when it is struck and, once full size, swallows the balls in it.
class CroquetHole final : public Component {
 public:
  Ref<Transform> scaleTransform;
  float minScale = 0.0f;
  float maxScale = 1.0f;
  float stepSize = 0.0f;
  Curve popUpCurve;
  /// Where swallowed balls come out.
  Ref<Transform> destination;
  std::vector<Ref<CroquetBall>> ballsInHole;
  bool hasBeenHit = false;
  float timeSinceHit = 0.0f;
  Vec3 startSize;  // not read

  RoutineHandle ScaleIn();
  Routine TeleportBall(Ref<CroquetBall> ball);

 private:
  VP_DESCRIBED(CroquetHole);

  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

/// A stake that hops about until a mallet knocks it.
class JumpingStake final : public Component {
 public:
  Ref<Animator> a;
  float moveSpeed = 2.0f;
  bool bugging = false;
  float hitTimer = 0.0f;
  bool rotate = false;
  float rotateTimer = 0.0f;
  Vec3 targetPos;

 private:
  VP_DESCRIBED(JumpingStake);

  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;

  /// Seconds of turning in the current rest.
  float turning = 0.0f;
};

/// A wicket that only reacts to a mallet's knock with its animations.
class WicketBehaviour final : public Component {
 public:
  Ref<Animator> a;
  bool bugging = false;
  float moveSpeed = 2.0f;  // not read
  // Kept for content; not read.
  float rotationSpeed = 0.0f;
  Quat targetRotation;

 private:
  VP_DESCRIBED(WicketBehaviour);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
};

/// A wicket that bobs up and down in the ground until it is grabbed.
class BurrowingWicket final : public VPObjectBehavior {
 public:
  float speed = 1.0f;  ///< Cycles a second.
  Curve movementCurve;
  Vec3 startPos;
  bool bugging = false;
  bool grabbed = false;  // never set

  void OnGrabInitialize(IGrabber& newGrabber) override;

 private:
  VP_DESCRIBED(BurrowingWicket);

  void WhenStarted() override;
  void EveryFrame() override;
};

/// The stake's volume; it has no effect.
class CroquetStake final : public Component {
 public:
  int winIndex = 0;  // not read

 private:
  VP_DESCRIBED(CroquetStake);
};

/// Puts balls and mallets back when they leave the course.
class CroquetKillzone final : public Component {
 private:
  VP_DESCRIBED(CroquetKillzone);

  void WhenTriggerExited(Collider& other) override;
};

/// The mallet on the body behind a collider, if any.
Ref<CroquetMalletBehaviour> MalletOf(const Collision& collision);

}  // namespace vp
