#pragma once

#include "game/chapters/redlight/quests/base_longshort_sequence.h"

namespace vp {

class BaseRLDQuestline;
class VPSpawnPoint;

/// A quest step told as a long conversation and a short repeat. Its questline arms it; reaching the
/// stopping point always ends it, and neither an abort nor the finish changes the questline.
class BaseRLDQuestSequenceLongShortBase : public BaseLongshortSequence {
 public:
  /// Disarms it, then finishes it.
  void MarkFinished() override;
  void AbortSequence() override;
  void OnStartTrigger() override;
  void StoppingPointConversation(const VPDialogueAction& action) override;

  virtual void OnSceneResetStart() {}
  virtual void OnSceneResetComplete() {}
  virtual void OnSetActive() = 0;
  virtual void OnAbort() {}
  virtual void OnSetInactive() {}
  virtual void InitializeSequence(Ref<BaseRLDQuestline> questline);
  virtual Ref<VPSpawnPoint> CheckpointSpawn();

  /// Arms it: the two triggers are listened to, their objects left as they are.
  void SetSequenceActive();
  void SetSequenceInactive();

  Ref<BaseRLDQuestline> GetBaseQuestline() const { return _baseQuestline; }

 protected:
  /// The questline arms it; being switched on does not.
  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<VPSpawnPoint> _defaultSequenceCheckpoint;
  Ref<BaseRLDQuestline> _baseQuestline;

 private:
  VP_DESCRIBED(BaseRLDQuestSequenceLongShortBase);
};

/// A long and short quest step whose questline is a `T`.
template <class T>
class BaseRLDQuestSequenceLongShort : public BaseRLDQuestSequenceLongShortBase {
 public:
  /// Null when the questline is of another type.
  Ref<T> GetQuestline() const { return _baseQuestline.template As<T>(); }
};

}  // namespace vp
