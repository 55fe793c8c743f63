#pragma once

#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseRLDQuestline;
class MechCollisionTrigger;
class VPSpawnPoint;

/// Has a quest step hear the soft resets of its scene's root, once, or no longer.
template <class Sequence>
void ListenToSceneResets(Sequence& sequence, bool listen) {
  const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(sequence);
  if (!root) return;
  root->OnResetStart.Remove(sequence, &Sequence::OnSceneResetStart);
  root->OnResetComplete.Remove(sequence, &Sequence::OnSceneResetComplete);
  if (!listen) return;
  root->OnResetStart.Add(sequence, &Sequence::OnSceneResetStart);
  root->OnResetComplete.Add(sequence, &Sequence::OnSceneResetComplete);
}

/// One step of a citizen's questline: armed by its questline, started when the mech walks into its
/// start trigger, aborted when the player walks out through its abort trigger, and reported to the
/// questline at its end. An aborted one is armed again at once.
class BaseRLDQuestSequenceBase : public VPSequenceBigCoroutine {
 public:
  /// Disarms it, tells the questline, then finishes it.
  void MarkFinished() override;
  /// Back to `NotPlaying`, the questline told and the start trigger armed again.
  void AbortSequence() override;

  /// While it runs, when the scene's soft reset begins and when it is over.
  virtual void OnSceneResetStart() {}
  virtual void OnSceneResetComplete() {}
  virtual void OnSetActive() = 0;
  virtual void OnAbort() {}
  virtual void OnSetInactive() {}
  virtual void InitializeSequence(Ref<BaseRLDQuestline> questline);
  virtual void OnLoadedInitialized() {}
  virtual Ref<VPSpawnPoint> CheckpointSpawn();
  /// The mech fired the start trigger.
  virtual void OnStartTrigger();
  virtual void HasHeardIntro() {}

  /// Arms it.
  void SetSequenceActive();
  /// Disarms it.
  void SetSequenceInactive();
  void OnAbortTrigger();

  Ref<BaseRLDQuestline> GetBaseQuestline() const { return _baseQuestline; }

 protected:
  Ref<MechCollisionTrigger> _startTrigger;
  Ref<MechCollisionTrigger> _abortTrigger;
  bool _canAbort = true;
  Ref<VPSpawnPoint> _defaultSequenceCheckpoint;
  /// Only authoring tools draw the triggers.
  bool _drawGizmos = false;
  Ref<BaseRLDQuestline> _baseQuestline;

 private:
  VP_DESCRIBED(BaseRLDQuestSequenceBase);
};

/// A quest step whose questline is a `T`.
template <class T>
class BaseRLDQuestSequence : public BaseRLDQuestSequenceBase {
 public:
  /// Null when the questline is of another type.
  Ref<T> GetQuestline() const { return _baseQuestline.template As<T>(); }
};

}  // namespace vp
