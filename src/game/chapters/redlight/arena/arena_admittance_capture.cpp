// The admittance's body from the built device: the first larva caught and loaded, the bouncer's
// admission, and the remarks on the player's hands and on loaded larvae.

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/arena/larva_remarks.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;
using Progress = ArenaAdmittanceSequence::SequenceProgressState;
using Flags = LarvaArenaQuestDiagram;
using Tasks = AllTaksEnum;
using Rank = LarvaeArenaStats::Rank;

// The cylinder around Vuzi in which a bitten finger gets a remark: 10 out to the sides, from 1
// below her position to 10 above it.
constexpr float kBiteRadius = 10.0f;
constexpr float kBiteBelow = -1.0f;
constexpr float kBiteAbove = 10.0f;

Ref<LarvaeCaptureDevice> CaptureDevice() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->larvaeCaptureDevice : nullptr;
}

// A larva counts whether it is the loaded one or sits in a storage pot, and empty pot slots are
// skipped. The waits further down ask for a loaded one.
bool HasCapturedLarva(const LarvaeCaptureDevice& device) {
  if (device.GetActiveLarvae()) return true;
  return std::ranges::any_of(device.GetStoragePots(),
                             [](const auto& pot) { return pot && pot->GetAttachedLarvae(); });
}

// Spawners are switched on even when the manager has no invasion manager; without a larvae manager
// nothing happens.
void EnableInvasionAndSpawners() {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (!larvae) return;
  if (larvae->invasionManager) larvae->invasionManager->EnableInteriorInvasion();
  larvae->SetLarvaeSpawnersEnabled(true);
}

}  // namespace

// The last stretch of the body: the first catch, the way to the bouncer and the admission. The
// saved state is read again here because the body reaches this point both from a load and straight
// after C_BushsIdeaAndWorminals has saved DeviceBuilt. With any other state the routine ends at
// once.
Routine ArenaAdmittanceSequence::C_DeviceBuiltAndAdmission() {
  Questboard::SetFlag(Flags::VacuumLarva);
  if (GetSavedProgress() != Saved::DeviceBuilt) co_return;
  progress = Progress::CaptureFirstLarvae;
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Get_infested_Place_a_Larvae, Time::Now(),
                      TaskSystem::kAppend);
  const Ref<LarvaeCaptureDevice> device = CaptureDevice();
  const bool fromTopiary = VPGameData::MILESTONES && VPGameData::MILESTONES->PreviousMilestone ==
                                                         VPMilestone::_153_DestroyedTopiary;
  // A player who has a larva already, or who comes from the topiary milestone, skips the lesson in
  // catching one. A larva in a pot is enough for this branch, but the wait before the admission
  // still needs it loaded.
  if ((device && HasCapturedLarva(*device)) || fromTopiary) {
    progress = Progress::BringCapturedToBouncer;
    barkPlayer.PlayImmediately(bc_LoadsWithLarvaeCaptured);
    EnableInvasionAndSpawners();
    enableRoommatesFollowPlayer = true;
    Questboard::SetFlag(Flags::StrongerLarvaInTopiary);
    Questboard::SetFlag(Flags::BringPotLarvaToBouncer);
  } else {
    co_yield cb_WorminalsFinished->PlayAndAwait(this);
    EnableInvasionAndSpawners();
    const Ref<LarvaeManager> larvae = LarvaeManager::I();
    // The flag lives in the coroutine's frame, which is kept across the waits, so the listener can
    // set it while this routine sleeps. The listener is taken off as soon as it has done its work.
    bool larvaSeen = false;
    ListenerToken seen;
    if (larvae) {
      seen = larvae->onLarvaeAggroed.Add(ListenerOwner(*this),
                                         [&larvaSeen](EnemyLarvaeBrain&) { larvaSeen = true; });
    }
    while (!larvaSeen) co_yield Wait::NextFrame();
    if (larvae) larvae->onLarvaeAggroed.Remove(seen);
    // Played without waiting, because the invasion may come while they still talk. The talk is
    // then cut, so that it does not run into the one about the invasion.
    const BeatInstancePtr sighted = cb_FirstCapturableSighted->Play(this);

    bool invaded = false;
    ListenerToken invades;
    const Ref<LarvaeInvasionManager> invasion = larvae ? larvae->invasionManager : nullptr;
    if (invasion) {
      invades = invasion->onLarvaeInvades.Add(
          ListenerOwner(*this),
          [&invaded](InteriorLarvaeBrain&, EnemyLarvaeBrain*) { invaded = true; });
    }
    while (!invaded) co_yield Wait::NextFrame();
    if (invasion) invasion->onLarvaeInvades.Remove(invades);
    if (sighted && sighted->IsActive()) sighted->Stop();
    Questboard::SetFlag(Flags::GrabTheLarva);
    co_yield cb_FirstCapturableInvades->PlayAndAwait(this);

    while (!IsLarvaHeldInDataHand()) co_yield Wait::NextFrame();
    enableRoommatesFollowPlayer = true;
    Questboard::SetFlag(Flags::StuffLarvaInCapturePot);
    while (!device || !device->GetActiveLarvae()) co_yield Wait::NextFrame();
    // Set before the talk: from here on ReactToDataGrab stays silent and ReactToLarvaeLoaded
    // begins to remark.
    progress = Progress::BringCapturedToBouncer;
    co_yield cb_FirstWeakLarvaeCaptured->PlayAndAwait(this);
    Questboard::SetFlag(Flags::StrongerLarvaInTopiary);
    Questboard::SetFlag(Flags::BringPotLarvaToBouncer);
  }

  // Both conditions must hold in the same frame. A player who stands at the bouncer with an empty
  // device keeps this loop waiting, while OnApproachBouncer sees to the refusal.
  while (!approachBouncerTrigger->IsMechInside() || !device || !device->GetActiveLarvae()) {
    co_yield Wait::NextFrame();
  }
  co_yield cb_BouncerAdmitsRoro->PlayAndAwait(this);
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Bring_a_Larvae, Time::Now());
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Get_infested_Place_a_Larvae, Time::Now());
  // Saved before the passage into the arena, so that a load from here on resumes as admitted and
  // does not ask for the first catch again.
  SaveProgress(Saved::ArenaAdmittedHaventWon);
  progress = Progress::GotIntoArena;
  if (!IsAdmissionRunning()) {
    enableRoommatesFollowPlayer = false;
    // Runs under its own handle and is not awaited here: it ends the sequence, and CleanUpSequence
    // stops bodyRoutine, which would cut a passage that ran inside this body.
    StartAdmissionRoutine(C_TransitionToArena());
  }
}

// One hand with a larva is enough. Empty hands need no check of their own, since GetLarvaeFromObj
// answers null for a null object.
bool ArenaAdmittanceSequence::IsLarvaHeldInDataHand() const {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player) return false;
  return std::ranges::any_of(player->AllDataHands, [](const Ref<IGrabber>& hand) {
    return hand && GetLarvaeFromObj(hand->GetGrabbedObject());
  });
}

// Reacts only during the first catch, in two cases. An object with nothing infesting it may be a
// larva itself, which gets a bark and its stats. An infested object gets another bark, and its
// larvae are watched for being driven out.
void ArenaAdmittanceSequence::ReactToDataGrab(IGrabber& /*hand*/, Ref<VPObject> obj) {
  if (progress != Progress::CaptureFirstLarvae || !obj) return;
  const bool busy = barkPlayer.IsAnyPlaying();
  const auto& infesting = obj->GetInfestedEnemies();
  if (infesting.empty()) {
    const Ref<EnemyLarvaeBrain> larva = GetLarvaeFromObj(obj);
    if (!larva || obj->colliders.empty()) return;
    barkPlayer.TryInterrupt(bc_InteriorLarvaeGrabbed, false, false, busy);
    // The first catch is always a weak one: one rank of C, the rest D.
    const int r = Random::Range(0, 3);
    LarvaeArenaStats& stats = larva->body->arenaStats;
    stats.eatSpeed = r == 0 ? Rank::C : Rank::D;
    stats.agility = r == 1 ? Rank::C : Rank::D;
    stats.discipline = r == 2 ? Rank::C : Rank::D;
    return;
  }
  barkPlayer.TryInterrupt(bc_InfestedObjectGrabbed, false, false, busy);
  for (const Ref<LarvaeBody>& larva : infesting) {
    // The set keeps a larva from being subscribed twice when its object is grabbed again, and
    // tells CleanUpSequence whose listeners to remove.
    if (!larva || eventSubscribedLarvae.contains(larva)) continue;
    eventSubscribedLarvae.insert(larva);
    larva->onExitInfest.Add(*this, &ArenaAdmittanceSequence::OnLarvaeExitInfest);
  }
}

void ArenaAdmittanceSequence::OnLarvaeExitInfest(LarvaeBody& /*larva*/, IInfestable& /*obj*/,
                                                 bool wasEvictedRudely) {
  // The listener stays on the larva after the first catch is over, so progress is checked again
  // here.
  if (progress != Progress::CaptureFirstLarvae || !wasEvictedRudely) return;
  barkPlayer.TryInterrupt(bc_InteriorLarvaeEvicted, false, false, barkPlayer.IsAnyPlaying());
}

void ArenaAdmittanceSequence::ReactToPlayerFingerBitten(MindHandTool& /*hand*/) {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player || !bush) return;
  // The player's head inside the mech is measured against Vuzi, not the bitten hand, so the remark
  // comes only when she is near.
  if (ZoExtensions::IsPointInCylinder(player->GetInteriorSpaceHeadPosition(), kBiteRadius,
                                      bush->GetTransform()->GetPosition(), kBiteBelow,
                                      kBiteAbove)) {
    barkPlayer.TryInterrupt(bc_OnFingerBitten);
  }
}

void ArenaAdmittanceSequence::ReactToLarvaeLoaded(LarvaeBody& larva) {
  // Compares by the order in which the states are declared, so every state from
  // BringCapturedToBouncer on lets the remark through. A new state has to be placed with this in
  // mind.
  if (progress < Progress::BringCapturedToBouncer) return;
  LarvaRemarks::RemarkOnLoadedLarva(
      larva, barkPlayer, larvaeAlreadyCommentedOn,
      {bc_RemarkBadLarvae, bc_RemarkMediocreLarvae, bc_RemarkGoodLarvae}, false);
}

}  // namespace vp
