#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/audio/vp_audio_data.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// The component through which everything plays a sound. A play answers the pooled emitter that
/// carries it, or nothing when it was refused: by the spam limit, by distance, by a full pool or
/// for want of an audio manager. A refusal is no error. Fade times are scaled seconds, 0 for none.
class VPAudioEvent : public Component {
 public:
  using Emitter = VPAudio::VPAudioEmitter;

  /// A spam window admits the play that opens it and this many more.
  static constexpr int maxTimesPlayedPerSecond = 15;

  /// Plays following `target`, in the space that the target's layer belongs to.
  virtual Ref<Emitter> PlayEvent(Ref<Transform> target, float fadeInTime = 0.0f,
                                 bool reserveEmitter = false, bool ignoreSpamFilter = false);
  /// The same, starting at `dspTime` on the audio clock. Only flat sounds that are not one-shots
  /// can be scheduled.
  virtual Ref<Emitter> PlayEvent(Ref<Transform> target, std::optional<double> dspTime,
                                 float fadeInTime, bool reserveEmitter, bool ignoreSpamFilter);
  /// Plays at a fixed place; within the mech, that is in the interior's own world coordinates.
  Ref<Emitter> PlayEvent(Vec3 position, VPSpaces requestedSpace, float fadeInTime = 0.0f,
                         bool reserveEmitter = false, bool ignoreSpamFilter = false);
  /// `PlayOnSelf` for wired events and animations.
  virtual void PlayOnSelfFromEvent();
  virtual Ref<Emitter> PlayOnSelf(float fadeInTime = 0.0f);
  void DebugPlayOnSelf();
  /// Stops what this event plays, except one-shots, which play out, and paused emitters.
  virtual void Stop(float fadeOutTime = 0.0f);

  /// These ask about the latest play only.
  bool IsPlaying() const;
  bool IsPlayingOrPaused() const;
  Ref<Emitter> GetLastAttachedEmitter() const { return lastAttachedEmitter; }
  /// Seconds into the clip, or -1 without an emitter.
  float GetTime() const;
  void SetTime(float seconds);

  bool ShouldPlayAudioSourceOneShot() const { return GetData().ShouldPlayAudioSourceOneShot(); }
  bool ShouldDistanceCull(Vec3 position, VPSpaces inSpace) const;
  /// For an emitter on its way back to the pool.
  void RemoveAttachedEmitter(Ref<Emitter> emitter);
  /// How many calls of `Stop` found something to stop.
  int GetStopCount() const { return stopCount; }
  /// `*data`; throws when there is none.
  VPAudio::VPAudioData& GetData() const;

  void WhenLoaded() override;

  bool playSelfOnEnable = false;
  /// A play on itself stays where the object was, and does not follow it.
  bool usePositionForPlayOnSelf = false;
  /// Of the latest play.
  VPSpaces space = VPSpaces::World;
  std::shared_ptr<VPAudio::VPAudioData> data = std::make_shared<VPAudio::VPAudioData>();
  Ref<Emitter> lastAttachedEmitter;
  /// Those that it started and has not stopped.
  std::vector<Ref<Emitter>> allAttachedEmitters;

 protected:
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(VPAudioEvent);

  void EveryFrame() override;

  bool IsSpamWindowOpen() const;
  /// Counts a play in the open window.
  bool CountAgainstSpamLimit(bool ignoreSpamFilter);
  /// The steps that all plays share before and after the manager's. False when culled.
  bool PreparePlay(Vec3 position);
  Ref<Emitter> Attach(Emitter& emitter, float fadeInTime);
  bool IsAttachedToLastEmitter() const;

  bool NeedsLoopCulling() const;
  bool IsWithinLoopDistance() const;
  void CullLoop();

  /// Content's short way to fill in `data.clipData`.
  Ref<AudioClip> sound;

  int timesPlayedInTheLastSecond = 0;
  float timeLastPlayed = 0.0f;
  int tickSpacingOffset = 0;
  // When the play-on-self loop was last culled, and how far it had played.
  float lastPOSLCullTs = -1.0f;
  float lastPOSLCullPlaybackTime = -1.0f;
  bool playOnEnableFrameDelay = false;
  int stopCount = 0;
};

}  // namespace vp
