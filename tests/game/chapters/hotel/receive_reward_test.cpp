/*
 * Checks how the hotel's reward is handed over and stored: the fixture boots a chain of lobby
 * sequences standing at the reward step, and the test then asks that step to save the reward
 * twice. The first save must create the record and move the chain on, and the second must update
 * the existing record without adding another.
 */
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/lobby/receive_reward_sequence.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Sequences = LobbySequenceTrigger::LobbySequences;

class ReceiveRewardTest : public GameTest {
 protected:
  void SetUp() override {
    // The reward sequence takes index 6 of the chain's list, with plain sequences in the other
    // places. The gift's key is what the saved record is expected to carry.
    BootWith(R"({"name": "HotelGlobals", "components": {"MergeHotelGlobals": {
        "_lobbySequenceTrigger": "../Chain"}}},
      {"name": "Chain", "components": {"LobbySequenceTrigger": {"_lobbySequences":
        ["../R0", "../R1", "../R2", "../R3", "../R4", "../R5", "../Reward", "../R7"]}}},
      {"name": "R0", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "R1", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "R2", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "R3", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "R4", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "R5", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "Reward", "components": {"ReceiveReward_MergeHotelSequence": {
        "_mergeHotelGlobals": "../HotelGlobals", "_rewardObj": "../Gift"}}},
      {"name": "R7", "components": {"BaseMergeHotelSequence": {}}},
      {"name": "Gift", "components": {"RLDQuestRewardObj": {"_key": "reward_hotel"}}})");
    chain = Find<LobbySequenceTrigger>("Chain");
    LobbySequenceTrigger::LobbySequenceSave saved;
    saved.ActiveSequence = Sequences::ReceiveReward;
    chain->Load(&saved);
  }

  // Restores the district's save on each call, so a test sees what is stored at that moment. A
  // district with no questline data yet gives an empty list instead of a null access.
  static std::vector<std::shared_ptr<RLDQuestRewardSaveData>> Rewards() {
    const auto district = VPGameData::Restore<PlazaDestroyedSaveData>();
    return district->QuestlineSaveData ? district->QuestlineSaveData->RewardObjectSaves
                                       : std::vector<std::shared_ptr<RLDQuestRewardSaveData>>{};
  }

  Ref<LobbySequenceTrigger> chain;
};

TEST_F(ReceiveRewardTest, TheRewardIsRecordedOnceInTheDistrictsQuestline) {
  EXPECT_FALSE(Find("Gift")->IsActiveSelf()) << "hidden until it is handed over";
  // The lobby trigger is active while the reward waits and goes quiet once the chain reaches
  // PostQuestline.
  EXPECT_TRUE(chain->IsLobbyTriggerActive());
  const auto reward = Find<ReceiveReward_MergeHotelSequence>("Reward");
  reward->SaveQuestObjStatus();
  EXPECT_EQ(chain->GetActiveSequence(), Sequences::PostQuestline);
  EXPECT_FALSE(chain->IsLobbyTriggerActive());
  auto rewards = Rewards();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->RewardKey, "reward_hotel");
  EXPECT_TRUE(rewards[0]->IsAquiredByPlayer);
  EXPECT_FALSE(rewards[0]->IsTurnedIntoPawnShop);

  // Listed already, not yet owned: marked, not added again, and the district's other records kept.
  const auto district = VPGameData::Restore<PlazaDestroyedSaveData>();
  // Clears only the owned flag and leaves the entry in place, so the second save has to find it by
  // its key. The unrelated flag set next would be lost if the questline data were rebuilt.
  district->QuestlineSaveData->RewardObjectSaves[0]->IsAquiredByPlayer = false;
  district->QuestlineSaveData->HasMetWithZodida = true;
  district->MarkDirty();
  reward->SaveQuestObjStatus();
  rewards = Rewards();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_TRUE(rewards[0]->IsAquiredByPlayer);
  EXPECT_TRUE(VPGameData::Restore<PlazaDestroyedSaveData>()->QuestlineSaveData->HasMetWithZodida);
}

}  // namespace
}  // namespace vp
