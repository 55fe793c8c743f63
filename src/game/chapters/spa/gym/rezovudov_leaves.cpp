/*
 * Keeps each leaf in one of two lists, attached or free, and moves it between them as it falls or
 * grows back. constructLeaves has to run first: it sets up each leaf's owner, parents and anchor,
 * which later drops and regrowth rely on. Drops end in DropFromBody, reached directly or through
 * the leaf's root, and regrowth ends in Reattach; both report to the controller through
 * RegisterLeaf, which also switches collision with the body. Timed work runs as coroutines tied to
 * the leaf, so a leaf that was told to regrow counts as free until it lands.
 */
#include "game/chapters/spa/gym/rezovudov_leaves.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/core/components/resetters/small_resetters.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

// The collider list is filled by DoCache, so an object that is not cached yet is cached before the
// list is read. Gives null for a null object or one without colliders, and callers check for that.
Ref<Collider> FirstCollider(const Ref<VPObject>& object) {
  if (!object) return nullptr;
  if (object->IsNotCached()) object->DoCache();
  return object->colliders.empty() ? nullptr : object->colliders.front();
}

template <class T>
void EraseFrom(std::vector<Ref<T>>& list, const Ref<T>& item) {
  std::erase(list, item);
}

}  // namespace

VP_DESCRIBE(RezovudovLeafController, Component) {
  VP_FIELDS(detachParent, mouthLeaf, outerLeaves, innerLeaves, col, allBodyLeaves, freeLeaves,
            originalLeafCount, acceptReattaching, isDead, OnRegrowLeaf);
  VP_OPERATIONS(constructLeaves, DropRandomLeaf, DropAllLeavesAndDie, RegrowAllLeaves,
                MakeOuterLeavesPluckable, MakeInnerLeavesPluckable, MakeInnerLeavesVacuumable,
                SetAcceptReattaching);
  VP_READOUT("remainingLeafPercentage", self.GetRemainingLeafPercentage());
}

VP_DESCRIBE(RezovudovLeaf, VPObjectBehavior) {
  VP_FIELDS(renderer, mCollider, mRigidbody, rootBehaviour, mOwner, attachedParent, detachedParent,
            anchor, leafJointFreedom, leafJointNegativeFreedom, leafJointSpringiness,
            leafJointDamper, fullyClosedAngle, fullyOpenAngle, isAttached, isPluckable);
  VP_OPERATIONS(Regrow, DropFromBody, PluckLeaf, MakePluckable, setPluckMode);
}

VP_DESCRIBE(RezovudovLeafAnchor, Component) {
  VP_FIELDS(mRigidbody, mSphereCollider, owner, desiredLeafLocalPos, desiredLeafLocalRot);
}

// --- The controller ---

void RezovudovLeafController::constructLeaves() {
  freeLeaves.clear();
  allBodyLeaves = outerLeaves;
  allBodyLeaves.insert(allBodyLeaves.end(), innerLeaves.begin(), innerLeaves.end());
  // Empty slots are dropped here, so the loops below can use each leaf without a null check, and
  // originalLeafCount counts real leaves.
  std::erase(allBodyLeaves, Ref<RezovudovLeaf>());
  // A copy: registering a leaf rewrites the list.
  const std::vector<Ref<RezovudovLeaf>> bodyLeaves = allBodyLeaves;
  // leafAnchors runs parallel to bodyLeaves: entry i is the anchor of leaf i in the order outer,
  // then inner.
  leafAnchors.assign(bodyLeaves.size(), nullptr);
  for (size_t i = 0; i < bodyLeaves.size(); ++i) {
    leafAnchors[i] = bodyLeaves[i]->Initialize(this);
    const Ref<Collider> grown = FirstCollider(bodyLeaves[i]->GetBaseObjSafe());
    // Leaves overlap on the body, so each pair is told to ignore each other. The inner loop meets
    // every leaf, itself included, and the first != grown test skips that one. With 3 leaves, 9
    // combinations give up to 6 calls, covering 3 pairs twice.
    for (const Ref<RezovudovLeaf>& other : bodyLeaves) {
      const Ref<Collider> first = FirstCollider(other->GetBaseObjSafe());
      if (first && grown && first != grown) Physics::IgnoreCollision(*first, *grown, true);
    }
  }
  originalLeafCount = static_cast<float>(bodyLeaves.size());
  for (const Ref<RezovudovLeaf>& leaf : innerLeaves) {
    // Inner leaves cannot be grabbed from the start; MakePluckable or setPluckMode lifts this
    // later.
    if (leaf) leaf->GetBaseObjSafe()->ungrabbable = true;
  }
}

// Calling this twice with the same state is harmless: the leaf is erased from the other list and
// added only if it is not there yet. Because it edits both lists, a loop that leads here has to
// walk a copy.
void RezovudovLeafController::RegisterLeaf(bool attachedToBody, Ref<RezovudovLeaf> leaf,
                                           float /*delay*/) {
  if (!leaf) return;
  std::vector<Ref<RezovudovLeaf>>& to = attachedToBody ? allBodyLeaves : freeLeaves;
  std::vector<Ref<RezovudovLeaf>>& from = attachedToBody ? freeLeaves : allBodyLeaves;
  EraseFrom(from, leaf);
  if (std::ranges::count(to, leaf) == 0) to.push_back(leaf);
  // The flag follows the attachment: an attached leaf passes through the body collider, a fallen
  // one collides with it again. Initialize must therefore have found mCollider before the first
  // registration.
  if (col && leaf->mCollider) Physics::IgnoreCollision(*leaf->mCollider, *col, attachedToBody);
  if (leaf->mRigidbody) leaf->mRigidbody->WakeUp();
}

Ref<RezovudovLeaf> RezovudovLeafController::DropClosestLeafToPoint(Vec3 point) {
  // Compares the number of free leaves with the number of outer slots: with 8 outer leaves, 8 or
  // more free ones end the search at once. The second test keeps the index below within an
  // existing list.
  if (freeLeaves.size() >= outerLeaves.size() || outerLeaves.empty()) return nullptr;
  size_t nearest = 0;
  float best = 999.0f;
  for (size_t i = 0; i < outerLeaves.size(); ++i) {
    const Ref<RezovudovLeaf>& leaf = outerLeaves[i];
    // Leaves that have already fallen stay in outerLeaves, so isAttached is what keeps them out of
    // the search.
    if (!leaf || !leaf->isAttached) continue;
    const float distance = Distance(leaf->GetTransform()->GetPosition(), point);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  const Ref<RezovudovLeaf> dropped = outerLeaves[nearest];
  if (dropped) dropped->PluckLeaf();
  return dropped;
}

void RezovudovLeafController::DropRandomLeaf() {
  const auto eligible = [this](const Ref<RezovudovLeaf>& leaf) {
    return leaf && leaf != mouthLeaf && std::ranges::count(innerLeaves, leaf) == 0;
  };
  // The loop below draws until it hits an eligible leaf, so it would never end if there were none.
  // This check has to use the same condition as the loop.
  if (std::ranges::none_of(allBodyLeaves, eligible)) return;
  Ref<RezovudovLeaf> chosen;
  do {
    chosen = allBodyLeaves[static_cast<size_t>(Random::Index(allBodyLeaves.size()))];
  } while (!eligible(chosen));
  chosen->PluckLeaf();
}

void RezovudovLeafController::DropAllLeavesAndDie() {
  // Plucking a leaf erases it from allBodyLeaves, which would invalidate iterators into that list,
  // so the loop walks a copy. It goes from back to front; in the order set by constructLeaves,
  // that takes the inner leaves before the outer ones.
  const std::vector<Ref<RezovudovLeaf>> bodyLeaves = allBodyLeaves;
  for (auto leaf = bodyLeaves.rbegin(); leaf != bodyLeaves.rend(); ++leaf) {
    if (*leaf) (*leaf)->PluckLeaf();
  }
  isDead = true;
}

void RezovudovLeafController::RegrowAllLeaves() {
  // Reattach takes leaves out of freeLeaves when they land, so the loop works on a copy.
  // OnRegrowLeaf is raised as the flight is started, not when the leaf arrives.
  const std::vector<Ref<RezovudovLeaf>> fallen = freeLeaves;
  for (const Ref<RezovudovLeaf>& leaf : fallen) {
    if (!leaf || leaf->GetBaseObjSafe()->inVacOrVacHose) continue;
    leaf->Regrow();
    OnRegrowLeaf.Raise(leaf);
  }
}

void RezovudovLeafController::MakeOuterLeavesPluckable() {
  for (const Ref<RezovudovLeaf>& leaf : outerLeaves) {
    if (leaf && leaf != mouthLeaf) leaf->MakePluckable();
  }
}

void RezovudovLeafController::MakeInnerLeavesPluckable() {
  // The mouth leaf is opened up together with the inner leaves; MakeOuterLeavesPluckable leaves it
  // out even when it is listed as an outer leaf.
  if (mouthLeaf) mouthLeaf->MakePluckable();
  for (const Ref<RezovudovLeaf>& leaf : innerLeaves) {
    if (leaf) leaf->MakePluckable();
  }
}

void RezovudovLeafController::MakeInnerLeavesVacuumable() {
  for (const Ref<RezovudovLeaf>& leaf : innerLeaves) {
    if (leaf) leaf->GetBaseObjSafe()->SetEnabled(true);
  }
}

// Returns a fraction, not a value out of 100. With 8 outer and 4 inner leaves, originalLeafCount
// is 12; after 2 outer leaves fall, 10 remain and the result is (10 - 4) / 8 = 0.75. The
// subtraction relies on the inner leaves still being attached. Before constructLeaves, or with no
// outer leaves, the result is 0.
float RezovudovLeafController::GetRemainingLeafPercentage() const {
  const float inner = static_cast<float>(innerLeaves.size());
  const float outer = originalLeafCount - inner;
  if (outer <= 0.0f) return 0.0f;
  return (static_cast<float>(allBodyLeaves.size()) - inner) / outer;
}

void RezovudovLeafController::IgnoreCollisionWithObjects(
    const std::vector<Ref<Collider>>& /*colliders*/, bool /*ignore*/) {
  if (!col) return;
  for (const Ref<RezovudovLeaf>& leaf : allBodyLeaves) {
    if (leaf && leaf->mCollider) Physics::IgnoreCollision(*leaf->mCollider, *col, true);
  }
}

Routine RezovudovLeafController::setCollideWithBodyLeaves(Ref<Collider> /*collider*/,
                                                          bool /*collide*/, float delay) {
  if (delay > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
}

// --- A leaf ---

Ref<RezovudovLeafAnchor> RezovudovLeaf::Initialize(Ref<RezovudovLeafController> owner) {
  renderer = GetSceneObject()->FindInChildren<Renderer>();
  rootBehaviour = GetSceneObject()->FindComponent<RootableObjectBehavior>();
  // Uprooting the leaf leads to DropFromBody, which is how DetachFromRoot drops a rooted leaf
  // without calling it directly.
  if (rootBehaviour) rootBehaviour->OnUproot.AddUnique(*this, &RezovudovLeaf::DropFromBody);
  isAttached = true;
  mOwner = owner;
  const Ref<Transform> t = GetTransform();
  attachedParent = t->GetParent();
  detachedParent = owner->detachParent;
  mCollider = GetSceneObject()->FindInChildren<Collider>();
  mRigidbody = GetSceneObject()->FindComponent<RigidBody>();

  // The anchor is a sibling of the leaf at the same local pose, so it follows the body and still
  // marks the spot after the leaf has gone.
  const Ref<SceneObject> marker = SceneObject::Create("Leaf Anchor", attachedParent);
  marker->GetTransform()->SetLocalPose(t->GetLocalPosition(), t->GetLocalRotation());
  const Ref<RezovudovLeafAnchor> leafAnchor = marker->AddComponent<RezovudovLeafAnchor>();
  leafAnchor->Initialize(this, owner);
  // Passing false only registers the leaf: it stays where it is and gets no hinge, since
  // setUpJoint runs at the end of reattachOverTime. This call comes last because RegisterLeaf uses
  // mOwner, mCollider and mRigidbody.
  ConnectToAnchor(leafAnchor, false);
  return leafAnchor;
}

void RezovudovLeaf::ConnectToAnchor(Ref<RezovudovLeafAnchor> leafAnchor, bool smoothTransform) {
  if (mOwner) mOwner->RegisterLeaf(true, this, 0.0f);
  if (smoothTransform && leafAnchor) {
    GlobalCoroutineContainer::AddThread(reattachOverTime(leafAnchor), this);
  }
}

void RezovudovLeaf::Regrow() {
  // The leaf is made ungrabbable and kinematic before the flight starts, so that neither a new
  // grab nor physics works against the tween that moves it.
  GetBaseObjSafe()->ungrabbable = true;
  if (mRigidbody) mRigidbody->SetKinematic(true);
  GlobalCoroutineContainer::AddThread(Reattach(), this);
}

void RezovudovLeaf::DetachFromRoot() {
  // A rooted leaf comes loose through its root, whose uprooting drops it.
  if (rootBehaviour &&
      rootBehaviour->currentBushState == RootableObjectBehavior::BushState::Rooted) {
    rootBehaviour->DetatchFromRoot();
  } else {
    DropFromBody();
  }
}

void RezovudovLeaf::DropFromBody() {
  isAttached = false;
  if (mOwner) mOwner->RegisterLeaf(false, this, 0.0f);
  // The body has to stop being kinematic before AddForce below, as a kinematic body is not moved
  // by forces.
  if (mRigidbody) mRigidbody->SetKinematic(false);
  const Ref<VPObject> object = GetBaseObjSafe();
  if (object->IsGrabbedByPlayer() && mRigidbody) {
    const Ref<IGrabber> hand = object->grabbingPlayerHands.front();
    // With no hand to measure from, the leaf's own position is used, which makes d zero, so the
    // length test below skips the push.
    const Vec3 from = hand ? hand->GetGrabAnchor().position : GetTransform()->GetPosition();
    const Vec3 d = ExtensionMethods::Flatten(GetTransform()->GetPosition() - from);
    const Vec3 axis = Cross(d, Vec3::Up());
    if (d.LengthSquared() > 0.0f && axis.LengthSquared() > 0.0f) {
      // Tilts the direction away from the hand upwards. For d = (1, 0, 0) and Up = (0, 1, 0), the
      // axis is (0, 0, 1) and the 30 degree turn gives about (0.87, 0.5, 0), a force of roughly
      // 173 outwards and 100 upwards. Normalizing makes the force independent of how far away the
      // hand is.
      const Vec3 push = Quat::AngleAxis(manualDropOffAngle, axis) * d;
      mRigidbody->AddForce(push.Normalized() * manualDropOffForceMag);
    }
  }
  GetTransform()->SetParent(detachedParent);
  GlobalCoroutineContainer::AddThread(C_MakeSolid(), this);
}

// Turns the collider solid k_solidAfter seconds after the drop rather than at once, which gives
// the leaf a moment to move clear.
Routine RezovudovLeaf::C_MakeSolid() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_solidAfter, this);
  if (mCollider) mCollider->SetTrigger(false);
}

void RezovudovLeaf::PluckLeaf() { DetachFromRoot(); }

void RezovudovLeaf::DropOnDelay(float delay, std::function<void()> callback) {
  // A second call replaces a pending drop: the delay starts over and the earlier callback is never
  // called.
  if (delayDropThread.IsActive()) delayDropThread.Stop();
  delayDropThread =
      GlobalCoroutineContainer::AddThread(C_DropOnDelay(delay, std::move(callback)), this);
}

Routine RezovudovLeaf::C_DropOnDelay(float delay, std::function<void()> callback) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  DropFromBody();
  if (callback) callback();
}

void RezovudovLeaf::MakePluckable() {
  // Needs the hinge made by setUpJoint; a leaf without one keeps its current state. setPluckMode
  // has no such condition.
  if (!mAnchorConnection) return;
  isPluckable = true;
  GetBaseObjSafe()->ungrabbable = false;
}

void RezovudovLeaf::setPluckMode(bool on) {
  isPluckable = on;
  GetBaseObjSafe()->ungrabbable = !on;
}

void RezovudovLeaf::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
  // Letting go of a pluckable leaf that still has its hinge ends its turn: it becomes ungrabbable
  // until MakePluckable or setPluckMode is called again.
  if (!isPluckable || !mAnchorConnection) return;
  GetBaseObjSafe()->ungrabbable = true;
  isPluckable = false;
}

void RezovudovLeaf::WhenJointBroke(float /*force*/) {
  if (mOwner) mOwner->RegisterLeaf(false, this, 0.0f);
  // OnLeafPlucked is static, so one listener hears about the leaves of every controller. A hinge
  // that breaks while nobody holds the leaf moves it to the free list without raising the event.
  if (GetBaseObjSafe()->isGrabbed) OnLeafPlucked.Raise(this);
}

Routine RezovudovLeaf::Reattach() {
  const Ref<Transform> t = GetTransform();
  const Vec3 fromPosition = t->GetPosition();
  const Quat fromRotation = t->GetRotation();
  const Ref<Transform> home = anchor;
  // The start pose is captured once, but the anchor is read at each step, so the leaf still
  // arrives if the body moves during the flight. The easing starts slowly: halfway through the
  // time, a cubic ease has covered 0.125 of the distance.
  co_yield ZoExtensions::zoTween(
      this,
      [t, home, fromPosition, fromRotation](float progress) {
        if (!home) return;
        const float e = Easing::easeInCubic(0.0f, 1.0f, progress);
        t->SetRotation(Lerp(fromRotation, home->GetRotation(), e));
        t->SetPosition(Lerp(fromPosition, home->GetPosition(), e));
      },
      k_flightTime);
  if (home) {
    t->SetPosition(home->GetPosition());
    t->SetRotation(home->GetRotation());
  }
  GetBaseObjSafe()->ungrabbable = true;
  if (mRigidbody) mRigidbody->SetKinematic(true);
  // Marks the leaf as rooted again, so the next DetachFromRoot goes through the root once more.
  // isAttached and the registration below make it available to DropClosestLeafToPoint and the
  // attached count.
  if (rootBehaviour) rootBehaviour->SetCurrentBushState(RootableObjectBehavior::BushState::Rooted);
  isAttached = true;
  if (mOwner) mOwner->RegisterLeaf(true, this, 0.0f);
  t->SetParent(attachedParent);
  t->SetLocalScale(Vec3::One());
}

Routine RezovudovLeaf::reattachOverTime(Ref<RezovudovLeafAnchor> leafAnchor) {
  const Ref<Transform> t = GetTransform();
  // Parenting comes first because the start and target poses are local ones; the leaf then follows
  // the body while it slides into place.
  t->SetParent(attachedParent);
  if (mRigidbody) mRigidbody->SetKinematic(true);
  const Vec3 startPosition = t->GetLocalPosition();
  const Quat startRotation = t->GetLocalRotation();
  GetBaseObjSafe()->DropMe();
  for (float elapsed = 0.0f; elapsed < reattachTime;) {
    elapsed += Time::Delta();
    const float u = elapsed / reattachTime;
    t->SetLocalPosition(Lerp(startPosition, leafAnchor->desiredLeafLocalPos, u));
    t->SetLocalRotation(Slerp(startRotation, leafAnchor->desiredLeafLocalRot, u));
    co_yield Wait::NextFrame();
  }
  // The last loop step can overshoot: a 0.02 s frame at 0.29 s gives u = 0.31 / 0.3, about 1.03.
  // Setting the exact pose puts the leaf right before the hinge is made.
  t->SetLocalPose(leafAnchor->desiredLeafLocalPos, leafAnchor->desiredLeafLocalRot);
  setUpJoint(leafAnchor, true);
  if (mRigidbody) {
    // Physics takes over only once the hinge exists, and the velocities are cleared so the leaf
    // starts at rest.
    mRigidbody->SetKinematic(false);
    mRigidbody->SetVelocity(Vec3::Zero());
    mRigidbody->SetAngularVelocity(Vec3::Zero());
  }
}

void RezovudovLeaf::setUpJoint(Ref<RezovudovLeafAnchor> leafAnchor, bool useSpring) {
  // Removes the old hinge at once, so the leaf never hangs on two. The anchor must already be
  // initialized, since its rigid body is what the hinge connects to.
  if (mAnchorConnection) DestroyImmediately(mAnchorConnection);
  const Ref<HingeJoint> hinge = GetSceneObject()->AddComponent<HingeJoint>();
  GetSceneObject()->FindOrAddComponent<HingeJointFix>();
  hinge->SetConnectedBody(leafAnchor->mRigidbody);
  hinge->SetAutoConnectedAnchor(false);
  hinge->SetAnchor(Vec3::Zero());
  hinge->SetConnectedAnchor(Vec3::Zero());
  // With an infinite break force, no pull breaks the hinge while this value stands.
  hinge->SetBreakForce(Math::kInfinity);
  hinge->SetLimits({leafJointNegativeFreedom, leafJointFreedom});
  hinge->SetUseLimits(true);
  hinge->SetSpring({leafJointSpringiness, leafJointDamper, 0.0f});
  hinge->SetUseSpring(useSpring);
  mAnchorConnection = hinge;
  leafAnchor->AttachLeaf(hinge);
}

// --- An anchor ---

void RezovudovLeafAnchor::Initialize(Ref<RezovudovLeaf> startingLeaf,
                                     Ref<RezovudovLeafController> leafOwner) {
  owner = leafOwner;
  GetSceneObject()->SetName("Leaf Anchor");
  mRigidbody = GetSceneObject()->AddComponent<RigidBody>();
  // Kinematic, so the anchor does not fall and moves with its parent, while its trigger sphere
  // pushes nothing away.
  mRigidbody->SetKinematic(true);
  mSphereCollider = GetSceneObject()->AddComponent<SphereCollider>();
  mSphereCollider->SetTrigger(true);
  mSphereCollider->SetRadius(reattachRadius);
  startingLeaf->anchor = GetTransform();
  // The leaf must still be in its grown pose here, because this local pose is where
  // reattachOverTime brings it back to.
  desiredLeafLocalPos = startingLeaf->GetTransform()->GetLocalPosition();
  desiredLeafLocalRot = startingLeaf->GetTransform()->GetLocalRotation();
}

}  // namespace vp
