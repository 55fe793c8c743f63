#pragma once

#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class Razoze;
struct VPDialogueAction;
class VPMusicEvent;

/// A plaza beat that Razoze leads. It is started through Razoze, who holds one at a time, and never
/// through the stage manager. Its body runs on the global routine runner and starts again from the
/// top when the player comes back after walking away.
class RazozeSequence : public VPScriptedSequence {
 public:
  Ref<VPMusicEvent> music;
  /// When it cleans up with `music` set, the plaza's own music comes back.
  bool shouldPlayAfterSequence = true;
  bool canPlayerLeave = false;
  /// Walking away then pauses it, to be played again from the top; otherwise it aborts.
  bool canPlayerReturn = false;
  RoutineHandle sequenceRoutine;

  static Ref<Razoze> GetRazoze();

  /// How everything in the plaza asks for it. `force` is not read here.
  virtual void TryPlaySequence(bool force);
  /// Razoze calls it when she makes this her active sequence.
  virtual void ExecutePlaySequence();
  /// When the player walks out of its area, or another sequence takes Razoze over.
  virtual void TryLeaveSequence();
  void StopSequence() { AbortSequence(); }
  /// Aborts it and readies it to be played again.
  void SetRestartSequence();
  /// A wrist message from a dialogue action: its text, its sender and whether it goes first.
  void SendPopup(const VPDialogueAction& action);

  bool ArePrerequisitesMet() override { return true; }
  void SetPaused(bool isPaused) override;
  void MarkFinished() override;
  void AbortSequence() override;
  void CleanUpSequence() override;

 protected:
  /// Hides the base's start, so that a Razoze sequence is never restored as already seen.
  void WhenStarted() override;
  virtual void OnSequenceStarted();
  /// The beat itself. By default it waits a frame.
  virtual Routine Sequence();
  /// Called at every clean-up.
  virtual void PlayPauseAudio() {}

 private:
  VP_DESCRIBED(RazozeSequence);

  Routine C_Body();
  void SetMusicOverride(bool on);
};

}  // namespace vp
