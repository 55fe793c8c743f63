#pragma once

#include "engine/scene/event.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class LarvaeArenaController;

/// The way into the district's larvae arena, from the first rejection to the admission. It starts
/// the contest, takes its win and its loss, and resets it for another attempt.
class ArenaAdmittanceSequence final : public VPScriptedSequence {
 public:
  enum class SequenceProgressState {
    None,
    AwaitInitialRejection,
    GatherLooseLarvae,
    BuildDeviceForBush,
    CaptureFirstLarvae,
    BringCapturedToBouncer,
    GotIntoArena,
    AdmittedToTucson
  };

  static constexpr float k_transitionSeconds = 1.0f;
  static constexpr float k_arenaEntryWait = 3.0f;       ///< Seconds covered before the contest.
  static constexpr float k_restoreSceneryDelay = 3.0f;  ///< Seconds after a loss.

  /// With the saved progress after every load, and with AdmittedToTucson when the arena is won.
  Event<SequenceProgressState> onProgress;

  Ref<LarvaeArenaController> larvaeArenaSequence;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;

  /// Covers the view, brings the contest in and starts it; a contest that has run is reset first.
  void StartArenaContest();
  /// Called by the contest as it finishes.
  void HandleArenaWin();
  /// Called by the contest after the player's larva died; the handle ends with the loss.
  RoutineHandle HandleArenaLoss();

  int GetNumArenaLosses() const { return numArenaLosses; }

 private:
  VP_DESCRIBED(ArenaAdmittanceSequence);

  Routine C_StartArena();
  Routine C_HandleArenaLoss();
  Routine C_HandleArenaWin();
  void KillCapturedLarvae();

  RoutineHandle arenaRoutine;
  int numArenaLosses = 0;
};
VP_ENUM(ArenaAdmittanceSequence::SequenceProgressState, None, AwaitInitialRejection,
        GatherLooseLarvae, BuildDeviceForBush, CaptureFirstLarvae, BringCapturedToBouncer,
        GotIntoArena, AdmittedToTucson);

}  // namespace vp
