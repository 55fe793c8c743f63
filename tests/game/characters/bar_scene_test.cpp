#include "game/characters/bar/vude_npc.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/roro/roro_npc_hanger_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "support/player_test.h"

namespace vp {
namespace {

using BarSceneTest = PlayerTest;

TEST_F(BarSceneTest, TheBarComesUpWithRazozeHoveringAndTheShowsReady) {
  BootToLevel("scenes/SCN_Bar");
  RunSeconds(3);
  const Ref<Razoze> razoze = Razoze::instance;
  ASSERT_TRUE(razoze);
  EXPECT_LT(Distance(razoze->GetTransform()->GetPosition(), HeadPosition()), 6.0f);

  // The snack line at the counter: Vude holds a snack out to the player's hand.
  const Ref<VudeNPC> vude = Find<VudeNPC>("Vude");
  Find<VPScriptedSequence>("Snack chat")->TryStartSequence(true);
  ASSERT_TRUE(
      RunUntil([&] { return static_cast<bool>(vude->hands.front()->GetGrabbedObject()); }, 20));

  // The onboard AI's show ends with the hangar open and the cargo inside.
  Find<VPScriptedSequence>("Roro show")->TryStartSequence(true);
  const Ref<RoroNpcHangerController> hangar = Find<RoroNpcHangerController>("Roro body");
  ASSERT_TRUE(RunUntil(
      [&] { return Find("Cargo")->GetTransform()->GetParent() == hangar->_hangerSpawnParent; },
      60));
  EXPECT_TRUE(hangar->_isOpen);
}

}  // namespace
}  // namespace vp
