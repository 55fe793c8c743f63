/*
 * Keeps a default pose for the bones and moves them towards a goal through the derived class's
 * Reach. Enabled solvers sit in a shared list, from which the animation-phase task restores their
 * defaults; Solve starts from whatever pose the bones have by then.
 */
#include "engine/animation/ik/ik_solver.h"

#include "engine/animation/update_list.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(IkSolver, Component) {
  VP_FIELDS(bones, target, goalPosition, positionWeight, restoresDefaultPose);
  VP_OPERATIONS(Solve, RestoreDefaultPose);
  VP_ORDER(100);  // after the components that move its goal
}

const FrameTask IkSolver::kTask(FramePhase::Animation, &RestoreAll, kRestoreStage);

void IkSolver::WhenLoaded() {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (!bones[i] || (i > 0 && !bones[i]->IsChildOf(bones[i - 1]))) {
      Fail("bone {} must be set, and lie below the one before it", i);
    }
  }
}

void IkSolver::RestoreAll() {
  UpdateList<IkSolver>::ForEach([](IkSolver& solver) {
    // At weight 0 Solve does nothing, so the bones keep whatever rotations others gave them.
    if (solver.restoresDefaultPose && solver.positionWeight > 0.0f) solver.RestoreDefaultPose();
  });
}

void IkSolver::WhenWoken() { EnsureDefaultPose(); }
void IkSolver::WhenEnabled() { UpdateList<IkSolver>::Add(*this); }
void IkSolver::WhenDisabled() { UpdateList<IkSolver>::Remove(*this); }

Vec3 IkSolver::GetGoal() const { return target ? target->GetPosition() : goalPosition; }

void IkSolver::EnsureDefaultPose() {
  // Only a changed number of bones stores the pose anew; swapping one bone for another keeps the
  // old rotations until StoreDefaultPose is called.
  if (defaultRotations.size() != bones.size()) StoreDefaultPose();
}

void IkSolver::StoreDefaultPose() {
  defaultRotations.clear();
  for (const Ref<Transform> bone : bones) defaultRotations.push_back(bone->GetLocalRotation());
}

void IkSolver::RestoreDefaultPose() {
  EnsureDefaultPose();
  for (size_t i = 0; i < bones.size(); ++i) bones[i]->SetLocalRotation(defaultRotations[i]);
}

void IkSolver::Solve() {
  EnsureDefaultPose();
  // The negated test refuses a NaN weight too.
  if (bones.size() < 2 || !(positionWeight > 0.0f) || !GetGoal().IsFinite()) return;
  Reach(Lerp(bones.back()->GetPosition(), GetGoal(), positionWeight));
}

}  // namespace vp
