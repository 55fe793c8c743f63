#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

class LeadAcolyteTest : public GameTest {
 protected:
  Ref<LeadAcolyteEncounterSequence> Start() {
    BootWith(R"({"name": "Encounter", "components": {"LeadAcolyteEncounterSequence": {}}})");
    const auto encounter = Find<LeadAcolyteEncounterSequence>("Encounter");
    EXPECT_EQ(LeadAcolyteEncounterSequence::i, encounter);
    EXPECT_TRUE(VPStageManager::Find()->TryStartSequence(encounter));
    RunFrames(2);
    return encounter;
  }
};

TEST_F(LeadAcolyteTest, TakingIceCreamInAnyWayEndsTheIceCreamPhaseButADroppedScoopDoesNot) {
  using Event = LeadAcolyteEncounterSequence::IceCreamEvent LeadAcolyteEncounterSequence::*;
  for (Event taken :
       {&LeadAcolyteEncounterSequence::OnGrabCone, &LeadAcolyteEncounterSequence::OnGrabScoop,
        &LeadAcolyteEncounterSequence::OnStackScoop}) {
    const auto encounter = Start();
    encounter->OnDropScoop.Raise(nullptr);
    RunSeconds(5.0f);
    EXPECT_FALSE(encounter->HasTakenIceCream());
    EXPECT_FALSE(encounter->hasPlayedThisSession) << "still waiting for ice cream";
    ((*encounter).*taken).Raise(nullptr);
    EXPECT_TRUE(encounter->HasTakenIceCream());
    RunSeconds(3.8f);
    EXPECT_FALSE(encounter->hasPlayedThisSession) << "2 s, the closing talk, 2 s";
    RunSeconds(0.5f);
    EXPECT_TRUE(encounter->hasPlayedThisSession);
  }
}

TEST_F(LeadAcolyteTest, TheIceCreamLetsGoOfTheEncounterOnceItIsGone) {
  const auto encounter = Start();
  Destroy(encounter->GetSceneObject());
  RunFrames(1);
  EXPECT_FALSE(LeadAcolyteEncounterSequence::i);
}

}  // namespace
}  // namespace vp
