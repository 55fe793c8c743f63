/*
 * Plays the epilogue: it borrows characters' identities for its own NPCs, runs a timeline, and
 * lets dialogue actions seat the player in a headset, scan characters and fade out. What it
 * borrows goes back: the player's rig returns to its cached parent on cleanup, unload or a pause,
 * and the recorded identities return on unload or destruction. A pause or a reset stands a seated
 * player up and seats them again afterwards, while a real unload sets sceneIsUnloading, which
 * rules out any reseating.
 */
#include "game/chapters/endgame/epilogue/board_mech_epilogue_sequence.h"

#include <ranges>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/entry/headset_eye.h"

namespace vp {

namespace {

constexpr float kIdentityDelay = 0.05f;  // seconds of the sequence's own time
constexpr float kScanSpeed = 0.5f;

using Vennport::Transitions::BaseTransition;
using Vennport::Transitions::TransitionArgs;

Ref<VPPlayer> Player() { return VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr; }

}  // namespace

const VPCustomDialogueActionHandle BoardMechEpilogueSequence::cda_PutPlayerInHeadset(
    "EPILOGUE_PutPlayerInHeadset", "Puts the player in the epilogue headset.");
const VPCustomDialogueActionHandle BoardMechEpilogueSequence::cda_ScanPlayer(
    "EPILOGUE_ScanPlayer", "Does scan effect on player");
const VPCustomDialogueActionHandle BoardMechEpilogueSequence::cda_ScanRezovudov(
    "EPILOGUE_ScanRezovudov", "Does scan effect on rezovudov");
const VPCustomDialogueActionHandle BoardMechEpilogueSequence::cda_ScanZodida(
    "EPILOGUE_ScanZodida", "Does scan effect on zodida");
const VPCustomDialogueActionHandle BoardMechEpilogueSequence::cda_StartFade("EPILOGUE_StartFade",
                                                                            "Starts the fade out");

VP_DESCRIBE(BoardMechEpilogueSequence, SimpleTimelineSequenceRunner) {
  VP_FIELDS(npcs, headsetNpcs, playerInsideHeadset, noPlayerInsideHeadset, playerInsideHeadsetRoot,
            eye, worldZodida, worldRezovudov, fadeOutParameters, loadAction);
  VP_OPERATIONS(PutPlayerInsideHeadset, ScanInPlayer, ScanInRezovudov, ScanInZodida, StartFadeOut,
                GoToMaine);
  VP_READOUT("isRestricting", VPAbilityPermission::Instance().HasRestricter(&self));
}

void BoardMechEpilogueSequence::WhenStarted() {
  SimpleTimelineSequenceRunner::WhenStarted();
  TaskSystem::AddTask(TaskSystem::AllTaksEnum::Bottom_Rescue_Zavod_Escape_Vennport,
                      TaskSystem::kRestored, TaskSystem::kAppend);
  const auto subscribe = [this](const VPCustomDialogueActionHandle& action,
                                void (BoardMechEpilogueSequence::*operation)()) {
    dgSubscriptions.AddGlobalSubscription(
        action, false, [this, operation](const VPDialogueAction&) { (this->*operation)(); });
  };
  subscribe(cda_PutPlayerInHeadset, &BoardMechEpilogueSequence::PutPlayerInsideHeadset);
  subscribe(cda_ScanPlayer, &BoardMechEpilogueSequence::ScanInPlayer);
  subscribe(cda_ScanRezovudov, &BoardMechEpilogueSequence::ScanInRezovudov);
  subscribe(cda_ScanZodida, &BoardMechEpilogueSequence::ScanInZodida);
  subscribe(cda_StartFade, &BoardMechEpilogueSequence::StartFadeOut);
  // Null if the object has no such component; GoToMaine then lifts the restriction and loads
  // nothing.
  milestoneAction = FindComponent<LoadMilestoneAction>();
  // A scene change deactivates the level and a hard reset reloads it, both unloading it through
  // the registry, which raises no unload of the root's own: the seated player rig must be back home
  // before the scene goes, or it goes with it.
  if (const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject())) {
    root->OnDeActivate.Add(*this, &BoardMechEpilogueSequence::OnLevelDeactivated);
    root->OnActivate.Add(*this, &BoardMechEpilogueSequence::OnLevelActivated);
    root->OnResetStart.Add(*this, &BoardMechEpilogueSequence::StandUpUntilReturn);
    root->OnResetComplete.Add(*this, &BoardMechEpilogueSequence::SitDownOnReturn);
  }
  if (noPlayerInsideHeadset) noPlayerInsideHeadset->SetActive(true);
  if (playerInsideHeadset) playerInsideHeadset->SetActive(false);
  GlobalCoroutineContainer::AddThread(C_TakeIdentitiesAndStart(), this);
}

Routine BoardMechEpilogueSequence::C_TakeIdentitiesAndStart() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kIdentityDelay, this);
  // The sequence starts only after this loop, so its dialogue finds these NPCs under their names.
  // The former holders stay active, as false is passed.
  for (const Ref<VPNpc> npc : npcs) {
    if (npc) TakeIdentity(*npc, false);
  }
  TryStartSequence(true);
}

void BoardMechEpilogueSequence::EveryFrame() {
  // Space jumps on the flat screen, so the shortcuts are for the headset alone.
  if (VPInput::instance.As<IVP2DInput>()) return;
  if (Input::WasKeyPressed(Key::Space)) PutPlayerInsideHeadset();
  if (Input::WasKeyPressed(Key::M)) GoToMaine();
}

// Can be called again while the player is seated: the rig is not reparented, and NPCs that already
// hold their identity add no new record.
void BoardMechEpilogueSequence::PutPlayerInsideHeadset() {
  const Ref<VPPlayer> player = Player();
  if (!player || !player->playerRoot || !playerInsideHeadsetRoot) {
    Log::Error("{} cannot seat the player: the player or the headset's seat is missing", GetName());
    return;
  }
  // The occupied headset takes the empty one's place before the swap, so the headset does not
  // appear to jump.
  if (playerInsideHeadset && noPlayerInsideHeadset) {
    const Ref<Transform> seated = playerInsideHeadset->GetTransform();
    const Ref<Transform> empty = noPlayerInsideHeadset->GetTransform();
    seated->SetPosition(empty->GetPosition());
    seated->SetRotation(empty->GetRotation());
  }

  const Ref<Transform> root = player->playerRoot;
  const Ref<Transform> rig = root->GetParent();
  // The parent is cached only when the rig is not yet in the seat. A second call would otherwise
  // store the seat itself as home, and ReturnPlayerRig would leave the rig there.
  if (rig && rig->GetParent() != playerInsideHeadsetRoot) {
    cachedPlayerParent = rig->GetParent();
    rig->SetParent(playerInsideHeadsetRoot);
  }
  root->SetPosition(Vec3());
  root->SetLocalRotation(Quat::Identity());
  root->SetLocalScale(Vec3::One());
  player->SetPlayerTransform(playerInsideHeadsetRoot->GetPosition(),
                             playerInsideHeadsetRoot->GetRotation(), true, true);

  if (player->dataLocomotion) player->dataLocomotion->SetEnabled(false);
  if (noPlayerInsideHeadset) noPlayerInsideHeadset->SetActive(false);
  if (playerInsideHeadset) playerInsideHeadset->SetActive(true);

  // Here the former holders are switched off, so a character is not seen both in the world and in
  // the headset.
  for (const Ref<VPNpc> npc : headsetNpcs) {
    if (npc) TakeIdentity(*npc, true);
  }
  VPAbilityPermission::Instance().AddRestricter(this);
}

// Refuses the two ways of moving the data body and permits everything else, so the seated player
// can still use other abilities.
bool BoardMechEpilogueSequence::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::DataJoystickMove &&
         ability != VPRestrictableAbility::DataTeleport;
}

void BoardMechEpilogueSequence::ScanInPlayer() {
  Scan(VPCameraAccess::Get().GetDataBodyHeadTransform(), true);
}

void BoardMechEpilogueSequence::ScanInRezovudov() { Scan(worldRezovudov, false); }

void BoardMechEpilogueSequence::ScanInZodida() { Scan(worldZodida, false); }

void BoardMechEpilogueSequence::Scan(Ref<Transform> target, bool isPlayer) {
  // The check covers parents too: an eye that is on but sits under an inactive object counts as
  // off.
  if (!eye || !eye->GetSceneObject()->IsActiveInHierarchy()) {
    Log::Error("Tried to scan before eye was turned on. failing");
    return;
  }
  GlobalCoroutineContainer::AddThread(eye->Scan(target, false, isPlayer, kScanSpeed), eye);
}

void BoardMechEpilogueSequence::StartFadeOut() {
  const Ref<Vennport::Transitions::TransitionController> transitions =
      VPGlobals::I ? VPGlobals::I->transitionController : nullptr;
  if (!transitions) return;
  transitions->RunTransition(BaseTransition::Style::Fade, fadeOutParameters, true);
  transitions->RefreshTransitionPlacement();
}

void BoardMechEpilogueSequence::GoToMaine() {
  // Comes before the unload check, so the player's movement is freed even when the scene is going
  // and no milestone is loaded.
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (sceneIsUnloading) return;
  if (milestoneAction) milestoneAction->LoadMilestone();
}

void BoardMechEpilogueSequence::MarkFinished() {
  SimpleTimelineSequenceRunner::MarkFinished();
  GoToMaine();
}

void BoardMechEpilogueSequence::CleanUpSequence() {
  // The rig goes home before any load below can unload the scene it sits in.
  ReturnPlayerRig();
  SimpleTimelineSequenceRunner::CleanUpSequence();
  // An abort, or an end because the scene goes, must not start a load beside whatever unloads it.
  if (playbackState == PlaybackState::FinishedSuccess && !sceneIsUnloading && loadAction) {
    loadAction->LoadMilestone();
  }
}

void BoardMechEpilogueSequence::OnSceneUnload() {
  // Set first: if the base ends the sequence below, GoToMaine and CleanUpSequence see the flag and
  // load nothing.
  sceneIsUnloading = true;
  ReturnPlayerRig();
  // The mech may stay for the next scene, and its roommates must answer to their names there.
  GiveIdentitiesBack();
  SimpleTimelineSequenceRunner::OnSceneUnload();
}

void BoardMechEpilogueSequence::OnLevelDeactivated() {
  if (sceneIsUnloading) return;
  // The pause menu sets the level aside until it resumes, or until the game it loads replaces
  // it, which unloads the level without deactivating it again.
  if (Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN) {
    // Identities stay taken here, because the level is expected to resume; only the rig leaves.
    StandUpUntilReturn();
  } else {
    OnSceneUnload();
  }
}

void BoardMechEpilogueSequence::OnLevelActivated() { SitDownOnReturn(); }

void BoardMechEpilogueSequence::StandUpUntilReturn() {
  const Ref<VPPlayer> player = Player();
  const Ref<Transform> rig =
      player && player->playerRoot ? player->playerRoot->GetParent() : nullptr;
  // Must be worked out before ReturnPlayerRig, which moves the rig out of the seat. A player who
  // was not seated gives false, and the return leaves them standing.
  reseatOnReturn = rig && rig->GetParent() == playerInsideHeadsetRoot;
  ReturnPlayerRig();
}

// Reading the flag clears it, so if both the activation and the reset's completion arrive, the
// player is seated once.
void BoardMechEpilogueSequence::SitDownOnReturn() {
  // Only a reset that kept the scene comes back here: a hard one brings a fresh epilogue.
  if (std::exchange(reseatOnReturn, false) && !sceneIsUnloading) PutPlayerInsideHeadset();
}

void BoardMechEpilogueSequence::WhenDestroyed() {
  // The runner finishes a beat that is destroyed, which lifts the restriction.
  sceneIsUnloading = true;
  SimpleTimelineSequenceRunner::WhenDestroyed();
  // After OnSceneUnload the list is already empty and this does nothing. On application quit the
  // holders are not touched.
  if (!VPTimeInfo::HasApplicationQuit()) GiveIdentitiesBack();
}

void BoardMechEpilogueSequence::TakeIdentity(VPNpc& npc, bool deactivateHolder) {
  Ref<VPNpc> holder;
  // A record is kept only if another NPC held the identity. With no holder, or when the NPC holds
  // it itself, there is nothing to restore.
  if (VPDirectory::GetReference(npc.identity, holder) && holder && holder != &npc) {
    holder->DeregisterIdent();
    if (deactivateHolder) holder->GetSceneObject()->SetActive(false);
    takenIdentities.push_back({&npc, holder, deactivateHolder});
  }
  npc.RegisterIdent(false);
}

void BoardMechEpilogueSequence::GiveIdentitiesBack() {
  // Latest first, so that an identity taken twice ends with the one who held it at the start.
  const std::vector<TakenIdentity> taken = std::exchange(takenIdentities, {});
  // Say B took a name from A, and C then took it from B: the list is B-A, C-B. Reversed, C steps
  // down for B, then B for A, so A holds it last.
  for (const auto& [npc, holder, deactivated] : std::ranges::reverse_view(taken)) {
    if (npc) npc->DeregisterIdent();
    // A holder that is gone is skipped, after the borrower has stepped down.
    if (!holder) continue;
    if (deactivated) holder->GetSceneObject()->SetActive(true);
    holder->RegisterIdent(false);
  }
}

// Several paths call this, so it may run with the player already home: a rig that is not in the
// seat is left where it is, and without a cached parent nothing happens.
void BoardMechEpilogueSequence::ReturnPlayerRig() {
  const Ref<VPPlayer> player = Player();
  if (!player || !player->playerRoot || !cachedPlayerParent) return;
  const Ref<Transform> rig = player->playerRoot->GetParent();
  if (rig && rig->GetParent() == playerInsideHeadsetRoot) rig->SetParent(cachedPlayerParent);
}

}  // namespace vp
