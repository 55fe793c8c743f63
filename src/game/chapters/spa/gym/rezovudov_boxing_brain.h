#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Animator;
class BoxingEnemy;
class Collider;
class MaterialGroup;
class ParticleSystem;
class PlugGun;
class Renderer;
class RezovudovLeaf;
class RezovudovLeafController;
class VPAudioEvent;
class VPBarkContainer;
class VPDialogueSource;
class VPObject;

/// Rezovudov boxing in the spa's gym. He has no plan of his own: the fight asks for one action at a
/// time, and his reactions to being hit wait in a one-slot queue that runs before the next one. An
/// object thrown at him costs him health and a leaf, and stuns him, after which he blocks, regrows
/// his leaves and hides. His punches are glove shots that only count toward barks.
class RezovudovBoxingBrain final : public Component {
 public:
  enum class State {
    moving = 0,
    punching = 1,
    idle = 2,
    blocking = 3,
    defeated = 4,
    stunned = 5,
    dodging = 6,
    hiding = 7
  };
  enum class RezovudovAction {
    move = 0,
    moveRandom = 1,
    punch = 2,
    block = 3,
    punchTwice = 4,
    hit = 5,
    die = 6,
    dodge = 7,
    hide = 8
  };
  /// Each is the name of a trigger of his animation state machine.
  enum class Animation { Celebrate = 0, Jab = 1, Block = 2, Hit = 3, Die = 4, Recover = 5 };
  using LastRezovudovWords = Event<>;

  /// How recently a striking object must have been held or blown out of the vacuum.
  static constexpr float k_recentThrow = 1.5f;  // seconds
  /// The hit that leaves him this much health raises `beforeDead`.
  static constexpr int k_lastWordsHealth = 8;
  static constexpr float k_hideHeight = 25.0f;  // metres straight up
  static constexpr float k_hideTime = 3.0f;     // seconds out of sight

  int health = 3;
  float minDistanceFromPlayer = 3.0f;
  float maxDistanceFromPlayer = 25.0f;
  float rotateSpeed = 1.0f;
  float invincibilityFrames = 1.0f;  // seconds
  float stunnedFrames = 2.0f;        // seconds
  float stunCooldown = 3.0f;         // seconds
  float yScale = 0.2f;
  Color damageColor = Color::Green();

  State state = State::moving;
  bool alive = true;
  bool invincible = false;
  RezovudovAction actionBuffer = RezovudovAction::move;
  bool actionQueued = false;
  float stunTimer = 0.0f;
  float invincibilityTimer = 0.0f;
  int curMoveTarget = 0;
  Vec3 moveTarget;
  Vec3 lastMovePosition;
  float moveTimer = 0.0f;
  bool hitPlayer = false;
  bool canLoseLeaf = true;
  LastRezovudovWords beforeDead;

  Ref<SceneObject> PilotableHeadsetTrigger;
  Ref<BoxingEnemy> boxingBrain;
  Ref<RezovudovLeafController> leafController;

  void Initialize();
  /// The queued reaction first, then `a`.
  Routine ExecuteAction(RezovudovAction a);
  void QueueAction(RezovudovAction a);
  Routine PunchTarget(Ref<SceneObject> g, bool right);
  Routine MoveToTarget(Vec3 pos);
  Routine DefeatSequence();
  void SwitchState(State s) { state = s; }
  Routine PunchTwice();

  bool isHit() const { return actionQueued && actionBuffer == RezovudovAction::hit; }
  Vec3 toPlayer() const;
  Vec3 toTarget() const;
  const std::vector<Ref<Renderer>>& GetLeafRenderers() const { return leafRenderers; }

  void RegrewLeaf(Ref<RezovudovLeaf> h);
  void RegisterPunch(Ref<Collider> c);
  void RegisterHit(VPObject& obj, ObjectTrigger::ImpactType t);

 private:
  VP_DESCRIBED(RezovudovBoxingBrain);

  void EveryFrame() override;
  void WhenDestroyed() override;

  Routine PlayAction(RezovudovAction a);
  Routine PunchOnce();
  Routine PlayfulDodges(int dodges);
  Routine Dodge(bool right, bool squash);
  Routine Hide();
  Routine Block(float blockTime);
  Routine Stunned();
  Routine Move();
  Routine Hop(Vec3 targetPos, Vec3 targetRot, float height, bool squashAtEnd);
  Routine Squash(float duration);
  Routine Stretch(float duration);
  Routine ScaleHeight(float duration, bool squash);
  Routine ReturnToNormalScale(float duration);
  Routine PlayAnimation(Animation a);
  void TakeHit(Vec3 hitPos);
  void GetClosestTargetToPlayer();
  void LookAtPlayer();
  bool GloveOut() const;
  bool AtRest();
  void TryBark(const BarkInstancePtr& bark, bool evenWhileTalking = false) const;

  Ref<VPDialogueSource> dialogueSource;
  Ref<VPBarkContainer> hurtBark;
  Ref<VPBarkContainer> hitBark;
  Ref<VPBarkContainer> hitPlayerBark;
  Ref<VPBarkContainer> loseLeafBark;
  BarkInstancePtr hurt;
  BarkInstancePtr hit;
  BarkInstancePtr hitSuccess;
  BarkInstancePtr loseLeaf;
  BarkInstancePtr recover;
  std::vector<Ref<Renderer>> bodyRenderers;
  std::vector<Ref<Transform>> moveTargets;
  Ref<Collider> blocker;
  Ref<Collider> boxingGong;
  Ref<SceneObject> stars;
  Ref<Animator> animator;
  Ref<ObjectTrigger> collisionReporter;
  Ref<Transform> scaleRoot;
  Curve movementCurve;
  Curve jumpArc;
  Ref<VPAudioEvent> punchSFX;
  Ref<VPAudioEvent> blockerSFX;
  Ref<VPAudioEvent> LandSound;
  Ref<VPAudioEvent> jumpSFX;
  Ref<ParticleSystem> LandParticles;

  std::vector<Ref<Renderer>> leafRenderers;
  std::shared_ptr<MaterialGroup> rezovudovMaterialGroup;
  std::shared_ptr<MaterialGroup> rezovudovBodyMaterialGroup;
};
VP_ENUM(RezovudovBoxingBrain::State, moving, punching, idle, blocking, defeated, stunned, dodging,
        hiding);
VP_ENUM(RezovudovBoxingBrain::RezovudovAction, move, moveRandom, punch, block, punchTwice, hit, die,
        dodge, hide);
VP_ENUM(RezovudovBoxingBrain::Animation, Celebrate, Jab, Block, Hit, Die, Recover);

}  // namespace vp
