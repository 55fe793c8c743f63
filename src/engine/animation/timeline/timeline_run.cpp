/*
 * Carries out one play of a timeline. The constructor builds a mixer, clip inputs and bound
 * signals for each track that is not muted, and sorts the signals of all tracks into one list.
 * `Evaluate` places each clip against the shown time, pauses those that were left, then calls the
 * behaviours and the mixer track by track. Signals are separate: the player asks for the next
 * one's time and raises it.
 */
#include "engine/animation/timeline/timeline_run.h"

#include <algorithm>

#include "engine/animation/timeline/timeline_player.h"

namespace vp {

TimelineRun::TimelineRun(TimelinePlayer& owner, const Timeline& timeline) : player(owner) {
  for (const auto& track : timeline.tracks) {
    // If a track throws while it is being built, it is logged and left out, and the others are
    // still added.
    if (!track->muted) Call([&] { AddTrack(*track); });
  }
  // Stable, so signals at the same time are raised in the order of their tracks, then in their
  // order on the track.
  std::ranges::stable_sort(signals, {}, &Signal::time);
  duration = timeline.GetDuration();
}

void TimelineRun::Call(FunctionRef<void()> callback) const {
  Guarded(player.Get(), "a timeline callback", callback);
}

void TimelineRun::AddTrack(TimelineTrack& design) {
  // The mixer is made before the clips are copied, so changes that `CreateMixer` makes to them
  // reach this run.
  Track track{.binding = player->GetBinding(design.name), .mixer = design.CreateMixer()};
  track.clips = design.clips;
  if (track.mixer) track.mixer->WhenCreated(*player);
  for (const TimelineClip& clip : track.clips) {
    // Every clip gets an input, even without an asset, so that `clips` and `inputs` share their
    // indices.
    MixerInput& input = track.inputs.emplace_back();
    input.speed = clip.speed;
    // A clip-in of 2, a duration of 4 and a speed of 2 end at local time 10.
    input.duration = clip.clipIn + clip.duration * clip.speed;
    if (clip.asset) input.behaviour = clip.asset->CreateBehaviour();
    if (input.behaviour) Call([&] { input.behaviour->WhenCreated(*player); });
  }
  if (const auto* signalTrack = dynamic_cast<const SignalTrack*>(&design)) {
    const Ref<Object> receiver =
        track.binding ? track.binding : Ref<Object>(player->GetSceneObject());
    for (const TimelineSignal& signal : signalTrack->signals) {
      // Guarded one by one, so an exception while binding leaves out only that signal.
      Call([&] {
        const WiredCall call = WiredCall::Bind(*receiver, signal.operation, signal.arguments);
        signals.push_back({signal.time, call});
      });
    }
  }
  tracks.push_back(std::move(track));
}

TimelineFrame TimelineRun::MakeFrame(const Track& track) const {
  // Uses `shownTime` and not the player's time, so a callback that seeks does not change the time
  // the later ones see.
  return {player, track.binding, shownTime, player->delta, player->speed};
}

bool TimelineRun::IsInside(const TimelineClip& clip) const {
  const bool holdsEnd = player->ending == TimelinePlayer::Ending::Hold && clip.GetEnd() >= duration;
  // Of clips over 0 to 2 and 2 to 4, only the second is inside at 2. With `Hold`, a clip that
  // reaches the timeline's end stays inside there.
  return shownTime >= clip.start && (shownTime < clip.GetEnd() || holdsEnd);
}

void TimelineRun::Place(const TimelineClip& clip, MixerInput& input) const {
  // Start 1, duration 4, clip-in 0.5 and speed 2, shown at 3, give 2 s elapsed and local time 4.5.
  const double elapsed = std::clamp(shownTime - clip.start, 0.0, std::max(clip.duration, 0.0));
  input.localTime = clip.clipIn + elapsed * clip.speed;
  double weight = IsInside(clip) ? 1.0 : 0.0;
  // As `elapsed` is not negative, a blend that passes the test is above 0 and can be divided by.
  // Overlapping blends multiply: halfway through both, the weight is 0.25.
  if (elapsed < clip.blendIn) weight *= elapsed / clip.blendIn;
  if (clip.duration - elapsed < clip.blendOut) weight *= (clip.duration - elapsed) / clip.blendOut;
  input.weight = static_cast<float>(weight);
}

void TimelineRun::Evaluate(double time, bool isPlaying) {
  shownTime = time;
  // A pass of its own, so every input is up to date and every clip that was left has paused before
  // any behaviour starts.
  for (Track& track : tracks) {
    for (size_t i = 0; i < track.clips.size(); ++i) {
      Place(track.clips[i], track.inputs[i]);
      if (!IsInside(track.clips[i])) Pause(track, track.inputs[i]);
    }
  }
  for (Track& track : tracks) {
    for (size_t i = 0; i < track.clips.size(); ++i) {
      if (!IsInside(track.clips[i])) continue;
      MixerInput& input = track.inputs[i];
      // When not playing, the flag is left alone and `WhenPlayed` is not called, but the clip is
      // still processed below. The flag is also set for inputs without a behaviour, because mixers
      // read it.
      const bool begins = isPlaying && !std::exchange(input.isPlaying, true);
      if (!input.behaviour) continue;
      if (begins) Call([&] { input.behaviour->WhenPlayed(input, MakeFrame(track)); });
      Call([&] { input.behaviour->ProcessFrame(input, MakeFrame(track)); });
    }
    if (track.mixer) Call([&] { track.mixer->ProcessFrame(track.inputs, MakeFrame(track)); });
  }
}

void TimelineRun::Hold() {
  for (const Track& track : tracks) {
    if (track.mixer) Call([&] { track.mixer->WhileHeld(); });
  }
}

void TimelineRun::Pause(const Track& track, MixerInput& input) {
  // Clearing the flag here gives each `WhenPlayed` no more than one `WhenPaused`.
  if (!std::exchange(input.isPlaying, false) || !input.behaviour) return;
  Call([&] { input.behaviour->WhenPaused(input, MakeFrame(track)); });
}

bool TimelineRun::PauseClips() {
  bool wasAnyPlaying = false;
  for (Track& track : tracks) {
    if (std::ranges::none_of(track.inputs, &MixerInput::isPlaying)) continue;
    wasAnyPlaying = true;
    for (MixerInput& input : track.inputs) Pause(track, input);
    if (track.mixer) Call([&] { track.mixer->WhenPaused(); });
  }
  return wasAnyPlaying;
}

void TimelineRun::Stop() {
  // Comes first, so that behaviours still playing get their `WhenPaused` before `WhenStopped`.
  PauseClips();
  for (const Track& track : tracks) {
    for (const MixerInput& input : track.inputs) {
      if (input.behaviour) Call([&] { input.behaviour->WhenStopped(); });
    }
    if (track.mixer) Call([&] { track.mixer->WhenStopped(); });
  }
}

void TimelineRun::SeekSignals(double time) {
  nextSignal = std::ranges::lower_bound(signals, time, {}, &Signal::time) - signals.begin();
}

double TimelineRun::GetNextSignalTime() const {
  // Infinity is beyond any target, which ends the player's loop. `RaiseNextSignal` may only be
  // called while this is finite.
  return nextSignal < signals.size() ? signals[nextSignal].time : double{Math::kInfinity};
}

void TimelineRun::RaiseNextSignal() {
  // The index moves on before the call. A signal that throws is therefore not raised again, and a
  // seek from inside it keeps the index it set.
  Call([&] { signals[nextSignal++].call.Invoke(); });
}

}  // namespace vp
