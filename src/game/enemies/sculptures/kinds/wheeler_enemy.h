#pragma once

#include <vector>

#include "engine/math/gradient.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"

namespace vp {

class DrawingSpring;
class EnemyEncounterGroup;
class ExtendingArms;
class WheelerArm;
class HingeSpinAttack;
class LineRenderer;
class RandomRotation;
class TrailRenderer;
class VPWheelerEnemy;
class YSculptureDropArm;

/// Circles the two arm pivots round the body during a spin, and beats the charge and the punch.
class ExtendingArms final : public Component {
 public:
  enum class WheelerArmSide { Right, Left };

  void StartSpinning(float time);
  void ColorChangeArmAndHit(int wheelerArm);
  Routine StartRotation(float time);
  Routine ResetingPosForArms(float time);
  bool IsSpinning() const;

 protected:
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(ExtendingArms);

  static constexpr int kPunchBeat = 3;
  static constexpr float kDevSpinTime = 3.0f;

  void EveryFrame() override;
  void RestArms();

  bool canSendBeat = false;
  float howOftenToSendBeat = 2.0f;  // seconds
  Ref<Transform> rightArmPivot;
  Ref<Transform> leftArmPivot;
  Ref<Transform> centralObj;
  Ref<Transform> ogRightTransform;
  Ref<Transform> ogLeftTransform;
  Ref<WheelerArm> rightArm;
  Ref<WheelerArm> leftArm;
  float lassoSpeed = 1.0f;   // radians per second
  float width = 1.0f;        // metres
  bool _isLassoing = false;  // kept for content; nothing reads these three
  float r_y = 0.0f;
  float t = 0.0f;
  float inSpeed = 0.1f;
  std::vector<Ref<VPAudioEvent>> chargeAudio;
  RoutineHandle lasso;
  int beatCount = 0;
  int colorCount = 0;
};
VP_ENUM(ExtendingArms::WheelerArmSide, Right, Left);

/// One of a Wheeler's lasso arms: flung at the target on the beat and pulled back to its pivot,
/// torn from the player's grip, and dropped for good when its health runs out.
class WheelerArm final : public VPVulnerableSculpture {
 public:
  Event<int> ArmDroppedEvent;

  void Throw(float fireForce);
  void PunchNow() { Throw(0.0f); }
  void HeldByPlayer(bool isHeld);
  void PlayerWasHit() { hitImportant = true; }
  void DroppedArm(int index);
  Routine ResetArm(float secs);
  void ResetPart() override;
  void DamageMade(float damage, Vec3 vel) override;
  void DropObjectNow(Vec3 vel) override { VPVulnerableSculpture::DropObjectNow(vel); }
  /// Both the line and the trail take that gradient.
  void ShowColor(size_t index);

  const std::vector<Ref<Collider>>& GetAllCollidersToIgnore() const { return allCollidersToIgnore; }
  bool IsThrown() const { return _thrown; }
  Ref<RandomRotation> GetRotation() const { return rotationForArm; }

 protected:
  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void ShieldWasUsed(ShieldTool& potentialShield, Vec3 point) override;

 private:
  VP_DESCRIBED(WheelerArm);

  static constexpr size_t kRestColor = 3;
  static constexpr float kShieldDamage = 50.0f;
  static constexpr float kLetGoDelay = 0.3f;  // seconds

  Ref<Transform> PivotTarget() const { return armPivotTrans; }

  Ref<DrawingSpring> drawSpring;
  Ref<Transform> armPivotTrans;
  Ref<Transform> ogPivotTransform;
  Ref<MoveWithPhysics> armMWP;
  Ref<LineRenderer> armLine;
  std::vector<Gradient> lineColor;  // three charges, then the rest colour
  int readyToThrowCount = 3;
  bool wasDropped = false;
  float delaySec = 1.0f;
  float dropMeSecs = 5.0f;
  bool _thrown = false;
  Ref<VPObject> thisVpObject;
  bool isReset = false;
  ExtendingArms::WheelerArmSide whichArmAmI = ExtendingArms::WheelerArmSide::Right;
  Ref<RandomRotation> rotationForArm;
  Ref<ExtendingArms> extendingArms;
  float fireVelocity = 20.0f;
  Ref<VPAudioEvent> whipAudioEvent;
  Ref<VPWheelerEnemy> wheelerSculpture;
  std::vector<Ref<VPObject>> vpOnbectsToIgnore;
  std::vector<Ref<Collider>> otherCollidersToIgnore;
  Ref<TrailRenderer> trail;
  Ref<EnemyEncounterGroup> enemyGroup;
  std::vector<Ref<Collider>> allCollidersToIgnore;
  bool _isHeldByPlayer = false;
  int countThrowPlayer = 0;
  float timeIfNotHit = 0.0f;
  bool hitImportant = false;
};

/// A rolling sculpture enemy with two lasso arms flung at its target on the beat.
class VPWheelerEnemy final : public VPSculptureEnemyBase {
 public:
  Ref<SceneObject> soccerBall;
  Ref<SceneObject> target;  // none: the mech's eye

  Ref<SceneObject> GetPlayerTarget() const;
  void DoReset() override {}
  void MarkDead() override;
  void WakeUp() override;
  void ChangeTarget(Ref<SceneObject> newTargetObject) { target = newTargetObject; }
  void ChangeAttackTarget(bool wasGrabbed) { target = wasGrabbed ? GetPlayerTarget() : soccerBall; }
  void BodyDamage(float damage, VPVulnerableSculpture& reportingVulnerablePoint);
  void ArmWasDropped(int index);

  const std::vector<Ref<WheelerArm>>& GetArms() const { return newYArms; }

 protected:
  void WhenEnabled() override;
  void WhenDisabled() final;

 private:
  VP_DESCRIBED(VPWheelerEnemy);

  static constexpr int kHitsToBreak = 6;
  static constexpr float kBreakPush = 20.0f;

  void Unsubscribe();

  bool isSoccer = false;
  Ref<SceneObject> topBodyRef;
  std::vector<Ref<YSculptureDropArm>> yArms;
  std::vector<Ref<WheelerArm>> newYArms;
  Ref<HingeSpinAttack> spinAttack;
  Ref<VPVulnerableSculpture> bodyHit;
  Vec3 ogBodyLocalPos;
  Quat ogBodyRotation;
  Vec3 ogRollingLocalPos;
  int bodyHits = 0;
};

}  // namespace vp
