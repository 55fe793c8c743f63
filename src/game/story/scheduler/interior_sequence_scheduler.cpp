/*
 * Keeps requests in a queue sorted by priority and starts the first one for which the general
 * conditions and its own test hold. The stage manager drives it: Initialize subscribes to its
 * sequences, UpdateFromStageManager polls about once a second, and OnDestroyFromStageManager
 * unsubscribes. A started request leaves the queue and stays current until it reports its end or
 * is cancelled. Callbacks and events can call back into the scheduler, so the methods hold their
 * own pointer to a request and depend on the order of their steps.
 */
#include "game/story/scheduler/interior_sequence_scheduler.h"

#include <algorithm>

#include "game/core/components/recorder/wren_recording.h"
#include "game/core/logging/wren_logger.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/debug_texts.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

using Type = InteriorSequenceRequest::InteriorSequenceType;

constexpr float kPollInterval = 1.0f;
/// After the end of a sequence, a beat or a timed block.
constexpr float kMinimumGap = 1.0f;
constexpr int kAggroRecheckFrames = 72;

// Compared exactly with the playing request's Name, so a beat renamed elsewhere must be renamed
// here too.
constexpr std::string_view kZozivoSequences[] = {
    "ZozivoFlashback1",        "ZozivoFlashback2",           "ZozivoFlashback3",
    "ZozivoFlashback4",        "ZozivoGooStealingIntroAPt1", "ZozivoGooStealingIntroAPt2",
    "ZozivoGooStealingIntroB", "ZozivoGooStealingSection2"};

template <class... Args>
void Trace(fmt::format_string<const Args&...> format, const Args&... args) {
  if constexpr (WrenLogger::kIsEnabled) {
    static const WrenChannelHandle _wChannel("Interior Sequence Scheduler", -1000);
    WrenLogger::LogMessage(_wChannel, fmt::format(format, args...));
  }
}

// Asks for the preference once and keeps the answer, so the same scheduler doesn't see a later
// change. "IssVerboseMode" is read under the key "IssVerboseMode_2".
bool ReadPreference(std::optional<bool>& cached, const std::string& key, bool fallback) {
  if (!cached) cached = ZoUtil::GetRuntimeSafeEditorPrefBool(key + "_2", fallback);
  return *cached;
}

}  // namespace

std::shared_ptr<InteriorSequenceScheduler> InteriorSequenceScheduler::Find() {
  const Ref<VPStageManager> manager = VPStageManager::Find();
  return manager ? manager->GetInteriorSequenceScheduler().shared_from_this() : nullptr;
}

void InteriorSequenceScheduler::Initialize(VPStageManager& manager) {
  stageManager = manager;
  VPGlobals::I->stageManager = manager;
  manager.OnSequenceStarted.AddUnique(*this, &InteriorSequenceScheduler::OnExteriorSequenceStarted);
}

void InteriorSequenceScheduler::OnDestroyFromStageManager() {
  if (stageManager) stageManager->OnSequenceStarted.RemoveAll(*this);
  if (shouldAuditWindows) Trace("{}", audit.ComposeReport());
}

// The order matters. Destroyed blockers go before the audit and the poll, since the conditions
// only ask whether the list is empty. The edge events come last, so a beat started by this poll is
// announced in the same frame.
void InteriorSequenceScheduler::UpdateFromStageManager() {
  if (VPChangeScenes::IsChangingScenes) ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  std::erase(_interiorSequenceBlockers, nullptr);
  if (shouldAuditWindows) audit.Step(*this);
  if (VPTimeInfo::Now() > _lastPollTime + kPollInterval) CheckCanPlayInteriorSequence();
  RaiseEdgeEvents();
}

// Compares the answers with those of the previous call. A beat that replaces another between two
// calls raises neither playing event, as something plays both times.
void InteriorSequenceScheduler::RaiseEdgeEvents() {
  const bool canStart = ForegroundInteriorSequenceCanBeTriggered();
  if (std::exchange(InteriorSequenceCanBeStartedThisFrame, canStart) != canStart) {
    (canStart ? OnInteriorSequenceCanBeStarted : OnInteriorSequenceCanNoLongerBeStarted).Raise();
  }
  const bool isPlaying = InteriorSequenceCurrentlyPlaying();
  if (std::exchange(InteriorSequencePlayingTriggerEdge, isPlaying) != isPlaying) {
    (isPlaying ? OnInteriorSequenceStarted : OnInteriorSequenceEnded).Raise();
  }
}

void InteriorSequenceScheduler::CheckCanPlayInteriorSequence() {
  _lastPollTime = VPTimeInfo::Now();
  // Composed into the same text each time, which keeps its room: the poll runs all the time.
  _composedStatus.clear();
  ComposeStatus(_composedStatus);
  if (_composedStatus != _currentStatusString) {
    _currentStatusString = _composedStatus;
    Trace("New Status:\n{}", _currentStatusString);
  }
  if (ForegroundInteriorSequenceCanBeTriggered() || BackgroundInteriorSequenceCanBeTriggered()) {
    TriggerNextInteriorSequence();
  } else {
    // Moves only when neither kind could start. Enemies alone don't move it, as they don't hold
    // back a background beat, so TimeSinceInteriorSequencesAllowed can span a fight.
    _lastInteriorSequenceForbiddenTime = VPTimeInfo::Now();
  }
}

void InteriorSequenceScheduler::ComposeStatus(std::string& out) const {
  using SchedulerTexts::Flag;
  fmt::format_to(std::back_inserter(out),
                 "\nForegroundInteriorSequenceCanBeTriggered: {}\n"
                 "BackgroundInteriorSequenceCanBeTriggered: {}"
                 "NoExteriorSequencePlaying: {}\n"
                 "NoInternalSequencePlaying: {}\n"
                 "NoSequenceRecentlyPlayed: {}\n"
                 "NotInBlockedTime: {}\n"
                 "SceneNotCurrentlyLoadingOrChanging: {}\n"
                 "NoEnemiesAttacking: {}\n"
                 "NoInteriorSequenceBlockerExists: {} (count: {})\n"
                 "PlayerNotInsidePilotableHeadset: {}\n"
                 "Queue size {}",
                 Flag(ForegroundInteriorSequenceCanBeTriggered()),
                 Flag(BackgroundInteriorSequenceCanBeTriggered()),
                 Flag(NoExteriorSequencePlaying()), Flag(NoInternalSequencePlaying()),
                 Flag(NoSequenceRecentlyPlayed()), Flag(NotInBlockedTime()),
                 Flag(SceneNotCurrentlyLoadingOrChanging()), Flag(NoEnemiesAttacking()),
                 Flag(NoInteriorSequenceBlockerExists()), _interiorSequenceBlockers.size(),
                 Flag(PlayerIsNotInsidePilotableHeadset()), _queuedRequests.size());
}

// The general conditions are worked out anew for each request, as an earlier request's test may
// have changed them. The request's own test runs only if they hold.
bool InteriorSequenceScheduler::CanTrigger(const InteriorSequenceRequest& request) const {
  const bool isAllowed = request.SequenceType == Type::Foreground
                             ? ForegroundInteriorSequenceCanBeTriggered()
                             : BackgroundInteriorSequenceCanBeTriggered();
  // A request whose test throws must not hold up those behind it.
  bool isReady = false;
  if (isAllowed) {
    Guarded(stageManager.Get(), request.Name, [&] { isReady = request.ArePrerequisitesMet(); });
  }
  return isReady;
}

// Starts at most one request, the first in the queue that can start. With A (1000, test fails), B
// (100) and C (10) queued, B starts and A keeps its place.
void InteriorSequenceScheduler::TriggerNextInteriorSequence() {
  // By index, with each request held, as a request's tests may change the queue; a copy of the
  // queue would be made at every poll.
  for (size_t i = 0; i < _queuedRequests.size(); ++i) {
    const InteriorSequenceRequestPtr request = _queuedRequests[i];
    if (!CanTrigger(*request)) continue;
    // CanTrigger lets a request past a playing beat only if that beat is Background and the
    // request Foreground. It was asked before the cancel, so the gap that a reported end begins
    // doesn't hold back the new request.
    if (_currentlyPlayingRequest && !_currentlyPlayingRequest->HasEnded) {
      Trace("Aborting currently playing request {} in order to play {}",
            _currentlyPlayingRequest->Name, request->Name);
      ForceCancelCurrentSequence();
    }
    // Erased by value, not by index, since the cancelled beat's callback may have changed the
    // queue. This comes before the start, so that the start callback can queue a request of the
    // same name.
    std::erase(_queuedRequests, request);
    // Not current yet, so that a scripted sequence which its callback starts does not end it.
    request->StartInteriorSequence();
    _currentlyPlayingRequest = request;
    Trace("Triggering sequence to start: {}", request->Name);
    onPlayInteriorSequence.Raise(request);
    // An end reported inside the start callback didn't match the current request, so it is
    // repeated here. If a listener to the event above ended the beat, this call only traces.
    if (request->HasEnded) MarkSequenceEnded(*request);
    return;
  }
}

void InteriorSequenceScheduler::ForceTriggerNextInteriorSequence() {
  ForceCancelCurrentSequence();
  TriggerNextInteriorSequence();
}

// Takes the request by value: a caller may pass the reference from GetCurrentlyPlayingRequest,
// which the cancel sets to null. This path doesn't raise onPlayInteriorSequence.
void InteriorSequenceScheduler::ForceTriggerInteriorSequence(InteriorSequenceRequestPtr request) {
  ForceCancelCurrentSequence();
  Trace("Forcing sequence to start: {}", request->Name);
  request->iss = weak_from_this();
  request->StartInteriorSequence();
  _currentlyPlayingRequest = request;
  if (request->HasEnded) MarkSequenceEnded(*request);
}

// Only the queue is searched for the name, so a namesake that is already playing doesn't stop the
// request. A replacement gets a new number and loses the old one's place among equals.
void InteriorSequenceScheduler::RequestInteriorSequence(const InteriorSequenceRequestPtr& request,
                                                        bool allowOverwrite) {
  request->iss = weak_from_this();
  const auto namesake = std::ranges::find(_queuedRequests, request->Name,
                                          [](const auto& queued) { return queued->Name; });
  if (namesake == _queuedRequests.end()) {
    Trace("Adding request named {}", request->Name);
  } else if (allowOverwrite) {
    Trace("Overwriting request named {}", request->Name);
    _queuedRequests.erase(namesake);
  } else {
    return;
  }
  request->RequestNumber = _totalRequestsRequested++;
  // Going before the first strictly lower priority keeps equals in order of arrival. With 1000,
  // 100, 100 and 10 queued, a new 100 lands just before the 10.
  const auto firstLower = std::ranges::find_if(
      _queuedRequests, [&](const auto& queued) { return queued->Priority < request->Priority; });
  _queuedRequests.insert(firstLower, request);
}

// By value, as the erase could otherwise change the very pointer it compares with, if that lay in
// the queue. A beat that already plays is not stopped.
void InteriorSequenceScheduler::WithdrawRequest(InteriorSequenceRequestPtr request) {
  if (std::erase(_queuedRequests, request) > 0) Trace("Withdrew request named {}", request->Name);
}

void InteriorSequenceScheduler::MarkSequenceEnded(const InteriorSequenceRequest& request) {
  // Matched by address, not by name, so a late report from a cancelled request can't end the beat
  // that plays now.
  if (_currentlyPlayingRequest.get() != &request) {
    return Trace("Request {} was marked as finished but isn't the current request {}", request.Name,
                 _currentlyPlayingRequest ? _currentlyPlayingRequest->Name : "Null");
  }
  Trace("Current request {} was marked as finished", request.Name);
  // Cleared before the event, so that a beat started by a listener isn't wiped out afterwards. The
  // local pointer keeps the request alive for the listeners.
  const InteriorSequenceRequestPtr ended = std::exchange(_currentlyPlayingRequest, nullptr);
  _lastInteriorSequenceFinishedTime = VPTimeInfo::Now();
  ++_totalRequestsCompleted;
  onInteriorSequenceFinished.Raise(ended);
}

// If the callback reports the end, MarkSequenceEnded has already cleared the current request,
// begun the gap and counted the end. Otherwise the request is just dropped, with no gap, count or
// finish event.
void InteriorSequenceScheduler::ForceCancelCurrentSequence() {
  const InteriorSequenceRequestPtr request = _currentlyPlayingRequest;
  if (!request) return;
  Trace("Forcing sequence to end: {}", request->Name);
  // Its owner may have gone with its scene.
  Guarded(stageManager.Get(), request->Name, [&] { request->ForceEndInteriorSequence(); });
  _currentlyPlayingRequest = nullptr;
}

void InteriorSequenceScheduler::ForceCancelCurrentSequenceAndClearAllQueuedSequences() {
  ForceClearAllQueuedSequences();
  ForceCancelCurrentSequence();
}

// Unlike a cancel, this leaves the request current until its end is reported.
void InteriorSequenceScheduler::OnExteriorSequenceStarted() {
  const InteriorSequenceRequestPtr request = _currentlyPlayingRequest;
  if (!request) return;
  Trace("Force ending interior sequence {} due to an exterior sequence being triggered",
        request->ToString());
  request->ForceEndInteriorSequence();
}

void InteriorSequenceScheduler::AddSequenceBlocker(Ref<Object> blocker) {
  if (std::ranges::count(_interiorSequenceBlockers, blocker) == 0) {
    _interiorSequenceBlockers.push_back(blocker);
  }
}

void InteriorSequenceScheduler::RemoveSequenceBlocker(Ref<Object> blocker) {
  std::erase(_interiorSequenceBlockers, blocker);
}

// Keeps the later of the two ends. A 5 second block made at 10 ends at 15; a 2 second block made
// at 11 would end at 13 and changes nothing.
void InteriorSequenceScheduler::AddTimedSequencedBlocker(float secondsToBlock) {
  _lastInteriorSequenceBlockedTime =
      std::max(_lastInteriorSequenceBlockedTime, VPTimeInfo::Now() + secondsToBlock);
}

// A playing Background beat doesn't count here, which is what lets a foreground request cut it
// short.
bool InteriorSequenceScheduler::ForegroundInteriorSequenceCanBeTriggered() const {
  return NoExteriorSequencePlaying() && NoForegroundInternalSequencePlaying() &&
         NoSequenceRecentlyPlayed() && NotInBlockedTime() && NoEnemiesAttacking() &&
         SceneNotCurrentlyLoadingOrChanging() && NoInteriorSequenceBlockerExists() &&
         PlayerIsNotInsidePilotableHeadset();
}

// Needs nothing to be playing, so a background request waits even for another background beat.
// Enemies are left out.
bool InteriorSequenceScheduler::BackgroundInteriorSequenceCanBeTriggered() const {
  return NoExteriorSequencePlaying() && NoInternalSequencePlaying() && NoSequenceRecentlyPlayed() &&
         NotInBlockedTime() && SceneNotCurrentlyLoadingOrChanging() &&
         NoInteriorSequenceBlockerExists() && PlayerIsNotInsidePilotableHeadset();
}

bool InteriorSequenceScheduler::NoExteriorSequencePlaying() const {
  return !stageManager || !stageManager->IsPlayingSequence();
}

bool InteriorSequenceScheduler::NoForegroundInternalSequencePlaying() const {
  return !_currentlyPlayingRequest || _currentlyPlayingRequest->SequenceType == Type::Background;
}

bool InteriorSequenceScheduler::NoBackgroundInternalSequencePlaying() const {
  return !_currentlyPlayingRequest || _currentlyPlayingRequest->SequenceType != Type::Background;
}

// The later end counts, interior or exterior: with ends at 40 and 42.5, the answer turns true just
// after 43.5.
bool InteriorSequenceScheduler::NoSequenceRecentlyPlayed() const {
  const float lastSequenceEnd = stageManager ? stageManager->GetLastSequenceFinishedTime() : kNever;
  return VPTimeInfo::Now() >
         std::max(_lastInteriorSequenceFinishedTime, lastSequenceEnd) + kMinimumGap;
}

// The gap comes on top of the block, so one that ends at 15 holds beats back until after 16.
bool InteriorSequenceScheduler::NotInBlockedTime() const {
  return VPTimeInfo::Now() > _lastInteriorSequenceBlockedTime + kMinimumGap;
}

bool InteriorSequenceScheduler::NoEnemiesAttacking() const {
  const Ref<VPEnemyManager> enemies = VPEnemyManager::Find();
  return !enemies || !enemies->IsAnyEnemyAggroed(false, kAggroRecheckFrames);
}

bool InteriorSequenceScheduler::SceneNotCurrentlyLoadingOrChanging() const {
  return !VPChangeScenes::IsChangingScenes;
}

bool InteriorSequenceScheduler::PlayerIsNotInsidePilotableHeadset() const {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  return !globals || !globals->pilotableHeadset || !globals->pilotableHeadset->IsPlayerInside();
}

// At 15.5, with the last forbidden poll at 12, the answer is 3.5.
float InteriorSequenceScheduler::TimeSinceInteriorSequencesAllowed() const {
  if (!ForegroundInteriorSequenceCanBeTriggered()) return -1.0f;
  return VPTimeInfo::Now() - _lastInteriorSequenceForbiddenTime;
}

bool InteriorSequenceScheduler::SequenceWithNameExists(std::string_view name) const {
  const auto hasName = [&](const auto& request) { return request && request->Name == name; };
  return hasName(_currentlyPlayingRequest) || std::ranges::any_of(_queuedRequests, hasName);
}

bool InteriorSequenceScheduler::IsZozivoSequencePlaying() const {
  return _currentlyPlayingRequest &&
         std::ranges::count(kZozivoSequences, _currentlyPlayingRequest->Name) > 0;
}

bool InteriorSequenceScheduler::EditorPreferenceIssEditorEnabled() {
  return ReadPreference(_editorPreferenceIssEditorEnabledCached, "IssEditorIsEnabled", true);
}

bool InteriorSequenceScheduler::EditorPreferenceIssVerboseModeEnabled() {
  return ReadPreference(_editorPreferenceIssVerboseModeEnabledCached, "IssVerboseMode", false);
}

}  // namespace vp
