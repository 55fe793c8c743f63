/*
 * Tests that finishing the boiler room trip moves a chain of lobby sequences on to its reward. The
 * trip reaches the chain through a globals component, and the chain starts the matching entry of
 * its list. The trip also runs a conveyor spawner, which must be on from initialization and off by
 * the end.
 */
#include "game/chapters/hotel/lobby/boiler_room_sequence.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/merge/boiler_room_machinery.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Sequences = LobbySequenceTrigger::LobbySequences;

class BoilerRoomTripTest : public GameTest {};

TEST_F(BoilerRoomTripTest, TheTripsEndForceStartsTheReward) {
  // The chain picks sequences by their position in the list, so the order of T0 to T7 matters: T6
  // is the one that plays for ReceiveReward.
  BootWith(R"({"name": "TripGlobals", "components": {"MergeHotelGlobals": {
      "_lobbySequenceTrigger": "../TripChain"}}},
    {"name": "TripChain", "components": {"LobbySequenceTrigger": {"_lobbySequences":
      ["../T0", "../T1", "../T2", "../T3", "../T4", "../T5", "../T6", "../T7"]}}},
    {"name": "T0", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T1", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T2", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T3", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T4", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T5", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T6", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "T7", "components": {"BaseMergeHotelSequence": {}}},
    {"name": "Trip", "components": {"BoilerRoom_MergeHotelSequence": {
      "_mergeHotelGlobals": "../TripGlobals", "_conveyorSpawner": "../TripSpawner"}}},
    {"name": "TripSpawner", "components": {"ConveyorSpawner": {}}})");
  const auto chain = Find<LobbySequenceTrigger>("TripChain");
  LobbySequenceTrigger::LobbySequenceSave saved;
  // Loading a save puts the chain at the step before the boiler room without playing the earlier
  // ones.
  saved.ActiveSequence = Sequences::LobbyBeforeBoiler;
  chain->Load(&saved);
  const auto trip = Find<BoilerRoom_MergeHotelSequence>("Trip");
  // Called by hand so that the spawner can be seen running before the trip starts.
  trip->OnQueuedInitialize();
  EXPECT_TRUE(Find<ConveyorSpawner>("TripSpawner")->IsSpawning());
  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(trip));
  // T6 having played shows that the reward was really started, and the active sequence below shows
  // that the chain recorded the step.
  ASSERT_TRUE(
      RunUntil([&] { return Find<BaseMergeHotelSequence>("T6")->hasPlayedThisSession; }, 2.0f));
  EXPECT_EQ(chain->GetActiveSequence(), Sequences::ReceiveReward);
  EXPECT_FALSE(Find<ConveyorSpawner>("TripSpawner")->IsSpawning());
}

}  // namespace
}  // namespace vp
