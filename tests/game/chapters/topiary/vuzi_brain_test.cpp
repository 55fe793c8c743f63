/*
 * Walks a BushBrainAI through a small garden and checks where a find sends it, how it draws wander
 * targets and what the sixth find sets off. The tests write its state or find counter directly, or
 * raise an event on a double, and then run frames so that its own update reacts. The expected
 * targets are objects named in the scene string, so scene and expectations change together.
 */
#include "game/chapters/topiary/vuzi/bush_brain_ai.h"
#include "game/npc/court_fixture.h"

namespace vp {
namespace {

using BushState = BushBrainAI::BushState;
using Zone = BushBrainAI::Zone;

// Vuzi's brain walking the court's character, with three entrance targets, two shapes and their
// doubles, and random lists of one and of two places with a gap.
constexpr char kGarden[] = R"(
  {"name": "A", "position": [-4, 0, 4]}, {"name": "B", "position": [0, 0, 6]}, {"name": "C", "position": [4, 0, 4]},
  {"name": "P", "position": [-5, 0, -4]}, {"name": "Q", "position": [5, 0, -4]},
  {"name": "Shape 0", "active": false}, {"name": "Shape 1", "active": false},
  {"name": "Double 0", "active": false, "components": {"BushObjBehavior": {}}},
  {"name": "Double 1", "active": false, "components": {"BushObjBehavior": {}}},
  {"name": "Brain", "components": {"BushBrainAI": {"navigator": "../Rambler",
    "entrenceTargets": ["../A", "../B", "../C"], "shapesToShift": ["../Shape 0", "../Shape 1"],
    "vacObject": ["../Double 0", "../Double 1"], "randomWanderTargetsTopiary": ["../P", null, "../Q"],
    "sculptureGardenTargets": ["../P"]}}})";

class VuziBrainTest : public CourtTest {
 protected:
  void SetUp() override {
    CourtTest::SetUp();
    Boot(kGarden);
    brain = Find<BushBrainAI>("Brain");
    RunFrames(2);
  }
  Ref<BushBrainAI> brain;
};

TEST_F(VuziBrainTest, TheFirstFindWalksHimPastTheEntranceToWhereHeStands) {
  EXPECT_TRUE(Find("Shape 0")->IsActiveSelf());
  // Writing the state is the whole stimulus: within two frames the brain counts the find, swaps
  // its shape and moves on to RunningAway.
  brain->_bushState = BushState::Found;
  RunFrames(2);
  EXPECT_EQ(brain->_foundCounter, 1);
  EXPECT_EQ(brain->_whichZone, Zone::Start);
  EXPECT_EQ(brain->_bushState, BushState::RunningAway);
  EXPECT_TRUE(Find("Shape 1")->IsActiveSelf() && !Find("Shape 0")->IsActiveSelf());
  EXPECT_EQ(brain->GetCurrentTarget(), Find("B")->GetTransform()) << "A was drawn and passed over";
  EXPECT_FALSE(Find("Double 1")->IsActiveSelf());
  RunSeconds(5.1f);
  EXPECT_TRUE(Find("Double 1")->IsActiveSelf()) << "its double five seconds later";
  ASSERT_TRUE(RunUntil([&] { return brain->_bushState == BushState::StayingStill; }, 20.0f));
  EXPECT_EQ(brain->GetCurrentTarget(), Find("C")->GetTransform());
  EXPECT_TRUE(StandsAt(PlaceOf("C")));
}

TEST_F(VuziBrainTest, ARandomDrawSkipsGapsAndTheLastTargetAndAOnePlaceListIsAnError) {
  brain->_foundCounter = 3;
  // The list holds P, a gap and Q, so leaving out the last target allows one answer. Repeating the
  // draw shows that this does not come from luck.
  for (int draw = 0; draw < 8; ++draw) {
    EXPECT_EQ(brain->ChooseWanderTarget(Find("P")->GetTransform()), Find("Q")->GetTransform());
    EXPECT_EQ(brain->ChooseWanderTarget(Find("Q")->GetTransform()), Find("P")->GetTransform());
  }
  brain->_foundCounter = 5;
  brain->GoToNextZone(static_cast<int>(Zone::SculptureGarden));
  // The expected message is announced before the draw that logs it. This zone's list holds P
  // alone.
  ExpectError("Error! Need more than 1 random wander target, have 1");
  EXPECT_FALSE(brain->ChooseWanderTarget(nullptr));
}

TEST_F(VuziBrainTest, TheSixthFindSetsTheSculpturesOnTheMechAndGivesNoTask) {
  int attacks = 0;
  brain->sculptAttackEvent.Add(*brain, [&] { ++attacks; });
  // Five finds are already counted, so the one the swallowed double causes is the sixth.
  brain->_foundCounter = 5;
  Find<BushObjBehavior>("Double 0")->vacEvent.Raise();
  EXPECT_EQ(brain->_bushState, BushState::Found) << "a swallowed double gives him away";
  RunFrames(2);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(CountLogged("Sculpt Fight Zone"), 1);
  EXPECT_FALSE(legs->HasTask());
}

}  // namespace
}  // namespace vp
