#pragma once

#include <limits>

#include "game/core/logging/wren_channel_handle.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class InteriorSequenceScheduler;
class VPSceneRoot;

/// Starts the scripted sequences, at most one at a time, and drives the scheduler of the beats
/// inside the mech. It lives in the base scene: `VPGlobals::I->stageManager`.
class VPStageManager final : public Component {
 public:
  VPStageManager();

  /// That of the global services, if there are any.
  static Ref<VPStageManager> Find();

  /// Read by all, written here.
  Ref<VPScriptedSequence> playingSequence;
  /// After a start by `TryStartSequence`, with what was asked for, which may be a template.
  Event<VPScriptedSequence&> sequenceStarted;
  /// After every start, with the sequence that plays.
  Event<VPScriptedSequence&> OnSequenceStarted;
  /// The stage is free by then, but the sequence has not cleaned up yet.
  Event<VPScriptedSequence&, VPScriptedSequence::PlaybackState> OnSequenceFinished;

  /// Refuses, silently, a sequence that has played, and unless forced one whose prerequisites fail
  /// or that may not interrupt the playing one. A template is spawned under `context`.
  bool TryStartSequence(Ref<VPScriptedSequence> sequence, bool forcePlay = false,
                        Ref<VPSceneRoot> context = nullptr);
  void AbortActiveSequence();

  // These two abort whatever plays, and heed neither priorities nor prerequisites.
  /// Answers the copy, which is destroyed when it ends.
  Ref<VPScriptedSequence> StartSequenceFromPrefab(Ref<SceneObject> prefab,
                                                  Ref<VPSceneRoot> context = nullptr);
  void StartSequenceFromSceneInstance(Ref<VPScriptedSequence> sequence);

  bool IsPlayingSequence() const { return static_cast<bool>(playingSequence); }
  /// In pause-friendly seconds; the lowest float before any has ended.
  float GetLastSequenceFinishedTime() const { return _lastSequenceFinishedTime; }
  InteriorSequenceScheduler& GetInteriorSequenceScheduler() const {
    return *interiorSequenceScheduler;
  }

 private:
  VP_DESCRIBED(VPStageManager);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void StartSequenceInternal(VPScriptedSequence& sequence);
  void HandleSequenceFinished(VPScriptedSequence& sequence,
                              VPScriptedSequence::PlaybackState endState);

  Ref<SceneObject> debugEditorStartSequence;  // for authoring tools

  std::shared_ptr<InteriorSequenceScheduler> interiorSequenceScheduler;
  float _lastSequenceFinishedTime = std::numeric_limits<float>::lowest();
  std::vector<Ref<VPScriptedSequence>> spawnedSequences;
  WrenChannelHandle wChannel{"Stage Manager", -1000};
};

}  // namespace vp
