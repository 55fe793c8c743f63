/*
 * Speaks Zozivo's lines in the flashback scenes. The triggers and the brain pick lines and hand
 * them to the switch, which cuts off its source's current speech, so the latest line wins. Switch
 * and triggers learn the flashback number in setup routines that first wait for the sequence to
 * initialise; until then the switch holds a line back and the triggers stay idle. The brain
 * answers changes of the top headset and nudges on a timer in between. Separately, the head
 * follower copies the player's head pose to its own object.
 */
#include "game/chapters/interior/zozivo/zozivo_voiceover.h"

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/base_zozivo_flashback_sequence.h"
#include "game/core/collections/random_choice.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

constexpr std::string_view kTriggerLayer = "HitDataBodyOnly";

}  // namespace

// --- The switch ---

VP_DESCRIBE(ZozivoVoiceoverSwitch, BaseZozivoFlashbackEnabler) {
  VP_FIELDS(_zozivoVODialogueSourceFlashback1, _zozivoVODialogueSourceFlashback2,
            _zozivoVODialogueSourceFlashback3, _zozivoVODialogueSourceFlashback4);
  VP_OPERATIONS(QueueDialogue);
}

void ZozivoVoiceoverSwitch::WhenStarted() { Runner::AddThread(C_Setup(), this); }

// Flashback numbers count from 1 and the array from 0, so flashback 3 speaks through `sources[2]`.
// Number 0 leaves no current source, and the loop below then switches off every source that is
// set.
Routine ZozivoVoiceoverSwitch::C_Setup() {
  co_yield WaitForSequenceToInitialize();
  if (!IsAFlashbackEnabled()) co_return;
  const Ref<VPDialogueSource> sources[] = {
      _zozivoVODialogueSourceFlashback1, _zozivoVODialogueSourceFlashback2,
      _zozivoVODialogueSourceFlashback3, _zozivoVODialogueSourceFlashback4};
  const int flashback = CurrentFlashbackNumber();
  if (flashback == 0) {
    Log::Error("Invalid Sequence");
  } else {
    _currentDialogueSource = sources[flashback - 1];
  }
  for (const Ref<VPDialogueSource>& source : sources) {
    if (source) source->GetSceneObject()->SetActive(source == _currentDialogueSource);
  }
  // A line queued during the wait above can only be played now. Exchanging it with null empties
  // the slot, so it is not played twice.
  if (_delayedDialogueData && _currentDialogueSource) {
    PlayNow(std::exchange(_delayedDialogueData, nullptr));
  }
}

// There is a single waiting slot: if two lines arrive before setup has chosen a source, the second
// replaces the first.
void ZozivoVoiceoverSwitch::QueueDialogue(Ref<VPDialogueData> line) {
  if (_currentDialogueSource) {
    PlayNow(line);
  } else {
    _delayedDialogueData = line;
  }
}

// Needs a current source, which both callers check. The queue is cleared as well as the current
// line, so nothing older follows the new one.
void ZozivoVoiceoverSwitch::PlayNow(Ref<VPDialogueData> line) {
  _currentDialogueSource->StopCurrent();
  _currentDialogueSource->StopAndRemoveAllDialogueFromQueue();
  _currentDialogueSource->PlayDialogueImmediately(line);
}

// --- The trigger ---

VP_DESCRIBE(ZozivoVoiceoverTrigger, BaseZozivoFlashbackEnabler) {
  VP_FIELDS(_enabledInFlashback1, _enabledInFlashback2, _enabledInFlashback3, _enabledInFlashback4,
            _zozivoVODialogueSource, _dialogueToPlay, _collisionTrigger, _repeatTimer,
            _invertTrigger, _triggeredByLookAt, _triggeredByProximity, _angleThresholdLookAtTarget,
            _accumulatedTimeLookingAtTargetThreshold);
  VP_READOUT("isEnabledInThisSequence", self._isEnabledInThisSequence);
}

void ZozivoVoiceoverTrigger::WhenStarted() { Runner::AddThread(C_Setup(), this); }

// Picks this trigger's flag for the running flashback, then corrects the collider and layer that
// the volume relies on. Without an enabled flashback, or with a number outside 1 to 4, the flag
// stays false and `EveryFrame` does nothing.
Routine ZozivoVoiceoverTrigger::C_Setup() {
  co_yield WaitForSequenceToInitialize();
  if (!IsAFlashbackEnabled()) co_return;
  switch (CurrentFlashbackNumber()) {
    case 1:
      _isEnabledInThisSequence = _enabledInFlashback1;
      break;
    case 2:
      _isEnabledInThisSequence = _enabledInFlashback2;
      break;
    case 3:
      _isEnabledInThisSequence = _enabledInFlashback3;
      break;
    case 4:
      _isEnabledInThisSequence = _enabledInFlashback4;
      break;
    default: {
      const Ref<BaseZozivoFlashbackSequence> sequence = CurrentFlashbackSequence();
      Log::Error("Invalid Sequence: {0} ", sequence ? sequence->GetClassName() : "None");
      break;
    }
  }
  const std::string& name = GetSceneObject()->GetName();
  const Ref<Collider> collider = GetSceneObject()->FindComponent<Collider>();
  if (!collider) {
    Log::Error("No collider on {}, this VO trigger won't work", name);
  } else if (!collider->IsTrigger()) {
    Log::Warning(
        "Collider on {} is not a trigger. Fixing this. Please fix this in serialization "
        "please",
        name);
    collider->SetTrigger(true);
  }
  const int layer = Layers::FromName(kTriggerLayer);
  // A negative index is not a usable layer, so the object then keeps the one it has.
  if (layer >= 0 && GetSceneObject()->GetLayer() != layer) {
    GetSceneObject()->SetLayer(layer);
    Log::Warning(
        "Collider on {} is not on the right layer. Fixing this. Please fix this in "
        "serialization please",
        name);
  }
  // An ordinary trigger may speak on first entry, because its last play time starts at the lowest
  // float. An inverted one would then speak at once, so its clock starts here: set up at 5 s with
  // a 20 s repeat, it first speaks after 25 s.
  if (_invertTrigger) _lastClipPlayTime = VPTimeInfo::Now();
}

// Goes through the lines in order and wraps round: with three lines the index runs 0, 1, 2, 0. An
// empty list gives null, and a single line is returned without touching the index.
Ref<VPDialogueData> ZozivoVoiceoverTrigger::GetNextDialogueDataToPlay() {
  if (_dialogueToPlay.empty()) return nullptr;
  if (_dialogueToPlay.size() == 1) return _dialogueToPlay.front();
  const Ref<VPDialogueData> line = _dialogueToPlay.at(static_cast<size_t>(_currentClipIndex));
  _currentClipIndex = (_currentClipIndex + 1) % static_cast<int>(_dialogueToPlay.size());
  return line;
}

void ZozivoVoiceoverTrigger::PlayNext(float now) {
  if (_zozivoVODialogueSource) _zozivoVODialogueSource->QueueDialogue(GetNextDialogueDataToPlay());
  _lastClipPlayTime = now;
}

// An inverted trigger speaks while the player is outside and ignores the gaze. An ordinary one
// needs the player inside and, if asked, a long enough look as well. All of them share the same
// repeat time.
void ZozivoVoiceoverTrigger::EveryFrame() {
  if (!_isEnabledInThisSequence) return;
  const float now = VPTimeInfo::Now();
  const bool due = now > _lastClipPlayTime + _repeatTimer;
  const bool inside = _collisionTrigger && _collisionTrigger->playerInside;
  if (_invertTrigger) {
    if (!inside && due) PlayNext(now);
    return;
  }
  if (!inside) return;
  if (!_triggeredByLookAt) {
    if (due) PlayNext(now);
    return;
  }
  CheckIfPlayerIsLookingAtNpc();
  // The look is remembered until a line plays. A player who looked while the repeat time was still
  // running hears the line once it is due, even after glancing away, provided they are still
  // inside.
  if (_lookedAtTarget && due) {
    PlayNext(now);
    _lookedAtTarget = false;
  }
}

// Measures the angle between the head's forward direction and the line to this trigger's own
// object, so the object's position is what must be looked at. With the default 35 degrees, a
// glance 40 degrees off sets the accumulated time back to zero.
void ZozivoVoiceoverTrigger::CheckIfPlayerIsLookingAtNpc() {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  if (!head) return;
  const Vec3 toTrigger = GetTransform()->GetPosition() - head->GetPosition();
  // Looking on does not restart the count, so a steady gaze hears a line each repeat.
  _accumulatedTimeLookingAtTrigger =
      Angle(head->GetForward(), toTrigger) < _angleThresholdLookAtTarget
          ? _accumulatedTimeLookingAtTrigger + Time::Delta()
          : 0.0f;
  if (_accumulatedTimeLookingAtTrigger > _accumulatedTimeLookingAtTargetThreshold) {
    _lookedAtTarget = true;
  }
}

// --- The brain ---

VP_DESCRIBE(ZozivoFlashbackZozivoBrain::SceneReactions) {
  VP_FIELDS(TargetScene, Reactions, CurrentReactionIndex, totalVisits);
}

VP_DESCRIBE(ZozivoFlashbackZozivoBrain, Component) {
  VP_FIELDS(_voiceoverSwitch, SceneReactionsList, GenericReactionsList, LookForHeadsetReactionsList,
            timeoutPlayMoveOnLines);
  VP_READOUT("timeoutMode", self.GetTimeoutMode());
}

// The index moves on with each line and stops at the list's size, so each line is given once. With
// two reactions, the third call returns null and the caller falls back on a generic line.
Ref<VPDialogueData> ZozivoFlashbackZozivoBrain::SceneReactions::GetSceneSpecificReaction() {
  if (CurrentReactionIndex < 0 || CurrentReactionIndex >= static_cast<int>(Reactions.size())) {
    return nullptr;
  }
  return Reactions.at(static_cast<size_t>(CurrentReactionIndex++));
}

void ZozivoFlashbackZozivoBrain::WhenStarted() {
  if (instance) {
    Log::Warning("Do not have more than two ZozivoFlashbackZozivoBrains");
    // A surplus brain leaves before subscribing, so `subscribed` stays false and its
    // `WhenDestroyed` removes no handler.
    Destroy(this);
    return;
  }
  instance = this;
  if (const Ref<VPHeadsetManager> headsets = VPGlobals::I->headsetManager) {
    headsets->OnTopHeadsetChanged.Add(*this, &ZozivoFlashbackZozivoBrain::OnTopHeadsetChanged);
    subscribed = true;
  }
}

void ZozivoFlashbackZozivoBrain::WhenDestroyed() {
  if (subscribed && VPGlobals::I && VPGlobals::I->headsetManager) {
    VPGlobals::I->headsetManager->OnTopHeadsetChanged.Remove(
        *this, &ZozivoFlashbackZozivoBrain::OnTopHeadsetChanged);
  }
}

void ZozivoFlashbackZozivoBrain::OnTopHeadsetChanged(Ref<VPHeadset> newTop) {
  // Stops a reaction still in its delay, so swapping headsets quickly does not bring a remark
  // about a scene already left.
  reactionRoutine.StopIfActive();
  if (newTop) reactionRoutine = Runner::AddGlobalThread(C_React(newTop->GetTargetScene()));
}

// The visit is counted before the delay, so a reaction stopped while waiting still counts. The
// first visit finds a count of 0 and selects `LookForHeadset`; later ones select `MoveOn`. A scene
// that is not listed leaves the mode at `None` and gets no line.
Routine ZozivoFlashbackZozivoBrain::C_React(VPScene scene) {
  timeoutMode = TimeoutMode::None;
  for (SceneReactions& entry : SceneReactionsList) {
    if (entry.TargetScene.GetName() != scene.GetName()) continue;
    timeLastJoinRemarkableHeadset = VPTimeInfo::Now();
    timeoutMode = entry.totalVisits == 0 ? TimeoutMode::LookForHeadset : TimeoutMode::MoveOn;
    ++entry.totalVisits;
  }
  co_yield Wait::Seconds(kReactionDelay);
  for (SceneReactions& entry : SceneReactionsList) {
    if (entry.TargetScene.GetName() != scene.GetName()) continue;
    const Ref<VPDialogueData> specific = entry.GetSceneSpecificReaction();
    Queue(specific ? specific : RandomOf(GenericReactionsList));
    break;
  }
  reactionRoutine = nullptr;
}

// The timestamp marks the last arrival in a listed scene or the last timeout, whichever is later.
// With the default 60 s, an arrival at 100 s gives nudges just after 160 s and 220 s. In mode
// `None` the interval restarts silently.
void ZozivoFlashbackZozivoBrain::EveryFrame() {
  if (VPTimeInfo::Now() <= timeLastJoinRemarkableHeadset + timeoutPlayMoveOnLines) return;
  if (timeoutMode == TimeoutMode::MoveOn) {
    Queue(RandomOf(GenericReactionsList));
  } else if (timeoutMode == TimeoutMode::LookForHeadset) {
    Queue(RandomOf(LookForHeadsetReactionsList));
  }
  timeLastJoinRemarkableHeadset = VPTimeInfo::Now();
}

Ref<VPDialogueData> ZozivoFlashbackZozivoBrain::RandomOf(
    const std::vector<Ref<VPDialogueData>>& lines) {
  // An empty list has nothing to say.
  if (lines.empty()) return nullptr;
  return ExtensionMethods::GetRandom(lines);
}

// A null line is dropped here, so an empty list does not interrupt what is being said.
void ZozivoFlashbackZozivoBrain::Queue(Ref<VPDialogueData> line) {
  if (line && _voiceoverSwitch) _voiceoverSwitch->QueueDialogue(line);
}

// --- The head follower ---

VP_DESCRIBE(ZozivoVoiceoverHeadFollower, Component) {}

void ZozivoVoiceoverHeadFollower::EveryFrame() {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // Without a head the object keeps its last pose.
  if (!head) return;
  GetTransform()->SetPosition(head->GetPosition());
  GetTransform()->SetRotation(head->GetRotation());
}

}  // namespace vp
