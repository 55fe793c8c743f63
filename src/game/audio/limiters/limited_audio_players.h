#pragma once

#include <optional>

#include "game/audio/vp_audio_emitter.h"
#include "game/core/logging/wren_channel_handle.h"

namespace vp {

/// Admits at most so many starts of a one-shot within a sliding interval of scaled seconds.
class LimitedAudioEventPlayer {
 public:
  LimitedAudioEventPlayer(Ref<VPAudioEvent> eventData, float intervalDuration,
                          int maxWithinInterval, std::optional<WrenChannelHandle> channel = {});

  /// Empty when refused.
  Ref<VPAudio::VPAudioEmitter> TryPlay(Ref<Transform> target, float fadeInTime = 0.0f);
  Ref<VPAudio::VPAudioEmitter> TryPlay(Vec3 position, VPSpaces space, float fadeInTime = 0.0f);
  /// `slot` is the stamp that a start would overwrite, or -1.
  bool CanPlayNewEmitter(int& slot) const;

 private:
  Ref<VPAudio::VPAudioEmitter> TryStart(FunctionRef<Ref<VPAudio::VPAudioEmitter>()> play);

  Ref<VPAudioEvent> eventData;
  float intervalDuration;
  int maxInInterval;
  std::optional<WrenChannelHandle> channel;
  std::vector<float> emitterStartTimestamps;
};

/// Keeps at most so many copies of a loop alive. A loop counts until its handle is stopped, even if
/// it ended in some other way.
class LimitedAudioLoopPlayer {
 public:
  /// With `taperAsApproachMax`, half of the starts are refused while over half of the slots play.
  LimitedAudioLoopPlayer(Ref<VPAudioEvent> eventData, int maxTotal, bool taperAsApproachMax,
                         std::optional<WrenChannelHandle> channel = {});
  /// Also admits only `maxWithinInterval` starts within the interval.
  LimitedAudioLoopPlayer(Ref<VPAudioEvent> eventData, int maxTotal, bool taperAsApproachMax,
                         float intervalDuration, int maxWithinInterval,
                         std::optional<WrenChannelHandle> channel = {});

  /// When refused, the answer is empty and `handle` is -1.
  Ref<VPAudio::VPAudioEmitter> TryPlay(int& handle, Ref<Transform> target, float fadeInTime = 0.0f);
  Ref<VPAudio::VPAudioEmitter> TryPlay(int& handle, Vec3 position, VPSpaces space,
                                       float fadeInTime = 0.0f);
  bool CanPlayNewEmitter(int& slot) const;
  /// Any number is safe to pass.
  void StopEmitter(int handle);
  /// Whether the slot's loop still plays or is paused; if not, frees the slot.
  bool RecalculateEmitterValidity(int handle);
  void RecalculateValidities();
  void DeregisterEmitter(int handle);

  int GetActiveCount() const { return numActiveEmitters; }

 private:
  struct Slot {
    VPAudio::HeldEmitter emitter;
    float startTime = 0.0f;
    bool isTaken = false;
  };

  Ref<VPAudio::VPAudioEmitter> TryStart(int& handle,
                                        FunctionRef<Ref<VPAudio::VPAudioEmitter>()> play);

  Ref<VPAudioEvent> eventData;
  int maxTotal;
  float intervalDuration;  // this and the next are -1 when starts are not limited
  int maxInInterval;
  bool taperAsApproachMax;
  std::optional<WrenChannelHandle> channel;
  int numActiveEmitters = 0;
  std::vector<Slot> activeEmitters;
};

}  // namespace vp
