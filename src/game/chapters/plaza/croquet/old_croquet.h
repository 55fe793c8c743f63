#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Collider;
class CroquetNPC;
class LegController;
class OldCroquetBall;
class OldCroquetMalletBehaviour;
class OldWicket;
class ParticleSystem;
class RigidBody;
class Text;
class VPAudioEvent;

/// The simpler croquet of an earlier lawn: the turn goes round all three players, the player
/// included, and nobody comments. A ball that leaves the course is put back where it last rested.
class OldCroquetManager final : public Component {
 public:
  using Player = CroquetManager::Player;

  static inline Ref<OldCroquetManager> i;

  /// In the order every ball passes them; passing the last ends the game.
  std::vector<Ref<OldWicket>> OldWickets;
  Ref<OldCroquetBall> playerBall;
  Ref<OldCroquetBall> vuraraBall;
  Ref<OldCroquetBall> vazerBall;
  Ref<OldCroquetBall> curBall;
  std::vector<Ref<OldCroquetMalletBehaviour>> mallets;
  Ref<CroquetNPC> Vazer;
  Ref<CroquetNPC> Vurara;
  bool running = false;
  Player turn = Player::vazer;
  bool scored = false;
  Ref<Collider> gameplayBounds;
  Ref<ParticleSystem> goal;
  Ref<ParticleSystem> ballHit;
  // Kept for content; not used.
  bool isTalking = false;
  Ref<VPConversationBeatData> conversationData;
  BeatInstancePtr conversationInstance;
  Ref<Text> debug;
  Ref<Text> debugGoal;

  /// A mallet struck the ball: the start of a shot when it is its owner's turn.
  void BallHit(Ref<OldCroquetBall> ball);
  /// A ball came into a wicket's volume.
  void Goal(Ref<OldCroquetBall> ball, Ref<OldWicket> wicket);
  /// Vazer, then Vurara, then the player.
  void SwitchTurn();
  bool IsInBounds(Vec3 position) const;

  Ref<CroquetNPC> NpcOf(Player player) const;
  Ref<OldCroquetBall> BallOf(Player player) const;
  /// None once the ball has passed them all.
  Ref<OldWicket> GetGoal(const OldCroquetBall& ball) const;

 private:
  VP_DESCRIBED(OldCroquetManager);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  void Step();
};

/// A ball of the earlier croquet. It walks by its velocity toward where it wants to be, and on
/// toward it without ever deciding it has arrived.
class OldCroquetBall final : public VPObjectBehavior {
 public:
  static constexpr float kMovingSpeed = 0.05f;  // m/s

  CroquetManager::Player player = CroquetManager::Player::player;
  int goalIndex = 0;
  bool moving = false;
  bool hit = false;
  bool wantsToWalk = false;
  Vec3 targetPos;
  float walkSpeed = 1.0f;  ///< m/s
  Ref<Transform> breakSpot;
  /// Where it last came to rest.
  Vec3 lastmovingPos;
  Ref<LegController> legs;
  Ref<RigidBody> rb;
  /// Cool-down of the click of two balls.
  float timer = 0.0f;
  Ref<VPAudioEvent> hitBallSound;

  /// From the ball to its next wicket; zero once it has passed them all.
  Vec3 dirToWicket() const;

  /// Its owner's strike: the shot begins from here.
  void StartShot();
  void WalkToPosition(Vec3 p);
  void TakeBreak();
  /// Back where it last rested, at rest.
  void ReturnToLastRest();

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(OldCroquetBall);

  void WhenStarted() override;
  void EveryFrame() override;

  bool IsHeld();
  void Walk(bool held);
};

/// A mallet of the earlier croquet: its owner's ball starts a shot, any other is put back.
class OldCroquetMalletBehaviour final : public VPObjectBehavior {
 public:
  CroquetManager::Player grabber = CroquetManager::Player::player;
  Ref<VPAudioEvent> hitBall;
  Ref<ParticleSystem> hitEffect;
  float hitCooldown = 1.0f;  ///< seconds
  float timer = 0.0f;
  float hitThreshold = 0.0f;  // not read

  void GrabFromPlayer() {}
  void ResetPosition() {}

  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(OldCroquetMalletBehaviour);

  void EveryFrame() override;
  bool IsHeld();
};

/// A wicket of the earlier croquet: a volume that a ball passes.
class OldWicket final : public Component {
 public:
  int index = 0;
  Ref<OldCroquetManager> controller;

 private:
  VP_DESCRIBED(OldWicket);

  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
