/*
 * Boots a small scene written as JSON, drives a crab and a group of three legs through it, and
 * checks how they react. The life tests raise a bush object's vacuum event by hand and then read
 * both the crab's state and the bush brain's, since one event changes the two. The impact test
 * works on the crab directly, while the leg test loads a second set of objects and samples it
 * frame by frame. Reactions that need an update are read only after frames have been run.
 */
#include "game/chapters/topiary/crabs/crab_brain.h"
#include "game/chapters/topiary/crabs/crab_legs.h"
#include "game/chapters/topiary/vuzi/bush_brain_ai.h"
#include "game/mech/hub/vp_mech.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = CrabBrain::State;

// A crab whose life is two of Vuzi's bush objects, and Vuzi's brain, found four times already.
constexpr char kCrabZone[] = R"(
  {"name": "Crab", "position": [0, 0, 30], "components": {"CrabBrain": {
    "lifeBushObjBehaviour": ["../Life 1", "../Life 2"], "triggerAfterBushFound": "../After",
    "throwPoint": "../Throw point", "basePoint": "../Base point"}}},
  {"name": "Life 1", "components": {"VPObject": {}, "BushObjBehavior": {}}},
  {"name": "Life 2", "components": {"VPObject": {}, "BushObjBehavior": {}}},
  {"name": "After"},
  {"name": "Throw point", "position": [10, 0, 30]},
  {"name": "Base point", "position": [0, 0, 40]},
  {"name": "Vuzi brain", "components": {"BushBrainAI": {"_foundCounter": 4,
    "sculptureGardenTargets": ["../Throw point", "../Base point"]}}})";

// Each test gets a freshly booted zone, so life lost or impact added in one test doesn't carry
// into the next.
class CrabBrainTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kCrabZone);
    // Puts the player in the mech at the origin, 30 units from the crab, before the two frames
    // that let the scene settle.
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(2);
  }
  // Looks the crab up by name on each call and dereferences the result, so the zone must already
  // be booted.
  static CrabBrain& Crab() { return *Find<CrabBrain>("Crab"); }
};

TEST_F(CrabBrainTest, EachVacuumedBushObjectCostsTwoAndTheLastFindsVuzi) {
  EXPECT_EQ(Crab().GetRemainingLife(), 2);
  // The JSON doesn't ask for this object to be inactive, so the check shows it has been switched
  // off by the end of SetUp.
  EXPECT_FALSE(Find("After")->IsActiveSelf());
  Find<BushObjBehavior>("Life 1")->vacEvent.Raise();
  // One bush takes the whole life, 2 - 2 = 0, although a second bush is still listed. No frame has
  // run since the event, so the death and the find below happen within Raise itself.
  EXPECT_EQ(Crab().GetRemainingLife(), 0);
  EXPECT_EQ(Crab()._CrabState, State::Dead);
  const Ref<BushBrainAI> vuzi = Find<BushBrainAI>("Vuzi brain");
  EXPECT_EQ(vuzi->_bushState, BushBrainAI::BushState::Found);
  EXPECT_EQ(vuzi->_whichZone, BushBrainAI::Zone::SculptureGarden);
  // Vuzi's find sends him on to the sculpture garden without waking the beaten crab.
  RunFrames(3);
  // The scene starts the counter at 4, so exactly one find has been counted.
  EXPECT_EQ(vuzi->_foundCounter, 5);
  EXPECT_EQ(vuzi->_whichZone, BushBrainAI::Zone::SculptureGarden);
  EXPECT_EQ(Crab()._CrabState, State::Dead);
  // The other bush, swallowed after, neither costs the beaten crab nor finds Vuzi again.
  Find<BushObjBehavior>("Life 2")->vacEvent.Raise();
  // Gives a delayed reaction time to show before checking that nothing changed.
  RunFrames(3);
  EXPECT_EQ(Crab().GetRemainingLife(), 0);
  EXPECT_EQ(vuzi->_foundCounter, 5);
}

TEST_F(CrabBrainTest, APushIsNormalisedAndADownwardOneThrowsUpward) {
  // The direction {0, -2, 0} becomes length 1, its y turns positive, and the force scales it to
  // {0, 3, 0}.
  Crab().AddImpact({0, -2, 0}, 3.0f);
  EXPECT_TRUE(IsNear(Crab().GetImpact(), {0, 3, 0}));
  // Impacts add up: {4, 0, 0} counts only as a direction along x, and the earlier y of 3 stays.
  Crab().AddImpact({4, 0, 0}, CrabBrain::kThrowForce);
  EXPECT_TRUE(IsNear(Crab().GetImpact(), {CrabBrain::kThrowForce, 3, 0}));
}

TEST_F(CrabBrainTest, ACrabWithNoLifeLeftDiesWhenItStopsChasing) {
  Find<BushObjBehavior>("Life 1")->vacEvent.Raise();
  // Overwrites the Dead state reached above, so the next frame has to find the empty life by
  // itself.
  Crab()._CrabState = State::StopChasing;
  RunFrames(1);
  EXPECT_EQ(Crab()._CrabState, State::Dead);
}

// Three legs round a step positioner; each foot can be left behind by moving the positioner.
constexpr char kLegs[] = R"({"name": "Crab legs", "children": [
  {"name": "Body", "position": [0, 1, 50]},
  {"name": "Positioner", "position": [0, 0, 50]},
  {"name": "Legs", "components": {"CrabLegGroup": {"stepPositioner": "../Positioner",
    "backLeg": "../Back", "midLeg": "../Mid", "frontLeg": "../Front",
    "StepCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]]}}}},
  {"name": "Back", "components": {"CrabLeg": {"FootRB": "Foot"}}, "children": [
    {"name": "Foot", "position": [-1, 0, 49], "components": {"RigidBody": {"isKinematic": true}}}]},
  {"name": "Mid", "components": {"CrabLeg": {"FootRB": "Foot"}}, "children": [
    {"name": "Foot", "position": [-1, 0, 50], "components": {"RigidBody": {"isKinematic": true}}}]},
  {"name": "Front", "components": {"CrabLeg": {"FootRB": "Foot"}}, "children": [
    {"name": "Foot", "position": [-1, 0, 51], "components": {"RigidBody": {"isKinematic": true}}}]}]})";

TEST_F(CrabBrainTest, LegsStepOneAtATimeNeverTooOftenAndLandPastTheirRest) {
  // The feet rest relative to the positioner: with it at z 50, the back foot at 49 rests one unit
  // behind. The positioner must stay put until these frames have run.
  LoadObjects(kLegs);
  RunFrames(2);
  const Ref<CrabLegGroup> group = Find<CrabLegGroup>("Crab legs/Legs");
  const std::array legs = {Find<CrabLeg>("Crab legs/Back"), Find<CrabLeg>("Crab legs/Mid"),
                           Find<CrabLeg>("Crab legs/Front")};
  // Within the least step distance nothing moves.
  Find("Crab legs/Positioner")->GetTransform()->SetPosition({0, 0, 50.15f});
  RunFrames(3);
  for (const Ref<CrabLeg>& leg : legs) EXPECT_EQ(leg->LegState, CrabLeg::State::Idle);

  // The feet haven't moved yet, so each now lags by the full 0.5 and not by the 0.35 added here.
  Find("Crab legs/Positioner")->GetTransform()->SetPosition({0, 0, 50.5f});
  int mostAtOnce = 0;
  std::vector<float> starts;
  std::array<bool, 3> wasStepping{};
  for (int frame = 0; frame < 72 * 3; ++frame) {
    RunFrames(1);
    int stepping = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
      const bool now = legs[i]->LegState == CrabLeg::State::Stepping;
      // Records only the change from standing to stepping, so a step lasting many frames counts
      // once.
      if (now && !wasStepping[i]) starts.push_back(Time::Now());
      wasStepping[i] = now;
      stepping += now ? 1 : 0;
    }
    mostAtOnce = std::max(mostAtOnce, stepping);
  }
  // With one leg in the air two still stand, so a second may start; a third may not.
  EXPECT_LE(mostAtOnce, 2) << "a step starts only while two legs stand";
  ASSERT_EQ(starts.size(), 3u) << "each foot once: 30 % past is within the least step";
  for (size_t i = 1; i < starts.size(); ++i) {
    // Two steps starting in the same frame would give a gap of 0 and fail; the small tolerance
    // absorbs float rounding.
    EXPECT_GT(starts[i] - starts[i - 1], group->minTimeBetweenSteps - 1e-4f);
  }
  // Each foot lagged 0.5 m and landed 30 % past its rest spot.
  EXPECT_NEAR(Find("Crab legs/Back/Foot")->GetTransform()->GetPosition().z, 49.65f, 0.01f);
  // The rest spot moves from 51 to 51.5, and 30 % of the 0.5 lag adds 0.15, giving 51.65.
  EXPECT_NEAR(Find("Crab legs/Front/Foot")->GetTransform()->GetPosition().z, 51.65f, 0.01f);
}

}  // namespace
}  // namespace vp
