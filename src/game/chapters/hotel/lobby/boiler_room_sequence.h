#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

namespace SimpleNavMap {
class NavNode;
}  // namespace SimpleNavMap

class ConveyorBeltController;
class ConveyorSpawner;
class FurnaceController;
class MechCollisionTrigger;
class MechNearbyAndLookingTrigger;

/// Ruzadideve takes the mech down to the boiler room, speaks by the furnace, and rides back up;
/// its end hands the lobby to the reward.
class BoilerRoom_MergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  static constexpr int BOILER_PORT = 4;

  void OnQueuedInitialize() override;
  void OnLoadedInitialize() override;
  void MarkFinished() override;
  /// The boiler room's machines stop.
  void CleanUp();

  Ref<FurnaceController> _furnaceController;
  Ref<ConveyorBeltController> _conveyorBeltController;
  Ref<ConveyorSpawner> _conveyorSpawner;
  Ref<MechNearbyAndLookingTrigger> _approachFloTrigger;
  Ref<MechCollisionTrigger> _nearBoilerTrigger;
  Ref<SimpleNavMap::NavigationMap> _boilerRoomNavMap;
  Ref<SimpleNavMap::NavNode> _boilerRoomGoalA;
  Ref<SimpleNavMap::NavNode> _boilerRoomGoalC;
  Ref<Transform> _ruzadideveFrontDeskSpot;
  Ref<VPConversationBeatData> _approachConversation;
  Ref<VPConversationBeatData> _elevatorToBoilerRoomConversation;
  Ref<VPConversationBeatData> _walkingToFurnaceConvo;
  Ref<VPConversationBeatData> _boilerRoomMonologue;
  Ref<VPConversationBeatData> _elevatorBackToLobbyConversation;
  Ref<VPConversationBeatData> _looksNiceInHere;

 private:
  VP_DESCRIBED(BoilerRoom_MergeHotelSequence);

  Routine SequenceBody() override;
  void InitializeMachines();
  /// Along a path graph from where she stands; the flag turns true on arrival, or at once when
  /// there is no way to walk.
  std::shared_ptr<bool> Walk(const Ref<SimpleNavMap::NavigationMap>& map, Vec3 goal,
                             bool endExactly);
  void SetSpeed(float factor);

  float _baseSpeed = 1.0f;
};

}  // namespace vp
