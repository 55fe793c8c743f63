/*
 * Lets a sculpture's body gather nearby objects and its hands throw them. Each frame the body
 * lists the objects in reach, pulls them to its centre and ties each arrival on with a breakable
 * spring; DetachingFromVobbin, added beside the spring, reports a break back to the body. A hand
 * takes a tied object by pointing that same spring at itself, and raises its grabbed event with
 * false on taking and true on throwing. The body listens to that event, and the isGlitchable flag
 * keeps tied objects out of the next search.
 */
#include "game/enemies/sculptures/parts/sculpture_attachments.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_collision.h"

namespace vp {
namespace {

void IgnoreBetween(const VPObject& a, const VPObject& b) {
  for (Ref<Collider> first : a.colliders) {
    for (Ref<Collider> second : b.colliders) {
      if (first && second) Physics::IgnoreCollision(*first, *second);
    }
  }
}

void IgnoreWith(const VPObject& object, Ref<Collider> collider) {
  if (!collider) return;
  for (Ref<Collider> own : object.colliders) {
    if (own) Physics::IgnoreCollision(*own, *collider);
  }
}

}  // namespace

VP_DESCRIBE(AttachingToSculpture, Component) {
  VP_FIELDS(speedToAttach, levelCompress, compressThreshold, maxAttached, sphereOverlapRadious,
            attachingBreakForce, vPObjectWasAttachedEvent, hands, vPObjectFellOffEvent);
  VP_READOUT("attached", static_cast<int>(self.GetAlreadyAttached().size()));
}

VP_DESCRIBE(DetachingFromVobbin, Component) {}

VP_DESCRIBE(SculptureHandGrabVPObjects, Component) {
  VP_FIELDS(vPObjectWasGrabbedEvent, vPObjectWasDroppedEvent, refHoldObj, pickSpeed, throwForce,
            throwTrigger, lerpCurve, lerpTime, armCurve, grabRef, vpBossItems);
  VP_OPERATIONS(ThrowObject);
  VP_READOUT("hasObject", self._hasObject);
}

// ----------------------------------------------------------------------------------------------
// Attaching

void AttachingToSculpture::WhenWoken() {
  attachedPossible.clear();
  alreadyAttached.clear();
}

void AttachingToSculpture::WhenStarted() {
  disCol = GetSceneObject()->FindComponent<Collider>();
  attachedBody = GetSceneObject()->FindComponent<RigidBody>();
  for (Ref<VPObject> hand : hands) {
    if (hand) IgnoreWith(*hand, disCol);
  }
}

void AttachingToSculpture::WhenEnabled() {
  for (Ref<VPObject> hand : hands) {
    const Ref<SculptureHandGrabVPObjects> grab =
        hand ? hand->GetSceneObject()->FindComponent<SculptureHandGrabVPObjects>() : nullptr;
    if (!grab) continue;
    // Remembers exactly the hands subscribed to, so WhenDisabled unsubscribes from those even if
    // the public `hands` list has changed since.
    attachedHandObj.push_back(grab);
    grab->vPObjectWasGrabbedEvent.AddUnique(*this, &AttachingToSculpture::OnHandGrabbed);
  }
}

void AttachingToSculpture::WhenDisabled() {
  for (Ref<SculptureHandGrabVPObjects> grab : attachedHandObj) {
    if (grab) grab->vPObjectWasGrabbedEvent.Remove(*this, &AttachingToSculpture::OnHandGrabbed);
  }
  attachedHandObj.clear();
}

void AttachingToSculpture::EveryFrame() {
  // The search comes first because Attaching works on the list it rebuilds; an object that has
  // left the sphere is no longer pulled.
  AttachWithSphereOverlap();
  Attaching(attachedPossible);
}

void AttachingToSculpture::AttachWithSphereOverlap() {
  attachedPossible.clear();
  // The span must fit overlapBuffer, so a setting of 100 becomes 64 and a negative one becomes 0.
  // The limit counts colliders, not objects: one object with three colliders can use three of 15
  // places.
  const int limit = std::clamp(maxAttached, 0, kBufferSize);
  const int found = Physics::OverlapSphere(GetTransform()->GetPosition(), sphereOverlapRadious,
                                           std::span(overlapBuffer.data(), limit));
  for (int i = 0; i < found; ++i) {
    const Ref<VPObject> object = VPObject::TryGetObjectByCollider(overlapBuffer[i]);
    if (!object || !object->isGlitchable) continue;
    if (std::ranges::count(alreadyAttached, object) ||
        std::ranges::count(attachedPossible, object)) {
      continue;
    }
    const Ref<SceneObject> owner = object->GetSceneObject();
    // Hands are objects too, and must not be pulled into a body. The next check leaves out
    // whatever hangs under a PlugCollision, inactive parents included.
    if (owner->FindComponent<SculptureHandGrabVPObjects>()) continue;
    if (owner->FindInParents<PlugCollision>(Search::IncludeInactive)) continue;
    attachedPossible.push_back(object);
    IgnoreWith(*object, disCol);
  }
}

void AttachingToSculpture::Attaching(std::vector<Ref<VPObject>>& listPossibleObjects) {
  const Vec3 center = GetTransform()->GetPosition();
  // Attaching takes the object off the list.
  const std::vector<Ref<VPObject>> candidates = listPossibleObjects;
  for (Ref<VPObject> object : candidates) {
    if (!object) continue;
    const Ref<Transform> moved = object->GetTransform();
    // At 5 metres per second and a frame of 0.02 s this moves the object 0.1 m; MoveTowards stops
    // at the centre rather than passing it.
    moved->SetPosition(MoveTowards(moved->GetPosition(), center, speedToAttach * Time::Delta()));
    const float distance = Distance(moved->GetPosition(), center);
    // With the default 0.1 and 0.5, distances from 0 up to about 0.6 m count as arrived: 0.6
    // differs from 0.1 by 0.5, and 0 differs by only 0.1.
    if (FastApproximately(distance, levelCompress, compressThreshold)) AttachWithSpring(object);
  }
}

void AttachingToSculpture::AttachWithSpring(Ref<VPObject> vPObject) {
  const Ref<SceneObject> owner = vPObject->GetSceneObject();
  // One spring per object: an object that already has one, even from another sculpture, is left as
  // it is.
  if (owner->FindComponent<SpringJoint>()) return;
  const Ref<SpringJoint> spring = owner->AddComponent<SpringJoint>();
  spring->SetConnectedBody(attachedBody);
  spring->SetAutoConnectedAnchor(true);
  spring->spring = kSpring;
  spring->damper = kDamper;
  spring->SetBreakForce(attachingBreakForce);
  owner->AddComponent<DetachingFromVobbin>()->attachedBy = this;
  // Makes AttachWithSphereOverlap pass the object over, on this sculpture and on others, until
  // Detaching or ThrowObject sets the flag back.
  vPObject->isGlitchable = false;
  alreadyAttached.push_back(vPObject);
  std::erase(attachedPossible, vPObject);
  vPObjectWasAttachedEvent.Raise(alreadyAttached);
}

std::vector<Ref<VPObject>>* AttachingToSculpture::GiveAttachedList() {
  return alreadyAttached.empty() ? nullptr : &alreadyAttached;
}

void AttachingToSculpture::Detaching(Ref<VPObject> vPObject) {
  vPObjectFellOffEvent.Raise(vPObject, alreadyAttached);
  if (!std::ranges::count(alreadyAttached, vPObject)) return;
  std::erase(alreadyAttached, vPObject);
  if (vPObject) {
    vPObject->isGlitchable = true;
    vPObject->isConsumable = true;
  }
}

void AttachingToSculpture::OnHandGrabbed(Ref<VPObject> object, bool wasThrown) {
  // A plain grab keeps the object listed, since it still hangs on its spring; a throw ends that.
  if (wasThrown) std::erase(alreadyAttached, object);
}

// ----------------------------------------------------------------------------------------------
// Falling off

void DetachingFromVobbin::WhenEnabled() {
  vPObject = GetSceneObject()->FindComponent<VPObject>();
  rbVP = GetSceneObject()->FindComponent<RigidBody>();
}

void DetachingFromVobbin::WhenJointBroke(float) {
  // Reported to the sculpture that tied it on, so that two sculptures keep their own lists.
  if (attachedBy) attachedBy->Detaching(vPObject);
  // The joint is gone, so its reporter goes too; AttachWithSpring adds a new one with the next
  // spring.
  Destroy(Ref<Object>(this));
}

// ----------------------------------------------------------------------------------------------
// Hands

void SculptureHandGrabVPObjects::WhenStarted() {
  _offSetMovement = {0.0f, 0.0f, -armCurve};
  rb = GetSceneObject()->FindComponent<RigidBody>();
  disVPObj = GetSceneObject()->FindComponent<VPObject>();
  parent = GetTransform();
  localColls = GetSceneObject()->FindAllInChildren<VPObject>(Search::IncludeInactive);
  if (!disVPObj) return;
  for (Ref<VPObject> local : localColls) {
    if (local && local != disVPObj) IgnoreBetween(*local, *disVPObj);
  }
}

void SculptureHandGrabVPObjects::StartPickUp(Ref<VPObject> vPObject) {
  isPickingUp = true;
  if (_hasObject) return;
  handRoutine = GlobalCoroutineContainer::AddThread(
      ActivePickUp(lerpCurve, _offSetMovement, grabRef, GetTransform(), lerpTime, vPObject), this);
}

// Each frame starts from the moved transform's present position and covers the fraction t of what
// is left, so the gap closes faster than in a straight blend: at t = 0.5 half of the remaining
// distance goes in one frame. The target is read anew each time, so a moving one is followed, and
// the reach ends early if it disappears. A moveTime of 0 or less skips the loop, and with it the
// division.
Routine SculptureHandGrabVPObjects::C_Reach(Curve animationCurve, Vec3 offSet,
                                            Ref<Transform> target, Ref<Transform> objToMove,
                                            float moveTime) {
  elapsedTime = 0.0f;
  while (elapsedTime < moveTime && target) {
    elapsedTime += Time::Delta();
    const float t = elapsedTime / moveTime;
    const float weight = animationCurve.Evaluate(t);
    // From where the last frame left it.
    objToMove->SetPosition(LerpUnclamped(objToMove->GetPosition(), target->GetPosition(), t) +
                           offSet * weight);
    co_yield Wait::EndOfFrame();
  }
}

Routine SculptureHandGrabVPObjects::ActivePickUp(Curve animationCurve, Vec3 offSet,
                                                 Ref<Transform> target, Ref<Transform> objToMove,
                                                 float moveTime, Ref<VPObject> vPObj) {
  co_yield C_Reach(animationCurve, offSet, target, objToMove, moveTime);
  isPickingUp = false;
  if (!vPObj) co_return;
  const Ref<SpringJoint> spring = vPObj->GetSceneObject()->FindComponent<SpringJoint>();
  // Its spring broke during the reach: the hand comes back empty.
  if (!spring) co_return;
  if (disVPObj) IgnoreBetween(*vPObj, *disVPObj);
  // Moves the spring's other end from the sculpture's body to the hand. Made kinematic and
  // parented below, the object then follows the hand instead of swinging from it.
  spring->SetConnectedBody(disVPObj ? disVPObj->rb : rb);
  if (vPObj->rb) vPObj->rb->SetKinematic(true);
  if (refHoldObj) vPObj->GetTransform()->SetPosition(refHoldObj->GetPosition());
  vPObj->GetTransform()->SetParent(GetTransform());
  _hasObject = true;
  objectHeld = vPObj;
  vPObjectWasGrabbedEvent.Raise(vPObj, false);
}

Routine SculptureHandGrabVPObjects::TestAnimation(Curve animationCurve, Vec3 offSet,
                                                  Ref<Transform> target, Ref<Transform> objToMove,
                                                  float moveTime) {
  co_yield C_Reach(animationCurve, offSet, target, objToMove, moveTime);
}

void SculptureHandGrabVPObjects::ThrowObject() {
  if (!objectHeld) return;
  const Ref<VPObject> thrown = objectHeld;
  const Ref<SceneObject> owner = thrown->GetSceneObject();
  if (const Ref<SpringJoint> spring = owner->FindComponent<SpringJoint>()) Destroy(spring);
  thrown->GetTransform()->SetParent(vpBossItems);
  // An object that already has a MechHitter keeps its own damage and mass values.
  if (!owner->FindComponent<MechHitter>()) {
    const Ref<MechHitter> hitter = owner->AddComponent<MechHitter>();
    hitter->damageDealt = kThrownDamage;
    hitter->mechHitFakeMassAdditive = kThrownMassAdditive;
  }
  if (!owner->FindComponent<VobbinVPHit>()) owner->AddComponent<VobbinVPHit>();
  if (thrown->rb) {
    thrown->rb->SetKinematic(false);
    // Without a mech or a throwTrigger the object keeps this zero velocity and is simply let go.
    thrown->rb->SetVelocity(Vec3::Zero());
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    if (mech && throwTrigger) {
      // Measured from throwTrigger, not from the object, and normalised so that throwForce alone
      // sets the speed.
      const Vec3 toward =
          (mech->motionRoot->GetPosition() - throwTrigger->GetPosition()).Normalized();
      thrown->rb->SetVelocity(toward * throwForce);
    }
  }
  thrown->isGlitchable = true;
  vPObjectWasDroppedEvent.Raise();
  // The true here is what takes the object off the sculpture's list, through OnHandGrabbed.
  // objectHeld is cleared only afterwards, so listeners can still ask the hand for it.
  vPObjectWasGrabbedEvent.Raise(thrown, true);
  objectHeld = nullptr;
  _hasObject = false;
}

}  // namespace vp
