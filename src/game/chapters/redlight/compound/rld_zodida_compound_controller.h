#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class BouncersManager;
class GloopsManager;
class RLDQuestlineController;
class RLDZodidaCompoundSequence;
class VPNpc;
class VPSequenceBigCoroutine;
class ZodidaCompoundStairs;

/// Zodida's compound at whichever stage the loaded milestone gives it: the first meeting, the
/// visit before her upload and the one after. The district's quest controller drives it at load.
class RLDZodidaCompoundController final : public Component {
 public:
  enum class ZodidaMileStone { MeetingZodida = 0, PreUploadZodida = 1, PostUpload = 2 };

  /// What one stage arms and shows.
  struct ZodidaSequenceMileStone {
    Ref<RLDZodidaCompoundSequence> madamaeSequence;
    /// When false the compound Zodida is hidden in this stage.
    bool isZodidaOutsideMech = false;
    /// Scene objects that exist only in this stage.
    std::vector<Ref<SceneObject>> objectsToActivate;

    VP_DESCRIBED(ZodidaSequenceMileStone);
  };

  /// With the loaded milestone, before `Initialize`.
  void OnSetMilestone(VPMilestone milestone);
  /// Once per load, after the questlines and the rewards and before the pawn shop.
  void Initialize(Ref<RLDQuestlineController> questlineController);
  /// Shows the compound Zodida and gives her the identity, unless someone else holds it.
  void RegisterAndActivateCompoundZodida();
  void DeRegisterZodida();

  const std::vector<Ref<ZodidaCompoundStairs>>& CompoundStairs() const { return _stairs; }
  bool HasMetZodida() const;
  /// Through the quest controller, with every effect of meeting her.
  void SetHasMetZodida(bool met);
  int NumBouncerSequences() const;
  void SetNumBouncerSequences(int count);
  ZodidaMileStone CurrMilestone() const { return currMilestone; }
  Ref<RLDQuestlineController> QuestlineController() const { return _controller; }
  Ref<VPNpc> CompoundZodida() const { return _Zodida; }

  /// The quest controller's met-Zodida event; none before `Initialize`.
  Event<>* OnHasMetZodida() const;

 private:
  VP_DESCRIBED(RLDZodidaCompoundController);

  void RepairTasks(VPMilestone milestone);
  void ArmStage();
  Routine C_DelayedStart();

  std::vector<ZodidaSequenceMileStone> _zodidaSequencesMileStone;
  Ref<VPNpc> _Zodida;
  Ref<VPNpc> larvaeZodida;
  Ref<BouncersManager> _bouncers;
  Ref<GloopsManager> _gloops;
  std::vector<Ref<ZodidaCompoundStairs>> _stairs;
  Ref<VPSequenceBigCoroutine> postAcolyteSequence;

  Ref<RLDQuestlineController> _controller;
  ZodidaMileStone currMilestone = ZodidaMileStone::MeetingZodida;
};
VP_ENUM(RLDZodidaCompoundController::ZodidaMileStone, MeetingZodida, PreUploadZodida, PostUpload);

}  // namespace vp
