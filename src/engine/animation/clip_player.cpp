/*
 * Plays one clip at a time on its object through a rig of its own. Play picks the clip and its
 * starting time; each frame, Advance moves that time on, queues the events passed, shows the clip
 * and then raises them. Time runs on unwrapped, and is wrapped just for showing.
 */
#include "engine/animation/clip_player.h"

#include "engine/animation/animation_rig.h"
#include "engine/animation/update_list.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ClipPlayer, Component) {
  VP_FIELDS(clip, clips, playOnStart, speed);
  VP_OPERATIONS(Stop);
  VP_OPERATION_AS("Play", [](ClipPlayer& self) { self.Play(); });
  VP_OPERATION_AS("Play", [](ClipPlayer& self, const std::string& name) { self.Play(name); });
  VP_READOUT("isPlaying", self.IsPlaying());
}

const FrameTask ClipPlayer::kTask(FramePhase::Animation, &AdvanceAll, kClipPlayerStage);

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::AdvanceAll() {
  UpdateList<ClipPlayer>::ForEach([](ClipPlayer& player) { player.Advance(Time::Delta()); });
}

void ClipPlayer::WhenEnabled() { UpdateList<ClipPlayer>::Add(*this); }
void ClipPlayer::WhenDisabled() { UpdateList<ClipPlayer>::Remove(*this); }

void ClipPlayer::WhenStarted() {
  // Code may have begun a clip before the start, which then goes on.
  if (playOnStart && !playing) Play();
}

Ref<AnimationClip> ClipPlayer::FindClip(std::string_view clipName) const {
  const auto isIt = [&](Ref<AnimationClip> known) { return known && known->GetName() == clipName; };
  if (isIt(clip)) return clip;
  const auto found = std::ranges::find_if(clips, isIt);
  return found != clips.end() ? *found : nullptr;
}

bool ClipPlayer::Play() { return Start(clip); }

bool ClipPlayer::Play(std::string_view clipName) {
  if (Start(FindClip(clipName))) return true;
  Log::Error("{} has no clip \"{}\"", GetLabel(), clipName);
  return false;
}

bool ClipPlayer::Start(Ref<AnimationClip> chosen) {
  if (!chosen) return false;
  // Asking for the clip that is playing does not rewind it.
  if (chosen == playing) return true;
  playing = chosen;
  time = speed < 0.0f ? chosen->GetLength() : 0.0;
  // Lets the first step raise an event that lies exactly at the starting time.
  isAtStart = true;
  return true;
}

void ClipPlayer::Advance(float seconds) {
  // Held apart from `playing`, because the last frame is still shown and its events raised after
  // Stop.
  const Ref<AnimationClip> shown = playing;
  if (!shown) return;
  if (!rig) rig = std::make_unique<AnimationRig>(*GetSceneObject());
  const int bound = rig->Bind(shown);
  const double before = std::exchange(time, time + seconds * speed);
  rig->QueueEvents(bound, before, time, std::exchange(isAtStart, false));
  const bool isPastEnd = speed < 0.0f ? time <= 0.0 : time >= shown->GetLength();
  // Stops before events are raised, so that an operation which plays another clip is not undone.
  if (isPastEnd && !shown->IsLooping()) Stop();
  rig->Show(bound, shown->WrapTime(time));
  rig->RaiseEvents();
}

}  // namespace vp
