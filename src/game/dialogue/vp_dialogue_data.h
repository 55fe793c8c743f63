#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/routine.h"
#include "game/audio/vp_audio_data.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// An asset that holds spoken lines.
class IDialogDataContainer {
 public:
  virtual ~IDialogDataContainer() = default;
  /// The keys under which their subtitles are stored.
  virtual std::vector<std::string> GetDialogKeys() const = 0;
};

enum class InterruptType { Interruptable, Uninterruptable };
VP_ENUM(InterruptType, Interruptable, Uninterruptable);

/// A stretch of a line with its own rule for interrupts.
struct InterruptableRegion {
  VP_DESCRIBED(InterruptableRegion);

  /// Both ends count.
  bool TimeWithinBounds(float time) const { return startTime <= time && time <= endTime; }

  float startTime = 0.0f;
  float endTime = 0.0f;
  InterruptType interruptType = InterruptType::Interruptable;
  Ref<VPDialogueData> owner;
  std::string name;
};
using InterruptableRegionPtr = std::shared_ptr<InterruptableRegion>;

/// One spoken line: who says it, where it may be cut and resumed, and the actions that it fires.
/// All times are seconds into its clip.
class VPDialogueData final : public Asset, public IDialogDataContainer {
 public:
  /// How far away a cut or a return point may lie, in seconds.
  static constexpr float interruptCushion = 3.0f;

  // These play the line on its own character. Without one they answer null, the plays with an error
  // line.
  DialogueInstancePtr PlayImmediately(bool clearQueue = false);
  RoutineHandle PlayAndAwait(bool clearQueue = false);
  RoutineHandle PlayAndAwait(DialogueInstancePtr& playbackInstance, bool clearQueue = false);
  InterruptDataPtr TryInterruptOnCharacter(bool force = false, bool killAfterInterrupt = false);
  void PlayFromEvent();

  /// Binds the line to a source's sound event, before every play and every resumption.
  void Init(Ref<Transform> speaker, VPAudioEvent& eventToUse,
            const VPAudio::VPAudioSpatializationData& spatializationSettings);
  /// Empty when the play was refused.
  Ref<VPAudio::VPAudioEmitter> ExecutePlayClip();
  /// Of the bound event's latest emitter; -1 without one.
  float GetTime() const;
  void SetTime(float time);
  bool IsPlaying() const;

  Ref<AudioClip> GetClip() const;
  /// 0 without a clip.
  float GetLength() const;
  bool DoesContainActionTrack() const { return !actionTrack.empty(); }
  /// Whether the recording is a placeholder.
  bool IsScratch() const;
  std::vector<std::string> GetDialogKeys() const override;

  /// The first that covers the time, or null.
  InterruptableRegionPtr GetCurrentRegion(float time) const;
  bool CanInterrupt(float time, InterruptableRegionPtr& region) const;
  /// The next start point after `time`; failing that the end, if it is near; failing that `time`.
  /// A line without start points is always cut at `time`.
  float GetNextInterruptStartTime(float time) const;
  float GetNextInterruptStartTime(float currTime, bool ignoreMaxTimeToNextPoint) const;
  /// The nearest in either direction, or `time` when there are none.
  float GetNextInterruptReturnPoint(float time) const;
  float GetNextInterruptReturnTime(float currTime, bool ignoreMaxTimeToNextPoint) const;

  // For authoring. Points are clamped to the clip, and listed once.
  void AddInterruptableRegion(float start, float end, InterruptType type);
  void AddInterruptableRegion(const InterruptableRegionPtr& region);
  void RemoveInterruptableRegion(const InterruptableRegionPtr& region);
  void AddStartPoint(float time);
  void AddReturnPoint(float time);
  void RemoveStartPoint(float time);
  void RemoveReturnPoint(float time);
  void AddAction(std::shared_ptr<VPDialogueAction> action);
  void RemoveAction(const std::shared_ptr<VPDialogueAction>& action);

  void WhenLoaded() override;

  NpcIdentity character = NpcIdentity::Unassigned;
  /// The onboard AI's talk point repeats the line.
  bool speakingAsRoro = false;
  /// Keeps its own fall-off, in place of the source's.
  bool overrideSpeakerSpatializationData = false;
  std::shared_ptr<VPAudio::VPAudioData> backingAudioData = std::make_shared<VPAudio::VPAudioData>();
  std::vector<InterruptableRegionPtr> interruptableRegions;
  /// Wherever no region applies.
  InterruptType defaultInteruptType = InterruptType::Interruptable;
  std::vector<float> interruptStartPoints;
  std::vector<float> interruptReturnPoints;
  VPSpaces emitterSpace = VPSpaces::World;
  std::vector<std::shared_ptr<VPDialogueAction>> actionTrack;

  // Of the latest play, whoever made it.
  Ref<VPAudioEvent> dummyAudioEvent;
  VPAudio::HeldEmitter attachedEmitter;
  Ref<Transform> speaker;

 private:
  VP_DESCRIBED(VPDialogueData);

  /// Logs when the character is absent.
  Ref<VPDialogueSource> FindSourceToPlayOn() const;
  void AddPoint(std::vector<float>& points, float time) const;
  void RemovePoint(std::vector<float>& points, float time) const;

  /// Content's short way to fill in `backingAudioData.clipData`.
  Ref<AudioClip> sound;
};

namespace VPDialogueDataExtensions {

/// It exists and has a clip.
inline bool IsValid(Ref<VPDialogueData> data) { return data && data->GetClip(); }
/// Adds the subtitle keys of a line, if it exists.
void AppendDialogKeys(Ref<VPDialogueData> data, std::vector<std::string>& keys);

}  // namespace VPDialogueDataExtensions
}  // namespace vp
