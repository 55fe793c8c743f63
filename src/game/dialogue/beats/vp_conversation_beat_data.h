#pragma once

#include "game/dialogue/vp_dialogue_data.h"

namespace vp {

class BeatInterruptDecider;
using BeatInterruptDeciderPtr = std::shared_ptr<BeatInterruptDecider>;

/// A scripted exchange between characters: channels of lines on one time axis, standalone actions,
/// and the rules for cutting into it. Times are seconds of beat time.
class VPConversationBeatData final : public Asset, public IDialogDataContainer {
 public:
  /// Whether a participant's playing line may be interrupted.
  enum class SpeakingInterruptRule { AlwaysDeny, AlwaysAllow };
  /// Whether a silent participant may be given another line.
  enum class NonspeakingInterruptRule { AlwaysDeny, AllowIfFits, AlwaysAllow };

  struct ClipTimelineData {
    VP_DESCRIBED(ClipTimelineData);

    /// The gap after the channel's previous line, or the start itself: see the channel.
    float startOffset = 0.0f;
    Ref<VPDialogueData> dialogue;
    // Worked out by `CheckInitialize`.
    float startTimestamp = 0.0f;
    float endTimestamp = 0.0f;
  };

  struct Channel {
    VP_DESCRIBED(Channel);

    bool useRelativeStartTimes = true;
    std::vector<ClipTimelineData> clips;
  };

  struct StandaloneDialogueAction {
    VP_DESCRIBED(StandaloneDialogueAction);

    NpcIdentity character = NpcIdentity::Unassigned;
    VPDialogueAction action;
  };

  /// The beat stands still while `playbackOwner` is inactive and stops with it. Without a decider,
  /// the asset's own rules apply. `killConflictingCbs` stops the beats that hold its characters.
  BeatInstancePtr Play(Ref<Component> playbackOwner,
                       BeatInterruptDeciderPtr interruptDecider = nullptr,
                       bool skipMissingNPCs = false, bool killConflictingCbs = false);
  /// The handle ends with the beat.
  RoutineHandle PlayAndAwait(Ref<Component> playbackOwner,
                             BeatInterruptDeciderPtr interruptDecider = nullptr,
                             bool skipMissingNPCs = false, bool killConflictingCbs = false);
  void PlayFromEvent(Ref<Component> playbackOwner);
  void PlayFromEventAndKillConflictingCbs(Ref<Component> playbackOwner);

  /// Builds the timeline, once. One built for an authoring tool is built again at the first play.
  void CheckInitialize(bool fromEditor = false);
  int GetNumActions(bool includeStandalone) const;
  bool DoesContainDialogueActions(bool includeStandalone) const {
    return GetNumActions(includeStandalone) > 0;
  }
  std::vector<std::string> GetDialogKeys() const override;

  std::vector<Channel> channelConfigs;
  /// Silence after the last line.
  float endPadding = 0.0f;
  std::vector<StandaloneDialogueAction> standaloneActions;
  SpeakingInterruptRule speakingInterruptRule = SpeakingInterruptRule::AlwaysDeny;
  NonspeakingInterruptRule nonspeakingInterruptRule = NonspeakingInterruptRule::AlwaysDeny;
  /// Added to a line's length when it is tested for fitting into a gap.
  float nonspokenInterruptFitTolerance = 0.0f;
  /// Reserved by the beat although they have no line in it.
  std::vector<NpcIdentity> interruptOnlyParticipants;

  /// The valid clips of all channels, by start.
  std::vector<ClipTimelineData> dialogueTimeline;
  float totalDuration = 0.0f;
  std::vector<NpcIdentity> involvedNpcs;
  bool isInitialized = false;
  bool isBuiltFromEditor = false;

 private:
  VP_DESCRIBED(VPConversationBeatData);

  void WhenLoaded() override;
  void AddToTimeline(Channel& channel);
  void Involve(NpcIdentity identity);
};
VP_ENUM(VPConversationBeatData::SpeakingInterruptRule, AlwaysDeny, AlwaysAllow);
VP_ENUM(VPConversationBeatData::NonspeakingInterruptRule, AlwaysDeny, AllowIfFits, AlwaysAllow);

}  // namespace vp
