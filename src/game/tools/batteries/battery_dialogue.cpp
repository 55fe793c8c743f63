/*
 * Speaks the lines that mark a battery's milestones: spotted, vacuumed, grabbed, brought to the
 * battery room, or on fire. The first three share one save record: check the flag, get the line
 * accepted, then set the flag, so that a refused line stays available. The last two hand a list of
 * lines to C_ZozivoComments, which brings the rat to a vent for one random pick.
 */
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/collections/random_choice.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/batteries/battery.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

constexpr float kNoticeAngle = 30.0f;
constexpr float kNoticeDistance = 10.0f;

// Seconds.
constexpr float kBeat = 1.0f;
constexpr float kSequenceBlock = 15.0f;
constexpr float kFireBarkCoolDown = 90.0f;

BatterySaveData& Save() { return *VPGameData::BATTERYSAVEDATA; }

Ref<VPDialogueSource> FindVoice(NpcIdentity identity) {
  Ref<VPNpc> npc;
  return VPDirectory::GetReference(identity, npc) ? npc->dialogueSource : nullptr;
}

Ref<RoroRat> FindZozivo() {
  Ref<VPNpc> npc;
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, npc)) return nullptr;
  return npc->FindComponent<RoroRat>();
}

/// True when he says it, now or at his next pause.
bool TryInterruptDaverud(Ref<VPDialogueData> line) {
  const Ref<VPDialogueSource> daverud = FindVoice(NpcIdentity::Daverud);
  // A missing speaker or an unset line counts as a refusal, so the callers leave their saved flags
  // alone and the line can be tried again.
  const InterruptDataPtr interrupt = daverud && line ? daverud->TryInterruptWith(line) : nullptr;
  return interrupt && interrupt->IsPlayingOrScheduled();
}

}  // namespace

void Battery::EveryFrame() {
  if (_alreadySeenBattery || baseObj->isInside || !MechControlCenter::IsPlayerInControlArea) return;
  const Transform& eye = *VPGlobals::GetMech()->eyeCenter;
  const Vec3 position = GetTransform()->GetPosition();
  const Vec3 head = VPCameraAccess::Get().GetDataBodyHeadTransform()->GetPosition();
  // The bearing runs from the player's head to the battery but is compared with the forward axis
  // of the mech's eye, from which the distance is measured too.
  if (Angle(eye.GetForward(), position - head) < kNoticeAngle &&
      Distance(position, eye.GetPosition()) < kNoticeDistance) {
    PlayBatteryDiscoveredDialogueIfFirstTime();
    // Set even when no exchange started, so the sighting test stops here; the saved flag is a
    // separate matter and waits until both lines were heard.
    _alreadySeenBattery = true;
  }
}

void Battery::PlayBatteryDiscoveredDialogueIfFirstTime() {
  if (IsRezovudovSpaBattery() || Save().HasDiscoveredBattery()) return;
  Runner::AddThread(DialogueWhenBatteryDiscovered(), this);
}

Routine Battery::DialogueWhenBatteryDiscovered() {
  const std::pair<NpcIdentity, Ref<VPDialogueData>> exchange[] = {
      {NpcIdentity::Daverud, daverudDialogueOnBatteryDiscovered},
      {NpcIdentity::Roro, roroDialogueOnBatteryDiscovered}};
  for (const auto& [speaker, line] : exchange) {
    const Ref<VPDialogueSource> voice = FindVoice(speaker);
    // If Daverud has spoken and Roro is then missing or busy, the routine leaves before the saved
    // flag is set, and a later start begins again with Daverud.
    if (!voice || !line || voice->IsPlaying()) co_return;
    co_yield voice->PlayAndAwaitDialogue(line, /*clearQueue=*/true);
  }
  Save().SetDiscoveredBatteryForFirstTime();
}

void Battery::PlayBatteryVacuumedDialogueIfFirstTime() {
  if (IsRezovudovSpaBattery() || Save().HasVacuumedBattery()) return;
  if (!TryInterruptDaverud(daverudDialogueOnBatteryVacuumed)) return;
  Save().SetVacuumedBatteryForFirstTime();
  // A later milestone also marks the earlier one, so the discovery exchange can't start once the
  // vacuuming line was accepted.
  Save().SetDiscoveredBatteryForFirstTime();
}

void Battery::PlayBatteryGrabbedDialogueIfFirstTime() {
  if (IsRezovudovSpaBattery() || Save().HasGrabbedBattery()) return;
  if (!TryInterruptDaverud(daverudDialogueDataOnBatteryGrabbedFromVacuumRoom)) return;
  Save().SetGrabbedBatteryForFirstTime();
  Save().SetVacuumedBatteryForFirstTime();
  Save().SetDiscoveredBatteryForFirstTime();
}

void Battery::PlayerBatteryRoomEnteredWithNewBatteryDialogue() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  if (scheduler && scheduler->InteriorSequenceCurrentlyPlaying() &&
      !scheduler->IsZozivoSequencePlaying()) {
    Runner::AddThread(DialogueWhenBatteryTakenToBatteryRoom(), this);
  }
}

bool Battery::RecentlyPlayedZozivoFireBark() const {
  // With a bark at 100 seconds, calls are turned down until 190.
  return VPTimeInfo::Now() - lastZozivoFireBarkTS < kFireBarkCoolDown;
}

void Battery::PlayBatteryRoomFireStartedDialogue() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  if (scheduler && scheduler->IsZozivoSequencePlaying()) {
    Log::Info("not playing zozivo fire bark, zozivo sequence in progress");
    return;
  }
  const Ref<RoroRat> zozivo = FindZozivo();
  if (!zozivo || RecentlyPlayedZozivoFireBark() || zozivo->dialogueSource->IsPlaying()) return;
  // Stamped before the routine starts, because the rat spends a beat and his entrance in silence,
  // when IsPlaying would not yet hold back a second call.
  lastZozivoFireBarkTS = VPTimeInfo::Now();
  Runner::AddThread(DialogueWhenFireStarted(), this);
}

Routine Battery::DialogueWhenBatteryTakenToBatteryRoom() {
  _shouldPlayInstallationLine = false;
  co_yield Runner::AddThread(C_ZozivoComments(_zozivoDialogueDataOnSeeNewBattery), this);
}

Routine Battery::DialogueWhenFireStarted() {
  co_yield Runner::AddThread(C_ZozivoComments(_zozivoDialogueDataOnFireStarted), this);
}

// The list is taken by value because the coroutine's frame must own it across the waits; a
// reference could outlive the caller's vector.
Routine Battery::C_ZozivoComments(std::vector<Ref<VPDialogueData>> lines) {
  const Ref<RoroRat> zozivo = FindZozivo();
  Ref<RatVent> vent;
  // These checks precede the blocker, so a visit that can't happen holds up no sequence, and
  // GetRandom below is never given an empty list.
  if (!zozivo || lines.empty() ||
      !VPDirectory::GetReference(RatVentId::Battery_LeftHandVent, vent)) {
    co_return;
  }
  if (const auto scheduler = InteriorSequenceScheduler::Find()) {
    scheduler->AddTimedSequencedBlocker(kSequenceBlock);
  }
  co_yield Runner::SafeWaitForSeconds(kBeat, this);
  co_yield Runner::AddThread(zozivo->AppearInVent(vent), this);
  co_yield zozivo->dialogueSource->PlayAndAwaitDialogue(ExtensionMethods::GetRandom(lines));
  co_yield Runner::AddThread(zozivo->Hide(), this);
  co_yield Runner::SafeWaitForSeconds(kBeat, this);
}

}  // namespace vp
