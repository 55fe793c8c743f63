/*
 * Keeps the worn headsets in a stack whose back is the top one, and takes them off by a hand's
 * pull, by a key or all at once; the three ways all end in RemoveHeadset. A pull begins in
 * AttemptToRemoveHeadsetByHand, and ends in TickRemoveHeadsetLogic once the hand is far enough or
 * in OnReleaseHeadsetDuringRemoval when it lets go. EveryFrame does not advance a pull, so the
 * owner of the hand must call those two. While removingHand is set or removeAllRoutine runs,
 * removal progress drives the fish-eye, which otherwise fades out. RemoveHeadset does not test the
 * lock level: the pull and the key test it first.
 */
#include "game/vehicles/wearable/vp_headset_manager.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/haptics.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {
namespace {

constexpr float kDistanceToGrab = 0.3f;         // by the player's scale
constexpr float kFullPullDistance = 0.35f;      // metres in the player's rig
constexpr float kRemovalHapticStep = 0.1f;      // of the progress
constexpr float kRemovalHapticStrength = 0.5f;  //
constexpr float kRemoveIntoHandProgress = 0.99f;
// A hand that lets go at or past this share throws the headset off: 0.7 * 0.35 = 0.245 in the rig.
// A hand still holding on at 0.99, about 0.347, gets the headset itself.
constexpr float kThrowOffProgress = 0.7f;
constexpr float kRemoveAllInterval = 0.5f;  // seconds between headsets
constexpr float kFishEyeDecayRate = 6.0f;
// Where a headset that comes off appears, from the head.
constexpr float kDropForward = 0.1f;
constexpr float kDropDown = 0.65f;
constexpr float kThrowOffSpeed = 1.0f;
constexpr float kThrowOffSpin = 2.0f;
// The access-denied sign.
constexpr float kDeniedDistance = 1.0f;
constexpr float kDeniedScale = 0.7f;
constexpr float kDeniedGrowTime = 0.5f;
constexpr float kDeniedHoldTime = 1.0f;
constexpr float kDeniedShrinkTime = 0.25f;

// Pulls are measured in the rig's space, so moving, turning or scaling the whole rig does not
// count as pulling.
Vec3 LocalToRig(const MindHandTool& hand) {
  return VPGlobals::GetPlayerRoot()->InverseTransformPoint(hand.GetTransform()->GetPosition());
}

}  // namespace

VP_DESCRIBE(VPHeadsetManager, Component) {
  VP_FIELDS(OnTopHeadsetChanged, removalLoop, _removalDeniedSound, headsetOnSFX, headsetOffSFX,
            accessDeniedRoot, headsetSnapTime, maxFisheyeStr, minFishEyeStr, _lockLevel);
  VP_OPERATIONS(RemoveAllHeadsets, UnloadAllScenes, TryRemovalDeniedWarning,
                CancelRemovingHeadsetByHand);
  VP_OPERATION_AS("SetLockLevel",
                  [](VPHeadsetManager& self, int level) { self.SetLockLevel(level); });
  VP_READOUT("stackCount", self.GetStackCount());
}

void VPHeadsetManager::WhenWoken() {
  if (VPGlobals::I) VPGlobals::I->headsetManager = this;
  if (accessDeniedRoot) accessDeniedRoot->SetActive(false);
}

void VPHeadsetManager::WhenDestroyed() {
  // Cleared only while it still points here, so a manager that registered later is not dropped.
  if (VPGlobals::I && VPGlobals::I->headsetManager == this) VPGlobals::I->headsetManager = nullptr;
}

void VPHeadsetManager::AddToStack(Ref<VPHeadset> headset) {
  headsetStack.push_back(headset);
  if (VPPlayerGlobals::I) VPPlayerGlobals::I->SetIsInHeadset(GetStackCount() > 0);
}

void VPHeadsetManager::RegisterLoadedHeadsetScene(const VPScene& scene) {
  loadedHeadsetScenes.push_back(scene);
}

float VPHeadsetManager::GetDistanceToGrab() {
  return kDistanceToGrab * VPGlobals::GetPlayerRoot()->GetLossyScale().x;
}

Ref<VPHeadset> VPHeadsetManager::GetTopHeadset() const {
  return headsetStack.empty() ? nullptr : headsetStack.back();
}

bool VPHeadsetManager::IsInStack(const VPHeadset& headset) const {
  return std::ranges::count(headsetStack, Ref<VPHeadset>(headset)) > 0;
}

bool VPHeadsetManager::HeadsetBeingRemovedForce() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(removeAllRoutine);
}

// Removing all comes first and reports its animated value. For a pull, the hand's distance from
// where it took hold counts, in whatever direction: 0.14 gives 0.14 / 0.35 = 0.4, and 0.35 or more
// gives 1. With neither it is 0.
float VPHeadsetManager::GetNormalizedRemovalProgress() const {
  if (HeadsetBeingRemovedForce()) return _animatedRemovalFishEyeLerp;
  if (!removingHand) return 0.0f;
  return Math::Clamp01(Distance(initialRemovalGrabLocalPos, LocalToRig(*removingHand)) /
                       kFullPullDistance);
}

bool VPHeadsetManager::AttemptToRemoveHeadsetByHand(MindHandTool& hand) {
  if (headsetStack.empty() || removingHand || HeadsetBeingRemovedForce()) return false;
  if (VPHeadset::HeadsetAttachingToFace) return false;
  const float distance =
      Distance(hand.GetTransform()->GetPosition(), VPHeadset::GetPlayerHeadPos());
  if (distance >= GetDistanceToGrab()) return false;
  removingHand = hand;
  // The zero point of the pull; GetNormalizedRemovalProgress measures from here.
  initialRemovalGrabLocalPos = LocalToRig(hand);
  lastRemovalHapticsTick = 0.0f;
  if (removalLoop && !removalLoop->IsPlaying()) removalLoop->PlayOnSelf();
  return true;
}

void VPHeadsetManager::TickRemoveHeadsetLogic() {
  if (!removingHand) return;
  const float progress = GetNormalizedRemovalProgress();
  // The difference is absolute, so moving back toward the face pulses too. After a pulse at 0.31,
  // the next comes above 0.41 or below 0.21.
  if (Math::Abs(progress - lastRemovalHapticsTick) > kRemovalHapticStep) {
    VPInput::TriggerHaptic(kRemovalHapticStrength, removingHand->GetHandSide(),
                           HapticsPriority::BackgroundAdd);
    lastRemovalHapticsTick = progress;
  }
  if (progress <= kRemoveIntoHandProgress) return;
  // removingHand is still set here, which is what makes RemoveHeadset put the headset into that
  // hand.
  if (!IsAtLockLevel()) return RemoveHeadset(GetTopHeadset());
  // Ending the pull first makes the next tick return at once; the player has to take hold again to
  // retry.
  CancelRemovingHeadsetByHand();
  TryRemovalDeniedWarning();
}

void VPHeadsetManager::OnReleaseHeadsetDuringRemoval() {
  if (GetNormalizedRemovalProgress() < kThrowOffProgress) return CancelRemovingHeadsetByHand();
  if (IsAtLockLevel()) {
    CancelRemovingHeadsetByHand();
    return TryRemovalDeniedWarning();
  }
  // Cleared before the removal, so that RemoveHeadset throws the headset off and does not put it
  // back into the hand that has just let go.
  removingHand = nullptr;
  RemoveHeadset(GetTopHeadset());
}

void VPHeadsetManager::CancelRemovingHeadsetByHand() {
  StopRemovalLoop();
  removingHand = nullptr;
}

void VPHeadsetManager::StopRemovalLoop() {
  if (removalLoop && removalLoop->IsPlaying()) removalLoop->Stop();
}

// Needs a headset that is not null and has its baseObj. The scene swap comes first, while the
// headset is still on the stack; the hand and the stack entry are cleared last, because the
// placing below depends on removingHand.
void VPHeadsetManager::RemoveHeadset(Ref<VPHeadset> hs) {
  StopRemovalLoop();
  hs->SwapToStartScene();

  hs->GetSceneObject()->SetActive(true);
  VPObject& object = *hs->baseObj;
  object.ungrabbable = false;
  const Ref<RigidBody> body = object.rb;
  if (body) {
    body->SetKinematic(false);
    body->WakeUp();
  }
  hs->TimeAtRemoval = VPTimeInfo::Now();
  // The tick runs at once, so the distortion is strong in the same frame as the scene swap. If a
  // hand is pulling, the tick replaces this value with one from the pull's progress; for a throw
  // it starts to fade from the maximum.
  currentFishEyeT = maxFisheyeStr;
  TickFisheye();

  const Vec3 head = VPHeadset::GetPlayerHeadPos();
  const Vec3 forward = VPHeadset::GetPlayerHeadForward();
  // With the head at height 1.7 and looking level, the headset appears at height 1.05, 0.1 ahead.
  const Vec3 place = head + forward * kDropForward + Vec3::Up() * -kDropDown;
  Transform& transform = *hs->GetTransform();
  transform.SetPosition(place);
  if (removingHand) {
    if (body) {
      body->SetPosition(place);
      body->SetVelocity(Vec3::Zero());
      body->SetAngularVelocity(Vec3::Zero());
    }
    removingHand->Grab(object, place, false);
  } else {
    // The headset faces the player, so its own backward direction is the player's gaze, and the
    // throw below sends it away from the face.
    transform.SetRotation(Quat::LookRotation(-forward, Vec3::Up()));
    if (body) {
      body->SetPosition(place);
      body->SetRotation(transform.GetRotation());
      body->SetVelocity(-transform.GetForward() * kThrowOffSpeed);
      body->SetAngularVelocity(Random::GetStream().InUnitSphere() * kThrowOffSpin);
    }
  }
  removingHand = nullptr;
  // Erases every entry equal to hs, and comes before the count below, so the player's in-headset
  // flag turns false with the last one.
  std::erase(headsetStack, hs);
  if (VPPlayerGlobals::I) VPPlayerGlobals::I->SetIsInHeadset(GetStackCount() > 0);
}

bool VPHeadsetManager::CanTakeOffByKey() const {
  return !headsetStack.empty() && !HeadsetBeingRemoved() && !VPHeadset::HeadsetAttachingToFace &&
         !IsAtLockLevel();
}

void VPHeadsetManager::TakeOffByKey() {
  if (headsetStack.empty() || HeadsetBeingRemoved() || VPHeadset::HeadsetAttachingToFace) return;
  // Tested after the other conditions, so the sign shows only when the lock level alone keeps the
  // headset on.
  if (IsAtLockLevel()) return TryRemovalDeniedWarning();
  RemoveHeadset(GetTopHeadset());
}

// Letting go of the hand first means the headsets are thrown off, not put into it. The animated
// value starts from the present fish-eye, so that the distortion does not jump before the first
// removal.
void VPHeadsetManager::RemoveAllHeadsets() {
  removingHand = nullptr;
  _animatedRemovalFishEyeLerp = currentFishEyeT;
  removeAllRoutine = GlobalCoroutineContainer::AddGlobalThread(C_RemoveAll(this));
}

// Static and holding a Ref, since it runs as a global routine: the manager can go away during a
// wait, so it is tested again after each one. Three headsets come off at about 0, 0.5 and 1
// second, and the routine also waits out the half second after the last.
Routine VPHeadsetManager::C_RemoveAll(Ref<VPHeadsetManager> manager) {
  // Stays 0 afterwards; a caller that wants the lock back must set it again.
  manager->SetLockLevel(0);
  while (manager && !manager->headsetStack.empty()) {
    manager->RemoveHeadset(manager->GetTopHeadset());
    manager->_animatedRemovalFishEyeLerp = manager->maxFisheyeStr;
    co_yield ZoExtensions::zoTween(
        manager,
        [manager](float t) {
          manager->_animatedRemovalFishEyeLerp = Math::Lerp(manager->maxFisheyeStr, 0.0f, t);
        },
        kRemoveAllInterval);
  }
  if (!manager) co_return;
  manager->removeAllRoutine = nullptr;
  co_yield Wait::NextFrame();
}

// Calls made while the sign is still up are ignored, so repeated attempts neither restart it nor
// stack the sound.
void VPHeadsetManager::TryRemovalDeniedWarning() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(denyRoutine)) return;
  denyRoutine = GlobalCoroutineContainer::AddThread(C_DenyRemoval(), this);
}

// Grows, holds and shrinks the sign, 0.5 + 1 + 0.25 = 1.75 seconds in all. It is placed once, from
// the head's pose at the start, and does not follow the head.
Routine VPHeadsetManager::C_DenyRemoval() {
  Transform& sign = *accessDeniedRoot->GetTransform();
  // Shrunk to nothing before it is activated, so it never appears at full size ahead of the
  // growth.
  sign.SetLocalScale(Vec3::Zero());
  const Vec3 ahead = ExtensionMethods::Flatten(VPHeadset::GetPlayerHeadForward()).Normalized();
  sign.SetPosition(VPHeadset::GetPlayerHeadPos() + ahead * kDeniedDistance);
  sign.SetRotation(Quat::LookRotation(ahead, Vec3::Up()));
  accessDeniedRoot->SetActive(true);
  if (_removalDeniedSound) _removalDeniedSound->PlayOnSelf();
  const Ref<Transform> signRef = sign;
  co_yield ZoExtensions::zoTween(
      this,
      [signRef](float t) {
        signRef->SetLocalScale(Vec3::One() *
                               (Easing::easeInOutElastic(0.0f, 1.0f, t) * kDeniedScale));
      },
      kDeniedGrowTime);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDeniedHoldTime, this);
  co_yield ZoExtensions::zoTween(
      this,
      [signRef](float t) {
        signRef->SetLocalScale(Vec3::One() *
                               ((1.0f - Easing::easeInQuad(0.0f, 1.0f, t)) * kDeniedScale));
      },
      kDeniedShrinkTime);
  accessDeniedRoot->SetActive(false);
  denyRoutine = nullptr;
}

void VPHeadsetManager::UnloadAllScenes() {
  if (!headsetStack.empty()) {
    Log::Error(
        "Trying to unload all Headset scenes while headset stack is over 0! This can be very very "
        "dangerous");
  }
  // The exchange empties the member before the loop, so a second call does not unload the same
  // scenes again. Worn headsets only cause the error above; the unloading still goes on.
  for (const VPScene& scene : std::exchange(loadedHeadsetScenes, {})) {
    VPSceneManager::UnloadSceneAsync(scene);
  }
}

void VPHeadsetManager::TickFisheye() {
  float share = currentFishEyeT;
  if (removingHand || HeadsetBeingRemovedForce()) {
    share = Math::Lerp(minFishEyeStr, maxFisheyeStr, GetNormalizedRemovalProgress());
  } else {
    // The lerp alone would only approach 0, so a constant step follows that reaches it exactly.
    // From 4 with a frame of 0.02 seconds: 4 * (1 - 0.12) = 3.52, then 3.5. Once at 0, the
    // comparison below finds nothing to send.
    share = Math::Lerp(share, 0.0f, Time::Delta() * kFishEyeDecayRate);
    share = Math::MoveTowards(share, 0.0f, Time::Delta());
  }
  currentFishEyeT = share;
  if (FishEyeManager::GetHeadsetFishEyeContribution() != share) {
    FishEyeManager::SetHeadsetFishEyeContribution(share);
  }
}

void VPHeadsetManager::EveryFrame() {
  const Ref<VPHeadset> top = GetTopHeadset();
  // Compares with the top as of the last frame, so several changes in between raise one event, and
  // a headset put on and taken off again in between raises none.
  if (currentTopHeadset != top) OnTopHeadsetChanged.Raise(top);
  currentTopHeadset = top;
  TickFisheye();
}

}  // namespace vp
