/*
 * Runs a boxing opponent as coroutines: a caller awaits ExecuteAction, which first drains the
 * queued reaction and then hands the request to PlayAction, where hops, glove shots, animations
 * and waits are strung together. Collision callbacks arrive between those steps; RegisterHit takes
 * health and may queue a hit, which the running action notices through isHit or the next
 * ExecuteAction picks up. moveTarget and lastMovePosition carry his position from one hop to the
 * next, and EveryFrame counts down the timers that gate hits and stuns. Initialize has to run
 * first, since it subscribes the callbacks and builds the barks and flicker materials.
 */
#include "game/chapters/spa/gym/rezovudov_boxing_brain.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/gym/boxing_gloves.h"
#include "game/chapters/spa/gym/rezovudov_leaves.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_collision.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {
namespace {

using Action = RezovudovBoxingBrain::RezovudovAction;
using State = RezovudovBoxingBrain::State;

// Animator states with this tag count as rest: PlayAnimation waits to leave them and then to come
// back.
const NameHash kIdleTag("idle");
constexpr int kFloorLayer = 10;  // objects lying on it never hurt him
constexpr float kScaleTime = 0.2f;
constexpr float kPunchHopHeight = 0.25f;
constexpr float kDodgeHeight = 1.0f;
constexpr float kMoveHeight = 2.0f;
constexpr float kBlockTime = 2.0f;
constexpr int kPlayfulDodges = 3;
constexpr float kLeafEndsStunAfter = 0.3f;  // seconds
constexpr float kFlickerTime = 1.0f;
constexpr int kFlickers = 6;
constexpr float kStarsHeight = 2.0f;
constexpr float kStarsTurnRate = 90.0f;  // degrees per second

Vec3 Horizontal(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

}  // namespace

VP_DESCRIBE(RezovudovBoxingBrain, Component) {
  VP_FIELDS(dialogueSource, hurtBark, hitBark, hitPlayerBark, loseLeafBark, bodyRenderers,
            moveTargets, blocker, boxingGong, stars, PilotableHeadsetTrigger, animator,
            collisionReporter, leafController, boxingBrain, scaleRoot, movementCurve, jumpArc);
  VP_FIELDS(punchSFX, blockerSFX, LandSound, jumpSFX, LandParticles, health, minDistanceFromPlayer,
            maxDistanceFromPlayer, rotateSpeed, invincibilityFrames, stunnedFrames, stunCooldown,
            yScale, damageColor, beforeDead);
  VP_FIELDS(state, alive, invincible, actionQueued, actionBuffer, stunTimer, invincibilityTimer,
            curMoveTarget, canLoseLeaf, hitPlayer);
  VP_OPERATIONS(Initialize, QueueAction, SwitchState);
  // ExecuteAction is a coroutine, so the operation hands it to the global container to be driven
  // instead of just calling it.
  VP_OPERATION_AS("ExecuteAction", [](RezovudovBoxingBrain& brain, Action a) {
    GlobalCoroutineContainer::AddThread(brain.ExecuteAction(a), brain);
  });
}

// --- Setting up ---

void RezovudovBoxingBrain::Initialize() {
  if (leafController) {
    leafController->OnRegrowLeaf.AddUnique(*this, &RezovudovBoxingBrain::RegrewLeaf);
    leafController->constructLeaves();
  }
  // Starts afresh from the body renderers, so a repeated Initialize adds no duplicates. The list
  // used for the leaf flicker therefore holds the body as well.
  leafRenderers = bodyRenderers;
  if (leafController) {
    for (const Ref<RezovudovLeaf>& leaf : leafController->allBodyLeaves) {
      if (!leaf) continue;
      leaf->GetBaseObjSafe()->ungrabbable = true;
      if (leaf->renderer) leafRenderers.push_back(leaf->renderer);
    }
  }
  if (hurtBark) hurt = hurtBark->MakeInstance();
  if (hitBark) hit = hitBark->MakeInstance();
  if (hitPlayerBark) hitSuccess = hitPlayerBark->MakeInstance();
  if (loseLeafBark) loseLeaf = loseLeafBark->MakeInstance();
  if (boxingBrain) {
    for (const Ref<PlugGun>& glove : {boxingBrain->rightGlove, boxingBrain->leftGlove}) {
      if (glove && glove->plugScript) {
        glove->plugScript->OnHit.AddUnique(*this, &RezovudovBoxingBrain::RegisterPunch);
      }
    }
  }
  if (collisionReporter) {
    collisionReporter->OnVPObjectCollision.AddUnique(*this, &RezovudovBoxingBrain::RegisterHit);
  }
  lastMovePosition = GetTransform()->GetPosition();
  // Kept if it exists already; otherwise a repeated Initialize would drop a group that
  // WhenDestroyed could no longer return to the pool.
  if (!rezovudovMaterialGroup) {
    rezovudovMaterialGroup = QuarnTools::GetNewFlickerMatGroup("RezovudovDamage", damageColor);
  }
  if (!rezovudovBodyMaterialGroup) {
    rezovudovBodyMaterialGroup =
        QuarnTools::GetNewFlickerMatGroup("RezovudovBodyDamage", damageColor);
  }
}

// The pointers are cleared after the groups go back, and TakeHit tests them, so a group is not
// used once the pool has it again.
void RezovudovBoxingBrain::WhenDestroyed() {
  if (rezovudovMaterialGroup) rezovudovMaterialGroup->ReturnToPool();
  if (rezovudovBodyMaterialGroup) rezovudovBodyMaterialGroup->ReturnToPool();
  rezovudovMaterialGroup = nullptr;
  rezovudovBodyMaterialGroup = nullptr;
}

// Keeps the height difference, unlike toTarget, so a hop facing along it also tilts towards a
// higher or lower mech. Without a mech it is zero, which Hop takes as "keep the heading".
Vec3 RezovudovBoxingBrain::toPlayer() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->GetRootPosition() - GetTransform()->GetPosition() : Vec3::Zero();
}

Vec3 RezovudovBoxingBrain::toTarget() const {
  const Ref<SceneObject> target = boxingBrain ? boxingBrain->punchTarget : nullptr;
  return target ? Horizontal(target->GetTransform()->GetPosition() - GetTransform()->GetPosition())
                : Vec3::Zero();
}

// By default a bark gives way to dialogue that is already playing; `evenWhileTalking` skips that
// check.
void RezovudovBoxingBrain::TryBark(const BarkInstancePtr& bark, bool evenWhileTalking) const {
  if (!bark) return;
  if (!evenWhileTalking && dialogueSource && dialogueSource->IsPlaying()) return;
  bark->TryInterrupt(false, true, true);
}

// --- Actions ---

void RezovudovBoxingBrain::QueueAction(RezovudovAction a) {
  // There is one slot, so a reaction queued before the last one has run replaces it.
  actionBuffer = a;
  actionQueued = true;
}

// The flag is cleared before the nested call, so that call goes straight to PlayAction instead of
// recursing for ever. `alive` is tested again afterwards because the reaction may have outlasted
// his health. Once he is dead no requested action runs; the call only starts the defeat, unless
// that has begun.
Routine RezovudovBoxingBrain::ExecuteAction(RezovudovAction a) {
  if (actionQueued && alive) {
    actionQueued = false;
    co_yield ExecuteAction(actionBuffer);
  }
  if (alive) {
    co_yield PlayAction(a);
    co_return;
  }
  if (state != State::defeated) GlobalCoroutineContainer::AddThread(PlayAction(Action::die), this);
}

Routine RezovudovBoxingBrain::PlayAction(RezovudovAction a) {
  switch (a) {
    case Action::move:
      state = State::moving;
      co_yield Move();
      break;
    case Action::moveRandom:
      // This case leaves `state` as it was, so the landing at the end of Hide still counts as
      // hiding, or as blocking when the hide follows a stun.
      moveTimer = 0.0f;
      lastMovePosition = GetTransform()->GetPosition();
      GetClosestTargetToPlayer();
      co_yield Move();
      break;
    case Action::punch:
      state = State::punching;
      co_yield PunchOnce();
      break;
    case Action::block:
      state = State::blocking;
      co_yield Block(kBlockTime);
      break;
    case Action::punchTwice:
      state = State::punching;
      co_yield PunchOnce();
      // A hit queued during the first punch cancels the second one and the celebration, so the
      // stun comes sooner. `hitPlayer` then stays set and can bring on the celebration in a later
      // round.
      if (!isHit()) co_yield PunchOnce();
      if (!isHit() && hitPlayer) {
        hitPlayer = false;
        co_yield PlayAnimation(Animation::Celebrate);
      }
      break;
    case Action::hit:
      state = State::stunned;
      co_yield Stunned();
      // Stunned already includes the block, so what remains is to hide. A blow that killed him
      // during the stun skips this, as Stunned has started the defeat itself.
      if (alive) co_yield Hide();
      break;
    case Action::die:
      state = State::defeated;
      co_yield DefeatSequence();
      break;
    case Action::dodge:
      state = State::dodging;
      co_yield PlayfulDodges(kPlayfulDodges);
      break;
    case Action::hide:
      state = State::hiding;
      co_yield Hide();
      break;
  }
}

Routine RezovudovBoxingBrain::PunchTarget(Ref<SceneObject> g, bool right) {
  if (!boxingBrain) co_return;
  boxingBrain->SetTarget(g);
  state = State::punching;
  co_yield boxingBrain->PunchTarget(right ? boxingBrain->rightGlove : boxingBrain->leftGlove);
}

Routine RezovudovBoxingBrain::MoveToTarget(Vec3 pos) {
  state = State::moving;
  moveTarget = pos;
  co_yield Move();
}

// The death animation runs on its own thread, so the caller goes on after one frame however long
// the animation takes.
Routine RezovudovBoxingBrain::DefeatSequence() {
  GlobalCoroutineContainer::AddThread(PlayAnimation(Animation::Die), this);
  co_yield Wait::NextFrame();
}

// Hops to `moveTarget`, the spot chosen by the last move, which brings him back after sideways
// dodges. The glove flies on a separate thread, so this routine can end before the punch lands.
Routine RezovudovBoxingBrain::PunchOnce() {
  const bool right = Random::Range(0, 100) < 51;
  co_yield Hop(moveTarget, toPlayer(), kPunchHopHeight, false);
  if (boxingBrain) {
    GlobalCoroutineContainer::AddThread(
        boxingBrain->PunchTarget(right ? boxingBrain->rightGlove : boxingBrain->leftGlove),
        boxingBrain);
  }
  if (Random::Value() > 0.5f) TryBark(hit);
}

Routine RezovudovBoxingBrain::PunchTwice() {
  co_yield Hop(GetTransform()->GetPosition(), toPlayer(), kPunchHopHeight, true);
  if (boxingBrain) co_yield boxingBrain->PunchTarget(boxingBrain->rightGlove);
  co_yield Dodge(true, false);
  if (boxingBrain) co_yield boxingBrain->PunchTarget(boxingBrain->leftGlove);
  co_yield Stretch(kScaleTime);
}

// Each dodge but the last ends squashed, because the next hop begins by stretching up from that
// height. With 3 dodges, numbers 0 and 1 squash and number 2 ends upright. Leaving early for a
// queued hit can keep him squashed, which Stunned puts right.
Routine RezovudovBoxingBrain::PlayfulDodges(int dodges) {
  for (int i = 0; i < dodges; ++i) {
    if (isHit()) co_return;
    co_yield Dodge(Random::Range(0, 100) < 50, i != dodges - 1);
  }
}

Routine RezovudovBoxingBrain::Dodge(bool right, bool squash) {
  const Ref<Transform> t = GetTransform();
  const Vec3 side = right ? t->GetRight() : -t->GetRight();
  co_yield Hop(t->GetPosition() + side, toTarget(), kDodgeHeight, squash);
}

// Leaps up from where he stands, waits, then comes down on a newly chosen spot. Setting
// `canLoseLeaf` here is what lets a later hit knock off another leaf.
Routine RezovudovBoxingBrain::Hide() {
  canLoseLeaf = true;
  moveTarget = GetTransform()->GetPosition() + Vec3::Up() * k_hideHeight;
  co_yield Move();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_hideTime, this);
  // Calls PlayAction and not ExecuteAction, so a queued reaction cannot run while he is still up
  // in the air; it waits for the next request.
  co_yield PlayAction(Action::moveRandom);
  if (LandParticles) LandParticles->Play();
  if (LandSound) LandSound->PlayOnSelf();
}

// `invincible` stays set through the recovery animation too, and RegisterHit drops whatever
// strikes him meanwhile. The block animation runs alongside so that the wait is timed by
// `blockTime` and not by the clip.
Routine RezovudovBoxingBrain::Block(float blockTime) {
  invincible = true;
  GlobalCoroutineContainer::AddThread(PlayAnimation(Animation::Block), this);
  if (leafController) leafController->RegrowAllLeaves();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(blockTime, this);
  co_yield PlayAnimation(Animation::Recover);
  invincible = false;
}

// A missing or disabled animator counts as resting, since PlayAnimation disables it whenever a
// clip is over.
bool RezovudovBoxingBrain::AtRest() {
  return !animator || !animator->IsEnabled() || animator->GetCurrentState(0).HasTag(kIdleTag);
}

// The stun lasts until `stunnedFrames` seconds have passed, the number of free leaves changes, or
// `state` is changed from outside. A hop cut short may have left him squashed, so his scale is
// restored first.
Routine RezovudovBoxingBrain::Stunned() {
  if (scaleRoot && scaleRoot->GetLocalScale() != Vec3::One()) {
    co_yield ReturnToNormalScale(kScaleTime);
  }
  float elapsed = 0.0f;
  const RoutineHandle hitAnimation =
      GlobalCoroutineContainer::AddThread(PlayAnimation(Animation::Hit), this);
  // Until the hit animation has begun.
  while (hitAnimation.IsActive() && AtRest()) co_yield Wait::NextFrame();
  TryBark(loseLeaf);
  if (stars) stars->SetActive(true);
  // Counted only after the hit animation has begun, so the leaf dropped by the blow that caused
  // the stun does not end it.
  const size_t freeLeaves = leafController ? leafController->freeLeaves.size() : 0;
  while (state == State::stunned && elapsed < stunnedFrames) {
    const size_t now = leafController ? leafController->freeLeaves.size() : 0;
    if (now != freeLeaves) {
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLeafEndsStunAfter, this);
      break;
    }
    elapsed += Time::Delta();
    co_yield Wait::NextFrame();
  }
  // Ends a hit animation that is still waiting for idle, so that it and Recover do not both drive
  // the animator.
  if (hitAnimation.IsActive()) RoutineHandle(hitAnimation).Stop();
  // RegisterHit queues a new stun only once this has run below zero. With the default of 3
  // seconds, hits in that time can still cost health but do not stun.
  stunTimer = stunCooldown;
  if (stars) stars->SetActive(false);
  // Hits taken while stunned still count, so he can die here; the defeat then replaces recovery
  // and block.
  if (!alive) {
    GlobalCoroutineContainer::AddThread(PlayAction(Action::die), this);
    co_return;
  }
  co_yield PlayAnimation(Animation::Recover);
  co_yield ExecuteAction(Action::block);
}

// He turns along the level line from where the last hop ended to the target. For the leap in Hide
// that line has no length, so he keeps his heading.
Routine RezovudovBoxingBrain::Move() {
  co_yield Squash(kScaleTime);
  co_yield Hop(moveTarget, Horizontal(moveTarget - lastMovePosition), kMoveHeight, false);
}

// Stretches up from the squashed height first, then flies an arc while turning. `targetRot` is a
// direction, not a rotation, and need not be normalised.
Routine RezovudovBoxingBrain::Hop(Vec3 targetPos, Vec3 targetRot, float height, bool squashAtEnd) {
  if (jumpSFX) jumpSFX->PlayOnSelf();
  const Ref<Transform> t = GetTransform();
  lastMovePosition = t->GetPosition();
  const Quat fromRotation = t->GetRotation();
  co_yield Stretch(kScaleTime);
  const Vec3 from = lastMovePosition;
  const float d = Distance(from, targetPos);
  // Five metres a second, held between 0.4 and 1 second: a 1 m dodge takes 0.4 s, 3 m takes 0.6 s,
  // and the 25 m leap of Hide takes 1 s.
  const float duration = std::clamp(d / 5.0f, 0.4f, 1.0f);
  // Hopping straight up or on the spot keeps the heading.
  const Quat toRotation = targetRot.LengthSquared() > 0.0f
                              ? Quat::LookRotation(targetRot.Normalized(), Vec3::Up())
                              : fromRotation;
  const Ref<RezovudovBoxingBrain> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, t, from, targetPos, height, d, fromRotation, toRotation](float progress) {
        // The curve eases the path between the two points and the arc is added on top. Longer hops
        // rise higher: where the arc curve reads 1, a dodge of 1 m adds 1 + 1/3 m.
        const Vec3 ground = Lerp(from, targetPos, self->movementCurve.Evaluate(progress));
        t->SetPosition(ground +
                       Vec3::Up() * self->jumpArc.Evaluate(progress) * (height + d / 3.0f));
        t->SetRotation(Lerp(fromRotation, toRotation, progress));
      },
      duration);
  lastMovePosition = t->GetPosition();
  if (squashAtEnd) co_yield Squash(kScaleTime);
}

Routine RezovudovBoxingBrain::Squash(float duration) { co_yield ScaleHeight(duration, true); }

Routine RezovudovBoxingBrain::Stretch(float duration) { co_yield ScaleHeight(duration, false); }

// Squash follows a sine and Stretch a cosine over a quarter turn, so with `yScale` at 0.2 the
// height goes from 1 to 0.8 or from 0.8 to 1. Both start from a fixed height whatever the present
// scale is.
Routine RezovudovBoxingBrain::ScaleHeight(float duration, bool squash) {
  const Ref<Transform> root = scaleRoot;
  if (!root) co_return;
  const float depth = yScale;
  // Down from full height by `yScale`, or back up from there.
  co_yield ZoExtensions::zoTween(
      this,
      [root, depth, squash](float t) {
        const float angle = t * Math::kPi / 2.0f;
        root->SetLocalScale(
            {1.0f, 1.0f - depth * (squash ? std::sin(angle) : std::cos(angle)), 1.0f});
      },
      duration);
}

Routine RezovudovBoxingBrain::ReturnToNormalScale(float duration) {
  if (!scaleRoot) co_return;
  const Vec3 start = scaleRoot->GetLocalScale();
  for (float u = 0.0f; u < 1.0f; u += Time::Delta() / duration) {
    scaleRoot->SetLocalScale(Lerp(start, Vec3::One(), u));
    co_yield Wait::NextFrame();
  }
  // The loop stops once `u` reaches 1 without applying it, so the exact scale is set here.
  scaleRoot->SetLocalScale(Vec3::One());
}

// True while either glove is on its way out or back.
bool RezovudovBoxingBrain::GloveOut() const {
  if (!boxingBrain) return false;
  for (const Ref<PlugGun>& glove : {boxingBrain->rightGlove, boxingBrain->leftGlove}) {
    if (!glove) continue;
    const PlugGun::PlugState plug = glove->GetPlugState();
    if (plug == PlugGun::PlugState::Fired || plug == PlugGun::PlugState::Retracting) return true;
  }
  return false;
}

// Waits for both gloves to be home, then fires the trigger named after the enum value. Each
// trigger must lead out of the idle tag and back to it, or this routine keeps waiting. Disabling
// the animator at the end is what AtRest relies on.
Routine RezovudovBoxingBrain::PlayAnimation(Animation a) {
  while (GloveOut()) co_yield Wait::NextFrame();
  if (!animator) co_return;
  animator->SetEnabled(true);
  co_yield Wait::NextFrame();
  animator->SetTrigger(NameHash(DescribedEnum(a).NameOf(static_cast<int64_t>(a))));
  while (animator->GetCurrentState(0).HasTag(kIdleTag)) co_yield Wait::NextFrame();
  while (!animator->GetCurrentState(0).HasTag(kIdleTag)) co_yield Wait::NextFrame();
  animator->SetEnabled(false);
}

// --- Being hit and hitting ---

void RezovudovBoxingBrain::RegisterHit(VPObject& obj, ObjectTrigger::ImpactType t) {
  if (invincible || invincibilityTimer > 0.0f || !alive) return;
  if (obj.GetSceneObject()->GetLayer() == kFloorLayer) return;
  if (t == ObjectTrigger::ImpactType::Given) return;
  // Only something the player's side has just handled counts as thrown: grabbed or blown out
  // within the last 1.5 seconds.
  if (!obj.WasRecentlyGrabbed(k_recentThrow) && !obj.WasRecentlyRegurgitated(k_recentThrow)) {
    return;
  }
  TakeHit(obj.GetTransform()->GetPosition());
  if (Random::Value() > 0.5f) TryBark(hurt);
  // While blocking, stunned or cooling down he loses health but gets no further stun. The
  // comparison is strict, so a timer of exactly zero does not pass yet.
  if (state != State::blocking && state != State::stunned && stunTimer < 0.0f) {
    QueueAction(Action::hit);
  }
}

// Applies one hit: at most one leaf between two hides, one point of health, then a spell in which
// RegisterHit ignores further blows. The dropped leaf leaves the flicker list before the flicker
// starts, so it does not flash with him.
void RezovudovBoxingBrain::TakeHit(Vec3 hitPos) {
  if (canLoseLeaf && leafController) {
    if (const Ref<RezovudovLeaf> dropped = leafController->DropClosestLeafToPoint(hitPos)) {
      if (dropped->renderer) std::erase(leafRenderers, dropped->renderer);
    }
    canLoseLeaf = false;
  }
  health -= 1;
  invincibilityTimer = invincibilityFrames;
  if (rezovudovMaterialGroup) {
    QuarnTools::FlickerRenderers(leafRenderers, rezovudovMaterialGroup, kFlickerTime, kFlickers,
                                 this);
  }
  if (rezovudovBodyMaterialGroup) {
    QuarnTools::FlickerRenderers(bodyRenderers, rezovudovBodyMaterialGroup, kFlickerTime, kFlickers,
                                 this);
  }
  // Health falls by one at a time, so the value is not stepped over, but it is reached only if he
  // starts with more than 8.
  if (health == k_lastWordsHealth) beforeDead.Raise();
  if (health <= 0) {
    // This only marks him dead. The defeat itself starts from ExecuteAction or the end of Stunned,
    // so the current action can finish.
    alive = false;
    if (leafController) leafController->MakeInnerLeavesVacuumable();
  }
}

// Puts back the renderer that TakeHit erased when the leaf fell, so the leaf flickers again.
void RezovudovBoxingBrain::RegrewLeaf(Ref<RezovudovLeaf> h) {
  if (h && h->renderer) leafRenderers.push_back(h->renderer);
}

void RezovudovBoxingBrain::RegisterPunch(Ref<Collider> c) {
  if (!c) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && std::ranges::count(mech->mechColliders, c) > 0) {
    // `hitPlayer` is remembered for the celebration in PlayAction. This bark may cut into running
    // dialogue, unlike his others.
    if (Random::Value() > 0.5f) TryBark(hitSuccess, true);
    hitPlayer = true;
    if (punchSFX) punchSFX->PlayEvent(c->GetTransform());
  } else if (c == blocker) {
    if (blockerSFX) blockerSFX->PlayEvent(c->GetTransform());
  }
}

// --- Where to go ---

void RezovudovBoxingBrain::GetClosestTargetToPlayer() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (moveTargets.empty() || !mech) {
    Log::Warning("{}: moveTargets is empty; he stays where he is", GetSceneObject()->GetPath());
    moveTarget = GetTransform()->GetPosition();
    return;
  }
  const Vec3 m = mech->GetRootPosition();
  const Vec3 f = mech->motionRoot->GetForward();
  // A spot's score is the dot product of the mech's forward and the offset from spot to mech, and
  // it must beat -1. With the mech at the origin facing +z, spots at z = -10 and -5 score 10 and
  // 5, so the first wins; one at z = 5 scores -5 and is passed over. If nothing qualifies, index 0
  // is used, even when that is the current spot.
  float best = -1.0f;
  int index = 0;
  for (int i = 0; i < static_cast<int>(moveTargets.size()); ++i) {
    const Ref<Transform>& spot = moveTargets[static_cast<size_t>(i)];
    if (i == curMoveTarget || !spot) continue;
    const Vec3 at = spot->GetPosition();
    // The spot is taken at the mech's height, so the distance limits and the score ignore
    // differences in level.
    const Vec3 v = m - Vec3(at.x, m.y, at.z);
    const float length = v.Length();
    if (length > minDistanceFromPlayer && length < maxDistanceFromPlayer && Dot(f, v) > best) {
      best = Dot(f, v);
      index = i;
    }
  }
  curMoveTarget = index;
  if (const Ref<Transform> spot = moveTargets[static_cast<size_t>(index)]) {
    moveTarget = spot->GetPosition();
  } else {
    Log::Warning("{}: moveTargets has no spot {}", GetSceneObject()->GetPath(), index);
    moveTarget = GetTransform()->GetPosition();
  }
}

// Turns a fraction of the remaining angle each frame, so he slows as he comes round. The direction
// is level, which keeps him upright, and a zero one is skipped because it cannot be normalised.
void RezovudovBoxingBrain::LookAtPlayer() {
  const Vec3 toMech = Horizontal(toPlayer());
  if (toMech.LengthSquared() <= 0.0f) return;
  const Ref<Transform> t = GetTransform();
  t->SetRotation(Lerp(t->GetRotation(), Quat::LookRotation(toMech.Normalized(), Vec3::Up()),
                      Time::Delta() * rotateSpeed));
}

void RezovudovBoxingBrain::EveryFrame() {
  const Ref<Transform> t = GetTransform();
  if (stars) {
    const Ref<Transform> s = stars->GetTransform();
    s->SetPosition(t->GetPosition() + t->GetUp() * kStarsHeight);
    s->SetRotation(s->GetRotation() * Quat::AngleAxis(kStarsTurnRate * Time::Delta(), Vec3::Up()));
  }
  // Both timers run on below zero; RegisterHit only looks at their sign.
  stunTimer -= Time::Delta();
  invincibilityTimer -= Time::Delta();
  // In the other states the hops set his rotation.
  if (alive && (state == State::blocking || state == State::idle)) LookAtPlayer();
}

}  // namespace vp
