/*
 * Keeps a headset prop before the player's head and plays its on or off animation with the
 * player's abilities restricted. Enabling snaps the prop to the head; after each frame the head is
 * sampled again into camPos and camRot, and the prop eases toward them. The play routine waits
 * briefly, fires the animator trigger and applies the restrictions, which stay until
 * MovementRestriction(false) is called. Pausing switches the animator off until the game resumes.
 */
#include "game/vehicles/wearable/cabin_headset_sequence.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/restrictions/restriction_controller.h"

namespace vp {
namespace {

constexpr float kAheadOfHead = 0.07f;  // metres along the head's forward
constexpr float kStartDelay = 0.01f;
constexpr float kSoundFadeIn = 5.0f;
const NameHash kHeadsetOn("HeadsetOn");
const NameHash kHeadsetOff("HeadsetOff");

using PauseMenu = Vennport::Menus::VPPauseMenuController;

}  // namespace

VP_DESCRIBE(CabinHeadsetSequence, Component) {
  VP_FIELDS(camPos, camRot, lerpSpeed, root, headsetMonoSource, headsetAnimator, headsetOnOff,
            _controller, _abilities, playOnStart);
  VP_OPERATIONS(PlayOnSequence, PlayHeadsetSFX, MovementRestriction, startFisheye, OnPause,
                OnResume);
}

void CabinHeadsetSequence::WhenEnabled() {
  AimAtHead();
  // Set outright, not eased, so the prop does not glide in from wherever it was left.
  root->SetPose(camPos, camRot);
  PauseMenu::onEnteredPauseMenu.Add(*this, &CabinHeadsetSequence::OnPause);
  PauseMenu::onResumeFromPauseMenu.Add(*this, &CabinHeadsetSequence::OnResume);
}

void CabinHeadsetSequence::WhenDisabled() {
  PauseMenu::onEnteredPauseMenu.Remove(*this, &CabinHeadsetSequence::OnPause);
  PauseMenu::onResumeFromPauseMenu.Remove(*this, &CabinHeadsetSequence::OnResume);
}

void CabinHeadsetSequence::WhenStarted() {
  if (playOnStart) PlayOnSequence();
}

void CabinHeadsetSequence::AimAtHead() {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // With no head the last target stays, and the prop goes on easing toward it.
  if (!head) return;
  camPos = head->GetPosition() + head->GetForward() * kAheadOfHead;
  camRot = head->GetRotation();
}

void CabinHeadsetSequence::AfterFrame() {
  AimAtHead();
  // The share of the remaining gap closed this frame: at speed 10 and 90 frames a second it is
  // about 0.11, and a frame of 0.1 s brings it to 1, the whole gap.
  const float k = lerpSpeed * Time::Delta();
  root->SetPosition(Lerp(root->GetPosition(), camPos, k));
  root->SetRotation(Lerp(root->GetRotation(), camRot, k));
}

void CabinHeadsetSequence::PlayOnSequence() {
  playRoutine = GlobalCoroutineContainer::AddThread(C_Play(), this);
}

Routine CabinHeadsetSequence::C_Play() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStartDelay, this);
  headsetAnimator->SetTrigger(headsetOnOff ? kHeadsetOn : kHeadsetOff);
  MovementRestriction(true);
}

void CabinHeadsetSequence::PlayHeadsetSFX() { headsetMonoSource->PlayOnSelf(kSoundFadeIn); }

void CabinHeadsetSequence::MovementRestriction(bool areRestricted) {
  if (areRestricted) {
    // Both branches pass the same list, so _abilities has to stay unchanged between restricting
    // and lifting.
    _controller->SetRestrictions(_abilities);
  } else {
    _controller->RemoveRestrictions(_abilities);
  }
}

void CabinHeadsetSequence::startFisheye() {
  if (!headsetOnOff) FishEyeManager::instance->FishEyeTransition(std::function<void()>());
}

void CabinHeadsetSequence::OnPause() { headsetAnimator->SetEnabled(false); }

void CabinHeadsetSequence::OnResume() { headsetAnimator->SetEnabled(true); }

}  // namespace vp
