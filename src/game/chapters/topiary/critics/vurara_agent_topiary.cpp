/*
 * Moves a character made of talking balls and changes it between its whole body, a swarm of living
 * ammo balls and nothing. Walking happens in the physics step: `moveTarget` says where to go, and
 * a raycast floor height keeps `jointsCenter` at its waking height above the ground. Bursting,
 * reforming and vanishing are coroutines that share `transformRoutine`; reforming and vanishing
 * stop the one before them, so that two do not handle the same balls. `bodyState` changes only
 * when such a coroutine reaches its end. Collisions and grabs of the balls trigger the barks.
 */
#include "game/chapters/topiary/critics/vurara_agent_topiary.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(VuraraAgentTopiary, Component) {
  VP_FIELDS(dialogueSource, color, jointsCenter, moveSpeed, reachAcceptRadius, ammoSpawnRadius,
            ammoSpawnForce, bc_onPunched, bc_onGrabbed, fx_transformPuff, sfx_popOutBodyBall,
            sfx_popInBodyBall, sfx_disappear, debugTarget, bodyState);
  VP_OPERATIONS(DissolveIntoAmmo, SetAmmoBallsWalkTarget, MoveToDebugTarget, ReformAtDebugTarget);
  VP_OPERATION_AS("ReformCharacter",
                  [](VuraraAgentTopiary& self, Vec3 at) { self.ReformCharacter(at); });
  VP_OPERATION_AS("Disappear", [](VuraraAgentTopiary& self) { self.Disappear(); });
  VP_READOUT("ammoPerTalkerBalls", self.GetAmmoPerTalkerBalls());
}

namespace {

const LayerMask kFloorMask = LayerMask::Of(VuraraAgentTopiary::kFloorLayer);
// The floor is looked for just below the centre, then from high above.
constexpr float kNearRayStart = 0.25f;
constexpr float kNearRayLength = 8.0f;
constexpr float kFarRayStart = 13.0f;
constexpr float kFarRayLength = 25.0f;
constexpr float kReformRayLength = 5.0f;
constexpr uint64_t kRandomSeed = 0x76617a65;  // each critic adds its waking order
/// Metres past which balls are fetched when a reform starts.
constexpr float kFetchFarAtStart = 40.0f;
constexpr float kFetchFarLater = 10.0f;
constexpr float kPunchBarkGap = 1.0f;  ///< seconds
constexpr float kHobble = 0.5f;        ///< m/s either side of the walking speed
constexpr float kHobblePhases = 3.0f;
constexpr float kBallStep = 0.1f;  ///< seconds between bursting balls
constexpr float kSpinSeconds = 3.0f;
constexpr float kSpinTurns = 15.0f;
constexpr float kVanishWait = 4.0f;

// Writes `height` only on a hit, so callers can keep their earlier value when there is no floor.
bool FindFloor(Vec3 from, float length, float& height) {
  const RayHit hit =
      Physics::Raycast(Ray(from, Vec3::Down()), length, kFloorMask, Triggers::Ignore);
  if (hit) height = hit.point.y;
  return static_cast<bool>(hit);
}

}  // namespace

void VuraraAgentTopiary::WhenWoken() {
  // Inactive children are included, so balls that are switched off in the scene are gathered too.
  bodyBalls = FindAllInChildren<CroquetBallTalker>(Search::IncludeInactive);
  for (const Ref<CroquetBallTalker>& ball : bodyBalls) {
    ball->dialogueSource = dialogueSource;
    ball->color = color;
    if (const Ref<ObjectTrigger> relay = ball->FindComponent<ObjectTrigger>()) {
      relay->OnAnyCollision.Add(*this, &VuraraAgentTopiary::OnBallCollision);
    }
    if (const Ref<VPObject> object = ball->FindInParents<VPObject>()) {
      object->onBecomeGrabbed.Add(*this, &VuraraAgentTopiary::OnBallGrabbed);
    }
  }
  ammoBalls = FindAllInChildren<LivingAmmoCroquetBall>(Search::IncludeInactive);
  // The ammo balls wait out of sight until the body bursts.
  for (const Ref<LivingAmmoCroquetBall>& ball : ammoBalls) ball->GetSceneObject()->SetActive(false);
  // Handled apart because the division below would otherwise divide by zero.
  if (bodyBalls.empty()) {
    Log::Warning("{}: no CroquetBallTalker among its children; the character has no body",
                 GetSceneObject()->GetPath());
    ammoPerTalkerBalls = 0;
  } else {
    // Rounds up, so that the shares cover every ammo ball. With 10 ammo balls and 4 body balls the
    // share is (10 + 3) / 4 = 3, and the body balls release 3, 3, 3 and 1.
    ammoPerTalkerBalls =
        static_cast<int>((ammoBalls.size() + bodyBalls.size() - 1) / bodyBalls.size());
  }
  // The height of the centre in its parent's space at waking becomes the height kept above the
  // floor.
  desiredHeightAboveGround =
      jointsCenter ? jointsCenter->GetTransform()->GetLocalPosition().y : 0.0f;
  // The waking order gives each critic its own random stream and hobble, and puts neighbours in
  // that order on alternate frames for the floor raycast. The counter must therefore go up only
  // after these lines.
  randomStream = RandomStream(kRandomSeed + static_cast<uint64_t>(numAgents));
  hobbleOffset = randomStream.Value() * kHobblePhases;
  raycastFrameOffset = numAgents % 2;
  numAgents += 1;
}

void VuraraAgentTopiary::WhenStarted() { UpdateFloorHeight(); }

void VuraraAgentTopiary::UpdateFloorHeight() {
  if (!jointsCenter) return;
  const Vec3 centre = jointsCenter->GetPosition();
  float height = 0.0f;
  // The near ray starts 0.25 m above the centre and reaches 7.75 m below it, which keeps it under
  // most overhangs. Only if it misses does the far ray start 13 m up and reach 12 m below. When
  // both miss, the last known height stays.
  if (FindFloor(centre + Vec3::Up() * kNearRayStart, kNearRayLength, height) ||
      FindFloor(centre + Vec3::Up() * kFarRayStart, kFarRayLength, height)) {
    lastFloorYPos = height;
  }
}

float VuraraAgentTopiary::GetSqrDistToTarget() const {
  Vec3 target = moveTarget.GetPosition();
  // The target's own height is replaced by the height at which the centre travels, so a target on
  // the ground or in the air can still be reached.
  target.y = lastFloorYPos + desiredHeightAboveGround;
  return DistanceSquared(jointsCenter->GetPosition(), target);
}

bool VuraraAgentTopiary::HasArrivedAtTarget() const {
  return GetSqrDistToTarget() < reachAcceptRadius * reachAcceptRadius;
}

void VuraraAgentTopiary::EveryPhysicsStep() {
  if (!jointsCenter || !moveTarget.IsSetAndValid()) return;
  if (Time::FrameCount() % 2 == raycastFrameOffset) UpdateFloorHeight();
  // Before the floor is known the distance is not a number, and the character stays put.
  if (!(GetSqrDistToTarget() >= 0.0001f)) return;
  // The speed swings by 0.5 m/s once a second, so a walking speed of 3.5 varies from 3 to 4. A
  // `moveSpeed` below 0.5 would make it dip under zero.
  const float speed = moveSpeed + kHobble * Math::Sin(Math::kTwoPi * (Time::Now() + hobbleOffset));
  Vec3 next = MoveTowards(jointsCenter->GetPosition(), moveTarget.GetPosition(),
                          speed * Time::GetPhysicsStep());
  // Overwrites the height from the step above, so the character follows the floor and not the
  // target's height.
  next.y = lastFloorYPos + desiredHeightAboveGround;
  jointsCenter->MovePosition(next);
}

void VuraraAgentTopiary::EveryFrame() {
  // The balls have no update of their own here; the character steps each one, every frame.
  for (const Ref<CroquetBallTalker>& ball : bodyBalls) {
    if (ball) ball->Step();
  }
}

// --- Walking ---

RoutineHandle VuraraAgentTopiary::FollowPath(Ref<WaypointPath> path) {
  return GlobalCoroutineContainer::AddThread(C_FollowPath(path), this);
}

Routine VuraraAgentTopiary::C_FollowPath(Ref<WaypointPath> path) {
  if (!path) co_return;
  for (const Ref<Transform>& point : path->points) {
    if (!point) continue;
    // Takes the point's position once; a waypoint that moves later is not followed.
    moveTarget = VPSpatialTarget(point->GetPosition());
    // Arrival is measured against `moveTarget`, so if something else sets a new target during the
    // walk, the path waits for that one to be reached.
    co_yield Wait::NextFrame();
    while (!HasArrivedAtTarget()) co_yield Wait::NextFrame();
  }
}

void VuraraAgentTopiary::SetAmmoBallsWalkTarget(Vec3 targetPos, bool shouldUsePersonalOffset) {
  for (const Ref<LivingAmmoCroquetBall>& ball : ammoBalls) {
    if (ball) ball->GoToCustomTarget(targetPos, shouldUsePersonalOffset);
  }
}

void VuraraAgentTopiary::MoveToDebugTarget() {
  if (debugTarget) moveTarget = VPSpatialTarget(debugTarget);
}

void VuraraAgentTopiary::ReformAtDebugTarget() {
  if (debugTarget) ReformCharacter(debugTarget->GetPosition());
}

// --- Barks ---

void VuraraAgentTopiary::OnBallCollision(ObjectTrigger& /*reporter*/, const Collision& collision,
                                         ObjectTrigger::ImpactType /*collisionType*/) {
  // At most one punch counts per second, which keeps the several contacts of one blow from each
  // counting.
  if (Time::Now() - lastPunchTimestamp <= kPunchBarkGap) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !collision.collider) return;
  const Ref<PlugGun> glove = mech->ColliderToTool<PlugGun>(collision.collider);
  if (!glove) return;
  const PlugGun::PlugState state = glove->GetPlugState();
  // Only a glove in flight, out or back, is a punch; touching the balls with a resting one is not.
  if (state != PlugGun::PlugState::Fired && state != PlugGun::PlugState::Retracting) return;
  // Set even if a bark is still playing and no new one starts, so the pause runs from the last
  // counted punch.
  lastPunchTimestamp = Time::Now();
  if (bc_onPunched && !barkPlayer.IsAnyPlaying()) barkPlayer.TryInterrupt(bc_onPunched);
}

void VuraraAgentTopiary::OnBallGrabbed() {
  if (bc_onGrabbed && !barkPlayer.IsAnyPlaying()) barkPlayer.TryInterrupt(bc_onGrabbed);
}

// --- Bursting and gathering ---

void VuraraAgentTopiary::Puff(Vec3 where, int particles) {
  // One particle system serves all puffs and is moved to each place before it emits.
  if (!fx_transformPuff) return;
  fx_transformPuff->GetTransform()->SetPosition(where);
  fx_transformPuff->Emit(particles);
}

void VuraraAgentTopiary::DissolveIntoAmmo() {
  if (bodyState == BodyState::DissolvedIntoAmmo) return;
  transformRoutine = GlobalCoroutineContainer::AddThread(C_DissolveIntoAmmo(), this);
}

Routine VuraraAgentTopiary::C_DissolveIntoAmmo() {
  // Runs on across all body balls, so no ammo ball is released twice.
  size_t ammoIndex = 0;
  for (const Ref<CroquetBallTalker>& ball : bodyBalls) {
    if (!ball) continue;
    const Vec3 at = ball->GetTransform()->GetPosition();
    Puff(at, 1);
    if (sfx_popOutBodyBall) sfx_popOutBodyBall->PlayEvent(at, VPSpaces::World);
    for (int n = 0; n < ammoPerTalkerBalls && ammoIndex < ammoBalls.size(); ++n, ++ammoIndex) {
      const Ref<LivingAmmoCroquetBall>& ammo = ammoBalls[ammoIndex];
      if (!ammo) continue;
      ammo->GetSceneObject()->SetActive(true);
      // Scatters the ammo around the body ball, at most `ammoSpawnRadius` away. The blast below
      // reaches twice as far, so each one lies within it.
      const Vec3 place = at + randomStream.InUnitSphere() * ammoSpawnRadius;
      ammo->GetTransform()->SetPosition(place);
      if (ammo->rb) {
        // The rigid body gets the same place as the transform before the force is applied, because
        // the blast is worked out from where the body is.
        ammo->rb->SetPosition(place);
        ammo->rb->AddExplosionForce(ammoSpawnForce, at, 2.0f * ammoSpawnRadius, 3.0f,
                                    ForceKind::Impulse);
      }
      ammo->Initialize();
    }
    // The body ball goes only after its ammo is out; then comes a pause of 0.1 seconds, so ten
    // balls burst in about a second.
    ball->GetSceneObject()->SetActive(false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBallStep, this);
  }
  bodyState = BodyState::DissolvedIntoAmmo;
}

void VuraraAgentTopiary::ReformCharacter(Vec3 reformPosition) {
  // Stops a burst or an earlier reform that is still running, since it would go on switching the
  // same balls on and off.
  transformRoutine.StopIfActive();
  transformRoutine = GlobalCoroutineContainer::AddThread(C_ReformCharacter(reformPosition), this);
}

// Brings back balls that could not walk to the reference point in good time: those switched off,
// and those farther away than the threshold.
void VuraraAgentTopiary::TeleportOutOfRangeBalls(Vec3 referencePos, float distThreshold) {
  for (const Ref<LivingAmmoCroquetBall>& ball : ammoBalls) {
    if (!ball) continue;
    const Ref<VPObject> object = ball->GetBaseObjSafe();
    // A ball in the vacuum or its hose is left where it is.
    if (object && object->inVacOrVacHose) continue;
    // A ball that is inside something is not switched on here, though it is still fetched when it
    // is too far away.
    const bool inside = object && object->isInside;
    if (!ball->GetSceneObject()->IsActiveSelf() && !inside) {
      ball->GetSceneObject()->SetActive(true);
      ball->MoveToDiscreetCatchup();
    } else if (Distance(ball->GetTransform()->GetPosition(), referencePos) > distThreshold) {
      ball->MoveToDiscreetCatchup();
    }
  }
}

void VuraraAgentTopiary::ReformNextBodyBall(size_t& next) {
  if (next >= bodyBalls.size()) return;
  const Ref<CroquetBallTalker>& ball = bodyBalls[next];
  // Moves on before the null test, so a missing ball is passed over and the loops that count up to
  // the last one still end.
  next += 1;
  if (!ball) return;
  ball->GetSceneObject()->SetActive(true);
  const Vec3 at = ball->GetTransform()->GetPosition();
  Puff(at, 8);
  if (sfx_popInBodyBall) sfx_popInBodyBall->PlayEvent(at, VPSpaces::World);
  // The ammo balls that paid for this body ball disappear as it pops in; the list is then emptied
  // for the next one.
  for (const Ref<LivingAmmoCroquetBall>& returned : returnedAmmoBalls) {
    if (returned) returned->GetSceneObject()->SetActive(false);
  }
  returnedAmmoBalls.clear();
}

Routine VuraraAgentTopiary::C_ReformCharacter(Vec3 reformPosition) {
  // With no target `EveryPhysicsStep` does nothing, so the centre stays where it is placed below.
  moveTarget = VPSpatialTarget::None;
  float floor = 0.0f;
  // Drops the point to the floor if there is one within reach; otherwise the given height is used.
  if (FindFloor(reformPosition + Vec3::Up() * kNearRayStart, kReformRayLength, floor)) {
    reformPosition.y = floor;
  }
  if (jointsCenter) {
    const Vec3 centre = reformPosition + Vec3::Up() * desiredHeightAboveGround;
    jointsCenter->SetPosition(centre);
    jointsCenter->GetTransform()->SetPosition(centre);
  }
  SetAmmoBallsWalkTarget(reformPosition, false);
  TeleportOutOfRangeBalls(reformPosition, kFetchFarAtStart);

  const float started = Time::Now();
  size_t next = 0;
  bool fetchedLate = false;
  while (next < bodyBalls.size() && Time::Now() - started < kReformGiveUpTime) {
    // Stragglers get a second fetch, once, and this time from 10 m away instead of 40.
    if (!fetchedLate && Time::Now() - started >= kReformFetchTime) {
      fetchedLate = true;
      TeleportOutOfRangeBalls(reformPosition, kFetchFarLater);
    }
    size_t outstanding = 0;
    for (const Ref<LivingAmmoCroquetBall>& ball : ammoBalls) {
      if (!ball || !ball->GetSceneObject()->IsActiveSelf()) continue;
      // A ball already counted for the next body ball must not be counted again while it waits.
      if (std::ranges::find(returnedAmmoBalls, ball) != returnedAmmoBalls.end()) continue;
      ++outstanding;
      Vec3 offset = ball->GetTransform()->GetPosition() - reformPosition;
      // Only the distance along the ground counts, so a ball that bounces or lies on others still
      // arrives.
      offset.y = 0.0f;
      if (offset.LengthSquared() >= kReturnRadiusSqr) continue;
      returnedAmmoBalls.push_back(ball);
      // The list is emptied after each body ball, so its size climbs from zero to the share again.
      // With a share of 3, every third arrival brings back one ball.
      if (static_cast<int>(returnedAmmoBalls.size()) == ammoPerTalkerBalls)
        ReformNextBodyBall(next);
    }
    // The last body balls reform with fewer balls, or none once none is out any more.
    if (outstanding == returnedAmmoBalls.size()) ReformNextBodyBall(next);
    co_yield Wait::NextFrame();
  }

  // If time ran out with body balls missing, all ammo still active is collected wherever it is, so
  // that the next body ball to reform switches it off. The remaining body balls then appear at
  // once.
  returnedAmmoBalls.clear();
  for (const Ref<LivingAmmoCroquetBall>& ball : ammoBalls) {
    if (ball && ball->GetSceneObject()->IsActiveSelf()) returnedAmmoBalls.push_back(ball);
  }
  while (next < bodyBalls.size()) ReformNextBodyBall(next);
  bodyState = BodyState::FormedCharacter;
}

RoutineHandle VuraraAgentTopiary::Disappear() {
  transformRoutine.StopIfActive();
  transformRoutine = GlobalCoroutineContainer::AddThread(C_Disappear(), this);
  // Hands back the routine so that a caller can wait for the end of the vanishing.
  return transformRoutine;
}

Routine VuraraAgentTopiary::C_Disappear() {
  const Quat startRotation = jointsCenter ? jointsCenter->GetRotation() : Quat::Identity();
  std::vector<Vec3> startScales;
  for (const Ref<CroquetBallTalker>& ball : bodyBalls) {
    // A missing ball still gets an entry, which keeps the indices of the two lists equal.
    startScales.push_back(ball ? ball->GetTransform()->GetLocalScale() : Vec3::One());
  }
  const Ref<VuraraAgentTopiary> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, startRotation, startScales](float t) {
        if (!self) return;
        if (self->jointsCenter) {
          // The square makes the spin start slowly and speed up. Halfway through, t * t is 0.25:
          // the body has made 3.75 of its 15 turns and the balls are at three quarters of their
          // size. At the end their scale is zero.
          const Quat spin = Quat::AngleAxis(t * t * kSpinTurns * 360.0f, Vec3::Up());
          self->jointsCenter->MoveRotation(spin * startRotation);
        }
        for (size_t i = 0; i < self->bodyBalls.size(); ++i) {
          if (self->bodyBalls[i]) {
            self->bodyBalls[i]->GetTransform()->SetLocalScale(startScales[i] * (1.0f - t * t));
          }
        }
      },
      kSpinSeconds);
  const Vec3 at = jointsCenter ? jointsCenter->GetPosition() : GetTransform()->GetPosition();
  Puff(at, 5);
  if (sfx_disappear) sfx_disappear->PlayEvent(at, VPSpaces::World);
  // The balls are already shrunk to nothing; the object itself stays active 4 seconds longer,
  // after the puff and the sound have started.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVanishWait, this);
  // The state first: the routine pauses with its object.
  bodyState = BodyState::Disappeared;
  GetSceneObject()->SetActive(false);
}

}  // namespace vp
