#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LarvaeArenaDisciplineMinigame;
class VPDialogueSource;

/// A small talking thief on a podium of the discipline round, which a larva may eat.
class LarvaeArenaGooThief final : public VPObjectBehavior {
 public:
  void Initialize(Ref<LarvaeArenaDisciplineMinigame> controller) {
    disciplineController = controller;
  }
  /// Starts its pleading at once.
  void Activate();
  void OnInfesterAdded(LarvaeBody& infester) override;
  void OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) override;

 private:
  VP_DESCRIBED(LarvaeArenaGooThief);

  Ref<VPDialogueSource> dgSource;
  Ref<VPDialogueData> dg_resistanceLoop;
  Ref<VPDialogueData> dg_onInfested;
  Ref<VPDialogueData> dg_onEaten;
  Ref<LarvaeArenaDisciplineMinigame> disciplineController;
};

}  // namespace vp
