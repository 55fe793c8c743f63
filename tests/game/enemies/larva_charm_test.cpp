/*
 * Plays the puppet's song to one larva within reach and one beyond it, and compares how their
 * charm timers fill and drain.
 */
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/tools/puppet/puppet_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

class LarvaCharmTest : public ArmsTest {
 protected:
  static PuppetTool& Puppet() { return *Mech().puppetTool; }

  static std::string Larva(std::string_view name, float z) {
    // Returns one bare object with no leading comma, so callers join several with commas
    // themselves.
    return fmt::format(R"({{"name": "{}", "template": "@templates/enemies/larva",
      "position": [0, 0.1, {}], "components": {{"EnemyLarvaeBrain": {{"startingBehavior": null,
      "ignoreGrouplessCulling": true}}}}}})",
                       name, z);
  }
};

TEST_F(LarvaCharmTest, TheSongFillsTheTimerWithinReachAndItDrainsFourTimesFaster) {
  Possess(Larva("Near", 6) + "," + Larva("Far", 40));
  Mount(Puppet());
  const EnemyLarvaeBrain& near = *Find<EnemyLarvaeBrain>("Near");
  const EnemyLarvaeBrain& far = *Find<EnemyLarvaeBrain>("Far");
  EXPECT_GE(near.fullyCharmedDuration, 4.0f * 0.95f);
  EXPECT_LE(near.fullyCharmedDuration, 4.0f * 1.05f);

  Device().SetTrigger(Side::Right, 0.95f);
  // The first swings get the song going, so that the next ones measure a steady rate.
  Swing(8);
  ASSERT_TRUE(Puppet().IsSinging());
  const float sung = near.GetCharmedTimer();
  Swing(8);
  EXPECT_NEAR(near.GetCharmedTimer() - sung, 1.0f, 0.15f) << "one a second";
  EXPECT_GT(near.GetLastCharmDirection(), 0.0f);
  EXPECT_EQ(far.GetCharmedTimer(), 0.0f) << "out of reach it only drains";
  EXPECT_LT(far.GetLastCharmDirection(), 0.0f);

  Device().SetTrigger(Side::Right, 0.0f);
  const float before = near.GetCharmedTimer();
  // Four a second for 0.25 s takes off 1.0. The timer stops at zero, so it must hold at least that
  // much beforehand, which the singing has supplied.
  RunSeconds(0.25f);
  EXPECT_NEAR(before - near.GetCharmedTimer(), 1.0f, 0.15f) << "four a second";
}

}  // namespace
}  // namespace vp
