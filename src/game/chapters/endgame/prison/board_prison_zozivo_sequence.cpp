/*
 * Runs the prison's one beat as a single long coroutine, from the wait in the cell to the
 * milestone load. SequenceBody awaits its conversations, looks and player actions in turn, and two
 * flags set from outside move it on: _playerHeadsetOn starts the vent crawl, and clearing
 * _zozivoCrawling ends it. During the crawl the room operations run beside the body on this same
 * object and share its vent line. The prison's characters take over story identities near the
 * start of the body, and CleanUpSequence hands them back.
 */
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/prison/board_prison_timeline_controller.h"
#include "game/chapters/endgame/prison/zozivo_prison_effects_controller.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/characters/minor/patrol_and_remains.h"
#include "game/core/components/motion/followers.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/interior/zozivo_crawl_controller.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/door_animators.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/entry/headset_eye.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {

namespace {

using Task = TaskSystem::AllTaksEnum;

constexpr float kVentLookDot = 0.8f;
constexpr float kEscapeLookDot = 0.9f;
constexpr float kVentMusicFade = 0.2f;  // seconds
constexpr float kAfterReturnToCell = 3.0f;
constexpr float kLaserCutSeconds = 5.0f;
constexpr float kDoorPieceShove = 15.0f;
constexpr float kBeforeBoarding = 5.0f;
constexpr float kScanSpeed = 0.5f;
constexpr float kHeadsetInRate = 0.25f;  // of the spline a second

void AddTask(Task task) { TaskSystem::AddTask(task, Time::Now(), TaskSystem::kAppend); }
void CompleteTask(Task task) { TaskSystem::TaskWasCompleted(task, Time::Now()); }

void Play(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayOnSelf();
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

/// Caches whoever holds `identity` and gives it to `npc`.
Ref<VPNpc> TakeIdentity(NpcIdentity identity, const Ref<VPNpc>& npc) {
  // The holder is looked up before `npc` registers, or the lookup could find `npc` itself.
  Ref<VPNpc> holder;
  VPDirectory::GetReference(identity, holder);
  // The old holder lets go first, so that two characters don't claim one identity. This happens
  // even when `npc` is null.
  if (holder && holder != npc) holder->DeregisterIdent();
  if (npc) npc->RegisterIdent(false);
  // Null when nobody else held the identity; GiveBackIdentity then has no one to restore.
  return holder != npc ? holder : nullptr;
}

// Mirrors TakeIdentity: `npc` lets go before the former holder registers again.
void GiveBackIdentity(const Ref<VPNpc>& npc, const Ref<VPNpc>& previous) {
  if (npc) npc->DeregisterIdent();
  if (previous) previous->RegisterIdent(false);
}

}  // namespace

VP_DESCRIBE(BoardPrisonZozivoSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_loadMilestone, DontDoSequence, skipIntro, _zozivoVent, _ventOpening, VentZozivoDrips,
            LeaveRoomCollider, eyeAnimator, _zozivoHeadset, _zozivoCrawlSpawnPoint, _startingSpawn,
            _ZozivoCrawlController, _LazerEscapeRotateRoot, _PilotableHeadset,
            _PilotableHeadsetMovementRoot, _HeadsetAnimationSpline, _HeadsetEye, _Zozivo,
            _ZozivoInHeadset, _Rezovudov, _Zodida, _WYSIWYG, _Zavod);
  VP_FIELDS(CB_RoommatesInPrison, CB_ZozivoIntro, CB_ZozivoBeforeInterrogation, CB_ZodidaOutro,
            DG_QuietDownInCell, DG_ZozivoTutorial, DG_ZozivoExplanation, DG_RezovudovCellZozivo,
            DG_RezovudovCellRezovudov, DG_ZozivoBeforeConferenceRoom, DG_PrepareToBoard,
            HU_ZozivoGetAttention, HU_PutOnHeadset, HU_PlayerMove, HU_Standby);
  VP_FIELDS(SFX_VentOpens, SFX_KnockOnDoor, SFX_OpenDoor, SFX_CloseDoor, SFX_ShootLaser,
            SFX_DoorFallsOut, zozivoVentMusic, endTimesAmbientMusic, _TimelineController,
            EffectsController, _WrenchObjectTrigger, _LargeSlidingDoorAnimator, _WysiwygLaserRoot,
            WYSIWYG_PlayerCellTransform, WYSIWYG_Patrol1, PrisonTransform, BreakroomTransform,
            ConferenceRoomTransform, InterrogationRoomTransform);
  VP_OPERATIONS(PlayerPutOnHeadset, TransitionBackToCell, ActivateLaserEscape, StopCrawling,
                PlayBreakRoomSequence, StopBreakRoomSequence, StartConferenceRoomSequence,
                StartStandbyHurryups, StopStandbyHurryups, StopConferenceRoomSequence,
                StartInterrogationRoomSequence, PlayRezovudovCellBark);
  // Wrapped because AnimatedHeadsetIn is a routine, which needs the container to drive it frame by
  // frame.
  VP_OPERATION_AS("AnimatedHeadsetIn", [](BoardPrisonZozivoSequence& self) {
    GlobalCoroutineContainer::AddThread(self.AnimatedHeadsetIn(), self);
  });
  VP_READOUT("playerHeadsetOn", self._playerHeadsetOn);
  VP_READOUT("zozivoCrawling", self._zozivoCrawling);
  VP_READOUT("numWallHits", self.numWallHits);
  VP_READOUT("doneQuietDownSequence", self.doneQuietDownSequence);
  VP_READOUT("wrenchExists", self.wrenchExists);
}

// --- Start and clean-up ---

void BoardPrisonZozivoSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  // The prison's one beat starts itself, seen or not.
  ExecuteSequenceStart();
}

void BoardPrisonZozivoSequence::WhenEnabled() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    // Stays in force until CleanUpSequence removes it.
    roommates->AddIdleRestricter(this);
  }
}

Ref<VPScriptedSequence> BoardPrisonZozivoSequence::ExecuteSequenceStart() {
  // Comes before the base start, so that the body finds the rat script and the black-screen work
  // ready.
  Init();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void BoardPrisonZozivoSequence::Init() {
  _roroRatScript = _Zozivo ? _Zozivo->FindComponent<RoroRat>() : nullptr;
  playerHead = VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform());
  // Emptied first, so that a second start leaves one return to the cell in the list and not two.
  invokeOnBlackScreen.clear();
  invokeOnBlackScreen.push_back([this] { TransitionBackToCell(); });
}

void BoardPrisonZozivoSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // Gives the identities back to whoever held them before the prison.
  DeregisterZozivoPrisonNPCs();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
}

// Remembers the former holders in the Mech fields, which DeregisterZozivoPrisonNPCs needs to
// restore them.
void BoardPrisonZozivoSequence::RegisterZozivoPrisonNPCs() {
  MechZodida = TakeIdentity(NpcIdentity::Zodida, _Zodida);
  MechRezovudov = TakeIdentity(NpcIdentity::Diravadi, _Rezovudov);
  MechZozivo = TakeIdentity(NpcIdentity::Zozivo, _Zozivo);
}

void BoardPrisonZozivoSequence::DeregisterZozivoPrisonNPCs() {
  // The exchange empties the field as it hands the holder back, so a second clean-up doesn't
  // register that holder again.
  GiveBackIdentity(_Zodida, std::exchange(MechZodida, nullptr));
  GiveBackIdentity(_Rezovudov, std::exchange(MechRezovudov, nullptr));
  GiveBackIdentity(_Zozivo, std::exchange(MechZozivo, nullptr));
}

// --- The player ---

void BoardPrisonZozivoSequence::PlayerPutOnHeadset() {
  _playerHeadsetOn = true;
  if (_zozivoHeadset) _zozivoHeadset->GetSceneObject()->SetActive(false);
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && _zozivoCrawlSpawnPoint) {
    const Ref<Transform> spawn = _zozivoCrawlSpawnPoint->GetTransform();
    player->SetPlayerTransform(spawn->GetPosition(), spawn->GetRotation(), true, false);
  }
}

// Called from the reset transition through invokeOnBlackScreen, so the jump to the cell and the
// removal of the crawl rig happen out of the player's sight.
void BoardPrisonZozivoSequence::TransitionBackToCell() {
  if (_ZozivoCrawlController) {
    if (const auto crawl = _ZozivoCrawlController->FindComponent<ZozivoCrawlController>()) {
      crawl->CleanupZozivoRig();
    }
  }
  if (_zozivoHeadset) _zozivoHeadset->GetSceneObject()->SetActive(false);
  if (EffectsController) EffectsController->StartAlarm();
  if (_startingSpawn) MovePlayerRootTo(_startingSpawn->GetTransform());
}

// Sets only the position; the root keeps its rotation.
void BoardPrisonZozivoSequence::MovePlayerRootTo(const Ref<Transform>& target) const {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && player->playerRoot && target) {
    player->playerRoot->SetPosition(target->GetPosition());
  }
}

float BoardPrisonZozivoSequence::HeadLookDot(const Transform& target) const {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // Without a head the result is below every threshold, so the waits for a look go on instead of
  // passing.
  if (!head) return -Math::kInfinity;
  return Dot(head->GetForward(), target.GetPosition() - head->GetPosition());
}

Ref<VPDialogueSource> BoardPrisonZozivoSequence::ZozivoSource() const {
  return _Zozivo ? _Zozivo->dialogueSource : nullptr;
}

// Waits for `done`, ticking the hurry-up meanwhile; a null hurry-up just means a silent wait. Both
// arguments are taken by value, so that they live in the routine for as long as it waits.
Routine BoardPrisonZozivoSequence::C_TickUntil(HurryUpInstancePtr hurryUp,
                                               std::function<bool()> done) {
  // Tested before the first tick, so a condition that already holds costs no frame and no
  // reminder.
  while (!done()) {
    if (hurryUp) hurryUp->Tick(Time::Delta(), ZozivoSource());
    co_yield Wait::NextFrame();
  }
}

void BoardPrisonZozivoSequence::EveryFrame() {
  // Ticked here and not in SequenceBody, which is busy waiting for the end of the crawl while the
  // player is at the conference room.
  if (tickStandByHurryups && HUInstStandby) HUInstStandby->Tick(Time::Delta(), ZozivoSource());
}

// --- The escape ---

void BoardPrisonZozivoSequence::ActivateLaserEscape() {
  // Only shows the laser; it starts to turn in LaserEscapeSequence, once the player has looked at
  // it.
  if (EffectsController) EffectsController->EnableLazerEscape();
  SetShown(_LazerEscapeRotateRoot, true);
}

// Lets the laser turn for five seconds, then drops the cut piece out of the door and sets the
// pilotable headset's animator going.
Routine BoardPrisonZozivoSequence::LaserEscapeSequence() {
  if (_LazerEscapeRotateRoot) {
    if (const auto rotate = _LazerEscapeRotateRoot->FindComponent<RotateObject>()) {
      rotate->SetEnabled(true);
    }
  }
  // Shown while the laser still cuts, so that it is already in place when the piece falls.
  SetShown(_PilotableHeadset, true);
  co_yield Delay(kLaserCutSeconds);

  if (EffectsController) EffectsController->DisableLazerEscape();
  SetShown(_LazerEscapeRotateRoot, false);
  Play(SFX_DoorFallsOut);
  if (_LazerEscapeRotateRoot) {
    // The piece to drop is the parent of the laser's rotating root.
    if (const Ref<Transform> piece = _LazerEscapeRotateRoot->GetTransform()->GetParent()) {
      if (const auto collider = piece->FindComponent<Collider>()) collider->SetEnabled(false);
      if (const auto body = piece->FindComponent<RigidBody>()) {
        // The body must stop being kinematic before the push, since a kinematic body doesn't
        // respond to forces.
        body->SetKinematic(false);
        body->AddForce(-piece->GetForward() * kDoorPieceShove);
      }
    }
  }
  if (_PilotableHeadset) {
    if (const auto animator = _PilotableHeadset->FindComponent<Animator>()) {
      // Enabled last, after the door piece has been pushed away.
      animator->SetEnabled(true);
    }
  }
}

// Moves the headset along its spline with an eased start and end. At a rate of 0.25 a second the
// way takes about four seconds.
Routine BoardPrisonZozivoSequence::AnimatedHeadsetIn() {
  float progress = 0.0f;
  while (progress <= 1.0f) {
    progress += Time::Delta() * kHeadsetInRate;
    if (_PilotableHeadsetMovementRoot && _HeadsetAnimationSpline) {
      // The last step can overshoot: from 0.99, a frame of 0.1 seconds gives 1.015. The clamp
      // turns that into 1, so the headset ends on the spline's end.
      _PilotableHeadsetMovementRoot->GetTransform()->SetPosition(_HeadsetAnimationSpline->GetPoint(
          Easing::easeInOutCubic(0.0f, 1.0f, Math::Clamp01(progress))));
    }
    co_yield Wait::NextFrame();
  }
  co_yield Wait::NextFrame();
}

// --- The body ---

Routine BoardPrisonZozivoSequence::SequenceBody() {
  // Leaves before any task, identity or subscription is touched.
  if (DontDoSequence) co_return;

  AddTask(Task::Prison_rot);
  if (eyeAnimator) eyeAnimator->GetSceneObject()->SetActive(true);
  // From here on the prison's characters hold the identities, through all the conversations below.
  RegisterZozivoPrisonNPCs();
  if (_WYSIWYG) {
    // The patrol runs until C_ConferenceRoom stops it.
    if (const auto guard = _WYSIWYG->FindComponent<WYSIWYGBrain>()) guard->StartPatrol();
  }
  if (_WrenchObjectTrigger) {
    _WrenchObjectTrigger->OnAnyCollision.Add(*this, &BoardPrisonZozivoSequence::WrenchCollision);
  }

  // skipIntro leaves out only this conversation; the vent still opens and its task still follows.
  if (!skipIntro && CB_RoommatesInPrison) co_yield CB_RoommatesInPrison->PlayAndAwait(this);

  if (eyeAnimator) eyeAnimator->GetSceneObject()->SetActive(false);
  if (_roroRatScript) co_yield Run(_roroRatScript->AppearInVent(_zozivoVent));

  Play(SFX_VentOpens);
  if (_ventOpening) {
    // No longer kinematic, the vent cover is left to physics and can fall.
    if (const auto cover = _ventOpening->FindComponent<RigidBody>()) cover->SetKinematic(false);
  }
  SetShown(VentZozivoDrips, true);
  CompleteTask(Task::Prison_rot);
  AddTask(Task::Prison_Use_Headset_Help_Zozivo);
  // Each waiting stage makes its own hurry-up instance, so reminders start afresh with every new
  // goal.
  HurryUpInstancePtr hurryUp =
      HU_ZozivoGetAttention ? HU_ZozivoGetAttention->MakeInstance() : nullptr;
  canQuietDown = false;

  // Holds the introduction until the player looks towards the vent. Without a vent opening it
  // passes at once.
  co_yield Run(C_TickUntil(hurryUp, [this] {
    return !_ventOpening || HeadLookDot(*_ventOpening->GetTransform()) >= kVentLookDot;
  }));
  if (CB_ZozivoIntro) co_yield CB_ZozivoIntro->PlayAndAwait(this);

  if (_zozivoCrawlSpawnPoint) _zozivoCrawlSpawnPoint->SetAsActiveReset();
  if (_zozivoHeadset) _zozivoHeadset->GetSceneObject()->SetActive(true);
  hurryUp = HU_PutOnHeadset ? HU_PutOnHeadset->MakeInstance() : nullptr;
  // Ends in one of two ways: the player puts the headset on, or the reminders run out and it is
  // attached by force. C_TickUntil can't serve here, because the finished hurry-up has to trigger
  // an action.
  while (!_playerHeadsetOn) {
    if (hurryUp) hurryUp->Tick(Time::Delta(), ZozivoSource());
    if (hurryUp && hurryUp->IsFinished() && _zozivoHeadset) {
      // The hover is switched off first, so that it doesn't move the headset while it is being
      // attached.
      if (const auto hover = _zozivoHeadset->FindComponent<LerpHover>()) hover->SetEnabled(false);
      if (const auto headset = _zozivoHeadset->FindComponent<VPHeadset>()) {
        co_yield Run(headset->ForceAttachToFace());
      }
      co_yield Wait::NextFrame();
      // The forced attach has put it on: go on as if the player had, rather than attaching it
      // again for good when content wires no wearing event to it.
      if (!_playerHeadsetOn) PlayerPutOnHeadset();
      break;
    }
    co_yield Wait::NextFrame();
  }

  CompleteTask(Task::Prison_Use_Headset_Help_Zozivo);
  // Off for the length of the crawl; it is switched on again once the player is back in the cell.
  if (LeaveRoomCollider) LeaveRoomCollider->SetEnabled(false);
  SetShown(VentZozivoDrips, false);
  const Ref<ZozivoCrawlController> crawl =
      _ZozivoCrawlController ? _ZozivoCrawlController->FindComponent<ZozivoCrawlController>()
                             : nullptr;
  // Handed over before the controller's object is shown below, so that it has its voice when it
  // becomes active.
  if (crawl) crawl->_ZozivoDialogueSource = ZozivoSource();
  if (_Zozivo) _Zozivo->GetSceneObject()->SetActive(false);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->PlayMusic(zozivoVentMusic, kVentMusicFade);
  }
  NotificationSystem::DisableVennsPop();
  SetShown(_ZozivoCrawlController, true);
  // Set before the tutorial is awaited: if the crawl is ended during that line, the end isn't
  // overwritten and the wait below passes at once.
  _zozivoCrawling = true;
  const Ref<VPDialogueSource> zozivo = ZozivoSource();
  if (zozivo) {
    // Cuts off a leftover reminder, so that the tutorial doesn't compete with it.
    if (zozivo->IsPlaying()) zozivo->StopCurrent();
    if (DG_ZozivoTutorial) co_yield zozivo->PlayAndAwaitDialogue(DG_ZozivoTutorial);
  }

  hurryUp = HU_PlayerMove ? HU_PlayerMove->MakeInstance() : nullptr;
  // Without a crawl controller there is no movement to wait for, so the explanation follows
  // directly.
  co_yield Run(C_TickUntil(hurryUp, [crawl] { return !crawl || crawl->HasMoved(); }));

  if (zozivo && DG_ZozivoExplanation) {
    // Not awaited, since the player crawls on while it plays. The instance is kept so that the
    // room operations can stop it or hold other lines back for it.
    _zozivoVentDGInstance = zozivo->PlayDialogueImmediately(DG_ZozivoExplanation);
  }
  while (_zozivoCrawling) co_yield Wait::NextFrame();

  if (VPGlobals::I && VPGlobals::I->resetFXController) {
    // The work runs when the transition calls back, not here; the body goes on meanwhile.
    VPGlobals::I->resetFXController->ResetTransition({.callback = [this] {
      for (const std::function<void()>& work : invokeOnBlackScreen) work();
    }});
  }
  NotificationSystem::EnableVennsPop();
  CompleteTask(Task::Prison_Use_Headset_Help_Zozivo);
  AddTask(Task::Prison_rot_some_more);
  // The transition isn't awaited, so this pause gives it time before the collider returns and the
  // outro starts.
  co_yield Delay(kAfterReturnToCell);

  if (LeaveRoomCollider) LeaveRoomCollider->SetEnabled(true);
  if (CB_ZodidaOutro) co_yield CB_ZodidaOutro->PlayAndAwait(this);

  ActivateLaserEscape();
  // The laser is already visible, but the cut waits until the player looks towards it, so that it
  // isn't missed. Without a rotating root there is no wait.
  while (_LazerEscapeRotateRoot &&
         HeadLookDot(*_LazerEscapeRotateRoot->GetTransform()) < kEscapeLookDot) {
    co_yield Wait::NextFrame();
  }
  co_yield Run(LaserEscapeSequence());

  CompleteTask(Task::Prison_rot_some_more);
  co_yield Delay(kBeforeBoarding);
  if (_ZozivoInHeadset && _ZozivoInHeadset->dialogueSource && DG_PrepareToBoard) {
    // Spoken by the separate character inside the headset, not by the one from the vent.
    co_yield _ZozivoInHeadset->dialogueSource->PlayAndAwaitDialogue(DG_PrepareToBoard);
  }
  if (_HeadsetEye) {
    // Awaited, so that the scan of the player's head is over before the milestone loads.
    co_yield Run(_HeadsetEye->Scan(VPCameraAccess::Get().GetDataBodyHeadTransform(), false, true,
                                   kScanSpeed));
  }
  if (_loadMilestone) _loadMilestone->LoadMilestone();
}

}  // namespace vp
