#include "game/story/sequences/simple_timeline_sequence_runner.h"

#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/timeline_controller.h"

namespace vp {

VP_DESCRIBE(SimpleTimelineSequenceRunner, VPSequenceBigCoroutine) {
  VP_FIELDS(timeline, repeatable, usesRoommates, overrideNpcs);
  VP_OPERATIONS(OnSceneUnload);
}

Ref<VPScriptedSequence> SimpleTimelineSequenceRunner::ExecuteSequenceStart() {
  VPSequenceBigCoroutine::ExecuteSequenceStart();
  SwapInStandIns();
  if (usesRoommates) SetRoommatesReacting(false);
  return this;
}

void SimpleTimelineSequenceRunner::SwapInStandIns() {
  npcsThatWereOverridden.assign(overrideNpcs.size(), nullptr);
  for (size_t i = 0; i < overrideNpcs.size(); ++i) {
    Ref<VPNpc> usual;
    if (VPDirectory::GetReference(overrideNpcs[i]->identity, usual) && usual != overrideNpcs[i]) {
      npcsThatWereOverridden[i] = usual;
      overrideNpcs[i]->RegisterIdent(true);
    }
  }
}

void SimpleTimelineSequenceRunner::SetRoommatesReacting(bool areReacting) {
  using Mode = RoommateReactionManager::OverrideMode;
  const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find();
  if (!coordinator) return;
  for (const Ref<RoommateBrain> brain : coordinator->roommates) {
    if (!brain->IsMilestoneUnlocked() || !brain->reactionManager) continue;
    brain->reactionManager->SetAllDefaultReactionsEnabled(areReacting ? Mode::DefaultBehavior
                                                                      : Mode::Disabled);
  }
}

Routine SimpleTimelineSequenceRunner::SequenceBody() {
  co_yield timeline->RunTimeline();
  // Ending the beat here stops the base routine before its own `MarkFinished`, which would mark a
  // repeatable timeline as seen.
  if (repeatable) {
    FinishAsRepeatable();
  } else {
    MarkFinished();
  }
}

void SimpleTimelineSequenceRunner::SetPaused(bool isPaused) {
  VPSequenceBigCoroutine::SetPaused(isPaused);
  if (timeline) timeline->SetPause(isPaused);
}

void SimpleTimelineSequenceRunner::CleanUpSequence() {
  if (timeline) timeline->StopTimeline();
  if (usesRoommates) SetRoommatesReacting(true);
  // Emptying the list while reading it means that a second clean-up registers nobody again.
  for (const Ref<VPNpc> npc : std::exchange(npcsThatWereOverridden, {})) {
    if (npc) npc->RegisterIdent(true);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void SimpleTimelineSequenceRunner::WhenDestroyed() {
  // Comes before the base call, which aborts a sequence that is still playing: destroyed halfway,
  // this one reports success instead.
  if (!VPTimeInfo::HasApplicationQuit()) MarkFinished();
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
