#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"

namespace vp {

class VPSceneSaveManagerBase;

/// One story beat. The stage manager starts it, and it ends finished, which marks it as seen, or
/// aborted. Either end is final unless a subclass puts the state back to `NotPlaying`. Overrides of
/// the operations and hooks call the base.
class VPScriptedSequence : public Component {
 public:
  enum class PlaybackState { NotPlaying, Playing, Paused, FinishedSuccess, Aborted };
  /// A lower number interrupts a higher one.
  enum class InterruptionPriority { Critical = 0, Medium = 10, Fluff = 20 };
  /// Both automatic modes write to the active slot: to the level's record, or to one that all
  /// levels share.
  enum class SaveMode { NotSaved, ManuallyManaged, AutoSaveInLevel, AutoSaveInGlobal };

  /// Its object is activated at the start and deactivated at the clean-up.
  bool setActiveOnStartStop = false;
  /// Scenery that moves into the mech at the start, and is destroyed with the sequence.
  Ref<Transform> mechInteriorContents;
  SaveMode saveMode = SaveMode::NotSaved;
  InterruptionPriority priority = InterruptionPriority::Critical;
  bool interruptsEqualPriority = false;

  /// Read by all, written by the sequence.
  PlaybackState playbackState = PlaybackState::NotPlaying;
  /// Dropped at the clean-up.
  DgActionSubscriptionGroup dgSubscriptions;
  /// Seen, as far as this object remembers.
  bool hasPlayedThisSession = false;
  /// The pause-friendly time of the last start.
  float lastPlayTs = -1.0f;

  Event<VPScriptedSequence&> onStartedPlaying;
  /// With `FinishedSuccess` or `Aborted`, before the clean-up.
  Event<VPScriptedSequence&, PlaybackState> onFinishPlaying;

  /// Asks the stage manager. `force` skips the prerequisites and the priorities.
  virtual bool TryStartSequence(bool force = false);
  void OvelEventTryStartSequence() { TryStartSequence(false); }
  void OvelEventTryStartSequenceForce() { TryStartSequence(true); }
  /// Puts the world into the state that follows the beat, when its scene comes up with it seen.
  virtual void InitializeAsAlreadySeen() {}
  /// By default, that it has not been seen.
  virtual bool ArePrerequisitesMet();
  /// For the stage manager alone. Answers the sequence, or nothing when it could not start.
  virtual Ref<VPScriptedSequence> ExecuteSequenceStart();
  virtual void SetPaused(bool isPaused);
  /// Neither end looks at the present state first.
  virtual void MarkFinished();
  virtual void AbortSequence();
  virtual void CleanUpSequence();
  /// "Object (Class)": renaming either forgets that the beat was seen.
  virtual std::string GetSaveId() const;

  bool IsPlayingOrPaused() const {
    return playbackState == PlaybackState::Playing || playbackState == PlaybackState::Paused;
  }
  bool IsSeen();
  /// Called from a body, it also lets any other sequence interrupt the rest of the beat.
  void MarkSeen();
  void MarkSeenOnDisk();
  /// Unless content names one, that of the level which was current at the first call. May be empty.
  Ref<VPSceneSaveManagerBase> GetSaveManager();

 protected:
  void WhenStarted() override;
  void WhenDestroyed() override;

  /// Ends a play in success without marking it as seen, and readies the sequence for another.
  void FinishAsRepeatable();

 private:
  VP_DESCRIBED(VPScriptedSequence);

  Ref<VPSceneSaveManagerBase> _saveManager;
};
VP_ENUM(VPScriptedSequence::PlaybackState, NotPlaying, Playing, Paused, FinishedSuccess, Aborted);
VP_ENUM(VPScriptedSequence::InterruptionPriority, Critical, Medium, Fluff);
VP_ENUM(VPScriptedSequence::SaveMode, NotSaved, ManuallyManaged, AutoSaveInLevel, AutoSaveInGlobal);

}  // namespace vp
