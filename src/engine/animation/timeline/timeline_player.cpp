/*
 * Moves a play head and keeps a `TimelineRun` in line with it. Public calls mostly record a
 * request in flags, and `Settle` carries the requests out one step at a time, never inside a
 * callback. Each frame `Advance` settles, raises the signals up to the new time, evaluates there
 * and then deals with the end of the timeline.
 */
#include "engine/animation/timeline/timeline_player.h"

#include "engine/animation/timeline/timeline_run.h"
#include "engine/animation/update_list.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Bounds callbacks that keep asking for more, such as one that evaluates at every evaluation.
constexpr int kMaxSettleSteps = 16;

}  // namespace

VP_DESCRIBE(TrackBinding) { VP_FIELDS(track, target); }

VP_DESCRIBE(TimelinePlayer, Component) {
  VP_FIELDS(timeline, bindings, clock, ending, playOnActivation, speed, onStopped);
  VP_OPERATIONS(Play, Pause, Resume, Stop, SetTime, Evaluate);
  VP_READOUT("time", self.GetTime());
  VP_READOUT("state", self.GetState());
}

const FrameTask TimelinePlayer::kTask(FramePhase::Animation, &AdvanceAll, kTimelineStage);

// Defined here because destroying the `unique_ptr` needs the complete `TimelineRun`, which the
// header only declares.
TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::WhenLoaded() {
  if (!timeline) return;
  for (const TrackBinding& binding : bindings) {
    const auto isBound = [&](const auto& track) { return track && track->name == binding.track; };
    if (std::ranges::none_of(timeline->tracks, isBound)) {
      Fail("{} has no track \"{}\" to bind", timeline->GetLabel(), binding.track);
    }
  }
}

void TimelinePlayer::AdvanceAll() {
  UpdateList<TimelinePlayer>::ForEach([](TimelinePlayer& player) { player.Advance(); });
}

void TimelinePlayer::WhenEnabled() {
  UpdateList<TimelinePlayer>::Add(*this);
  if (playOnActivation && state == State::Stopped) Play();
}

void TimelinePlayer::WhenDisabled() {
  UpdateList<TimelinePlayer>::Remove(*this);
  Settle();
}

void TimelinePlayer::WhenDestroyed() {
  // The listeners are dropped first, so the stop below tells none of them.
  onStopped = Event<>();
  Stop();
}

Ref<Object> TimelinePlayer::GetBinding(std::string_view track) const {
  const auto found = std::ranges::find(bindings, track, &TrackBinding::track);
  return found != bindings.end() ? found->target : nullptr;
}

double TimelinePlayer::GetDuration() const {
  // A run keeps the duration it was made with. One that is about to end no longer counts.
  if (run && !mustEndRun) return run->GetDuration();
  return timeline ? timeline->GetDuration() : 0.0;
}

void TimelinePlayer::Play() {
  if (!timeline) return;
  if (hasRunOut) SetTime(0.0);
  // Marks the present time as not yet shown, so the first frame shows it exactly instead of one
  // delta later. The run itself is made by the next `Settle`.
  if (state == State::Stopped) wasSought = true;
  state = State::Playing;
}

void TimelinePlayer::Pause() {
  if (state != State::Playing) return;
  state = State::Paused;
  Settle();
}

void TimelinePlayer::Resume() {
  if (state == State::Paused) Play();
}

void TimelinePlayer::Stop() {
  // Reset before the run ends, because an `onStopped` listener may already seek or play again.
  time = 0.0;
  hasRunOut = false;
  EndRun();
}

void TimelinePlayer::EndRun() {
  state = State::Stopped;
  // Without a run there is nothing to end, and `onStopped` is not raised.
  mustEndRun = run != nullptr;
  mustEvaluate = false;
  Settle();
}

void TimelinePlayer::SetTime(double seconds) {
  // A NaN fails the comparison and becomes 0.
  const double sought = seconds > 0.0 ? std::min(seconds, GetDuration()) : 0.0;
  hasRunOut = false;
  // Staying put is no seek, so a signal that paused the player is not raised again.
  if (sought == time) return;
  time = sought;
  wasSought = true;
  if (run) run->SeekSignals(time);
}

void TimelinePlayer::Evaluate() {
  if (!timeline) return;
  // `SettleOneStep` ignores a stopped player, so the evaluation needs another state.
  if (state == State::Stopped) state = State::Paused;
  mustEvaluate = true;
  Settle();
}

void TimelinePlayer::Settle() {
  // A call from within a callback returns here. Its flags stay set for the loop or the later
  // `Settle` of the caller outside.
  if (std::exchange(isInCallback, true)) return;
  for (int step = 0; step < kMaxSettleSteps && IsAlive(); ++step) {
    if (!SettleOneStep()) break;
  }
  isInCallback = false;
}

bool TimelinePlayer::SettleOneStep() {
  if (std::exchange(mustEndRun, false)) {
    // `run` is already null while the callbacks run, so a `Stop` from one of them asks for no
    // second ending. The temporary keeps the old run alive until its `Stop` returns. Ending comes
    // before making, so `Stop` followed by `Play` gets a fresh run.
    std::exchange(run, nullptr)->Stop();
    onStopped.Raise();
    return true;
  }
  if (state == State::Stopped || !timeline) return false;
  if (!run) {
    if (!mustEvaluate && !IsRunning()) return false;
    run = std::make_unique<TimelineRun>(*this, *timeline);
    run->SeekSignals(time);
    // A callback during construction may have stopped the player while `run` was still null, when
    // `EndRun` could not ask for an ending.
    mustEndRun = state == State::Stopped;
    return true;
  }
  // Answers true only if something was playing, so the next step gets past this line.
  if (!IsRunning() && run->PauseClips()) return true;
  if (!std::exchange(mustEvaluate, false)) return false;
  // Cleared before the evaluation, so that a seek by one of its callbacks is still noticed.
  wasSought = false;
  run->Evaluate(time, IsRunning());
  return true;
}

void TimelinePlayer::Advance() {
  Settle();
  if (!run) return;
  if (clock == Clock::Manual) delta = 0.0f;
  if (!IsRunning() || clock == Clock::Manual) {
    isInCallback = true;
    run->Hold();
    isInCallback = false;
    return;
  }

  delta = clock == Clock::Scaled ? Time::Delta() : Time::UnscaledDelta();
  const double end = run->GetDuration();
  // After a seek the target is the time sought itself. Otherwise time 1, delta 0.02 and speed 2
  // give 1.04.
  const double target = time + (wasSought ? 0.0 : delta * Math::Max(speed, 0.0f));
  const bool isAtEnd = PlayUpTo(std::min(target, end)) && target >= end;
  // Skipped after a stop, since `Evaluate` would turn the stopped player into a paused one.
  if (state != State::Stopped && !mustEndRun) Evaluate();

  // A mixer may have sought back from the very end.
  if (!isAtEnd || !IsRunning() || wasSought || time < end) return;
  if (ending == Ending::Stop) {
    // Set before the run ends, so that a listener calling `Play` starts again from 0.
    hasRunOut = true;
    EndRun();
  } else if (ending == Ending::Loop && end > 0.0) {
    SetTime(0.0);
    // With an end of 10, a target of 10.03 goes on at 0.03. The seek to 0 has put the signals back
    // to the first, so those up to 0.03 are raised again.
    PlayUpTo(std::fmod(target, end));
    if (state != State::Stopped && !mustEndRun) Evaluate();
  }
  Settle();
}

bool TimelinePlayer::PlayUpTo(double target) {
  wasSought = false;
  // Holds back `Settle`, so a signal that stops the player cannot destroy the run while this loop
  // uses it.
  isInCallback = true;
  const auto isUndisturbed = [&] { return IsAlive() && IsRunning() && !wasSought; };
  while (isUndisturbed() && run->GetNextSignalTime() <= target) {
    // Set before the signal is raised, so its receiver reads the signal's own time.
    time = run->GetNextSignalTime();
    run->RaiseNextSignal();
  }
  const bool hasArrived = isUndisturbed();
  if (hasArrived) time = target;
  isInCallback = false;
  Settle();
  return hasArrived;
}

}  // namespace vp
