#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class GooHand;
class HeadsetEye;
class HeadsetRebuildController;
class PilotableHeadset;

/// Runs the ritual by which the player enters the pilotable headset: with the flap up, both goo
/// hands in their pools, the eye blinks, opens and scans the player, who is then seated. It keeps
/// the objects that forbid entering meanwhile, and starts the cabin's rebuild when it needs one.
class EnterHeadsetController final : public Component,
                                     public IRestricterGeneric<VPRestrictableAbility> {
 public:
  static inline Ref<EnterHeadsetController> instance;

  /// Any scene object may forbid entering. Nothing happens without an instance, and adding one
  /// twice or removing one that is absent changes nothing. The first closes the goo hands and the
  /// eye; the last opens the goo hands again.
  static void AddRestricter(Ref<SceneObject> restricter);
  static void RemoveRestricter(Ref<SceneObject> restricter);
  static std::vector<Ref<SceneObject>> GetActiveRestricters();

  /// While the ritual runs: no perspective swap, data-body moves or mech damage.
  bool IsPermitted(VPRestrictableAbility ability) const override;
  /// A full reset aborts the ritual; the eye then looks about again.
  void OnReset(bool headsetOnly);
  bool IsRitualRunning() const;

 private:
  VP_DESCRIBED(EnterHeadsetController);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void AfterFrame() override;
  bool HandsAskForRitual() const;
  Routine C_EntranceRitual();
  void SetGooHandsEnabled(bool enabled);

  Ref<GooHand> gooHandLeft;
  Ref<GooHand> gooHandRight;
  Ref<HeadsetEye> headsetEye;
  Ref<PilotableHeadset> pilotableHeadset;
  Ref<HeadsetRebuildController> rebuildController;
  RoutineHandle entranceRitual;
  /// The eye's scan within the ritual, so that an abort can end it.
  RoutineHandle ritualScan;
  std::vector<Ref<SceneObject>> restricters;  // in the order in which they came
};

}  // namespace vp
