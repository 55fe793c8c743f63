/*
 * Runs two kinds of target and the zone that switches them. Hard collisions shatter or fell a
 * target, and while its resetting flag is on, a timer brings it back. The trigger turns that flag
 * on when the main camera enters and off when it leaves. Raising and lowering only set a goal:
 * targetPos, which EveryFrame moves toward, or the spring of the hinge, which the joint follows.
 */
#include "game/core/components/toys/targets.h"

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/audio/legacy/deprecated_audio.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/min_max_range.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

// A shard's impulses, as shares of the hit's speed.
constexpr float kPushAlongHit = 0.01f;
constexpr float kPushFromPlayer = 0.04f;
constexpr MinMaxRange kShardSpin{0.02f, 0.1f};

constexpr MinMaxRange kRebuildTwist{20.0f, 340.0f};  // degrees, so that no two bursts look alike
// The square of 0.01, since it is compared with a squared distance.
constexpr float kArrivedSquared = 0.0001f;
constexpr MinMaxRange kSpringPitch{0.9f, 1.1f};
constexpr MinMaxRange kSpringStagger{0.1f, 0.4f};  // seconds

bool IsMainCamera(const Collider& collider) {
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  return camera && camera->GetSceneObject() == collider.GetSceneObject();
}

}  // namespace

VP_DESCRIBE(ShatterTarget, Component) {
  VP_FIELDS(targetIntact, shardsParent, targetShards, resetTime, resetting, retractAmnt,
            retractSpeed, shatterVelocityMin, shrinkAnimationTime, fx);
  VP_OPERATIONS(Shatter, Retract, FullReset);
}

void ShatterTarget::WhenStarted() {
  extendPos = GetTransform()->GetPosition();
  // The absolute value makes the target sink whichever sign retractAmnt has.
  retractPos = extendPos - GetTransform()->GetUp() * Math::Abs(retractAmnt);
  // Recorded before FullReset, which handles one shard for each recorded pose and would do nothing
  // to them with an empty list.
  for (Ref<RigidBody> shard : targetShards) shardPoses.emplace_back(*shard->GetTransform());
  FullReset();
  targetPos = resetting ? extendPos : retractPos;
  GetTransform()->SetPosition(targetPos);
  ob = FindComponent<VPObject>();
}

void ShatterTarget::FullReset() {
  targetIntact->SetActive(true);
  for (size_t i = 0; i < shardPoses.size(); ++i) {
    RigidBody& shard = *targetShards.at(i);
    shardPoses[i].applyToAbsoluteValuesOf(*shard.GetTransform());
    shard.GetTransform()->SetLocalScale(Vec3::One());
    shard.GetSceneObject()->SetActive(false);  // This also brings it to rest.
  }
  // Comes after the loop, since putting the shards back on their recorded poses would undo an
  // earlier twist.
  shardsParent->GetTransform()->RotateLocal(
      Quat::AngleAxis(kRebuildTwist.RandomInRange(), Vec3::Forward()));
  shattered = false;
}

void ShatterTarget::WhenCollisionEntered(const Collision& collision) {
  const float speed = collision.relativeVelocity.Length();
  if (speed <= shatterVelocityMin) return;
  // The direction runs from the first contact point to the target's position and stands for the
  // way the hit went.
  Shatter(speed, (GetTransform()->GetPosition() - collision.GetContact(0).point).Normalized());
}

void ShatterTarget::Shatter(float magnitude, Vec3 direction) {
  const Vec3 player = VPGlobals::GetCameraAccess().GetPosition();
  targetIntact->SetActive(false);
  for (Ref<RigidBody> shard : targetShards) {
    // FullReset left the shard inactive, so it is switched on before it gets its impulses.
    shard->GetSceneObject()->SetActive(true);
    const Vec3 fromPlayer = (shard->GetTransform()->GetPosition() - player).Normalized();
    // A hit at 20 m/s gives 0.2 along the hit and 0.8 away from the camera, so the shards fly
    // mostly away from the player.
    shard->AddForce((direction * kPushAlongHit + fromPlayer * kPushFromPlayer) * magnitude,
                    ForceKind::Impulse);
    shard->AddTorque(direction * (magnitude * kShardSpin.RandomInRange()), ForceKind::Impulse);
  }
  fx->PlayEvent(GetTransform());
  shattered = true;
  if (ob && ob->isGrabbed) ob->DropMe();
  Retract();
}

void ShatterTarget::EveryFrame() {
  if (resetting && shattered) {
    // shattered stays true until the routine reaches FullReset, so t counts again during the
    // shrinking. For one rebuild per burst, resetTime has to be longer than shrinkAnimationTime,
    // as the defaults of 10 and 0.7 are.
    t += Time::Delta();
    if (t > resetTime) {
      GlobalCoroutineContainer::AddThread(Reset(), this);
      t = 0.0f;
    }
  }
  const Vec3 position = GetTransform()->GetPosition();
  if (DistanceSquared(position, targetPos) <= kArrivedSquared) return;
  GetTransform()->SetPosition(MoveTowards(position, targetPos, retractSpeed * Time::Delta()));
}

Routine ShatterTarget::Reset() {
  // Halfway through, at 0.35 of 0.7 seconds, the shards have half their size. TargetTrigger runs
  // this on unbroken targets too: their shards are inactive, so the loop merely delays the rise.
  // With a shrinkAnimationTime of 0 the loop is skipped and nothing is divided by it.
  for (float timer = 0.0f; timer < shrinkAnimationTime;) {
    timer += Time::Delta();
    const Vec3 scale = Vec3::Splat(1.0f - timer / shrinkAnimationTime);
    for (Ref<RigidBody> shard : targetShards) shard->GetTransform()->SetLocalScale(scale);
    co_yield Wait::NextFrame();
  }
  FullReset();
  targetPos = extendPos;
}

VP_DESCRIBE(FallTarget, Component) {
  VP_FIELDS(resetTime, resetting, springUp, springDown, damperUp, damperDown, targetUp, targetDown,
            fallVelocityMin, springUpSound);
  VP_OPERATIONS(SpringUp, SpringDown);
}

void FallTarget::WhenStarted() {
  joint = FindComponent<HingeJoint>();
  SpringDown();
}

void FallTarget::SpringDown() {
  fallen = true;
  // The joint is found in WhenStarted, so neither spring method may be called before that.
  joint->SetSpring({springDown, damperDown, targetDown});
}

void FallTarget::SpringUp() {
  fallen = false;
  joint->SetSpring({springUp, damperUp, targetUp});
  if (!springUpSound) return;
  if (const auto source = springUpSound->FindComponent<AudioSource>()) {
    // Set before Play, so that this very sound gets the new pitch.
    source->pitch = kSpringPitch.RandomInRange();
  }
  springUpSound->Play();
}

void FallTarget::EveryFrame() {
  // Time counts only while the target is down and may reset; otherwise t keeps its value.
  if (!resetting || !fallen) return;
  t += Time::Delta();
  if (t <= resetTime) return;
  SpringUp();
  t = 0.0f;
}

void FallTarget::WhenCollisionEntered(const Collision& collision) {
  if (collision.relativeVelocity.Length() > fallVelocityMin) SpringDown();
}

VP_DESCRIBE(TargetTrigger, Component) { VP_FIELDS(shatterTargets, fallTargets); }

void TargetTrigger::WhenTriggerEntered(Collider& other) {
  if (IsMainCamera(other)) GlobalCoroutineContainer::AddThread(Enter(), this);
}

Routine TargetTrigger::Enter() {
  for (Ref<ShatterTarget> target : shatterTargets) {
    if (!target) continue;
    target->resetting = true;
    // These all start together, whereas the hinged targets below go one by one.
    GlobalCoroutineContainer::AddThread(target->Reset(), this);
  }
  for (Ref<FallTarget> target : fallTargets) {
    if (!target) continue;
    target->resetting = true;
    target->SpringUp();
    // The wait follows each target, so the fifth springs up 0.4 to 1.6 seconds after the first.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSpringStagger.RandomInRange(), this);
  }
  co_yield Wait::NextFrame();
}

void TargetTrigger::WhenTriggerExited(Collider& other) {
  if (!IsMainCamera(other)) return;
  for (Ref<ShatterTarget> target : shatterTargets) {
    if (!target) continue;
    // Without this, the timer in EveryFrame would go on bringing a shattered target back after the
    // camera has left.
    target->resetting = false;
    target->Retract();
  }
  for (Ref<FallTarget> target : fallTargets) {
    if (!target) continue;
    target->resetting = false;
    target->SpringDown();
  }
}

}  // namespace vp
