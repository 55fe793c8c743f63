/*
 * Turns channels of lines into one sorted timeline and starts the beats that play it. Play hands
 * the asset to a new VPConversationBeatInstance, which calls CheckInitialize before it reads the
 * timeline, the duration or the involved characters. Times are worked out channel by channel, and
 * the merged list is then walked for its speakers and its latest end. Action counts and dialogue
 * keys come from the channels themselves, so they need no timeline.
 */
#include "game/dialogue/beats/vp_conversation_beat_data.h"

#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/actions/declared_dialogue_actions.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"

namespace vp {

VP_DESCRIBE(VPConversationBeatData::ClipTimelineData) { VP_FIELDS(startOffset, dialogue); }

VP_DESCRIBE(VPConversationBeatData::Channel) { VP_FIELDS(useRelativeStartTimes, clips); }

VP_DESCRIBE(VPConversationBeatData::StandaloneDialogueAction) { VP_FIELDS(character, action); }

VP_DESCRIBE(VPConversationBeatData, Asset) {
  VP_FIELDS(channelConfigs, endPadding, standaloneActions, speakingInterruptRule,
            nonspeakingInterruptRule, nonspokenInterruptFitTolerance, interruptOnlyParticipants);
  VP_OPERATIONS(PlayFromEvent, PlayFromEventAndKillConflictingCbs);
}

BeatInstancePtr VPConversationBeatData::Play(Ref<Component> playbackOwner,
                                             BeatInterruptDeciderPtr interruptDecider,
                                             bool skipMissingNPCs, bool killConflictingCbs) {
  return VPConversationBeatInstance::PlayNewBeat(this, playbackOwner, std::move(interruptDecider),
                                                 skipMissingNPCs, killConflictingCbs);
}

RoutineHandle VPConversationBeatData::PlayAndAwait(Ref<Component> playbackOwner,
                                                   BeatInterruptDeciderPtr interruptDecider,
                                                   bool skipMissingNPCs, bool killConflictingCbs) {
  return Play(playbackOwner, std::move(interruptDecider), skipMissingNPCs, killConflictingCbs)
      ->playbackCoroutine;
}

void VPConversationBeatData::PlayFromEvent(Ref<Component> playbackOwner) { Play(playbackOwner); }

void VPConversationBeatData::PlayFromEventAndKillConflictingCbs(Ref<Component> playbackOwner) {
  // The null decider selects the asset's own rules, and the false has missing characters reported
  // instead of skipped.
  Play(playbackOwner, nullptr, false, true);
}

void VPConversationBeatData::WhenLoaded() {
  // Gathers the problems of all actions before throwing, so that one load reports them together.
  std::vector<std::string> problems;
  for (size_t i = 0; i < standaloneActions.size(); ++i) {
    DeclaredDialogueActions::Check(standaloneActions[i].action,
                                   fmt::format("standaloneActions.{}.action", i), problems);
  }
  if (!problems.empty()) throw Content::Problems(std::move(problems));
}

void VPConversationBeatData::CheckInitialize(bool fromEditor) {
  if (isInitialized && !fromEditor) return;
  // A build for the editor leaves this false, which makes the next play build afresh from the
  // edited channels.
  isInitialized = !fromEditor;
  isBuiltFromEditor = fromEditor;

  dialogueTimeline.clear();
  for (Channel& channel : channelConfigs) AddToTimeline(channel);
  // The beat relies on this order when it skips a line and looks at the next entry. Lines with
  // equal starts stay in channel order.
  std::ranges::stable_sort(dialogueTimeline, {}, &ClipTimelineData::startTimestamp);

  involvedNpcs.clear();
  float lastEnd = 0.0f;
  for (const ClipTimelineData& clip : dialogueTimeline) {
    Involve(clip.dialogue->character);
    // The last line to start need not be the last to end: with lines at 2 to 9 and 5 to 7 and a
    // padding of 1, the total is 10.
    lastEnd = std::max(lastEnd, clip.endTimestamp);
  }
  for (const NpcIdentity identity : interruptOnlyParticipants) Involve(identity);
  totalDuration = lastEnd + std::max(endPadding, 0.0f);
}

void VPConversationBeatData::AddToTimeline(Channel& channel) {
  float previousEnd = 0.0f;
  for (ClipTimelineData& clip : channel.clips) {
    // An invalid clip takes no time: the next relative offset counts from the last valid line.
    if (!VPDialogueDataExtensions::IsValid(clip.dialogue)) continue;
    // Offsets 1 and 0.5 with lengths 3 and 2 give 1 to 4 and 4.5 to 6.5 when relative, but 1 to 4
    // and 0.5 to 2.5 when not.
    clip.startTimestamp = clip.startOffset + (channel.useRelativeStartTimes ? previousEnd : 0.0f);
    clip.endTimestamp = clip.startTimestamp + clip.dialogue->GetLength();
    previousEnd = clip.endTimestamp;
    // The timeline gets a copy, so the timestamps must be filled in first.
    dialogueTimeline.push_back(clip);
  }
}

void VPConversationBeatData::Involve(NpcIdentity identity) {
  if (std::ranges::count(involvedNpcs, identity) == 0) involvedNpcs.push_back(identity);
}

int VPConversationBeatData::GetNumActions(bool includeStandalone) const {
  size_t count = includeStandalone ? standaloneActions.size() : 0;
  for (const Channel& channel : channelConfigs) {
    for (const ClipTimelineData& clip : channel.clips) {
      if (clip.dialogue) count += clip.dialogue->actionTrack.size();
    }
  }
  return static_cast<int>(count);
}

std::vector<std::string> VPConversationBeatData::GetDialogKeys() const {
  std::vector<std::string> keys;
  for (const Channel& channel : channelConfigs) {
    for (const ClipTimelineData& clip : channel.clips) {
      VPDialogueDataExtensions::AppendDialogKeys(clip.dialogue, keys);
    }
  }
  return keys;
}

}  // namespace vp
