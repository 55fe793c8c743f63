#pragma once

#include <limits>
#include <optional>

#include "engine/scene/event.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/scheduler_audit.h"

namespace vp {

class VPStageManager;

/// Starts the story beats inside the mech one at a time, by priority, when nothing else is going
/// on. The stage manager owns it. All its times are pause-friendly seconds.
class InteriorSequenceScheduler : public std::enable_shared_from_this<InteriorSequenceScheduler> {
 public:
  static constexpr float k_GooGrindingPriority = 10000.0f;
  static constexpr float k_QuestboardSequencePriority = 5000.0f;
  static constexpr float k_CriticalPathSequencePriority = 1000.0f;
  static constexpr float k_LarvaeFightPriority = 100.0f;
  static constexpr float k_IdleRoutinePriority = 10.0f;

  /// The stage manager's; null without one.
  static std::shared_ptr<InteriorSequenceScheduler> Find();

  // Raised in the frame in which the answer changes.
  Event<> OnInteriorSequenceStarted;
  Event<> OnInteriorSequenceEnded;
  Event<> OnInteriorSequenceCanBeStarted;
  Event<> OnInteriorSequenceCanNoLongerBeStarted;
  /// For a request that was started from the queue.
  Event<InteriorSequenceRequestPtr> onPlayInteriorSequence;
  /// When the playing request reports its end.
  Event<InteriorSequenceRequestPtr> onInteriorSequenceFinished;

  bool TEMP_FORCE_VERBOSE_LOG = false;
  /// Gathers a `SchedulerAudit`, whose report goes to the debug channel at the end.
  bool shouldAuditWindows = false;

  /// A queued request of the same name is replaced with `allowOverwrite`, and otherwise wins.
  void RequestInteriorSequence(const InteriorSequenceRequestPtr& request,
                               bool allowOverwrite = false);
  void WithdrawRequest(InteriorSequenceRequestPtr request);
  /// Through `InteriorSequenceRequest::SetSequenceEnded`.
  void MarkSequenceEnded(const InteriorSequenceRequest& request);

  /// It counts as an end only if the request's force-end callback reports one.
  void ForceCancelCurrentSequence();
  void ForceClearAllQueuedSequences() { _queuedRequests.clear(); }
  void ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  /// Skips the wait for the poll, but not the conditions.
  void ForceTriggerNextInteriorSequence();
  /// Skips the conditions, and leaves the queue as it is.
  void ForceTriggerInteriorSequence(InteriorSequenceRequestPtr request);

  /// No beat starts until the blocker is removed or destroyed.
  void AddSequenceBlocker(Ref<Object> blocker);
  void RemoveSequenceBlocker(Ref<Object> blocker);
  /// Never shortens a block.
  void AddTimedSequencedBlocker(float secondsToBlock);

  bool ForegroundInteriorSequenceCanBeTriggered() const;
  bool BackgroundInteriorSequenceCanBeTriggered() const;
  bool NoExteriorSequencePlaying() const;
  bool NoForegroundInternalSequencePlaying() const;
  bool NoBackgroundInternalSequencePlaying() const;
  bool NoInternalSequencePlaying() const { return !_currentlyPlayingRequest; }
  bool NoSequenceRecentlyPlayed() const;
  bool NotInBlockedTime() const;
  bool NoEnemiesAttacking() const;
  bool SceneNotCurrentlyLoadingOrChanging() const;
  bool NoInteriorSequenceBlockerExists() const { return _interiorSequenceBlockers.empty(); }
  bool PlayerIsNotInsidePilotableHeadset() const;

  bool InteriorSequenceCurrentlyPlaying() const { return !NoInternalSequencePlaying(); }
  /// Since the last poll at which nothing could start; -1 while no foreground beat can.
  float TimeSinceInteriorSequencesAllowed() const;
  /// Playing or queued.
  bool SequenceWithNameExists(std::string_view name) const;
  bool IsZozivoSequencePlaying() const;

  /// Null when none plays.
  const InteriorSequenceRequestPtr& GetCurrentlyPlayingRequest() const {
    return _currentlyPlayingRequest;
  }
  /// Highest priority first, then by arrival.
  const std::vector<InteriorSequenceRequestPtr>& GetQueuedRequests() const {
    return _queuedRequests;
  }
  int GetRequestsInQueueCount() const { return static_cast<int>(_queuedRequests.size()); }
  int GetTotalRequestsRequested() const { return _totalRequestsRequested; }
  int GetTotalRequestsCompleted() const { return _totalRequestsCompleted; }
  /// The conditions as of the last poll.
  const std::string& GetCurrentStatusString() const { return _currentStatusString; }
  const SchedulerAudit& GetAudit() const { return audit; }
  bool EditorPreferenceIssEditorEnabled();
  bool EditorPreferenceIssVerboseModeEnabled();

  void Initialize(VPStageManager& manager);
  void UpdateFromStageManager();
  void OnDestroyFromStageManager();

 private:
  static constexpr float kNever = std::numeric_limits<float>::lowest();

  void CheckCanPlayInteriorSequence();
  /// Appends the status to `out`.
  void ComposeStatus(std::string& out) const;
  void TriggerNextInteriorSequence();
  bool CanTrigger(const InteriorSequenceRequest& request) const;
  void RaiseEdgeEvents();
  void OnExteriorSequenceStarted();

  Ref<VPStageManager> stageManager;
  bool InteriorSequencePlayingTriggerEdge = false;
  bool InteriorSequenceCanBeStartedThisFrame = false;
  std::vector<InteriorSequenceRequestPtr> _queuedRequests;
  float _lastPollTime = 0.0f;
  InteriorSequenceRequestPtr _currentlyPlayingRequest;
  float _lastInteriorSequenceFinishedTime = kNever;
  float _lastInteriorSequenceForbiddenTime = 0.0f;
  float _lastInteriorSequenceBlockedTime = kNever;  // the end of the timed block
  std::string _currentStatusString;
  std::string _composedStatus;  // the last poll's, kept for its room
  int _totalRequestsRequested = 0;
  int _totalRequestsCompleted = 0;
  std::vector<Ref<Object>> _interiorSequenceBlockers;
  std::optional<bool> _editorPreferenceIssEditorEnabledCached;
  std::optional<bool> _editorPreferenceIssVerboseModeEnabledCached;
  SchedulerAudit audit;
};

}  // namespace vp
