/*
 * Drives the owl turret as a state machine. EveryFrame ticks the eye and then the current state,
 * while PoolTick compares the player's distance, visibility and pace with what it last saw and
 * raises the events that wake, provoke or hide the turret. Changes of state go through SetState,
 * which stops the old state's routine, sets defaults, lets EnterState apply the new state's face,
 * timers and effects, and then updates physics and tool listeners. Hiding, showing and attacking
 * run as routines held in stateRoutine, and these end by setting the next state themselves.
 */
#include "game/enemies/robots/turret/owl_turret_brain.h"

#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/robots/emote_bubble.h"
#include "game/enemies/robots/turret/scannermation.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(OwlTurretBrain, VPEnemy) {
  VP_FIELDS(eye, headObj, yRotateRoot, headHinge, baseHinge, armHinge, baseRB, faceT, insidesParent,
            dynamicT, dynamicRBs, aimLine, refLine, aimHit, refHit, bulletRoot, reflectionRoot,
            aimIcon, scanIcon, surpriseEmote, angerEmote, electricEmote, shockBackGO,
            attackChargePFX, shockChargePFX, scanPFX, damageSparksPFX, hitRenderers, faceMeshFilter,
            insideMeshFilter, headMeshFilter, armMeshFilter, leftEar, rightEar, face0, face1, face2,
            face3, head0, head1, head2, head3, inside0, inside1, arm0, arm1, radiusCurve, stoic,
            damageColor, deepSleepRange, fireRange, sightMask, aimMask, reflectMask);
  VP_OPERATIONS(TurretAggroForce, Die);
  VP_READOUT("State", self.GetState());
  VP_READOUT("Health", self.GetRemainingHealth());
  VP_READOUT("DamageState", self.GetDamageState());
}

namespace {

using State = OwlTurretBrain::TurretState;
using Look = OwlFace::EyeState;

// Metres from the player target, for the distance band.
constexpr float kTooCloseDistance = 2.0f;
constexpr float kCloseDistance = 9.0f;

constexpr float kLookDuration = 1.0f;        // seconds of each face change
constexpr float kAimAtLeast = 0.75f;         // seconds
constexpr float kScanTime = 4.0f;            // seconds
constexpr float kRememberPlayerTime = 7.0f;  // seconds after which Cooldown gives up on it
// The cosine of about 0.8 degrees between the wanted direction and the sight.
constexpr float kAlignedDot = 0.9999f;
// At 60 frames a second the easing closes a twelfth of the gap each frame, so a target 60 degrees
// away turns the body 5 degrees on the first.
constexpr float kTurnRate = 5.0f;       // per second, of the yaw and pitch easing
constexpr float kFaceSlideRate = 3.0f;  // per second
constexpr float kInsidesShownAbove = 0.01f;
constexpr float kIdleSwayDegrees = 5.0f;
constexpr float kDozeNodDegrees = 25.0f;
constexpr int kShockAnnoyance = 3;

// Hinge spring targets, in degrees.
constexpr float kDefaultArm = 60.0f;
constexpr float kSleepArm = 130.0f;
constexpr float kSleepBase = 25.0f;
constexpr float kSleepHead = -120.0f;
constexpr float kDozeArm = 100.0f;
constexpr float kDozeBase = 15.0f;
constexpr float kFightArm = 40.0f;
constexpr Vec3 kAimFace{0.0f, 0.22f, 0.0f};
constexpr Vec3 kChargeFace{0.0f, 0.2f, 0.0f};

// Hiding and showing.
constexpr Vec3 kStretchedScale{0.8f, 1.2f, 0.8f};
// Hiding goes from full size through the stretched scale to this; showing runs the same way back.
constexpr Vec3 kFoldedScale{0.7f, 0.1f, 0.7f};
constexpr float kFoldedTurn = 90.0f;  // degrees about up
constexpr Vec3 kFoldedArmScale{1.0f, 0.1f, 1.0f};
constexpr Vec3 kHiddenHead{0.0f, 1.2f, 0.0f};
constexpr Vec3 kShownHead{0.0f, 1.8f, 0.0f};

// How high the base hops as an emote pops up.
constexpr float kEmoteBaseHop = 0.15f;  // metres

// The spring is edited as a local copy, so it has to be set again; its other settings carry over.
void SetSpringTarget(HingeJoint& hinge, float degrees) {
  HingeJoint::Spring spring = hinge.GetSpring();
  spring.targetAngle = degrees;
  hinge.SetSpring(spring);
}

bool IsOneOf(State state, std::initializer_list<State> states) {
  return std::ranges::find(states, state) != states.end();
}

}  // namespace

// lastFireTime is set as Charging begins, so minTimeBetweenShots runs from charge to charge and
// not from shot to shot.
bool OwlTurretBrain::IsRecentlyFired() {
  return VPTimeInfo::Now() - lastFireTime < minTimeBetweenShots;
}

VPEnemySoundEventPool& OwlTurretBrain::GetEnemySoundPool() {
  return *VPGlobals::I->audioManager->enemySoundPool;
}

Ref<Transform> OwlTurretBrain::GetPlayerTargetT() const {
  return VPPlayerGlobals::I->GetPlayerTarget();
}

float OwlTurretBrain::GetTimeSinceSawPlayer() const {
  return VPTimeInfo::Now() - lastSawPlayerTimestamp;
}

VPTransform OwlTurretBrain::GetBodyTrans() const { return VPTransform(*GetTransform()); }

// Relies on the order of TurretState: states placed before Alert do not count, however angry the
// turret is.
bool OwlTurretBrain::IsAggroed() const {
  return static_cast<int>(currentState) >= static_cast<int>(State::Alert) && angryAtPlayer;
}

// The collision listener and the manager's entry follow enabling, and WhenDisabled takes them
// back; the grab and drop listeners come from Init and last until WhenDestroyed.
void OwlTurretBrain::WhenEnabled() {
  headObj->onCollision.Add(*this, &OwlTurretBrain::OnHeadCollision);
  if (const Ref<TurretManager> manager = TurretManager::I()) manager->AddActiveTurret(*this);
}

void OwlTurretBrain::WhenDisabled() {
  // AudioStop reaches the sound pool through the globals, which can already be gone when a scene
  // is torn down.
  if (VPGlobals::I && VPGlobals::I->audioManager) AudioStop();
  if (headObj) headObj->onCollision.Remove(*this, &OwlTurretBrain::OnHeadCollision);
  if (const Ref<TurretManager> manager = TurretManager::I()) manager->RemoveActiveTurret(*this);
}

void OwlTurretBrain::WhenDestroyed() {
  VPEnemy::WhenDestroyed();
  SetToolListening(false);
  if (headObj) {
    headObj->onBecomeGrabbed.Remove(*this, &OwlTurretBrain::OnHeadGrabbed);
    headObj->onDropped.Remove(*this, &OwlTurretBrain::OnHeadDropped);
  }
}

// Init runs on the first frame, while the state is still Uninitialized; its SetState ends that.
// The eye ticks before the state, so a nod uses this frame's doze.
void OwlTurretBrain::EveryFrame() {
  if (currentState == State::Uninitialized) Init();
  eye->Tick();
  TickState();
}

void OwlTurretBrain::Init() {
  SetState(startHidden ? State::Inactive : State::Sleeping);
  _actingStoic = stoic;
  angryAtPlayer = startAngry && !stoic;
  headObj->onBecomeGrabbed.Add(*this, &OwlTurretBrain::OnHeadGrabbed);
  headObj->onDropped.Add(*this, &OwlTurretBrain::OnHeadDropped);
  baseRBStartLocalPos = baseRB->GetTransform()->GetLocalPosition();
  if (VPGlobals::I && VPPlayerGlobals::Mech) {
    currentHealth = totalHealth;
    startTransform = VPTransform(*GetTransform());
    if (!turretMaterialGroup) {
      turretMaterialGroup = QuarnTools::GetNewFlickerMatGroup("DamagedOwlTurret", damageColor);
    }
  }
  bulletRoot->SetActive(false);
  surpriseEmote->SetActive(false);
  angerEmote->SetActive(false);
  electricEmote->SetActive(false);
  reflectionRoot->SetActive(false);
  // The sight's spots lie where its line meets a surface: under the view's dot the screen shows
  // what they lie on.
  for (const Ref<SceneObject> spot : {aimHit, refHit}) {
    for (const Ref<Renderer> shown :
         spot->GetTransform()->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
      shown->marksTheAim = true;
    }
  }
  TurnFXOff(true);
}

// Enters a state, also when it is the current one: timers and targets start afresh, while sounds
// guarded by `changed` do not replay. A request can be refused silently, so a caller cannot assume
// that currentState is newState afterwards.
void OwlTurretBrain::SetState(TurretState newState, Ref<Transform> target, Vec3 targetPosition) {
  if ((newState == State::Scanning || newState == State::Aiming) && !target) return;
  // Hiding and showing may not be cut short by another state. Their routines clear stateRoutine
  // before asking for the next state, or this line would refuse that as well.
  if (IsHidingOrShowing() && stateRoutine.IsActive()) return;
  // Aiming at the player, for whatever cause, makes the turret angry, so that later wakings choose
  // Aiming over Scanning.
  if (newState == State::Aiming && target && target == GetPlayerTargetT()) {
    AddToPerpList(target);
    angryAtPlayer = true;
  }

  stateRoutine.StopIfActive();
  currentTarget = target;
  stateRoutine = {};
  const State oldState = currentState;
  currentState = newState;
  // Defaults come first because EnterState overrides them for some states alone; without the reset
  // a sleeping pose would carry over into Alert.
  localFaceTarget = Vec3::Zero();
  armHingeTargetRot = kDefaultArm;
  baseHingeTargetRot = 0.0f;

  EnterState(newState, oldState != newState, targetPosition);
  // Must follow EnterState, whose hinge targets it hands to the springs.
  SetBodyPhysics();
  SetToolListening(IsOneOf(newState, {State::HalfAsleep, State::Alert, State::Scanning}));
}

// The look is not fleeting, so its duration does not end it; it stays until the next base look. A
// fleeting emote look on show delays it.
void OwlTurretBrain::SetFaceLook(OwlFace::EyeState state, Vec3 targetPosition) {
  eye->SetState(state, currentTarget, targetPosition, /*fleeting=*/false, kLookDuration);
}

void OwlTurretBrain::EnterState(TurretState state, bool changed, Vec3 targetPosition) {
  const float now = VPTimeInfo::Now();
  const Ref<Transform> headT = headObj->GetTransform();
  switch (state) {
    case State::Uninitialized:
      break;
    case State::Inactive:
      SetFaceLook(Look::Inactive, targetPosition);
      TurnFXOff(false);
      targets.clear();
      _isElectrified = false;
      break;
    case State::Hiding:
      SetFaceLook(Look::Sleeping, targetPosition);
      TurnFXOff(false);
      DropHead();
      targets.clear();
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Hide(), this);
      break;
    case State::Showing:
      SetFaceLook(Look::HalfAsleep, targetPosition);
      TurnFXOff(false);
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Show(), this);
      break;
    case State::Sleeping:
      SetFaceLook(Look::Sleeping, targetPosition);
      TurnFXOff(false);
      armHingeTargetRot = kSleepArm;
      baseHingeTargetRot = kSleepBase;
      // TickBodyMovement drives this spring in the waking states but does not run while Sleeping,
      // so the head's angle is set once here.
      SetSpringTarget(*headHinge, kSleepHead);
      break;
    case State::HalfAsleep:
      SetFaceLook(Look::HalfAsleep, targetPosition);
      thisStateUntil = now + Random::Range(20.0f, 30.0f);
      armHingeTargetRot = kDozeArm;
      baseHingeTargetRot = kDozeBase;
      TurnFXOff(false);
      break;
    case State::Alert:
      SetFaceLook(Look::Alert, targetPosition);
      thisStateUntil = now + Random::Range(20.0f, 30.0f);
      aimIcon->SetActive(true);
      scanIcon->GetSceneObject()->SetActive(false);
      nextBlinkTime = now + Random::Range(3.0f, 10.0f);
      if (changed) GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretAlert, headT);
      TurnFXOff(false);
      break;
    case State::Aggrieved:
      SetFaceLook(Look::Alert, targetPosition);
      thisStateUntil = now + Random::Range(1.0f, 2.0f);
      break;
    case State::Scanning:
      SetFaceLook(Look::Scanning, targetPosition);
      thisStateUntil = now + kScanTime;
      // A turret that starts to scan shakes its head free of its holder, unless it is charged.
      if (!IsElectrified()) DropHead();
      aimLine->SetStartColor(eye->GetScanningColor());
      aimLine->SetEndColor(eye->GetScanningColor());
      aimIcon->SetActive(false);
      scanPFX->GetSceneObject()->SetActive(true);
      scanPFX->Play();
      scanIcon->GetSceneObject()->SetActive(true);
      break;
    case State::Aiming:
      SetFaceLook(Look::Angry, targetPosition);
      // aimTime is the point from which the turret charges even if it is not aligned, and
      // kAimAtLeast the least it waits when it is.
      thisStateUntil = now + aimTime;
      thisStateAtleastUntil = now + kAimAtLeast;
      TurnFXOff(false);
      aimLine->SetStartColor(eye->GetAngryColor());
      aimLine->SetEndColor(eye->GetAngryColor());
      aimIcon->SetActive(true);
      scanIcon->GetSceneObject()->SetActive(false);
      // Starts after TurnFXOff, which ends in AudioStop and would silence it. The loop is not
      // stopped on entering Charging or Attacking; Attack's own TurnFXOff ends it.
      if (changed) {
        GetEnemySoundPool().TryPlayLoopSfx(EnemySoundType::AutoTurretAim, aimLoopSFXHandle, headT);
      }
      localFaceTarget = kAimFace;
      armHingeTargetRot = kFightArm;
      break;
    case State::Charging:
      SetFaceLook(Look::Attacking, targetPosition);
      thisStateUntil = now + chargeTime;
      attackChargePFX->GetSceneObject()->SetActive(true);
      attackChargePFX->Play();
      if (changed) {
        attackChargeEmitter =
            GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretCharge, headT);
      }
      localFaceTarget = kChargeFace;
      armHingeTargetRot = kFightArm;
      lastFireTime = now;
      break;
    case State::Electrify:
      SetFaceLook(Look::Surprise, targetPosition);
      shockChargePFX->GetSceneObject()->SetActive(true);
      shockBackGO->GetTransform()->SetLocalScale(Vec3::Zero());
      shockBackGO->SetActive(true);
      break;
    case State::Attacking:
      SetFaceLook(Look::Attacking, targetPosition);
      localFaceTarget = kChargeFace;
      armHingeTargetRot = kFightArm;
      stateRoutine = GlobalCoroutineContainer::AddThread(Attack(), this);
      break;
    case State::Cooldown:
      SetFaceLook(Look::Alert, targetPosition);
      thisStateUntil = now + Random::Range(1.0f, 3.0f);
      break;
    case State::Dead:
      SetFaceLook(Look::Inactive, targetPosition);
      DropHead();
      TurnFXOff(true);
      break;
  }
}

// Hiding and showing move the parts by hand, so the bodies are kinematic then and the joints do
// not pull against the tweens.
void OwlTurretBrain::SetBodyPhysics() {
  dynamicT->GetSceneObject()->SetActive(currentState != State::Inactive);
  const bool kinematic = IsOneOf(currentState, {State::Inactive, State::Hiding, State::Showing});
  for (Ref<RigidBody> body : dynamicRBs) {
    if (body) body->SetKinematic(kinematic);
  }
  SetSpringTarget(*baseHinge, baseHingeTargetRot);
  SetSpringTarget(*armHinge, armHingeTargetRot);
}

void OwlTurretBrain::SetToolListening(bool listen) {
  // The flag keeps listeners from being added twice, as SetState calls this on each change.
  // Without a mech the flag stays as it was, so a later call tries again.
  if (listen == subscribedToTools) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  subscribedToTools = listen;
  if (listen) {
    if (mech->vacuumTool) {
      mech->vacuumTool->OnRegurgitateObject.Add(*this, &OwlTurretBrain::OnVacuumRegurgitate);
    }
    if (mech->clawManipulatorTool) {
      mech->clawManipulatorTool->OnGrab.Add(*this, &OwlTurretBrain::OnClawGrab);
      mech->clawManipulatorTool->OnRelease.Add(*this, &OwlTurretBrain::OnClawRelease);
    }
    if (mech->boxingGloveToolLeft) {
      mech->boxingGloveToolLeft->gloveFired.Add(*this, &OwlTurretBrain::OnLeftGloveFired);
    }
    if (mech->boxingGloveTool) {
      mech->boxingGloveTool->gloveFired.Add(*this, &OwlTurretBrain::OnRightGloveFired);
    }
    return;
  }
  if (mech->vacuumTool) {
    mech->vacuumTool->OnRegurgitateObject.Remove(*this, &OwlTurretBrain::OnVacuumRegurgitate);
  }
  if (mech->clawManipulatorTool) {
    mech->clawManipulatorTool->OnGrab.Remove(*this, &OwlTurretBrain::OnClawGrab);
    mech->clawManipulatorTool->OnRelease.Remove(*this, &OwlTurretBrain::OnClawRelease);
  }
  if (mech->boxingGloveToolLeft) {
    mech->boxingGloveToolLeft->gloveFired.Remove(*this, &OwlTurretBrain::OnLeftGloveFired);
  }
  if (mech->boxingGloveTool) {
    mech->boxingGloveTool->gloveFired.Remove(*this, &OwlTurretBrain::OnRightGloveFired);
  }
}

void OwlTurretBrain::TickState() {
  // A target that is gone counts as none: whatever hunted it looks round again.
  if (currentTarget.WasSet() && !currentTarget) {
    CleanTargets();
    // Attacking is left out: its routine fires along the sight and does not need a target, so it
    // runs to its end.
    if (IsOneOf(currentState, {State::Aggrieved, State::Scanning, State::Aiming, State::Charging,
                               State::Cooldown})) {
      SetState(State::Alert);
      return;
    }
    currentTarget = nullptr;
  }

  const float now = VPTimeInfo::Now();
  switch (currentState) {
    case State::HalfAsleep:
      TickBodyMovement();
      if (now > thisStateUntil) SetState(State::Sleeping, currentTarget);
      break;
    case State::Alert:
      TickBodyMovement();
      if (now > nextBlinkTime) {
        eye->Blink();
        nextBlinkTime = now + Random::Range(2.0f, 10.0f);
      }
      // Left alone, an alert turret dozes after 20 to 30 seconds and sleeps after as long again,
      // 40 to 60 in all.
      if (now > thisStateUntil) SetState(State::HalfAsleep, currentTarget);
      break;
    case State::Aggrieved:
      TickBodyMovement();
      if (now <= thisStateUntil) break;
      CleanTargets();
      // With nobody on the list the blame falls on the player: an angry turret aims, a calm one
      // scans first. Otherwise the first target on the list is next.
      if (targets.empty()) {
        SetState(angryAtPlayer ? State::Aiming : State::Scanning, GetPlayerTargetT());
      } else {
        SetState(State::Aiming, targets.front());
      }
      break;
    case State::Scanning:
      TickBodyMovement();
      TickAimLines(/*scan=*/true);
      if (now <= thisStateUntil) break;
      // After 4 seconds of scanning a coin toss decides whether the turret takes offence; a stoic
      // one goes back to Alert.
      if (!_actingStoic && Random::Value() > 0.5f) {
        SetState(State::Aiming, currentTarget);
      } else {
        SetState(State::Alert, currentTarget);
      }
      break;
    case State::Aiming: {
      TickAimLines(/*scan=*/false);
      const bool aligned = TickBodyMovement();
      // Aligned after 0.5 seconds, the turret still waits for 0.75; if it does not align, it
      // charges when aimTime runs out. In both cases a recent shot holds it in Aiming until
      // minTimeBetweenShots has passed.
      const bool ready = (aligned && now > thisStateAtleastUntil) || now > thisStateUntil;
      if (ready && !IsRecentlyFired()) SetState(State::Charging, currentTarget);
      break;
    }
    // TickBodyMovement does not run from here to the end of the attack: yaw and head spring keep
    // what Aiming gave them, which leaves the target time to step out of line.
    case State::Charging:
      TickAimLines(/*scan=*/false);
      if (now > thisStateUntil) SetState(State::Attacking, currentTarget);
      break;
    case State::Electrify:
      TickElectrify();
      break;
    case State::Cooldown:
      TickBodyMovement();
      if (now <= thisStateUntil) break;
      CleanTargets();
      // Goes on with the fight if the player was seen in the last 7 seconds and a target remains;
      // otherwise the turret turns Alert without a target.
      if (GetTimeSinceSawPlayer() < kRememberPlayerTime && !targets.empty()) {
        SetState(State::Aiming, targets.front());
      } else {
        SetState(State::Alert);
      }
      break;
    // Sleeping and Inactive wait for an event such as those from WorldStateRefresh; Hiding,
    // Showing and Attacking are carried on by their routines.
    default:
      break;
  }
}

void OwlTurretBrain::PoolTick() { WorldStateRefresh(); }

// Handles at most one event a call, in this order: sighting, change of band, change of pace. The
// first two return early, and a change they leave unhandled is still there to compare on the next
// call.
void OwlTurretBrain::WorldStateRefresh() {
  const Ref<Transform> player = GetPlayerTargetT();
  const float distance = Distance(GetTransform()->GetPosition(), player->GetPosition());
  const bool wasVisible = playerVisible;
  CheckCanSeePlayer();

  // The limits are exclusive: 1.9 metres is TooClose, 2 is Close, and 9 is InRange as long as
  // fireRange is larger.
  PlayerVecinity band = PlayerVecinity::TooFar;
  if (distance < kTooCloseDistance) {
    band = PlayerVecinity::TooClose;
  } else if (distance < kCloseDistance) {
    band = PlayerVecinity::Close;
  } else if (distance < fireRange) {
    band = PlayerVecinity::InRange;
  } else if (distance < deepSleepRange) {
    band = PlayerVecinity::Far;
  }

  if (!wasVisible && playerVisible && currentVecinity != PlayerVecinity::TooFar) {
    OnSpotPlayer();
    return;
  }
  if (band != currentVecinity) {
    OnVecinityChange(band);
    return;
  }
  if (band == PlayerVecinity::TooFar) return;

  const Ref<Duzu9000> ai = Duzu9000::i;
  if (ai && ai->IsBoosting()) {
    // The flags still hold the last call's values here, so the event fires once per start. Slowing
    // from a sprint to a walk raises none, as playerMoving is already true.
    if (!playerSprinting) OnSprint();
    playerMoving = true;
    playerSprinting = true;
  } else if (ai && ai->IsMoving()) {
    if (!playerMoving) OnWalk();
    playerMoving = true;
    playerSprinting = false;
  } else {
    playerMoving = false;
    playerSprinting = false;
  }
}

bool OwlTurretBrain::CheckCanSeePlayer() {
  playerVisible = CanSeeTransform(GetPlayerTargetT(), 0.0f);
  if (playerVisible) lastSawPlayerTimestamp = VPTimeInfo::Now();
  return playerVisible;
}

// Sees a point when it lies in front of the sight and no collider in sightMask stands between.
// dotTolerance is a cosine: 0 accepts the whole half space ahead, 0.5 would accept 60 degrees to
// either side.
bool OwlTurretBrain::CanSeeTransform(Ref<Transform> t, float dotTolerance) const {
  const Ref<Transform> sight = aimLine->GetTransform();
  const Vec3 toTarget = t->GetPosition() - sight->GetPosition();
  const Vec3 direction = toTarget.Normalized();
  if (Dot(direction, sight->GetForward()) <= dotTolerance) return false;
  return !Physics::Raycast(Ray(sight->GetPosition(), direction), toTarget.Length(), sightMask,
                           Triggers::Ignore);
}

void OwlTurretBrain::OnSpotPlayer() {
  // Sight alone does not provoke a calm turret; distance and pace do that.
  if (!angryAtPlayer || !IsOneOf(currentState, {State::HalfAsleep, State::Alert})) return;
  EmoteBounce(Emotes::Anger, GetPlayerTargetT(), 1.0f);
  SetState(State::Aiming, GetPlayerTargetT());
}

// Reacts to a new distance band. While the turret is busy it returns without storing the band, so
// WorldStateRefresh sees the same difference on a later call and the reaction comes once the state
// allows it.
void OwlTurretBrain::OnVecinityChange(PlayerVecinity band) {
  if (IsOneOf(currentState, {State::Uninitialized, State::Hiding, State::Showing, State::Aggrieved,
                             State::Scanning, State::Aiming, State::Charging, State::Electrify,
                             State::Attacking})) {
    return;
  }
  const Ref<Transform> player = GetPlayerTargetT();
  const State wake = angryAtPlayer ? State::Aiming : State::Scanning;
  switch (band) {
    case PlayerVecinity::TooFar:
      if (currentState != State::Inactive) SetState(State::Hiding);
      break;
    // A hidden turret shows itself in this band and in the nearer ones, since the player may cross
    // several between two calls.
    case PlayerVecinity::Far:
      if (currentState == State::Inactive) SetState(State::Showing);
      break;
    case PlayerVecinity::InRange:
      if (currentState == State::Alert) {
        SetState(wake, player);
      } else if (currentState == State::Sleeping) {
        SetState(angryAtPlayer ? State::Aiming : State::HalfAsleep, player);
      } else if (currentState == State::Inactive) {
        SetState(State::Showing);
      }
      break;
    case PlayerVecinity::Close:
      if (IsOneOf(currentState, {State::Sleeping, State::HalfAsleep})) {
        SetState(State::Alert, player);
      } else if (currentState == State::Alert) {
        SetState(wake, player);
      } else if (currentState == State::Inactive) {
        SetState(State::Showing);
      }
      break;
    case PlayerVecinity::TooClose:
      // Counts the handled changes into this band, not the time spent there; past 3, so from the
      // fourth on, the turret may charge a shock instead of merely waking.
      ++personalSpaceAnnoyanceLevel;
      if (CanChargeShock() && personalSpaceAnnoyanceLevel > kShockAnnoyance &&
          IsOneOf(currentState,
                  {State::Sleeping, State::HalfAsleep, State::Alert, State::Cooldown})) {
        EmoteBounce(Emotes::Electric, player, 0.5f);
        eye->Blink();
        SetState(State::Electrify, player);
        // Returns before currentVecinity is stored, so the step into TooClose is handled again if
        // the player is still there once the turret is free.
        return;
      }
      if (IsOneOf(currentState, {State::Sleeping, State::HalfAsleep, State::Alert})) {
        SetState(wake, player);
      } else if (currentState == State::Inactive) {
        SetState(State::Showing);
      }
      break;
  }
  currentVecinity = band;
}

void OwlTurretBrain::OnSprint() { OnPlayerSetOff(/*sprinting=*/true); }

void OwlTurretBrain::OnWalk() { OnPlayerSetOff(/*sprinting=*/false); }

// Each start of movement rouses the turret by one step: a sleeper takes one to HalfAsleep, a
// second to Alert, and a third, if a sprint, to Aiming.
void OwlTurretBrain::OnPlayerSetOff(bool sprinting) {
  const Ref<Transform> player = GetPlayerTargetT();
  switch (currentState) {
    case State::Sleeping:
      SetState(State::HalfAsleep, player);
      break;
    case State::HalfAsleep:
      SetState(State::Alert, player);
      break;
    case State::Alert:
      // Only the louder steps of a sprint give the player away to an alert turret.
      if (sprinting) SetState(State::Aiming, player);
      break;
    case State::Scanning:
      if (!_actingStoic) SetState(State::Aiming, player);
      break;
    default:
      break;
  }
}

bool OwlTurretBrain::IsHeadHeld() const { return headObj->isGrabbed; }

void OwlTurretBrain::DropHead() {
  if (IsHeadHeld()) headObj->DropMe();
}

// Turns yaw, face and head spring one frame toward the target and tells whether the sight is on
// it. A held head counts as not aligned, so Aiming then lasts at least the whole of aimTime.
bool OwlTurretBrain::TickBodyMovement() {
  if (IsHeadHeld()) return false;
  const float dt = Time::Delta();
  const Ref<Transform> sight = aimLine->GetTransform();
  Vec3 aimDir = yRotateRoot->GetForward();
  Vec3 yawDir = aimDir;
  if (currentState != State::HalfAsleep) {
    if (currentTarget) {
      aimDir = (currentTarget->GetPosition() - sight->GetPosition()).Normalized();
      yawDir = (currentTarget->GetPosition() - yRotateRoot->GetPosition()).Normalized();
    } else if (currentState == State::Alert) {
      const Vec3 p = GetTransform()->GetPosition();
      // The position in the phase keeps turrets in different places from swaying in step. At half
      // a radian a second a full sway takes about 12.6 seconds.
      const float sway = kIdleSwayDegrees * Math::Sin(p.x + p.z + p.y + 0.5f * VPTimeInfo::Now());
      yawDir = Quat::AngleAxis(sway, Vec3::Up()) * yRotateRoot->GetForward();
    }
    const Ref<Transform> parent = yRotateRoot->GetParent();
    const Vec3 up = parent->GetUp();
    // Signed yaw from the parent's forward, with the part along the parent's up taken out, so a
    // turret mounted on a slope still turns about its own up.
    const float yaw = SignedAngle(parent->GetForward(), ProjectOnPlane(yawDir, up), up);
    workingYrotation = Math::Lerp(workingYrotation, yaw, dt * kTurnRate);
    yRotateRoot->SetLocalRotation(Quat::AngleAxis(workingYrotation, Vec3::Up()));
  }

  faceT->SetLocalPosition(Lerp(faceT->GetLocalPosition(), localFaceTarget, dt * kFaceSlideRate));
  const bool showInsides = faceT->GetLocalPosition().y > kInsidesShownAbove;
  if (insidesParent->IsActiveSelf() != showInsides) insidesParent->SetActive(showInsides);

  const Vec3 right = yRotateRoot->GetRight();
  // Measured from the arm's forward, so the head makes up for the arm as its spring raises or
  // lowers it.
  float pitch =
      SignedAngle(armHinge->GetTransform()->GetForward(), ProjectOnPlane(aimDir, right), right);
  if (currentState == State::HalfAsleep) pitch += eye->GetDozeT() * kDozeNodDegrees;
  workingXrotation = Math::Lerp(workingXrotation, pitch, dt * kTurnRate);
  SetSpringTarget(*headHinge, workingXrotation);
  // Compares with where the sight really points and not with the spring target, because the joint
  // takes time to follow it.
  return Dot(aimDir, sight->GetForward()) > kAlignedDot;
}

Routine OwlTurretBrain::C_Hide() {
  co_yield Wait::NextFrame();
  for (Ref<RigidBody> body : dynamicRBs) {
    if (body) body->SetKinematic(true);
  }
  const Ref<Transform> head = headObj->GetTransform();
  const Ref<Transform> arm = armHinge->GetTransform();
  const Vec3 headStart = head->GetLocalPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [this, head, arm, headStart](float t) {
        const float e = Easing::easeInOutQuad(0.0f, 1.0f, t);
        dynamicT->SetLocalRotation(Quat::AngleAxis(kFoldedTurn * e, Vec3::Up()));
        dynamicT->SetLocalScale(LerpUnclamped(Vec3::One(), kStretchedScale, e));
        arm->SetLocalScale(LerpUnclamped(Vec3::One(), kFoldedArmScale, e));
        head->SetLocalPosition(LerpUnclamped(headStart, kHiddenHead, e));
      },
      0.2f);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        dynamicT->SetLocalScale(
            LerpUnclamped(kStretchedScale, kFoldedScale, Easing::easeInOutQuad(0.0f, 1.0f, t)));
      },
      0.3f);
  // With the handle still active SetState would refuse Inactive and the turret would stay in
  // Hiding.
  stateRoutine = {};
  SetState(State::Inactive);
}

Routine OwlTurretBrain::C_Show() {
  GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretAppear, GetTransform());
  // A turret that started hidden was not folded by C_Hide, so the folded pose is set here before
  // the first wait.
  dynamicT->SetLocalScale(kFoldedScale);
  dynamicT->SetLocalRotation(Quat::AngleAxis(kFoldedTurn, Vec3::Up()));
  co_yield Wait::NextFrame();
  const Ref<Transform> head = headObj->GetTransform();
  const Ref<Transform> arm = armHinge->GetTransform();
  arm->SetLocalScale(kFoldedArmScale);
  arm->SetLocalRotation(Quat::Identity());
  head->SetLocalPosition(kHiddenHead);
  co_yield ZoExtensions::zoTween(
      this,
      [this, head, arm](float t) {
        const float e = Easing::easeInOutQuad(0.0f, 1.0f, t);
        dynamicT->SetLocalScale(LerpUnclamped(kFoldedScale, kStretchedScale, e));
        arm->SetLocalScale(LerpUnclamped(kFoldedArmScale, Vec3::One(), e));
        head->SetLocalPosition(LerpUnclamped(kHiddenHead, kShownHead, e));
      },
      0.3f);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        const float e = Easing::easeInOutQuad(0.0f, 1.0f, t);
        dynamicT->SetLocalRotation(Quat::AngleAxis(kFoldedTurn * (1.0f - e), Vec3::Up()));
        dynamicT->SetLocalScale(LerpUnclamped(kStretchedScale, Vec3::One(), e));
      },
      0.3f);
  dynamicT->GetSceneObject()->SetActive(false);
  for (Ref<RigidBody> body : dynamicRBs) {
    if (body) body->SetKinematic(false);
  }
  dynamicT->GetSceneObject()->SetActive(true);
  headObj->rb->SetLocalCenterOfMass(Vec3::Zero());
  stateRoutine = {};
  // playerVisible is from the last check of the player; an angry turret that already sees the
  // player skips Alert.
  if (angryAtPlayer && currentVecinity != PlayerVecinity::TooFar && playerVisible) {
    SetState(State::Aiming, GetPlayerTargetT());
  } else {
    SetState(State::Alert);
  }
  co_yield Wait::NextFrame();
}

void OwlTurretBrain::EmoteBounce(Emotes emote, Ref<Transform> target, float eyeDuration,
                                 Vec3 position) {
  emoteRoutine.StopIfActive();
  emoteRoutine = GlobalCoroutineContainer::AddThread(
      BounceRoutine(emote, target, eyeDuration, position), this);
}

Routine OwlTurretBrain::BounceRoutine(Emotes emote, Ref<Transform> target, float eyeDuration,
                                      Vec3 position) {
  const EmoteBubble bubble{angerEmote, surpriseEmote, electricEmote};
  bubble.Show(emote);
  if (emote == Emotes::Surprise || emote == Emotes::Electric) {
    const Ref<Transform> face = eye->GetTransform();
    // No target, and a point one unit ahead of the face, so a startled eye stares straight out,
    // while an angry one looks at its target.
    eye->SetState(Look::Surprise, nullptr, face->GetPosition() + face->GetForward(),
                  /*fleeting=*/true, eyeDuration);
  } else if (emote == Emotes::Anger) {
    eye->SetState(Look::Angry, target, position, /*fleeting=*/true, eyeDuration);
  }

  // The rest position from Init is passed and not the present one, so the base's rest does not
  // creep when one bounce cuts off another.
  co_yield C_BounceEmoteBubble(bubble, this, baseRB->GetTransform(), baseRBStartLocalPos,
                               kEmoteBaseHop);
  emoteRoutine = {};
}

}  // namespace vp
