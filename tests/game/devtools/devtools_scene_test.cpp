/*
 * Boots the whole devtools scene and checks, after seven seconds, that its texts are filled in and
 * two expected log lines appeared once each.
 */
#include "engine/ui/text.h"
#include "support/game_test.h"

namespace vp {
namespace {

using DevtoolsSceneTest = GameTest;

TEST_F(DevtoolsSceneTest, TheToolsRunTogetherInTheirTestScene) {
  BootToLevel("scenes/SCN_DevTools");
  RunSeconds(7.0f);
  EXPECT_FALSE(Find<Text>("Frame rate")->GetText().empty());
  EXPECT_EQ(Find<Text>("Scene label")->GetText(), "SCN_DevTools");
  EXPECT_EQ(CountLogged("OnLoopIterate: 3"), 1);
  EXPECT_EQ(CountLogged("fired WhenStarted"), 1);
}

}  // namespace
}  // namespace vp
