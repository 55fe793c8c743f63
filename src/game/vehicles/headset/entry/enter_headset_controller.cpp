/*
 * Checks each frame whether the player owns the headset and, once the flap is fully up, whether
 * the goo hands ask for the entrance ritual. The ritual is one coroutine that waits for the eye's
 * blink, dilation and scan in turn, then undoes its own setup and seats the player. The restricter
 * list is reached through the static instance and works by switching the goo hands off while it
 * has an entry. OnReset is the way out of a ritual in progress, and disabling the component takes
 * the same way.
 */
#include "game/vehicles/headset/entry/enter_headset_controller.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/hands/goo_hand.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/vehicles/headset/entry/headset_eye.h"
#include "game/vehicles/headset/entry/headset_rebuild_controller.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

namespace {

constexpr float kBlinkTimeout = 1.0f;
constexpr float kDilateTimeout = 1.0f;
// Multiplies the scan's durations, so a smaller value is faster: the 1.6 s growth takes 0.4 s. The
// hold and the flicker are not scaled, which makes the whole scan last about 2 s.
constexpr float kPlayerScanSpeed = 0.25f;

}  // namespace

VP_DESCRIBE(EnterHeadsetController, Component) {
  VP_FIELDS(gooHandLeft, gooHandRight, headsetEye, pilotableHeadset, rebuildController);
  VP_READOUT("isRitualRunning", self.IsRitualRunning());
}

// Until this has run, AddRestricter does nothing, so a restricter added earlier is not remembered.
void EnterHeadsetController::WhenWoken() { instance = this; }

void EnterHeadsetController::WhenStarted() {
  PilotableHeadsetManager::OnHeadsetResetStart.Add(*this, &EnterHeadsetController::OnReset);
}

void EnterHeadsetController::WhenDisabled() { OnReset(false); }

void EnterHeadsetController::WhenDestroyed() {
  PilotableHeadsetManager::OnHeadsetResetStart.RemoveAll(*this);
  // The check keeps a controller that has since taken over as the instance.
  if (instance == this) instance = nullptr;
}

void EnterHeadsetController::AddRestricter(Ref<SceneObject> restricter) {
  // Ignoring duplicates lets AfterFrame call this every frame without the list growing.
  if (!instance || std::ranges::count(instance->restricters, restricter) > 0) return;
  instance->restricters.push_back(restricter);
  // Only the step from none to one closes the hands; later restricters just join the list.
  if (instance->restricters.size() != 1) return;
  Log::Info("PilotableHeadset First Restricter Object: {0}", restricter->GetName());
  instance->SetGooHandsEnabled(false);
  if (instance->headsetEye) instance->headsetEye->Reset();
}

void EnterHeadsetController::RemoveRestricter(Ref<SceneObject> restricter) {
  if (!instance || std::ranges::count(instance->restricters, restricter) == 0) return;
  std::erase(instance->restricters, restricter);
  // With two restricters, removing one leaves the hands off; removing the second turns them on.
  if (!instance->restricters.empty()) return;
  Log::Info("PilotableHeadset Last Restricter Object Removed: {0}",
            restricter ? restricter->GetName() : std::string());
  instance->SetGooHandsEnabled(true);
}

std::vector<Ref<SceneObject>> EnterHeadsetController::GetActiveRestricters() {
  // Returns a copy, so a caller can go through it while restricters come and go.
  return instance ? instance->restricters : std::vector<Ref<SceneObject>>{};
}

void EnterHeadsetController::SetGooHandsEnabled(bool enabled) {
  for (const Ref<GooHand>& hand : {gooHandLeft, gooHandRight}) {
    if (hand) hand->SetGooHandEnabled(enabled);
  }
}

bool EnterHeadsetController::IsRitualRunning() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(entranceRitual);
}

bool EnterHeadsetController::IsPermitted(VPRestrictableAbility ability) const {
  if (!IsRitualRunning()) return true;
  return ability != VPRestrictableAbility::SwapPerspective &&
         ability != VPRestrictableAbility::DataJoystickMove &&
         ability != VPRestrictableAbility::DataTeleport &&
         ability != VPRestrictableAbility::TakeMechDamage;
}

void EnterHeadsetController::AfterFrame() {
  // Ability data that is not there yet counts as not owned, so the controller then restricts entry
  // itself.
  const bool owned = VPGameData::ABILITIES && VPGameData::ABILITIES->HasPilotableHeadset();
  if (owned) {
    RemoveRestricter(GetSceneObject());
  } else {
    AddRestricter(GetSceneObject());
  }
  const Ref<RoroFlapController> flap =
      pilotableHeadset ? pilotableHeadset->GetFlapController() : nullptr;
  // A flap that is not fully up holds back a new ritual and the rebuild, but does not stop a
  // ritual under way.
  if (!flap || !flap->IsFullyUp()) return;
  if (!IsRitualRunning() && HandsAskForRitual()) {
    entranceRitual = GlobalCoroutineContainer::AddThread(C_EntranceRitual(), this);
  }
  if (rebuildController && rebuildController->GetNeedsRebuild()) {
    rebuildController->StartRebuildRoutine();
  }
}

bool EnterHeadsetController::HandsAskForRitual() const {
  // Two hands need only the quick check; a single hand has to pass the full-duration one.
  if (gooHandLeft->IsHandInGooQuick() && gooHandRight->IsHandInGooQuick()) return true;
  return gooHandLeft->IsHandInGooFullDuration() || gooHandRight->IsHandInGooFullDuration();
}

Routine EnterHeadsetController::C_EntranceRitual() {
  VPAbilityPermission::Instance().AddRestricter(this);
  gooHandLeft->ActivateRitualMode();
  gooHandRight->ActivateRitualMode();
  // Stops the idle blinks first, since they write the same lid amount as the ritual's Blink, and
  // leaves the scanning state, whose glances would replace the centred target.
  headsetEye->SetupForEntranceRitual();
  headsetEye->FixateCenter();
  co_yield GlobalCoroutineContainer::AddThread(headsetEye->Blink(kBlinkTimeout), headsetEye);
  co_yield GlobalCoroutineContainer::AddThread(headsetEye->Dilate(kDilateTimeout), headsetEye);
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // Kept in a field because the scan is a thread of its own, which OnReset has to end separately.
  ritualScan = GlobalCoroutineContainer::AddThread(
      headsetEye->Scan(head, true, true, kPlayerScanSpeed), headsetEye);
  co_yield ritualScan;
  ritualScan = {};
  headsetEye->Reset();
  gooHandLeft->DeactivateRitualMode();
  gooHandRight->DeactivateRitualMode();
  // Cleared before the calls below, so whatever they set off finds no ritual running.
  entranceRitual = {};
  VPAbilityPermission::Instance().RemoveRestricter(this);
  pilotableHeadset->AddPlayer();
}

void EnterHeadsetController::OnReset(bool headsetOnly) {
  if (headsetOnly) return;
  if (IsRitualRunning()) {
    // Goes before the scan is ended, so that the ritual cannot carry on from there and seat the
    // player.
    entranceRitual.Stop();
    // Stopped within the scan, the ritual would leave the beam, its loop and the hands' ritual
    // mode behind.
    if (headsetEye) {
      headsetEye->SafeStopScan(ritualScan);
      headsetEye->Reset();
    }
    for (const Ref<GooHand>& hand : {gooHandLeft, gooHandRight}) {
      if (hand) hand->DeactivateRitualMode();
    }
  }
  VPAbilityPermission::Instance().RemoveRestricter(this);
  entranceRitual = {};
  // Comes after Reset, which closes the eye. The active check matters when eye and controller are
  // disabled together: StartScanning would start a blink loop for an eye that is off.
  if (headsetEye && headsetEye->IsActiveAndEnabled()) headsetEye->StartScanning();
}

}  // namespace vp
