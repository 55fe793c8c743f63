/*
 * Runs the hot yoga room: it sets the doors to fit the saved progress, starts the next scene when
 * the player enters, and opens the exit once the conditions for leaving are met. Init does the
 * set-up once, after the scene root is active; the start trigger then picks the main or the crying
 * scene, and EveryFrame watches for the exit and times the goo reminders. Door requests all end in
 * C_AnimateDoor, which moves barrier and shutter and then switches the portal. Door test mode
 * takes over the doors and holds back the scenes.
 */
#include "game/chapters/spa/yoga/hot_yoga_room_controller.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/yoga/hot_yoga_daverud_sequences.h"
#include "game/chapters/spa/yoga/hot_yoga_sequence.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(HotYogaRoomController, Component) {
  VP_FIELDS(_hotYogaSequence, _daverudCriesSequence, _startTrigger, _portalToBouldering,
            _portalToLobby, _entranceInvisibleBarrier, _exitInvisibleBarrier, _scrunchBarrier,
            _yogaShutterDoors, _yogaShutterDoorEntrance, _yogaShutterDoorExit);
  VP_FIELDS(_doorExitClosedScale, _doorExitOpenedScale, _doorAnimationTime,
            _doorAnimationBacklashAudioDelayTime, _yogaShutterDoorsClosedY, _yogaShutterDoorsOpenY,
            _entranceDoorClosedSound, _entranceDoorOpenSound, _exitDoorClosedSound,
            _exitDoorOpenSound, _doorTestModeEnabled, _delayBeforeStartingNextSequenceSeconds,
            _accumulatedReminderStealGooTimeThreshold, _dg_playerHesitatingGooBarks);
  VP_OPERATIONS(OpenEntrance, CloseEntrance, OpenExit, CloseExit, OnMainSequenceFinished,
                OnDaverudCriesFinished);
  // The cast is needed because the method is not const, though it only reads.
  VP_READOUT("daverudCriesSequencePlayedOnce",
             const_cast<HotYogaRoomController&>(self).DaverudCriesSequencePlayedOnce());
  VP_READOUT("currentDoorYScale", self.GetCurrentDoorYScale());
  VP_READOUT("isInside", self.IsInside());
}

namespace {

using Sequence = SpaSaveData::Sequence;

constexpr float kDoorTestPause = 1.0f;  // seconds beyond an animation

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

Ref<InteriorQuestManager> Quests() {
  return VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
}

/// Without the interior's quests there is no goo to steal, and nothing to keep the exit shut for.
bool GooStealingSection2Done() {
  const Ref<InteriorQuestManager> quests = Quests();
  return !quests || quests->GetGooStealingSection2Completed();
}

// Reads false without the spa hub. CompareWithYoga then gives -1, a pair that ValidateSaveData
// accepts, so a room loaded alone raises no save error.
bool HotYogaFlag() {
  return SpaLevelController::i && SpaLevelController::i->HotYogaMainSequenceCompleted();
}

void SetHotYogaFlag(bool value) {
  if (SpaLevelController::i) SpaLevelController::i->SetHotYogaMainSequenceCompleted(value);
}

/// Compares the spa checkpoint with the hot yoga section: below 0, at it 0, above 1. Without the
/// hub the room counts as not reached.
int CompareWithYoga() {
  if (!SpaLevelController::i) return -1;
  // Comparing the numbers works only while the Sequence values are declared in story order.
  const int current = static_cast<int>(SpaLevelController::i->CurrentSaveDataSequence());
  const int yoga = static_cast<int>(Sequence::yoga);
  return current < yoga ? -1 : (current == yoga ? 0 : 1);
}

}  // namespace

// These messages appear only with verbose logging on; LogError prints regardless.
void HotYogaRoomController::Log(std::string_view message) {
  if (_verboseLogsEnabled) vp::Log::Info("HotYoga: {}", message);
}

void HotYogaRoomController::LogError(std::string_view message) {
  vp::Log::Error("HotYoga: {}", message);
}

// --- Set-up ---

void HotYogaRoomController::WhenStarted() {
  if (_doorTestModeEnabled) {
    LogError(
        "_doorTestModeEnabled is on, so if you're seeing weird stuff with the Spa Hot Yoga "
        "doors... this is the problem.");
  }
  // The level's own root: its save is restored once it is active.
  const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  // A room without a scene root has nothing to wait for and is set up at once.
  if (!root || root->IsActive()) {
    Init();
  } else {
    root->OnActivate.Add(*this, &HotYogaRoomController::Init);
  }
  // Subscribed whether or not Init has run, so the trigger can fire first; SetUpDoorInitialStates
  // allows for that.
  if (_startTrigger) {
    _startTrigger->OnPlayerEnter.Add(*this,
                                     &HotYogaRoomController::OnPlayerEnterTriggerForFirstTime);
  }
}

void HotYogaRoomController::Init() {
  // The handler stays subscribed to OnActivate, so a later activation comes back here. Without
  // this guard it would reset the doors and register the sequences again.
  if (_initialized) return;
  _initialized = true;
  Log("Initializing all Hot Yoga related things!");
  // Has to come before the doors are set up, because they are placed by the completion flag that
  // this may correct.
  ValidateSaveData();
  Log("Initializing Sequences");
  if (_hotYogaSequence) _hotYogaSequence->Initialize(this);
  if (_daverudCriesSequence) _daverudCriesSequence->Initialize(this);
  Log("Setting up Shutter Doors");
  // Must precede SetUpDoorInitialStates: it finds the shutters and activates both, and would undo
  // the hiding of the entrance shutter if it ran second.
  SetUpShutterDoors();
  Log("Setting up Door initial state");
  SetUpDoorInitialStates();
  if (_doorTestModeEnabled) {
    LogError(
        "DOOR TEST MODE IS ON. THIS WILL PREVENT HOT YOGA FROM STARTING. DON'T CHECK THIS IN.");
    GlobalCoroutineContainer::AddThread(C_DoorTest(), this);
  }
  Ref<VPNpc> zozivo;
  if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo))
    RatNpc = zozivo->FindComponent<RoroRat>();
}

void HotYogaRoomController::ValidateSaveData() {
  Log("Validating Save Data");
  // The checkpoint outranks the flag. Before the section, a completed flag is cleared; past it, a
  // missing one is set; at the section itself both values are possible and are left alone.
  const int where = CompareWithYoga();
  const bool completed = HotYogaFlag();
  if (where < 0 && completed) {
    LogError(
        "Invalid save data: Have not reached Hot Yoga yet but Hot Yoga Main Sequence is "
        "completed. Overriding to incomplete");
    SetHotYogaFlag(false);
  } else if (where > 0 && !completed) {
    LogError(
        "Invalid save data: Past the Hot Yoga area but Hot Yoga Main Sequence is marked "
        "incompleted. Overriding to completed");
    SetHotYogaFlag(true);
  }
}

void HotYogaRoomController::SetUpShutterDoors() {
  // This one field decides for all three: when it is empty, the entrance and exit shutters are
  // looked up by name as well, replacing what was assigned.
  if (!_yogaShutterDoors) {
    vp::Log::Warning(
        "yogaShutterDoors null, trying to find a suitable candidate. Please assign this in "
        "serialization.");
    const SceneObject& self = *GetSceneObject();
    _yogaShutterDoors = ZoExtensions::FindDescendantNamedDepthFirst(self, "yogaShutterDoors");
    _yogaShutterDoorEntrance =
        ZoExtensions::FindDescendantNamedDepthFirst(self, "ShutterDoorBouldering");
    _yogaShutterDoorExit = ZoExtensions::FindDescendantNamedDepthFirst(self, "ShutterDoorLobby");
  }
  // If one of them is missing, none is activated or moved.
  if (!_yogaShutterDoors || !_yogaShutterDoorEntrance || !_yogaShutterDoorExit) {
    LogError("yogaShutterDoors null, and cannot find a suitable candidate");
    return;
  }
  _yogaShutterDoors->SetActive(true);
  _yogaShutterDoorEntrance->SetActive(true);
  _yogaShutterDoorExit->SetActive(true);
  // Both shutters start at the open height, and only y changes. The door set-up that follows
  // closes them where the progress asks for it.
  for (const Ref<SceneObject>& shutter : {_yogaShutterDoorExit, _yogaShutterDoorEntrance}) {
    const Ref<Transform> t = shutter->GetTransform();
    t->SetLocalPosition(t->GetLocalPosition().WithY(_yogaShutterDoorsOpenY));
  }
}

// Call this after OpenExit, which lowers the same barrier. In that order the exit's portal opens
// while the barrier still bars the way.
void HotYogaRoomController::RaiseScrunchBarrier() {
  Log("Scrunch Barrier will be activated even when the exit appears visible");
  if (_scrunchBarrier) _scrunchBarrier->SetActive(true);
}

void HotYogaRoomController::SetUpDoorInitialStates() {
  if (_doorTestModeEnabled) return;
  const int where = CompareWithYoga();
  if (where < 0) {
    OpenEntrance(true);
    OpenExit(true);
    RaiseScrunchBarrier();
    Log("Disabling the Yoga Shutter Door Entrance visual while we are outside of the room...");
    // OnPlayerEnterTriggerForFirstTime shows it again, so that it is visible when the entrance
    // closes behind the player.
    if (_yogaShutterDoorEntrance) _yogaShutterDoorEntrance->SetActive(false);
    return;
  }
  // Past the section the doors keep the state that the scene gives them.
  if (!_enterTriggerTriggered && where != 0) return;
  // Reached at the section itself, or past it if the trigger fired before this set-up ran.
  if (HotYogaFlag()) {
    if (_daverudCriesSequencePlayedOnce) {
      LogError("Unexpected case of hot yoga sequence progression");
    } else {
      // The fight is over but the way out is not yet earned, so both doors start shut. If the
      // remaining conditions already hold, EveryFrame opens the exit shortly afterwards.
      CloseEntrance(true);
      CloseExit(true);
    }
    return;
  }
  // The main sequence is still ahead: both doors stand open, with the barrier across the exit.
  OpenEntrance(true);
  OpenExit(true);
  RaiseScrunchBarrier();
}

// --- The room ---

void HotYogaRoomController::OnPlayerEnterTriggerForFirstTime() {
  // The handler stays subscribed, so this flag is what keeps a second entry from starting another
  // scene.
  if (_enterTriggerTriggered) return;
  _enterTriggerTriggered = true;
  Log("Player is inside of the trigger!");
  if (_yogaShutterDoorEntrance) _yogaShutterDoorEntrance->SetActive(true);
  Log("Reenabling the Shutter Door entrance visual");
  if (_doorTestModeEnabled) return;
  // Picks the first scene not yet done. Flag unset: the main sequence. Flag set but crying not
  // seen: the crying scene, as after loading a save made between the two. Both done: nothing
  // starts, and EveryFrame handles the exit.
  if (!HotYogaFlag()) {
    Log("Hot yoga not completed, so do that sequence!");
    if (_hotYogaSequence) _hotYogaSequence->TryStartSequence(false);
  } else if (!DaverudCriesSequencePlayedOnce()) {
    Log("Hot yoga exit sequences not completed, so do those sequence!");
    if (_daverudCriesSequence) _daverudCriesSequence->TryStartSequence(false);
  } else {
    vp::Log::Error("Make sure that Vudav is in his room!!!! and crying!!!!");
    Log("All Hot Yoga room sequences are done. Just let the player out...");
  }
}

bool HotYogaRoomController::DaverudCriesSequencePlayedOnce() {
  // A crying seen in an earlier visit counts too: the stage would refuse to play it again, and
  // the exit waits for it.
  return _daverudCriesSequencePlayedOnce ||
         (_daverudCriesSequence && _daverudCriesSequence->IsSeen());
}

bool HotYogaRoomController::IsInside() const {
  return _startTrigger && _startTrigger->IsMechInside();
}
// Exactly one of these three holds at a time. Without the spa hub it is this one.
bool HotYogaRoomController::IsBeforeHotYogaLevelSection() const { return CompareWithYoga() < 0; }
bool HotYogaRoomController::IsInHotYogaLevelSection() const { return CompareWithYoga() == 0; }
bool HotYogaRoomController::IsAfterHotYogaLevelSection() const { return CompareWithYoga() > 0; }

// True only in the stretch where the player is meant to fetch the goo: both yoga scenes done, part
// 2 of the goo intro completed, section 2 not yet, and the goo not in the player's hand.
bool HotYogaRoomController::ZozivoCanRemindPlayerToStealGoo() {
  const Ref<InteriorQuestManager> quests = Quests();
  if (!quests || !HotYogaFlag() || !DaverudCriesSequencePlayedOnce()) return false;
  if (!quests->GetGooStealingIntroAPt2Completed() || quests->GetGooStealingSection2Completed()) {
    return false;
  }
  const Ref<InteriorSequenceServerRoomController> server = quests->ServerRoomController();
  const Ref<VPObject> goo = server ? server->StealableGooObject() : nullptr;
  // Goo that cannot be found counts as not held, so the reminder is still allowed.
  return !(goo && goo->IsGrabbedByPlayer());
}

void HotYogaRoomController::EveryFrame() {
  if (_doorTestModeEnabled) return;
  // Polled because the three conditions are completed in different places. The flag is set before
  // the door opens, so the animation starts once and not on each frame.
  if (!_exitOpenTriggered && GooStealingSection2Done() && HotYogaFlag() &&
      DaverudCriesSequencePlayedOnce()) {
    _exitOpenTriggered = true;
    OpenExit(false);
  }
  if (!ZozivoCanRemindPlayerToStealGoo()) {
    // The waiting time has to be unbroken. With a threshold of 60, picking up the goo after 50
    // seconds and dropping it again starts a new count from 0.
    _accumulatedReminderStealGooTime = 0.0f;
    return;
  }
  _accumulatedReminderStealGooTime += Time::Delta();
  if (_accumulatedReminderStealGooTime <= _accumulatedReminderStealGooTimeThreshold) return;
  // Reset before the checks below, so a missing bark or speaker costs a whole interval instead of
  // being tried again each frame.
  _accumulatedReminderStealGooTime = 0.0f;
  if (_dg_playerHesitatingGooBarks.empty() || !RatNpc || !RatNpc->dialogueSource) return;
  // The emptiness check above also guards this index, since an empty list has no valid one.
  RatNpc->dialogueSource->QueueDialogue(
      _dg_playerHesitatingGooBarks[Random::Index(_dg_playerHesitatingGooBarks.size())]);
}

void HotYogaRoomController::OnMainSequenceFinished() {
  // The delay runs in a routine of its own, so the caller is not held up by it.
  GlobalCoroutineContainer::AddThread(C_AfterMainSequence(), this);
}

// Leads to the crying scene within the same visit. After a reload the start trigger does that
// instead.
Routine HotYogaRoomController::C_AfterMainSequence() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_delayBeforeStartingNextSequenceSeconds,
                                                        this);
  if (_daverudCriesSequence) _daverudCriesSequence->TryStartSequence(false);
}

// --- The doors ---

void HotYogaRoomController::OpenEntrance(bool instant) {
  Log(fmt::format("Opening entrance. Instant: {}", TrueOrFalse(instant)));
  AnimateDoor(YogaDoors::Entrance, YogaDoorState::Open, instant);
}

void HotYogaRoomController::CloseEntrance(bool instant) {
  Log(fmt::format("Closing entrance. Instant: {}", TrueOrFalse(instant)));
  AnimateDoor(YogaDoors::Entrance, YogaDoorState::Closed, instant);
}

void HotYogaRoomController::OpenExit(bool instant) {
  // The barrier goes at once, even for an animated opening, whereas the portal opens only when the
  // movement is over.
  if (_scrunchBarrier) _scrunchBarrier->SetActive(false);
  Log(fmt::format("Opening exit. Instant: {}", TrueOrFalse(instant)));
  AnimateDoor(YogaDoors::Exit, YogaDoorState::Open, instant);
}

void HotYogaRoomController::CloseExit(bool instant) {
  // Raised before the animation starts, so the way is barred while the shutter is still coming
  // down.
  if (_scrunchBarrier) _scrunchBarrier->SetActive(true);
  Log(fmt::format("Closing exit. Instant: {}", TrueOrFalse(instant)));
  AnimateDoor(YogaDoors::Exit, YogaDoorState::Closed, instant);
}

// Each call adds a routine and none is cancelled here. Let one movement of a door finish before
// asking for the next, or both will write to the same transforms.
void HotYogaRoomController::AnimateDoor(YogaDoors door, YogaDoorState state, bool instant) {
  GlobalCoroutineContainer::AddThread(C_AnimateDoor(door, state, instant), this);
}

Routine HotYogaRoomController::C_AnimateDoor(YogaDoors door, YogaDoorState state, bool instant) {
  const bool entrance = door == YogaDoors::Entrance;
  const bool closing = state == YogaDoorState::Closed;
  const Ref<VPPortal> portal = entrance ? _portalToBouldering : _portalToLobby;
  const Ref<Transform> barrier = entrance ? _entranceInvisibleBarrier : _exitInvisibleBarrier;
  const Ref<SceneObject> shutterObject = entrance ? _yogaShutterDoorEntrance : _yogaShutterDoorExit;
  const Ref<Transform> shutter = shutterObject ? shutterObject->GetTransform() : nullptr;
  const Ref<VPAudioEvent> sound =
      entrance ? (closing ? _entranceDoorClosedSound : _entranceDoorOpenSound)
               : (closing ? _exitDoorClosedSound : _exitDoorOpenSound);
  // Instant changes are silent, and a sound that is still playing is not started over.
  if (!instant && sound && !sound->IsPlaying()) sound->PlayOnSelf();

  // Despite their names, these two scales serve the entrance as well as the exit.
  const float targetScale = closing ? _doorExitClosedScale : _doorExitOpenedScale;
  const float targetY = closing ? _yogaShutterDoorsClosedY : _yogaShutterDoorsOpenY;
  const Vec3 startScale = barrier ? barrier->GetLocalScale() : Vec3::One();
  const Vec3 startPos = shutter ? shutter->GetLocalPosition() : Vec3::Zero();
  if (instant) {
    if (barrier) barrier->SetLocalScale(startScale.WithY(targetScale));
    if (shutter) shutter->SetLocalPosition(startPos.WithY(targetY));
  } else {
    // The sound has already started; the movement follows after this delay, so the whole change
    // lasts the delay plus _doorAnimationTime.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_doorAnimationBacklashAudioDelayTime,
                                                          this);
    // The lambda captures by value, so it holds its own references to barrier and shutter. The
    // barrier scales evenly: going from 1 to 0, it stands at 0.75 when t is 0.25.
    co_yield ZoExtensions::zoTween(
        this,
        [=](float t) {
          if (barrier) {
            barrier->SetLocalScale(
                startScale.WithY(startScale.y + (targetScale - startScale.y) * t));
          }
          if (shutter) {
            // Closing gathers speed like a falling shutter: from height 4 to 0 it is still at 3
            // when t is 0.5. Opening starts and ends gently and is halfway at that point.
            const float eased = closing ? Easing::easeInQuad(startPos.y, targetY, t)
                                        : Easing::easeInOutSine(startPos.y, targetY, t);
            shutter->SetLocalPosition(startPos.WithY(eased));
          }
        },
        _doorAnimationTime);
  }
  // One value for both doors: the target of whichever finished last. During an animation it still
  // shows the earlier one.
  _currentDoorYScale = targetScale;
  // Switched last, so a closing door's portal stays open until the shutter has arrived, and an
  // opening one stays shut until then.
  if (portal) portal->Open = !closing;
}

// Never ends by itself. The early returns on _doorTestModeEnabled elsewhere keep the normal door
// logic from interfering.
Routine HotYogaRoomController::C_DoorTest() {
  while (true) {
    Log("Closing Test");
    AnimateDoor(YogaDoors::Exit, YogaDoorState::Closed, false);
    AnimateDoor(YogaDoors::Entrance, YogaDoorState::Closed, false);
    // The extra second also has to cover the sound delay inside C_AnimateDoor; with a delay above
    // 1 second the next movement would begin before this one is done.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_doorAnimationTime + kDoorTestPause,
                                                          this);
    Log("Closing Opening");
    AnimateDoor(YogaDoors::Exit, YogaDoorState::Open, false);
    AnimateDoor(YogaDoors::Entrance, YogaDoorState::Open, false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_doorAnimationTime + kDoorTestPause,
                                                          this);
  }
}

}  // namespace vp
