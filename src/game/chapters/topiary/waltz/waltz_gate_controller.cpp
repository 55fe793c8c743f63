/*
 * Opens the gate animators on both sides of the gazebo and records the opening in the topiary save
 * data. At start-up both sides open if either pre-waltz sequence has been seen, and both public
 * operations go through one setter.
 */
#include "game/chapters/topiary/waltz/waltz_gate_controller.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

VP_DESCRIBE(WaltzGateController, Component) {
  VP_FIELDS(hedgeMazeGates, treeSideGates, hedgeSidePreWaltzSequence, treeSidePreWaltzSequence,
            saveManager);
  VP_OPERATIONS(OpenHedgeMazeGates, OpenTreeSidegates);
}

void WaltzGateController::WhenStarted() {
  // A missing sequence counts as unseen, so with neither reference set the gates keep their state.
  const bool eitherSideSeen = (hedgeSidePreWaltzSequence && hedgeSidePreWaltzSequence->IsSeen()) ||
                              (treeSidePreWaltzSequence && treeSidePreWaltzSequence->IsSeen());
  if (!eitherSideSeen) return;
  OpenHedgeMazeGates(true);
  OpenTreeSidegates(true);
}

void WaltzGateController::OpenHedgeMazeGates(bool open) { SetGates(hedgeMazeGates, open); }

void WaltzGateController::OpenTreeSidegates(bool open) { SetGates(treeSideGates, open); }

void WaltzGateController::SetGates(const Ref<Animator>& gates, bool open) {
  if (gates) gates->SetBool(openBool, open);
  // Every caller opens; the record says open whatever was asked.
  if (!saveManager) return;
  // Without save data the animator still turns; the opening just goes unrecorded.
  if (const std::shared_ptr<TopiarySceneSaveData> data = saveManager->GetData()) {
    data->waltzDoorsOpen = true;
    data->MarkDirty();
  }
}

}  // namespace vp
