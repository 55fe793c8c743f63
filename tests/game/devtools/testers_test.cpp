/*
 * Loads a bush and a wall test from JSON, then checks that running frames places the hand and that
 * the Space key sets the bush on the player.
 */
#include "game/devtools/testers/testers.h"
#include "engine/input/input.h"
#include "game/chapters/topiary/waltz/waltz_bush.h"
#include "support/world_test.h"

namespace vp {
namespace {

using TestersTest = WorldTest;

TEST_F(TestersTest, TheSpaceKeyTurnsTheWaltzBushOnThePlayerAndTheWallTestHoldsItsHand) {
  LoadObjects(
      R"({"name": "Bush", "components": {"WaltzBush": {}, "WaltzBushTest": {"bush": ":WaltzBush"},
    "WallTest": {"handCol": "Hand", "pos": [1, 2, 3]}}, "children": [{"name": "Hand"}]})");
  RunFrames();
  // The hand stands at the `pos` of WallTest before any key is down.
  EXPECT_TRUE(IsNear(Find("Hand")->GetTransform()->GetPosition(), {1.0f, 2.0f, 3.0f}));
  Input::Feed::SetKey(Key::Space, true);
  RunFrames();
  EXPECT_EQ(Find<WaltzBush>("Bush")->GetState(), WaltzBush::State::AttackingPlayer);
}

}  // namespace
}  // namespace vp
