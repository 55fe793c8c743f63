#pragma once

#include <vector>

#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class BaseRLD_VPNpc;
class RLDQuestlineController;

/// Hides the citizens under it at load, and shows them by the progress of the arena admittance.
class RLDNpcManager final : public Component {
 public:
  /// Takes charge of the citizens that are active now; others stay as they are.
  void OnLoad(VPMilestone milestone);
  void HideAllNpcs();
  void CheckArenaProgress(ArenaAdmittanceSequence::SequenceProgressState progress);
  /// Nothing follows from it here.
  void HasStartedQuest() {}

 private:
  VP_DESCRIBED(RLDNpcManager);

  void WhenDestroyed() override;

  Ref<RLDQuestlineController> meetZodidaEvent;
  Ref<ArenaAdmittanceSequence> arenaAdmittanceProgress;
  std::vector<Ref<BaseRLD_VPNpc>> rldNpcs;
  Ref<SceneObject> velociBerry;
};

/// Chooses which pair of indoor citizens is present, and which of two alley objects.
class CycleInsideNPCs final : public Component {
 public:
  void TurnOffAllInsideNPCs();
  /// Only once after each `TurnOffAllInsideNPCs`.
  void CycleNPCs();

 private:
  VP_DESCRIBED(CycleInsideNPCs);

  void WhenStarted() override;

  std::vector<Ref<SceneObject>> InsideNPCsArray;
  Ref<SceneObject> zozivoAlleyObj;
  Ref<SceneObject> hammertoeObj;
  int howManyOnAtOnce = 2;  // not consulted: a pair is always shown
  int npcIndex = 0;
  bool hasLeftRLD = false;
};

}  // namespace vp
