/*
 * Stands between the roommates and the rest of the game: it holds their brains and the idles and
 * fidget sockets they share, and carries outside events to them. Dialogue actions are wired in
 * WhenWoken and undone in WhenDestroyed, while combat and speech signals are held only from
 * WhenEnabled to WhenDisabled. A combat event goes to the roommates in turn until one takes it; a
 * spoken line goes to each unlocked roommate with a reaction manager and is then watched until it
 * ends. That record lets NoInteriorDialoguePlayedWithinTimeDelta tell how long it has been quiet.
 */
#include "game/npc/roommates/roommate_coordinator.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/idles/roommate_idle_sequence_base.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/vp_spatial_target.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

using Self = RoommateCoordinator;

constexpr int kRoommateCount = ToInt(Roommate::Count);
// Indexed by the number of the Roommate, so the order must follow the enum. The third entry, the
// upload of Bush, is Vuzi's.
constexpr VPMilestone kUploadMilestones[kRoommateCount] = {
    VPMilestone::_030_Upload_Daverud, VPMilestone::_070_Upload_Rezovudov,
    VPMilestone::_110_Upload_Bush, VPMilestone::_220_Upload_Zodida};
/// From the mech's eye. Lines spoken farther out go unnoticed.
constexpr float kEarshot = 20.0f;
/// Lines heard playing at once before the list of them grows: the barks of a fight come from the
/// roommates, the onboard AI and the few characters within earshot.
constexpr size_t kObservedLinesReserved = 16;

// Each handle here gets its callback in SubscribeDialogueActions, so a new one needs an entry
// there too.
const VPCustomDialogueActionHandle cda_RoommatesToControlPanel(
    "Roommates_GoToControls", "Sends all roommates to crowd around the control panel");
const VPCustomDialogueActionHandle cda_SetAllAutochoreographyForced(
    "Roommates_ForceAutochoreographyAll", "Enables autochoreography for every roommate");
const VPCustomDialogueActionHandle cda_SetAllAutochoreographyNotForced(
    "Roommates_UnforceAutochoreographyAll", "Disables autochoreography for every roommate");
const VPCustomDialogueActionHandle cda_DisableRoommate("Mutiny_DisableRoommate",
                                                       "Disables a roommate in the mutiny",
                                                       EnumCdaArg<Roommate>("Roommate"));
const VPCustomDialogueActionHandle cda_OddIdeaSetFurHatEnabled(
    "OddIdea_SetFurHatEnabled", "Sets whether the fur hat is enabled or disabled on a roommate",
    EnumCdaArg<Roommate>("Roommate"), BoolCdaArg("Enabledness"));
const VPCustomDialogueActionHandle cda_OddIdeaSetCostumeEnabled(
    "OddIdea_SetCostumeEnabled",
    "Sets whether the wacky odd idea constume is enabled or disabled on a roommate",
    EnumCdaArg<Roommate>("Roommate"), BoolCdaArg("Enabledness"));

}  // namespace

const std::unordered_map<NpcIdentity, Roommate> RoommateCoordinator::identsToRoommates = {
    {NpcIdentity::Daverud, Roommate::Daverud},
    {NpcIdentity::Diravadi, Roommate::Rezovudov},
    {NpcIdentity::Vuzi, Roommate::Vuzi},
    {NpcIdentity::Zodida, Roommate::Zodida},
};

// Statics in one source file are initialized from top to bottom, so this has to stay below the map
// it reads. emplace keeps the first entry, so two identities for one roommate would leave only one
// of them here.
const std::unordered_map<Roommate, NpcIdentity> RoommateCoordinator::roommatesToIdents = [] {
  std::unordered_map<Roommate, NpcIdentity> inverse;
  for (const auto& [ident, roommate] : identsToRoommates) inverse.emplace(roommate, ident);
  return inverse;
}();

VP_DESCRIBE(RoommateCoordinator, Component) {
  VP_FIELDS(roommates, roommateRoot, mutiniedRoot, zozivo, fidgetIdleSockets,
            goToYourRoomTeleportLocator, idleSequencePool, npcTarget_OutWindow,
            sfx_TeleportPlayerToRoom);
  VP_OPERATIONS(SendAllRoommatesToControlPanel, SendRoommateToControlPanel,
                SendRoomatesToTransforms, SetForceAutochoreography, AddIdleRestricter,
                RemoveIdleRestricter, MutinyAllRoommates, SyncRoommateDialogueEmitters,
                DeregisterAllRoommateIdents);
  // SetRoommateMutinied has two overloads, and the lambda picks the one that takes a Roommate.
  VP_OPERATION_AS("SetRoommateMutinied", [](Self& self, Roommate roommate, bool shouldBeMutinied) {
    self.SetRoommateMutinied(roommate, shouldBeMutinied);
  });
}

void RoommateCoordinator::WhenWoken() {
  playingObservedDialogue.reserve(kObservedLinesReserved);
  SubscribeDialogueActions();
  // Mixes the shared pool once, in place. The brains go round this list in order from a random
  // start, so the mix varies which idles follow each other. An empty pool never reaches
  // Random::Index.
  for (Ref<RoommateIdleSequenceBase>& idle : idleSequencePool) {
    std::swap(idle, idleSequencePool[Random::Index(idleSequencePool.size())]);
  }
  // Lets GetRoommateBrainFromNpc look a brain up by its NPC, so each brain must have its npc set
  // by now.
  for (Ref<RoommateBrain> brain : roommates) npcsToRoommates[brain->npc] = brain;
  for (Ref<FidgetSocketIdleBase> socket : fidgetIdleSockets) {
    socket->Initialize(this);
    if (const auto spot = socket.As<FidgetSocketLookOutIris>()) irisSockets.push_back(spot);
  }
}

void RoommateCoordinator::SubscribeDialogueActions() {
  // The callbacks hold a bare `this`, which is why WhenDestroyed has to unsubscribe them all.
  const auto on = [this](const VPCustomDialogueActionHandle& handle, DialogueActionCallback run) {
    globalDgSubscriptions.AddGlobalSubscription(handle, false, std::move(run));
  };
  using Action = const VPDialogueAction&;
  on(cda_RoommatesToControlPanel, [this](Action) { SendAllRoommatesToControlPanel(true); });
  on(cda_SetAllAutochoreographyForced, [this](Action) { SetForceAutochoreography(true); });
  on(cda_SetAllAutochoreographyNotForced, [this](Action) { SetForceAutochoreography(false); });
  on(cda_DisableRoommate, [this](Action action) { SetRoommateMutinied(action.enum1, true); });
  // enum1 and bool1 carry the arguments that the handle declares: the roommate, then whether the
  // hat is on.
  on(cda_OddIdeaSetFurHatEnabled,
     [this](Action action) { GetRoommate(action.enum1)->SetOddIdeaFurHatEnabled(action.bool1); });
  on(cda_OddIdeaSetCostumeEnabled, [this](Action action) {
    GetRoommate(action.enum1)->SetOddIdeaWackyCostumeEnabled(action.bool1);
  });
}

void RoommateCoordinator::WhenEnabled() {
  // A manager may be absent, and its signals are then left out.
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->onLarvaeLatchOnMech.Add(*this, &Self::NoticeLarvaeLatch);
    larvae->onLarvaeKilledInCombat.Add(*this, &Self::NoticeLarvaeKilled);
  }
  if (const Ref<DroneManager> drones = DroneManager::I()) {
    drones->onDroneHitMech.Add(*this, &Self::NoticeDroneHitsMech);
    drones->onDroneKilled.Add(*this, &Self::NoticeDroneKilled);
  }
  if (const Ref<TurretManager> turrets = TurretManager::I()) {
    turrets->onTurretHitMech.Add(*this, &Self::NoticeTurretHitsMech);
    turrets->onTurretKilled.Add(*this, &Self::NoticeTurretKilled);
  }
  VPDialogueSource::onAnyNpcSpeak.Add(*this, &Self::NoticeAnyNpcSpeak);
}

void RoommateCoordinator::WhenDisabled() {
  // Mirrors WhenEnabled: a signal added there must be removed here, or it would call a disabled
  // coordinator and be added again at the next enable.
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->onLarvaeLatchOnMech.Remove(*this, &Self::NoticeLarvaeLatch);
    larvae->onLarvaeKilledInCombat.Remove(*this, &Self::NoticeLarvaeKilled);
  }
  if (const Ref<DroneManager> drones = DroneManager::I()) {
    drones->onDroneHitMech.Remove(*this, &Self::NoticeDroneHitsMech);
    drones->onDroneKilled.Remove(*this, &Self::NoticeDroneKilled);
  }
  if (const Ref<TurretManager> turrets = TurretManager::I()) {
    turrets->onTurretHitMech.Remove(*this, &Self::NoticeTurretHitsMech);
    turrets->onTurretKilled.Remove(*this, &Self::NoticeTurretKilled);
  }
  VPDialogueSource::onAnyNpcSpeak.Remove(*this, &Self::NoticeAnyNpcSpeak);
}

void RoommateCoordinator::NoticeLarvaeLatch(EnemyLarvaeBrain& larva) {
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::HitByLarvae,
                                larva.GetBodyTrans());
}

void RoommateCoordinator::NoticeLarvaeKilled(EnemyLarvaeBrain& larva) {
  // A kill passes just the position, a fixed point that does not depend on the body any longer.
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::KillLarvae,
                                larva.GetBodyTrans().position);
}

void RoommateCoordinator::NoticeDroneHitsMech(HoverDroneBrain& drone,
                                              RicochetProjectileLaser& /*bolt*/) {
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::HitByDrone,
                                drone.GetBodyTrans());
}

void RoommateCoordinator::NoticeDroneKilled(HoverDroneBrain& drone) {
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::KillDrone,
                                drone.GetBodyTrans().position);
}

void RoommateCoordinator::NoticeTurretHitsMech(OwlTurretBrain& turret) {
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::HitByTurret,
                                turret.GetBodyTrans());
}

void RoommateCoordinator::NoticeTurretKilled(OwlTurretBrain& turret) {
  TryConsumeExteriorCombatEvent(RoommateReactionManager::CombatEvent::KillTurret,
                                turret.GetBodyTrans().position);
}

void RoommateCoordinator::WhenDestroyed() { globalDgSubscriptions.UnsubscribeAll(); }

Ref<RoommateCoordinator> RoommateCoordinator::Find() {
  // Null while the player has no mech, so callers must check.
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->roommateCoordinator : nullptr;
}

bool RoommateCoordinator::IsRoommateMilestoneUnlocked(Roommate r) {
  // Keeps an odd value, Roommate::Count among them, from reading past the end of the milestone
  // table.
  if (ToInt(r) < 0 || ToInt(r) >= kRoommateCount) Fail("Roommate {} is out of range", ToInt(r));
  // The comparison is strict: while the latest milestone is the roommate's own upload, the
  // roommate still counts as locked.
  return VPGameData::MILESTONES->LatestMilestone > kUploadMilestones[ToInt(r)];
}

Ref<RoommateBrain> RoommateCoordinator::GetRoommate(NpcIdentity ident) const {
  const auto found = identsToRoommates.find(ident);
  return found == identsToRoommates.end() ? nullptr : GetRoommate(found->second);
}

bool RoommateCoordinator::GetRoommateBrainFromNpc(Ref<VPNpc> npc, Ref<RoommateBrain>& brain) const {
  const auto found = npcsToRoommates.find(npc);
  // Written in both cases, so a failed lookup clears what the caller had in `brain`.
  brain = found == npcsToRoommates.end() ? nullptr : found->second;
  return found != npcsToRoommates.end();
}

void RoommateCoordinator::SetForceAutochoreography(bool shouldForce) {
  for (Ref<RoommateBrain> brain : roommates) brain->forceAutochoreography = shouldForce;
}

void RoommateCoordinator::AddIdleRestricter(Ref<Component> restrictingObj) {
  idleRestricters.insert(restrictingObj);
  // Comes after the change to the restricters, because CheckEnableIdles asks about them through
  // CanPlayIdles.
  RecheckIdles();
}

void RoommateCoordinator::RemoveIdleRestricter(Ref<Component> releasingObj) {
  idleRestricters.erase(releasingObj);
  RecheckIdles();
}

void RoommateCoordinator::RecheckIdles() {
  for (Ref<RoommateBrain> brain : roommates) {
    // Without this test an inactive roommate could be given a schedule and a fidget loop.
    if (brain->IsActiveAndEnabled()) brain->CheckEnableIdles();
  }
}

void RoommateCoordinator::SetRoommateMutinied(Roommate roommate, bool shouldBeMutinied) {
  SetRoommateMutinied(ToInt(roommate), shouldBeMutinied);
}

void RoommateCoordinator::SetRoommateMutinied(int roommateId, bool shouldBeMutinied) {
  const VPNpc& npc = *GetRoommate(roommateId)->npc;
  if (shouldBeMutinied) {
    // The body is moved first and switched off second; coming back undoes the two steps in
    // reverse.
    npc.GetTransform()->SetParent(mutiniedRoot);
    npc.GetSceneObject()->SetActive(false);
  } else {
    npc.GetSceneObject()->SetActive(true);
    npc.GetTransform()->SetParent(roommateRoot);
  }
}

void RoommateCoordinator::MutinyAllRoommates() {
  for (int id = 0; id < kRoommateCount; ++id) SetRoommateMutinied(id, true);
}

void RoommateCoordinator::DeregisterAllRoommateIdents() {
  if (zozivo) zozivo->DeregisterIdent();
  for (Ref<RoommateBrain> brain : roommates) brain->npc->DeregisterIdent();
  // Comes after the interior identities have been let go, so that the zozivo in the headset, if
  // there is one, registers last.
  const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
  if (headset && headset->zozivo) headset->zozivo->RegisterIdent(false);
}

void RoommateCoordinator::SyncRoommateDialogueEmitters() {
  for (Ref<RoommateBrain> brain : roommates) brain->npc->dialogueSource->SyncEmitterPosition();
}

bool RoommateCoordinator::TryConsumeExteriorCombatEvent(
    RoommateReactionManager::CombatEvent eventType, const VPSpatialTarget& eventLocation) {
  // A random start keeps the same roommate from always getting the first chance. From 2 the turns
  // go 2, 3, 0, 1, and the first to take the event ends the round.
  const int start = Random::Index(kRoommateCount);
  for (int turn = 0; turn < kRoommateCount; ++turn) {
    const RoommateBrain& brain = *GetRoommate((start + turn) % kRoommateCount);
    if (brain.IsActiveAndEnabled() && brain.reactionManager &&
        brain.reactionManager->TryPerceiveExteriorCombatEvent(eventType, eventLocation)) {
      return true;
    }
  }
  return false;
}

bool RoommateCoordinator::NoInteriorDialoguePlayedWithinTimeDelta(float timeDelta) const {
  // A line that is still playing makes this false whatever the delta. Lines heard from outside
  // within earshot count as well, since they go on the same list.
  return playingObservedDialogue.empty() && VPTimeInfo::Now() - lastDialogueEndedTs > timeDelta;
}

void RoommateCoordinator::NoticeAnyNpcSpeak(DialogueInstancePtr dialogue) {
  const Ref<VPAudio::VPAudioEmitter> emitter = dialogue->GetEmitter();
  if (!emitter) return;

  const VPMech& mech = *VPPlayerGlobals::Mech;
  const Transform& voice = *emitter->GetTransform();
  // Speech inside the mech is told by the emitter's parent, not by its position, so an emitter
  // hung elsewhere is treated as outside.
  const bool isInside = voice.GetParent() == mech.InteriorAudioEmitterRoot;
  const Vec3 eye = mech.eyeHitDetector->GetTransform()->GetPosition();
  // Outside, a voice 15 away gives 225 against 400 and is heard, while one at exactly 20 is not.
  // Inside, distance plays no part.
  if (!isInside && DistanceSquared(voice.GetPosition(), eye) >= kEarshot * kEarshot) return;

  // The room is that of the speaker's audio target, looked up in the space the voice belongs to. A
  // line without a room is dropped before it is passed on or recorded.
  const Ref<VPRoom> room = VPRoomManager::GetInstance()->GetRoomForPosition(
      dialogue->owner->audioTarget->GetPosition(),
      isInside ? VPSpaces::MechInterior : VPSpaces::World, false, false,
      isInside ? RoomFilters::InsideOnly : RoomFilters::OutsideOnly);
  if (!room) return;

  for (Ref<RoommateBrain> brain : roommates) {
    if (brain->IsMilestoneUnlocked() && brain->reactionManager) {
      brain->reactionManager->NoticeAnyNpcSpeak(dialogue, room);
    }
  }

  // Updated before the check below, so a line that starts over becomes the last one again.
  lastPlayedDialogue = dialogue;
  lastPlayedDialogueWasInside = isInside;
  // A line that starts over is announced again, but ends only once.
  if (std::ranges::count(playingObservedDialogue, dialogue) > 0) return;
  playingObservedDialogue.push_back(dialogue);
  dialogue->onNewPlaybackState.Add(*this, &Self::OnWatchedDialogueStateChange);
}

void RoommateCoordinator::OnWatchedDialogueStateChange(
    DialogueInstancePtr dialogue, VPDialoguePlaybackInstance::PlaybackState newState,
    VPDialoguePlaybackInstance::PlaybackState /*oldState*/) {
  // States other than NotPlaying leave the line on the list, so the quiet time has not begun yet.
  if (newState != VPDialoguePlaybackInstance::PlaybackState::NotPlaying) return;
  lastCompletedDialogue = dialogue;
  lastDialogueEndedTs = VPTimeInfo::Now();
  // Undoes the Add in NoticeAnyNpcSpeak, so if the same instance plays again later it is watched
  // afresh.
  dialogue->onNewPlaybackState.Remove(*this, &Self::OnWatchedDialogueStateChange);
  std::erase(playingObservedDialogue, dialogue);
}

}  // namespace vp
