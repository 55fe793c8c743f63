/*
 * Runs a rolling enemy whose two arms circle its body, charge on a beat and strike. ExtendingArms
 * moves the pivots and counts beats; on the punch beat it calls PunchNow on one WheelerArm, which
 * points its mover at the soccer ball or the mech's eye. ResetArm then waits for hitImportant, set
 * by a collision, PlayerWasHit or its own timeout, and sends the arm back to its pivot. A player's
 * grip goes through the same routine. An arm out of health raises ArmDroppedEvent, and
 * VPWheelerEnemy answers by stopping that index in the spin attack.
 */
#include "game/enemies/sculptures/kinds/wheeler_enemy.h"

#include <cmath>

#include "engine/content/describe.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/trials/soccer_ball.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/sculptures/kinds/y_arms.h"
#include "game/enemies/sculptures/parts/spinning_parts.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/visuals/curved_lines.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/shield_tool.h"

namespace vp {
namespace {

// Pairs each of the object's colliders with each of the others. Null entries on either side are
// skipped, so callers may pass lists with gaps.
void IgnoreEach(const VPObject& object, const std::vector<Ref<Collider>>& others) {
  for (Ref<Collider> own : object.colliders) {
    for (Ref<Collider> other : others) {
      if (own && other) Physics::IgnoreCollision(*own, *other);
    }
  }
}

}  // namespace

VP_DESCRIBE(WheelerArm, VPVulnerableSculpture) {
  VP_FIELDS(drawSpring, armPivotTrans, ogPivotTransform, armMWP, armLine, lineColor,
            readyToThrowCount, delaySec, dropMeSecs, whichArmAmI, rotationForArm, extendingArms,
            fireVelocity, whipAudioEvent, wheelerSculpture, vpOnbectsToIgnore,
            otherCollidersToIgnore, trail, ArmDroppedEvent);
  VP_OPERATIONS(PunchNow, HeldByPlayer, PlayerWasHit);
  VP_READOUT("isThrown", self.IsThrown());
}

VP_DESCRIBE(ExtendingArms, Component) {
  VP_FIELDS(howOftenToSendBeat, rightArmPivot, leftArmPivot, centralObj, ogRightTransform,
            ogLeftTransform, rightArm, leftArm, lassoSpeed, width, inSpeed, chargeAudio);
  VP_OPERATIONS(StartSpinning);
  VP_READOUT("isSpinning", self.IsSpinning());
}

VP_DESCRIBE(VPWheelerEnemy, VPSculptureEnemyBase) {
  VP_FIELDS(isSoccer, soccerBall, topBodyRef, yArms, newYArms, spinAttack, target, bodyHit);
  VP_OPERATIONS(ChangeTarget, ChangeAttackTarget);
}

// ----------------------------------------------------------------------------------------------
// Lasso arms

void WheelerArm::WhenStarted() {
  thisVpObject = GetSceneObject()->FindComponent<VPObject>();
  allCollidersToIgnore.clear();
  for (Ref<VPObject> object : vpOnbectsToIgnore) {
    if (!object) continue;
    for (Ref<Collider> collider : object->colliders) allCollidersToIgnore.push_back(collider);
  }
  allCollidersToIgnore.insert(allCollidersToIgnore.end(), otherCollidersToIgnore.begin(),
                              otherCollidersToIgnore.end());
  enemyGroup = GetSceneObject()->FindInParents<EnemyEncounterGroup>(Search::IncludeInactive);
  if (enemyGroup) {
    // Arms that started earlier share what they had gathered.
    for (Ref<VPEnemy> enemy : enemyGroup->GetMiscPrePlacedEnemies()) {
      const Ref<VPWheelerEnemy> wheeler =
          enemy ? enemy->GetSceneObject()->FindComponent<VPWheelerEnemy>() : nullptr;
      if (!wheeler) continue;
      for (Ref<WheelerArm> arm : wheeler->GetArms()) {
        if (!arm) continue;
        for (Ref<Collider> collider : arm->GetAllCollidersToIgnore()) {
          // GetArms may list this very arm. The duplicate test then finds every collider already
          // present, so nothing is pushed into the vector while it is being iterated.
          if (!std::ranges::count(allCollidersToIgnore, collider)) {
            allCollidersToIgnore.push_back(collider);
          }
        }
      }
    }
  }
  // Comes after both gathering steps, because only colliders in the list by now are paired with
  // the arm's own.
  if (thisVpObject) IgnoreEach(*thisVpObject, allCollidersToIgnore);
  ShowColor(kRestColor);
  if (armMWP) {
    armMWP->SetEnabled(true);
    armMWP->_target = armPivotTrans;
  }
  VPVulnerableSculpture::WhenStarted();
}

// An index past the end of lineColor leaves the present colour alone, so a short list is harmless.
// The rest colour is index 3 and needs at least four gradients.
void WheelerArm::ShowColor(size_t index) {
  if (index >= lineColor.size()) return;
  if (armLine) armLine->colorGradient = lineColor[index];
  if (trail) trail->colorGradient = lineColor[index];
}

// Only the mech, found by its motion root among the collider's parents, or a soccer ball counts as
// a hit that ends ResetArm's wait. Other collisions go to the base class alone.
void WheelerArm::WhenCollisionEntered(const Collision& collision) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<Transform> other = collision.collider ? collision.collider->GetTransform() : nullptr;
  const bool hitsMech =
      mech && other && ZoExtensions::DoesParentChainContain(*other, mech->motionRoot);
  const Ref<SceneObject> hitter = collision.GetSceneObject();
  const bool hitsBall = hitter && hitter->FindInParents<SoccerBall>(Search::IncludeInactive);
  if (hitsMech || hitsBall) hitImportant = true;
  VPVulnerableSculpture::WhenCollisionEntered(collision);
}

// Turns the arm back to its pivot at once but leaves hitImportant as it is, so _thrown stays set
// until ResetArm finishes its wait.
void WheelerArm::ShieldWasUsed(ShieldTool& potentialShield, Vec3 point) {
  if (armMWP) armMWP->_target = armPivotTrans;
  potentialShield.TakeHit(kShieldDamage, point);
  VPVulnerableSculpture::ShieldWasUsed(potentialShield, point);
}

void WheelerArm::DamageMade(float damage, Vec3 vel) {
  VPVulnerableSculpture::DamageMade(damage, vel);
  // Health is read after the base class has handled the hit. Above zero the arm stays in play; at
  // zero or below it leaves any grip, hides and reports its side, 0 for right and 1 for left.
  if (vulnerableSpotHealth > 0.0f) return;
  if (thisVpObject) thisVpObject->DropMe();
  if (drawSpring) drawSpring->SetEnabled(false);
  if (armLine) armLine->SetEnabled(false);
  GetSceneObject()->SetActive(false);
  ArmDroppedEvent.Raise(static_cast<int>(whichArmAmI));
}

void WheelerArm::ResetPart() {
  for (Ref<VPObject> dropped : vpObjectToDrop) {
    if (!dropped) continue;
    dropped->DoReset();
    dropped->GetSceneObject()->SetActive(false);
    GetSceneObject()->SetActive(true);
  }
  if (armMWP) {
    armMWP->SetEnabled(true);
    armMWP->_target = armPivotTrans;
  }
  if (drawSpring) drawSpring->SetEnabled(true);
  if (armLine) armLine->SetEnabled(true);
  VPVulnerableSculpture::ResetPart();
}

// The force argument is unused: the mover does the flinging once its _target changes. A held or
// dropped arm ignores the call. Otherwise _thrown stays true until ResetArm has brought the arm
// home.
void WheelerArm::Throw(float) {
  if (!_isHeldByPlayer && !wasDropped) {
    _thrown = true;
    if (whipAudioEvent) whipAudioEvent->PlayOnSelf();
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    if (armMWP) {
      const bool hasTarget = wheelerSculpture && wheelerSculpture->target;
      // Without a soccer ball the arm flies at the mech's eye, so it never flies at nothing.
      const Ref<Transform> ball = hasTarget && wheelerSculpture->soccerBall
                                      ? wheelerSculpture->soccerBall->GetTransform()
                                      : nullptr;
      armMWP->_target = ball ? ball : (mech ? mech->eyeCenter : nullptr);
    }
    GlobalCoroutineContainer::AddThread(ResetArm(delaySec), this);
  }
  countThrowPlayer = 0;
}

// Shared ending for a throw and for a grip. The argument is ignored and the delaySec field sets
// the limit.
Routine WheelerArm::ResetArm(float) {
  if (wasDropped) co_return;
  while (!hitImportant) {
    timeIfNotHit += Time::Delta();
    // The timeout raises the same flag as a real hit, which ends the loop. With delaySec at 1.0
    // and frames of 0.25 s, the fourth pass reaches 1.0 and does not exceed it, so the fifth ends
    // the wait.
    if (timeIfNotHit > delaySec) {
      hitImportant = true;
      if (armMWP) armMWP->_target = armPivotTrans;
      timeIfNotHit = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
  hitImportant = false;
  if (armMWP) armMWP->_target = armPivotTrans;
  _thrown = false;
  // Tears the arm from the player's grip. HeldByPlayer set isReset, so a plain throw skips this.
  // With the default delay the player keeps hold for about 1.3 s, 1.0 of waiting plus 0.3 here,
  // unless a hit ends the wait sooner.
  if (thisVpObject && thisVpObject->GetNumGrabbers() > 0 && isReset) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLetGoDelay, this);
    // Tested again because the object may have gone during the pause.
    if (thisVpObject) thisVpObject->DropMe();
    if (armMWP) armMWP->SetEnabled(true);
    isReset = false;
    if (armMWP) armMWP->_target = armPivotTrans;
  }
  if (rotationForArm) rotationForArm->StartRotation();
  // Covers a player who let go early: the branch above is then skipped, and the mover is still off
  // from HeldByPlayer.
  if (armMWP && !armMWP->IsEnabled()) armMWP->SetEnabled(true);
}

void WheelerArm::HeldByPlayer(bool isHeld) {
  if (wasDropped) return;
  if (rotationForArm) rotationForArm->StopRotation();
  _isHeldByPlayer = isHeld;
  isReset = isHeld;
  // A release only clears the flags. The ResetArm started by the grab is left to turn the mover
  // and the rotation back on.
  if (!isHeld) return;
  if (armMWP) armMWP->SetEnabled(false);
  GlobalCoroutineContainer::AddThread(ResetArm(delaySec), this);
}

void WheelerArm::DroppedArm(int) {
  if (_isHeldByPlayer && thisVpObject) thisVpObject->DropMe();
  if (armMWP) armMWP->_target = armPivotTrans;
  // From here on Throw starts nothing, HeldByPlayer returns at once and a newly started ResetArm
  // ends immediately.
  wasDropped = true;
  SetEnabled(false);
}

// ----------------------------------------------------------------------------------------------
// The lasso

void ExtendingArms::EveryFrame() {
  // A developer's shortcut.
  if (Input::WasKeyPressed(Key::F)) StartSpinning(kDevSpinTime);
}

bool ExtendingArms::IsSpinning() const { return ZoExtensions::IsNonNullAndRunningOrPaused(lasso); }

// A call during a running or paused spin is ignored, so two routines never fight over the pivots.
void ExtendingArms::StartSpinning(float time) {
  if (IsSpinning()) return;
  lasso = GlobalCoroutineContainer::AddThread(StartRotation(time), this);
}

void ExtendingArms::WhenDisabled() {
  if (IsSpinning()) lasso.Stop();
}

Routine ExtendingArms::StartRotation(float time) {
  // Held through a pointer so that the closure, whose captures are const, can still advance it.
  // This one timer gives both the angle and the beat, so the angle starts again from zero after
  // each beat.
  auto timer = std::make_shared<float>(0.0f);
  // Drawn once per spin, so the same arm throws every punch of that spin.
  const int side = Random::Range(0, 2);
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<ExtendingArms>(this), timer, side](float) {
        if (!self) return;
        *timer += Time::Delta();
        // The pivots stay on opposite sides of centralObj at its height. With width 1, angle 0
        // puts the right one at z - 1 and the left at z + 1; a quarter turn puts them at x + 1 and
        // x - 1.
        const float angle = *timer * self->lassoSpeed;
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        if (self->centralObj) {
          const Vec3 center = self->centralObj->GetPosition();
          if (self->rightArmPivot) {
            self->rightArmPivot->SetPosition(
                {center.x + s * self->width, center.y, center.z - c * self->width});
          }
          if (self->leftArmPivot) {
            self->leftArmPivot->SetPosition(
                {center.x - s * self->width, center.y, center.z + c * self->width});
          }
        }
        if (*timer > self->howOftenToSendBeat) {
          self->ColorChangeArmAndHit(side);
          *timer = 0.0f;
        }
      },
      time);
  if (rightArmPivot && ogRightTransform)
    rightArmPivot->SetPosition(ogRightTransform->GetPosition());
  if (leftArmPivot && ogLeftTransform) leftArmPivot->SetPosition(ogLeftTransform->GetPosition());
  // Zeroes the counts too, so charges from a spin that ended before its punch do not carry into
  // the next.
  RestArms();
}

void ExtendingArms::RestArms() {
  beatCount = 0;
  colorCount = 0;
  for (Ref<WheelerArm> arm : {rightArm, leftArm}) {
    if (arm) arm->ShowColor(3);
  }
}

// Called once per beat. From zeroed counts, beats one to three show colours 0, 1 and 2 with their
// sounds, and the fourth punches. At the default 2 s beat a spin must last a little over 8 s to
// punch; the 3 s developer spin only reaches the first charge.
void ExtendingArms::ColorChangeArmAndHit(int wheelerArm) {
  if (beatCount == kPunchBeat) {
    const Ref<WheelerArm> puncher = wheelerArm != 0 ? leftArm : rightArm;
    if (puncher) puncher->PunchNow();
    RestArms();
  } else {
    if (colorCount < static_cast<int>(chargeAudio.size()) && chargeAudio[colorCount]) {
      chargeAudio[colorCount]->PlayOnSelf();
    }
    for (Ref<WheelerArm> arm : {rightArm, leftArm}) {
      if (arm) arm->ShowColor(static_cast<size_t>(colorCount));
    }
  }
  ++beatCount;
  ++colorCount;
}

Routine ExtendingArms::ResetingPosForArms(float time) {
  // Start points are taken once, since blending from the moving pivots would bend the path. The
  // end points are read on every step, so the arms still arrive if the body moves meanwhile.
  const Vec3 rightFrom = rightArmPivot ? rightArmPivot->GetPosition() : Vec3();
  const Vec3 leftFrom = leftArmPivot ? leftArmPivot->GetPosition() : Vec3();
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<ExtendingArms>(this), rightFrom, leftFrom](float p) {
        if (!self) return;
        if (self->rightArmPivot && self->ogRightTransform) {
          self->rightArmPivot->SetPosition(
              Lerp(rightFrom, self->ogRightTransform->GetPosition(), p));
        }
        if (self->leftArmPivot && self->ogLeftTransform) {
          self->leftArmPivot->SetPosition(Lerp(leftFrom, self->ogLeftTransform->GetPosition(), p));
        }
      },
      time);
  // An empty handle makes IsSpinning false, which lets StartSpinning run again.
  lasso = RoutineHandle();
}

// ----------------------------------------------------------------------------------------------
// The Wheeler

Ref<SceneObject> VPWheelerEnemy::GetPlayerTarget() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->eyeCenter ? mech->eyeCenter->GetSceneObject() : nullptr;
}

// Each subscription made here has its match in Unsubscribe, which WhenDisabled calls; a new arm
// list or event needs an entry in both.
void VPWheelerEnemy::WhenEnabled() {
  VPSculptureEnemyBase::WhenEnabled();
  if (body) ogBodyRotation = body->GetRotation();
  if (rollingPart) ogRollingLocalPos = rollingPart->GetTransform()->GetLocalPosition();
  for (Ref<YSculptureDropArm> arm : yArms) {
    if (arm) arm->armDroppedEvent.AddUnique(*this, &VPWheelerEnemy::ArmWasDropped);
  }
  for (Ref<WheelerArm> arm : newYArms) {
    if (arm) arm->ArmDroppedEvent.AddUnique(*this, &VPWheelerEnemy::ArmWasDropped);
  }
  if (bodyHit) bodyHit->DamageEvent.AddUnique(*this, &VPWheelerEnemy::BodyDamage);
}

void VPWheelerEnemy::WhenDisabled() {
  Unsubscribe();
  VPSculptureEnemyBase::WhenDisabled();
}

void VPWheelerEnemy::Unsubscribe() {
  for (Ref<YSculptureDropArm> arm : yArms) {
    if (arm) arm->armDroppedEvent.Remove(*this, &VPWheelerEnemy::ArmWasDropped);
  }
  for (Ref<WheelerArm> arm : newYArms) {
    if (arm) arm->ArmDroppedEvent.Remove(*this, &VPWheelerEnemy::ArmWasDropped);
  }
  if (bodyHit) bodyHit->DamageEvent.Remove(*this, &VPWheelerEnemy::BodyDamage);
}

void VPWheelerEnemy::WakeUp() {
  // Set before the base class wakes the enemy, so the ball is already the target by then. Outside
  // soccer the target is left as it was.
  if (isSoccer) target = soccerBall;
  VPSculptureEnemyBase::WakeUp();
}

void VPWheelerEnemy::BodyDamage(float, VPVulnerableSculpture&) {
  if (AreMostNonEyeVulnerablePointsDefeated()) return;
  // The count goes up even when there is nothing to break. Hits one to five stop here and the
  // sixth goes on to pick a point.
  if (++bodyHits < kHitsToBreak || newVulnerableTargets.empty()) return;
  const Ref<VPVulnerableSculpture> picked =
      newVulnerableTargets[Random::Index(newVulnerableTargets.size())];
  // A pick that is broken already keeps the count for the next body hit.
  if (!picked || picked->vulnerableSpotHealth <= 0.0f) return;
  // Damage equal to the remaining health breaks the point in one blow, pushed along the enemy's up
  // axis.
  picked->DamageMade(picked->vulnerableSpotHealth, GetTransform()->GetUp() * kBreakPush);
  bodyHits = 0;
}

// Serves both kinds of arm; the index is the side each arm reports, and it selects which part of
// the spin attack stops.
void VPWheelerEnemy::ArmWasDropped(int index) {
  if (spinAttack) spinAttack->StopRotationIndex(index);
  if (vPAudioHit) vPAudioHit->PlayEvent(GetTransform());
}

void VPWheelerEnemy::MarkDead() {
  // Keeps a repeated call from running the death steps again once the enemy counts as defeated.
  if (IsDefeated()) return;
  if (spinAttack) spinAttack->StopRotation();
  if (rollingPart && !rollingPart->FindComponent<VPObject>()) rollingPart->AddComponent<VPObject>();
  if (topBodyRef) topBodyRef->SetActive(false);
  VPSculptureEnemyBase::MarkDead();
}

}  // namespace vp
