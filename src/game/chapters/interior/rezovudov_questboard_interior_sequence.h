#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class DaverudNpc;
class InteriorSequenceRequest;
class RoommateBrain;
class VPNpc;

/// A roommate meeting in the main room at the topiary chapter's start: the onboard AI calls it,
/// Rezovudov shows the player the questboard and Daverud adds a word. The mech stays where it is
/// while it plays.
class RezovudovQuestboardInteriorSequence final : public Component,
                                                  public IRestricterGeneric<VPRestrictableAbility> {
 public:
  static constexpr std::string_view kRequestName = "RezovudovQuestboardInteriorSequence";
  /// Degrees from the head's forward direction within which the questboard counts as looked at.
  static constexpr float kLookAngle = 50.0f;
  /// Pause-friendly seconds after which the scene goes on without the look.
  static constexpr float kLookPatience = 15.0f;
  static constexpr float kGlanceSeconds = 2.0f;

  bool RequirementsMeantPlayRezovudovQuestboardSequence() const;
  static bool MilestoneWithinRangeOfQuestboardSequence();
  void RequestRezovudovQuestboardSequence();
  void StartQuestboardSequence();
  void ForceAbortSequence();
  void AddRestrictionsInForcedMode();
  void RemoveRestrictionsFromForcedMode();
  bool IsPermitted(VPRestrictableAbility ability) const override;
  bool PlayerLookingAtQuestboard() const;

  const std::shared_ptr<InteriorSequenceRequest>& RequestInQueueOrPlaying() const {
    return _requestInQueueOrPlaying;
  }

 private:
  VP_DESCRIBED(RezovudovQuestboardInteriorSequence);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Routine C_Sequence();
  Routine Say(Ref<VPNpc> speaker, Ref<VPDialogueData> line);
  static Ref<Transform> MakeStartLocation(std::string_view name, const Ref<VPNpc>& npc,
                                          Ref<Transform> parent);

  Ref<VPDialogueData> dg_roroRoomateMeetingRequest;
  Ref<VPDialogueData> dg_00_dripComeOverHere;
  Ref<VPDialogueData> dg_01_aLotOfStuff;
  Ref<VPDialogueData> dg_02_aQuestBoard;
  Ref<VPDialogueData> dg_03_timeIsWasting;

  std::shared_ptr<InteriorSequenceRequest> _requestInQueueOrPlaying;
  RoutineHandle sequenceRoutine;
  Ref<DaverudNpc> _daverudNpc;
  Ref<RoommateBrain> _daverudRoommate;
  Ref<VPNpc> _rezovudovNpc;
  Ref<RoommateBrain> _rezovudovRoommate;
  Ref<Transform> _npcMoveTarget_StartPositionRezovudov;
  Ref<Transform> _npcMoveTarget_StartPositionDaverud;
  bool _restrictionWasAdded = false;
};

}  // namespace vp
