#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class DaverudNpc;
class InteriorQuestManager;
class RoroRat;
class VPObject;

/// The mech's server room in step with Zozivo's goo-stealing quest: the glob of goo that Zozivo
/// wants grows here, the player can carry it off, and Daverud, who guards it, takes it back when
/// he sees it in the player's hand.
class InteriorSequenceServerRoomController final : public Component {
 public:
  enum class GooStealingServerVisualState {
    None = 0,
    PreStealing = 1,
    Stealable = 2,
    Stolen = 3,
    PostStealing = 4
  };

  /// Seconds of holding the goo after which Zozivo barks for it.
  static constexpr float kHoldingBarkSeconds = 30.0f;
  static constexpr float kGrowSeconds = 1.0f;
  /// Seconds that the goo stays away after Daverud has taken it back.
  static constexpr float kRegrowDelay = 15.0f;

  Event<> OnSetPreStealingVisuals;
  Event<> OnSetStealableVisuals;
  Event<> OnSetStolenVisuals;
  Event<> OnSetPostStealingVisuals;

  void InitializeFromInteriorQuestManager(Ref<InteriorQuestManager> manager);
  /// Applies the state that the milestone and the quest flags give, raising its event each time.
  void UpdateServerRoomVisualStateIfChanged();
  void ResetTimer() { _elapsedTimeHoldingGoo = 0.0f; }

  GooStealingServerVisualState GetVisualState() const { return _currentVisualVisualState; }
  /// Daverud is taking the goo back.
  bool IsTakingGooBack() const { return _takeBackRoutine.IsActive(); }
  Ref<VPObject> StealableGooObject() const { return _stealableGooObject; }
  Ref<Transform> NpcMoveTargetServerRoom() const { return _npcMoveTarget_ServerRoom; }
  Ref<Transform> PlayerMoveTargetServerRoom() const { return _playerMoveTarget_ServerRoom; }
  Ref<Transform> NpcLookTargetServerRoomMissingGoo() const {
    return _npcLookTarget_ServerRoomMissingGoo;
  }

 private:
  VP_DESCRIBED(InteriorSequenceServerRoomController);

  void EveryFrame() override;

  GooStealingServerVisualState ComputeState() const;
  void ApplyState(GooStealingServerVisualState state);
  void InitializeGooObject();
  void WatchTheHeldGoo();
  Routine C_GrowGoo();
  Routine C_TakeBackGoo();
  void BarkForGoo();

  Ref<VPObject> _stealableGooObject;
  Ref<Transform> _stealableGooStartParent;
  Ref<Transform> _stealableGooStartPosition;
  Ref<Transform> _npcMoveTarget_ServerRoom;
  Ref<Transform> _playerMoveTarget_ServerRoom;
  Ref<Transform> _npcLookTarget_ServerRoomMissingGoo;
  std::vector<Ref<VPDialogueData>> _daverudDialogueCaughtWithGooList;
  int _daverudDialogueCaughtWithGooIndex = 0;
  std::vector<Ref<VPDialogueData>> _dgZozivoBarkingForGoo;

  Ref<InteriorQuestManager> _questManager;
  Ref<RoroRat> RatNpc;
  Ref<DaverudNpc> _daverudNpc;
  RoutineHandle _takeBackRoutine;
  float _elapsedTimeHoldingGoo = 0.0f;
  GooStealingServerVisualState _currentVisualVisualState =
      GooStealingServerVisualState::PreStealing;
};
VP_ENUM(InteriorSequenceServerRoomController::GooStealingServerVisualState, None, PreStealing,
        Stealable, Stolen, PostStealing);

}  // namespace vp
