/*
 * Decides which sequence holds the stage. A request passes the state, prerequisite and priority
 * checks, the current sequence is aborted, and the newcomer is started, as a spawned copy if it is
 * a template. The manager listens for the end of the sequence it started, and then frees the
 * stage, destroys a spawned copy and tells its own listeners. Those listeners may start another
 * sequence at once, so the code compares `playingSequence` again after calls that raise events.
 */
#include "game/story/sequences/vp_stage_manager.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {
namespace {

using PlaybackState = VPScriptedSequence::PlaybackState;

// A Critical newcomer (0) interrupts a Medium sequence (10), but not the reverse. Medium against
// Medium needs `interruptsEqualPriority`. Once the playing sequence has been seen, any newcomer
// may take over.
bool MayInterrupt(const VPScriptedSequence& newcomer, VPScriptedSequence& playing) {
  return newcomer.priority < playing.priority || playing.IsSeen() ||
         (newcomer.interruptsEqualPriority && newcomer.priority == playing.priority);
}

void MoveIntoMech(Transform& contents) {
  contents.SetParent(VPPlayerGlobals::Mech->sequenceGeoParent);
  contents.SetPose(Vec3(), Quat());
  VPStaticInterior::GetSpaceInstance(VPSpaces::MechInterior)->AddRenderers(contents, true);
}

}  // namespace

VP_DESCRIBE(VPStageManager, Component) {
  VP_FIELDS(debugEditorStartSequence);
  VP_OPERATIONS(AbortActiveSequence);
  VP_READOUT("IsPlayingSequence", self.IsPlayingSequence());
}

// Created here and not in `WhenStarted`, so the getter that dereferences it works from
// construction on.
VPStageManager::VPStageManager()
    : interiorSequenceScheduler(std::make_shared<InteriorSequenceScheduler>()) {}

Ref<VPStageManager> VPStageManager::Find() {
  return VPGlobals::I ? VPGlobals::I->stageManager : nullptr;
}

void VPStageManager::WhenStarted() { interiorSequenceScheduler->Initialize(*this); }

void VPStageManager::EveryFrame() { interiorSequenceScheduler->UpdateFromStageManager(); }

void VPStageManager::WhenDestroyed() { interiorSequenceScheduler->OnDestroyFromStageManager(); }

bool VPStageManager::TryStartSequence(Ref<VPScriptedSequence> sequence, bool forcePlay,
                                      Ref<VPSceneRoot> context) {
  // Finished and aborted sequences are refused even when forced; a repeatable one is back at
  // `NotPlaying` after its end. The second test covers a sequence that holds the stage but has not
  // yet been set to playing.
  if (sequence->playbackState != PlaybackState::NotPlaying || sequence == playingSequence) {
    return false;
  }
  if (!forcePlay) {
    if (!sequence->ArePrerequisitesMet()) return false;
    if (playingSequence && !MayInterrupt(*sequence, *playingSequence)) return false;
  }

  AbortActiveSequence();
  const Ref<SceneObject> object = sequence->GetSceneObject();
  // An object that belongs to no scene is a template, and gets copied instead of started.
  if (object->GetScene()) {
    StartSequenceInternal(*sequence);
  } else {
    StartSequenceFromPrefab(object, context);
  }
  sequenceStarted.Raise(*sequence);
  // True means that the sequence was given the stage, even if it ended within its own start.
  return true;
}

void VPStageManager::AbortActiveSequence() {
  // Kept in a local because the finish handler clears `playingSequence` during the abort.
  const Ref<VPScriptedSequence> aborted = playingSequence;
  if (!aborted) return;
  // One that has just ended, and whose end is still being announced to listeners that start the
  // next, only gives up the stage: aborting it again would announce its end once more.
  if (aborted->playbackState != PlaybackState::Playing &&
      aborted->playbackState != PlaybackState::Paused) {
    playingSequence = nullptr;
    return;
  }
  aborted->AbortSequence();
  // A listener of the abort may have started the next sequence, which keeps the stage.
  if (playingSequence == aborted) playingSequence = nullptr;
}

Ref<VPScriptedSequence> VPStageManager::StartSequenceFromPrefab(Ref<SceneObject> prefab,
                                                                Ref<VPSceneRoot> context) {
  if (!prefab->FindComponent<VPScriptedSequence>()) {
    Fail("The template {} has no scripted sequence on its top object", prefab->GetName());
  }
  const Ref<Transform> parent = context ? context->GetTransform() : GetTransform();
  const Ref<VPScriptedSequence> copy =
      VPSceneManager::Instantiate(parent, prefab, VPTransform::Identity(), VPSpaces::World)
          ->FindComponent<VPScriptedSequence>();
  // Listed before the start, since a copy that ends during its start is destroyed only if the
  // finish handler finds it here.
  spawnedSequences.push_back(copy);
  StartSequenceInternal(*copy);
  return copy;
}

void VPStageManager::StartSequenceFromSceneInstance(Ref<VPScriptedSequence> sequence) {
  StartSequenceInternal(*sequence);
}

void VPStageManager::StartSequenceInternal(VPScriptedSequence& sequence) {
  // Serves the two direct starts, and also ends a sequence that a listener began while
  // `TryStartSequence` was clearing the stage.
  AbortActiveSequence();
  if (sequence.mechInteriorContents) MoveIntoMech(*sequence.mechInteriorContents);
  // Stage and handler are set before the start, because the sequence may end inside that call. Its
  // `OnSequenceFinished` then comes before `OnSequenceStarted`.
  playingSequence = sequence;
  sequence.onFinishPlaying.AddUnique(*this, &VPStageManager::HandleSequenceFinished);
  sequence.ExecuteSequenceStart();
  OnSequenceStarted.Raise(sequence);
}

void VPStageManager::HandleSequenceFinished(VPScriptedSequence& sequence, PlaybackState endState) {
  if (VPTimeInfo::HasApplicationQuit()) return;
  sequence.onFinishPlaying.Remove(*this, &VPStageManager::HandleSequenceFinished);
  // Sequences placed in a scene are not in the list, so their objects survive the end.
  if (std::erase(spawnedSequences, &sequence) > 0) Destroy(sequence.GetSceneObject());
  // Another sequence may hold the stage by now, and it must keep it.
  if (playingSequence == &sequence) playingSequence = nullptr;
  _lastSequenceFinishedTime = VPTimeInfo::Now();
  // Raised last, so a listener finds the stage free and the finish time up to date.
  OnSequenceFinished.Raise(sequence, endState);
}

}  // namespace vp
