#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPBarkContainer;
class VPHurryUpDialogueUnit;
class VPMusicEvent;

/// An area of the ASMR rooms. While the mech is inside, its barks answer steam, overheating and
/// fires, Daverud nags about a burning fire, and the area's music plays.
class ASMRTriggerVolume final : public Component {
 public:
  void EnterArea();
  void LeaveArea();

  void PlayASMRBark();
  /// Only while Daverud is silent.
  void PlayHitSteamBark();
  void PlayOverheatBark();
  /// Only for the first of several fires burning at once.
  void PlayFireBark();
  void PlayFireExtinguished();

  bool IsPlayerInside() const { return playerInside; }

 private:
  VP_DESCRIBED(ASMRTriggerVolume);

  void WhenStarted() override;
  Routine C_FireReminders();
  static void Interrupt(const BarkInstancePtr& bark);
  static void StopDaverud();

  Ref<VPBarkContainer> ASMRBarks;
  Ref<VPBarkContainer> hitSteamBark;
  Ref<VPBarkContainer> overheatBarks;
  Ref<VPBarkContainer> fireStarted;
  Ref<VPBarkContainer> fireExtinguished;
  Ref<VPHurryUpDialogueUnit> fireHurries;
  Ref<VPMusicEvent> asmrMusic;

  BarkInstancePtr asmr;
  BarkInstancePtr hitSteam;
  BarkInstancePtr overheat;
  BarkInstancePtr fireStart;
  BarkInstancePtr fireExtinguish;
  HurryUpInstancePtr fireHurry;
  bool playerInside = false;
};

}  // namespace vp
