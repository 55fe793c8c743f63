/*
 * Turns steam, overheating and fire events into spoken barks while the area is occupied.
 * WhenStarted makes one instance of each configured bark container, EnterArea subscribes the Play
 * methods to the managers' events, and LeaveArea takes the same subscriptions off again, so the
 * two calls have to pair up. The Play methods hand their instance to Interrupt, some of them
 * silencing Daverud first. The playerInside flag also drives the reminder loop that runs beside
 * the events.
 */
#include "game/chapters/spa/asmr/asmr_trigger_volume.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

VP_DESCRIBE(ASMRTriggerVolume, Component) {
  VP_FIELDS(ASMRBarks, hitSteamBark, overheatBarks, fireStarted, fireExtinguished, fireHurries,
            asmrMusic);
  VP_OPERATIONS(EnterArea, LeaveArea);
  VP_READOUT("playerInside", self.IsPlayerInside());
}

namespace {

constexpr float kMusicFadeIn = 0.2f;   // seconds
constexpr float kMusicFadeOut = 1.0f;  // seconds

// An unset container gives a null instance, which is why the Play methods test theirs before use.
BarkInstancePtr InstanceOf(const Ref<VPBarkContainer>& barks) {
  return barks ? barks->MakeInstance() : nullptr;
}

}  // namespace

void ASMRTriggerVolume::WhenStarted() {
  asmr = InstanceOf(ASMRBarks);
  hitSteam = InstanceOf(hitSteamBark);
  overheat = InstanceOf(overheatBarks);
  fireStart = InstanceOf(fireStarted);
  fireExtinguish = InstanceOf(fireExtinguished);
  if (fireHurries) fireHurry = fireHurries->MakeInstance();
}

// Dereferences the bark without a test, so callers must have ruled out null.
void ASMRTriggerVolume::Interrupt(const BarkInstancePtr& bark) {
  bark->TryInterrupt(false, false, false);
}

void ASMRTriggerVolume::StopDaverud() {
  if (const Ref<VPDialogueSource> source = SpaLevelController::DaverudSource())
    source->StopCurrent();
}

void ASMRTriggerVolume::EnterArea() {
  // Set before the thread is added: C_FireReminders tests the flag and would end at once if it
  // were still false.
  playerInside = true;
  GlobalCoroutineContainer::AddThread(C_FireReminders(), this);
  if (const Ref<SteamManager> steam = SteamManager::i) {
    // One steam hit raises both handlers: PlayASMRBark tries each time, while PlayHitSteamBark
    // gives up if Daverud is speaking.
    steam->OnSteamHitMech.Add(*this, &ASMRTriggerVolume::PlayASMRBark);
    steam->OnSteamHitMech.Add(*this, &ASMRTriggerVolume::PlayHitSteamBark);
  }
  if (const Ref<Duzu9000> ai = Duzu9000::i) {
    ai->OnOverheat.Add(*this, &ASMRTriggerVolume::PlayOverheatBark);
  }
  if (const Ref<FireManager> fires = FireManager::GetInstance()) {
    fires->OnExtinguish.Add(*this, &ASMRTriggerVolume::PlayFireExtinguished);
    fires->OnStartFire.Add(*this, &ASMRTriggerVolume::PlayFireBark);
  }
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && asmrMusic) {
    music->PlayMusic(asmrMusic, kMusicFadeIn);
  }
}

void ASMRTriggerVolume::LeaveArea() {
  // No handle to the reminder thread is kept; clearing this flag is what ends its loop, at its
  // next resume.
  playerInside = false;
  if (const Ref<SteamManager> steam = SteamManager::i) {
    steam->OnSteamHitMech.Remove(*this, &ASMRTriggerVolume::PlayASMRBark);
    steam->OnSteamHitMech.Remove(*this, &ASMRTriggerVolume::PlayHitSteamBark);
  }
  if (const Ref<Duzu9000> ai = Duzu9000::i) {
    ai->OnOverheat.Remove(*this, &ASMRTriggerVolume::PlayOverheatBark);
  }
  if (const Ref<FireManager> fires = FireManager::GetInstance()) {
    fires->OnExtinguish.Remove(*this, &ASMRTriggerVolume::PlayFireExtinguished);
    fires->OnStartFire.Remove(*this, &ASMRTriggerVolume::PlayFireBark);
  }
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && asmrMusic) {
    music->StopMusic(asmrMusic, kMusicFadeOut);
  }
}

Routine ASMRTriggerVolume::C_FireReminders() {
  if (!fireHurry) co_return;
  while (playerInside) {
    const Ref<FireManager> fires = FireManager::GetInstance();
    // Time is handed on only in frames with something burning: 3 seconds of fire, 10 without and 2
    // more of fire pass 5 seconds to Tick.
    if (fires && fires->GetNumObjectsBurning() > 0)
      fireHurry->Tick(Time::Delta(), SpaLevelController::DaverudSource());
    co_yield Wait::NextFrame();
  }
}

void ASMRTriggerVolume::PlayASMRBark() {
  if (asmr) Interrupt(asmr);
}

void ASMRTriggerVolume::PlayHitSteamBark() {
  if (!hitSteam) return;
  const Ref<VPDialogueSource> daverud = SpaLevelController::DaverudSource();
  if (daverud && daverud->IsPlaying()) return;
  Interrupt(hitSteam);
}

void ASMRTriggerVolume::PlayOverheatBark() {
  if (!overheat) return;
  StopDaverud();
  Interrupt(overheat);
}

void ASMRTriggerVolume::PlayFireBark() {
  if (!fireStart) return;
  const Ref<FireManager> fires = FireManager::GetInstance();
  // Tested before Daverud is stopped, so a further fire does not cut him off. A count of 1 speaks,
  // a count of 2 stays silent, and without a manager the bark plays.
  if (fires && fires->GetNumObjectsBurning() > 1) return;
  StopDaverud();
  Interrupt(fireStart);
}

void ASMRTriggerVolume::PlayFireExtinguished() {
  // Returning here leaves Daverud talking when there is no bark to replace him. The number of
  // fires still burning plays no part.
  if (!fireExtinguish) return;
  StopDaverud();
  Interrupt(fireExtinguish);
}

}  // namespace vp
