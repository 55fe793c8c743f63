/*
 * Garden pieces that run in sequence are tested here: a manager that passes the hunt from one
 * sculpture to the next, a door with two leaves, and a wall that sinks segment by segment. Death
 * events are raised by hand to move the hunt on, while the door and wall are started by a call and
 * checked once their time has passed.
 */
#include "game/enemies/sculptures/garden/sculpture_garden.h"
#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "game/enemies/sculptures/garden/garden_arms.h"
#include "support/game_test.h"

namespace vp {
namespace {

using SculptureGardenTest = GameTest;
using State = SculptureBrain::State;

TEST_F(SculptureGardenTest, TheSculpturesHuntOneAfterAnother) {
  // Both brains start in StopChasing, so leaving that state shows that the manager has set a brain
  // hunting.
  BootWith(R"({"name": "Hunt", "position": [110, 0, 110], "components": {
      "SculpturesManager": {"sculptBrains": ["First sculpture", "Second sculpture"]}},
      "children": [
        {"name": "First sculpture", "components": {"SculptureBrain": {"_SculpState": "StopChasing"}}},
        {"name": "Second sculpture", "components": {"SculptureBrain": {"_SculpState": "StopChasing"}}}]},
      {"name": "Nobody", "components": {"SculpturesManager": {}}})");
  const Ref<SculptureBrain> first = Find<SculptureBrain>("First sculpture");
  const Ref<SculptureBrain> second = Find<SculptureBrain>("Second sculpture");
  EXPECT_NE(first->GetState(), State::StopChasing) << "the first hunts from the start";
  EXPECT_EQ(second->GetState(), State::StopChasing);
  EXPECT_FALSE(Find<SculpturesManager>("Nobody")->IsEnabled()) << "no brains, no manager";
  first->deathEvent.Raise();
  RunFrames(1);
  EXPECT_NE(second->GetState(), State::StopChasing);
  // The last brain is already hunting, so one more death event leaves nobody to start, and the
  // manager disables itself.
  first->deathEvent.Raise();
  EXPECT_FALSE(Find<SculpturesManager>("Hunt")->IsEnabled());
}

TEST_F(SculptureGardenTest, TheDoorShutsOnceAndTheWallSinksThreeSegments) {
  BootWith(R"({"name": "Garden door", "position": [110, 0, 110], "components": {
      "VazerVuraraSculptureDoor": {"lDoorTrans": "Left leaf", "rDoorTrans": "Right leaf",
        "doorClosedBlocker": "Blocker", "closedLYRot": 90, "closedRYRot": 270}},
      "children": [{"name": "Left leaf"}, {"name": "Right leaf"}, {"name": "Blocker"}]},
      {"name": "Garden wall", "position": [120, 0, 110], "components": {"SculptureGardenRetractingWall": {
        "wallSegments": ["S0", "S1", "S2", "S3"], "fallDuration": 2, "offsetInterval": 0.5}},
      "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"}]})");
  const Ref<VazerVuraraSculptureDoor> door = Find<VazerVuraraSculptureDoor>("Garden door");
  EXPECT_FALSE(Find("Blocker")->IsActiveSelf());
  // The second call comes while the door is already closing and must not disturb the turn: both
  // leaves still end at their closed angles.
  door->Close();
  door->Close();
  RunSeconds(1.1f);
  EXPECT_TRUE(Find("Blocker")->IsActiveSelf());
  EXPECT_NEAR(Find("Left leaf")->GetTransform()->GetEuler().y, 90.0f, 0.5f);
  EXPECT_NEAR(Find("Right leaf")->GetTransform()->GetEuler().y, 270.0f, 0.5f);

  Find<SculptureGardenRetractingWall>("Garden wall")->RetractWall();
  // Falls of 2 s started 0.5 s apart end at 2, 2.5 and 3 s, so all three segments are down by 3.2
  // s.
  RunSeconds(3.2f);
  for (const char* segment : {"S0", "S1", "S2"}) {
    EXPECT_NEAR(Find(segment)->GetTransform()->GetPosition().y, -5.0f, 0.01f) << segment;
  }
  // A fourth fall would have begun at 1.5 s, so a height of exactly 0 shows that S3 never moved.
  EXPECT_EQ(Find("S3")->GetTransform()->GetPosition().y, 0.0f);
}

}  // namespace
}  // namespace vp
