/*
 * Runs one acolyte as a small state machine whose current state decides whether the mouth counts
 * as open. A scoop entering the acolyte's own volume opens the mouth, which switches on
 * icecreamTrigger; the events of that trigger then lead to a slurp, to elevation or to disgust. A
 * scoop leaving the volume closes the mouth again. Timed steps run as coroutines in the
 * GlobalCoroutineContainer. canEatIceCream gates the reaction to scoops; it is cleared here during
 * disgust and written from outside by the group controller during a sung phrase.
 */
#include "game/characters/acolytes/acolyte_controller.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/characters/acolytes/ice_cream_trigger_acolyte.h"
#include "game/devtools/visualizers/debug_transform_visualizer.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

// These strings have to match the trigger names in the animator, because SetAnimation reaches the
// animations through them alone.
constexpr NameHash kIdle = "Idle";
constexpr NameHash kStomp = "Stomp";
constexpr NameHash kTongueOut = "TongueOut";
constexpr NameHash kSwallow = "Swallow";
constexpr NameHash kWalking = "Walking";
constexpr NameHash kTongueWag = "TongueWag";
constexpr NameHash kTongueWagClose = "TongueWagClose";
constexpr NameHash kFlying = "Flying";
constexpr NameHash kLanding = "Landing";

void PlayAttached(Object& owner, ParticleTypes type, Ref<Transform> where) {
  VPParticleManager::PlayParticle(owner, type, where, VPSpaces::World, 1.0f, 1.0f, {}, false);
}

}  // namespace

VP_DESCRIBE(AcolyteController, Component) {
  VP_FIELDS(glitchTime, hasBeenElevatedEvent, mouthHasClosed, mouthHasOpened, iceCreamNear,
            maxAmmountOfIceCream, animator, delayRangeForTurning, icecreamTrigger, heartsPos,
            holySound, slurpSound, npcAcolyte, glitchMaterial, ogMatrial, canEatIceCream,
            cantEatIceCreamBarks, hitListener, AcolyteGotHit, sphereRadious);
  VP_OPERATIONS(OpenMouth, CloseMouth, HitByRayCast, CloseByRayCast, CloseMouthAfterSeconds,
                MoveWaypoint, TryBark, IceCreamNearGroup);
  VP_READOUT("state", self.currState);
}

// Each Add here needs its matching Remove in WhenDisabled, or a disabled acolyte would go on
// answering its mouth and its hit listener.
void AcolyteController::WhenEnabled() {
  if (icecreamTrigger) {
    icecreamTrigger->scoopInTrigger.Add(*this, &AcolyteController::ScoopInTrigger);
    icecreamTrigger->bothInTrigger.Add(*this, &AcolyteController::IceCreamandConeInTrigger);
    icecreamTrigger->vpOInMouth.Add(*this, &AcolyteController::VPObjectInMouth);
    icecreamTrigger->puppetGooInMouth.Add(*this, &AcolyteController::PuppetGooInMouth);
  }
  if (hitListener) hitListener->OnVPObjectCollision.Add(*this, &AcolyteController::GotHit);
}

void AcolyteController::WhenDisabled() {
  if (icecreamTrigger) {
    icecreamTrigger->scoopInTrigger.Remove(*this, &AcolyteController::ScoopInTrigger);
    icecreamTrigger->bothInTrigger.Remove(*this, &AcolyteController::IceCreamandConeInTrigger);
    icecreamTrigger->vpOInMouth.Remove(*this, &AcolyteController::VPObjectInMouth);
    icecreamTrigger->puppetGooInMouth.Remove(*this, &AcolyteController::PuppetGooInMouth);
  }
  if (hitListener) hitListener->OnVPObjectCollision.Remove(*this, &AcolyteController::GotHit);
}

void AcolyteController::WhenStarted() {
  // Replaces the initial None, so that GetState reports a real pose from here on.
  SetAnimation(AcolyteState::Idle);
  // The mouth notices nothing until OpenMouth switches its trigger on.
  icecreamTrigger->GetSceneObject()->SetActive(false);
  shoeMeshRenderer = FindAllInChildren<MeshRenderer>();
  if (cantEatIceCreamBarks) {
    cantEatIceCreamInstance = std::make_shared<VPBarkContainerInstance>(cantEatIceCreamBarks);
  }
  // The buffer needs its size before the first search: CheckingNearByAcolytes hands it to the
  // physics query and then indexes it up to the returned count.
  nearbyBuffer.resize(k_nearbySearchCapacity);
}

// Sets the animator's trigger and currState together, so the two stay in step for OpenMouth and
// CloseMouth, which decide by currState. Asking for the current state again is not filtered out;
// the trigger is set once more.
void AcolyteController::SetAnimation(AcolyteState state) {
  NameHash trigger = kIdle;
  switch (state) {
    case AcolyteState::Idle:
      trigger = kIdle;
      break;
    case AcolyteState::Stomp:
      trigger = kStomp;
      break;
    case AcolyteState::TongueOut:
      // Opening and swallowing cancel each other's trigger. Without this, a swallow still waiting
      // in the animator could shut a mouth that has just been opened, and the other way round.
      animator->ResetTrigger(kSwallow);
      trigger = kTongueOut;
      break;
    case AcolyteState::Swallow:
      animator->ResetTrigger(kTongueOut);
      trigger = kSwallow;
      break;
    case AcolyteState::Walking:
      trigger = kWalking;
      break;
    case AcolyteState::TongueWag:
      trigger = kTongueWag;
      break;
    case AcolyteState::TongueWagClose:
      trigger = kTongueWagClose;
      break;
    case AcolyteState::Flying:
      trigger = kFlying;
      break;
    case AcolyteState::Landing:
      trigger = kLanding;
      break;
    default:
      // Leaves before the trigger is set, so neither the animator nor currState changes.
      return;
  }
  animator->SetTrigger(trigger);
  currState = state;
}

void AcolyteController::TurningToLookAt(Ref<Transform> lookAt, float /*timeToLook*/) {
  // An earlier delayed look is left to run: whichever ends last decides.
  lookingRoutine = GlobalCoroutineContainer::AddThread(DelayedLooking(lookAt), this);
}

Routine AcolyteController::DelayedLooking(Ref<Transform> lookAt) {
  NpcAttentionController& attention = *npcAcolyte->locomotion->GetLookAt();
  attention.ClearTarget();
  // The random wait keeps a group from turning as one. With the default range of 0 to 1.5, one
  // acolyte may draw 0.4 and turn after 0.4 s while its neighbour draws 1.2 and follows 0.8 s
  // later.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
      Random::Range(delayRangeForTurning.x, delayRangeForTurning.y), this);
  attention.SetTarget(lookAt);
}

// Does nothing when the tongue is already out, so callers may repeat it every physics step and
// mouthHasOpened is still raised once per opening.
void AcolyteController::OpenMouth() {
  if (currState == AcolyteState::TongueOut) return;
  SetAnimation(AcolyteState::TongueOut);
  icecreamTrigger->GetSceneObject()->SetActive(true);
  mouthHasOpened.Raise(*this);
}

// Only TongueOut counts as open. In any other state the call leaves the animation, the mouth
// trigger and the event alone.
void AcolyteController::CloseMouth() {
  if (currState != AcolyteState::TongueOut) return;
  SetAnimation(AcolyteState::Swallow);
  icecreamTrigger->GetSceneObject()->SetActive(false);
  mouthHasClosed.Raise(*this);
}

RoutineHandle AcolyteController::CloseMouthAfterSeconds(float sec) {
  return GlobalCoroutineContainer::AddThread(CloseMouthAfter(sec), this);
}

// The state is judged when the wait ends, not when it begins: a mouth closed in the meantime is
// left as it is, while one closed and opened again is closed by this older timer.
Routine AcolyteController::CloseMouthAfter(float sec) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  CloseMouth();
}

// Starts the walk but not the walking animation, which the caller sets beforehand. With two paths,
// 0 and 1 are accepted, while 2 or -1 logs an error and the acolyte stays put.
void AcolyteController::MoveWaypoint(int whichWayPoints) {
  const auto& paths = npcAcolyte->_WayPointPaths;
  if (whichWayPoints < 0 || whichWayPoints >= std::ssize(paths) || !paths[whichWayPoints]) {
    Log::Error("{}: AcolyteNPC._WayPointPaths has no path {}", GetLabel(), whichWayPoints);
    return;
  }
  const Ref<AcolyteController> self = this;
  npcAcolyte->locomotion->AssignWaypointPathTask(
      paths[whichWayPoints], false, [self](bool) { self->SetAnimation(AcolyteState::Idle); });
}

void AcolyteController::TryBark(Ref<VPBarkContainer> barks) {
  if (!barks) return;
  // Each call makes a new instance, and the member keeps it alive after the call returns.
  triedBarkInstance = std::make_shared<VPBarkContainerInstance>(barks);
  triedBarkInstance->TryInterrupt(false, false);
}

void AcolyteController::WhenTriggerEntered(Collider& other) {
  const Ref<IceCream> scoop = other.FindInParents<IceCream>();
  if (!scoop) return;
  if (canEatIceCream) {
    // The search has to come first, because LookAllNearbyAt works from the list it fills.
    CheckingNearByAcolytes();
    LookAllNearbyAt(scoop->GetTransform());
    OpenMouth();
  } else if (cantEatIceCreamInstance && !playingCantIceCream) {
    cantEatRoutine = GlobalCoroutineContainer::AddThread(CanTryToGiveIceCream(), this);
  }
}

void AcolyteController::WhenTriggerExited(Collider& other) {
  if (other.FindInParents<IceCream>()) {
    CloseMouth();
    // No new search is made here: the acolytes found when a scoop last came in are the ones that
    // turn back to the mech.
    if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) LookAllNearbyAt(mech->motionRoot);
  }
  if (other.FindInParents<PuppetProjectile>()) {
    if (const Ref<RigidBody> body = other.GetBody()) {
      // The explosion is called on the goo that sits beside the rigid body, so goo whose collider
      // has no body is left alone.
      if (const Ref<PuppetProjectile> goo = body->FindComponent<PuppetProjectile>()) {
        goo->ExplodeAndDespawn(false);
      }
    }
  }
}

// An acolyte listed twice starts two delayed looks at the same target, so duplicates change only
// the timing. Entries may have gone since the search, hence the check.
void AcolyteController::LookAllNearbyAt(Ref<Transform> lookAt) {
  for (const Ref<AcolyteController> acolyte : nearByAcolytes) {
    if (acolyte) acolyte->TurningToLookAt(lookAt, 100.0f);
  }
}

void AcolyteController::CheckingNearByAcolytes() {
  nearByAcolytes.clear();
  const int found =
      Physics::OverlapSphere(GetTransform()->GetPosition(), sphereRadious->radius, nearbyBuffer);
  for (int i = 0; i < found; ++i) {
    // The query returns colliders, not acolytes, so one acolyte with three colliders inside the
    // sphere is added three times.
    if (const Ref<AcolyteController> acolyte =
            nearbyBuffer[i]->FindInParents<AcolyteController>()) {
      nearByAcolytes.push_back(acolyte);
    }
  }
}

Routine AcolyteController::CanTryToGiveIceCream() {
  cantEatIceCreamInstance->TryInterrupt(false, false, false);
  // Locks the bark for k_cantEatBarkLock seconds. With 5 s, a scoop refused at 0 s barks, one at 3
  // s is met with silence, and one at 6 s barks again.
  playingCantIceCream = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_cantEatBarkLock, this);
  playingCantIceCream = false;
}

void AcolyteController::ScoopInTrigger(int count) {
  if (canEatIceCream) IceCreamTrigger(count);
}

// Unlike a lone scoop, this goes on to IceCreamTrigger whatever canEatIceCream says.
void AcolyteController::IceCreamandConeInTrigger(int count) { IceCreamTrigger(count); }

void AcolyteController::IceCreamTrigger(int count) {
  // With the default maximum of 5, counts up to 4 give the slurp, hearts and pop, and a count of 5
  // elevates the acolyte without them.
  if (count >= maxAmmountOfIceCream) {
    AcolyteHasElevated();
    return;
  }
  slurpSound->PlayOnSelf();
  PlayAttached(*this, ParticleTypes::Hearts, heartsPos);
  PlayAttached(*this, ParticleTypes::Pop, heartsPos);
  SetAnimation(AcolyteState::TongueOut);
}

void AcolyteController::AcolyteHasElevated() {
  // Stops a timer still running, which would otherwise put the normal material back too early.
  // Elevated at 0 s and again at 1 s with a glitchTime of 1.5, the acolyte glitches until 2.5 s,
  // not 1.5 s.
  materialRoutine.StopIfActive();
  materialRoutine = GlobalCoroutineContainer::AddThread(MaterialChangeTimer(glitchTime), this);
  if (holySound) holySound->PlayOnSelf();
  // Raised before the swallow, so listeners still see the earlier state, and an animation they set
  // is followed at once by Swallow.
  hasBeenElevatedEvent.Raise(*this);
  // The mouth trigger stays on, and a later OpenMouth opens the mouth again.
  SetAnimation(AcolyteState::Swallow);
}

Routine AcolyteController::MaterialChangeTimer(float seconds) {
  for (const Ref<MeshRenderer> renderer : shoeMeshRenderer) {
    VPMaterialManagerExtensions::SetBaseMaterial(renderer, glitchMaterial);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  for (const Ref<MeshRenderer> renderer : shoeMeshRenderer) {
    VPMaterialManagerExtensions::SetBaseMaterial(renderer, ogMatrial);
  }
}

void AcolyteController::VPObjectInMouth(VPObject& object) {
  DoesNotLikeThis(object.GetTransform(), false);
}

void AcolyteController::PuppetGooInMouth(PuppetProjectile& projectile) {
  DoesNotLikeThis(projectile.GetTransform(), true);
}

// Shared by ordinary objects and puppet goo; goo only adds its own burst.
void AcolyteController::DoesNotLikeThis(Ref<Transform> where, bool goo) {
  slurpSound->PlayOnSelf();
  if (goo) PlayAttached(*this, ParticleTypes::GooSplitBurst, where);
  PlayAttached(*this, ParticleTypes::Sparks, where);
  PlayAttached(*this, ParticleTypes::Sweat, where);
  // Restarts the disgust from the beginning. Left running, the earlier sequence would set
  // canEatIceCream again while the new one is still wagging its tongue.
  dislikeRoutine.StopIfActive();
  dislikeRoutine = GlobalCoroutineContainer::AddThread(DislikeAnimationSequence(), this);
}

Routine AcolyteController::DislikeAnimationSequence() {
  canEatIceCream = false;
  SetAnimation(AcolyteState::TongueWag);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_dislikeDuration, this);
  SetAnimation(AcolyteState::TongueWagClose);
  // Scoops are accepted again only after the closing animation has been triggered,
  // k_dislikeDuration after the disgust began.
  canEatIceCream = true;
}

// Passes the acolyte along with the object, so one listener can serve a whole group; the kind of
// impact is dropped.
void AcolyteController::GotHit(VPObject& object, ObjectTrigger::ImpactType /*impact*/) {
  AcolyteGotHit.Raise(*this, object);
}

}  // namespace vp
