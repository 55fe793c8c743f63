/*
 * Follows an emote bubble through one showing: a single emote is switched on, then a coroutine
 * grows the bubble while its base hops, holds it, shrinks it and hides the emotes.
 */
#include "game/enemies/robots/emote_bubble.h"

#include "game/core/routines/global_coroutine_container.h"
#include "support/game_test.h"

namespace vp {
namespace {

class EmoteBubbleTest : public GameTest {};

TEST_F(EmoteBubbleTest, ShowsOneEmotePopsItInWithAHopHoldsItAndHidesThemAll) {
  BootWith(R"({"name": "Base", "position": [0, 1, 0]},
    {"name": "Bubble", "children": [{"name": "Anger"}, {"name": "Surprise"}, {"name": "Electric"}]})");
  const EmoteBubble bubble{Find("Bubble/Anger"), Find("Bubble/Surprise"), Find("Bubble/Electric")};
  const Ref<Transform> base = Find("Base")->GetTransform();
  const Ref<Transform> root = Find("Bubble")->GetTransform();
  bubble.Show(VPEnemy::Emotes::Surprise);
  EXPECT_FALSE(bubble.anger->IsActiveSelf());
  EXPECT_TRUE(bubble.surprise->IsActiveSelf());
  EXPECT_FALSE(bubble.electric->IsActiveSelf());

  const RoutineHandle bounce = GlobalCoroutineContainer::AddThread(
      C_BounceEmoteBubble(bubble, base, base, Vec3(0, 1, 0), 0.5f), base);
  // Times are read from the start of the routine: at 0.15 s the base is half a metre above its
  // resting height of 1.
  RunSeconds(0.15f);
  EXPECT_NEAR(base->GetLocalPosition().y, 1.5f, 0.05f) << "the hop peaks a quarter into the growth";
  // Now 0.8 s in: the hop is over and the base is exactly back, so the routine must not leave it
  // displaced while the bubble is still held.
  RunSeconds(0.65f);
  EXPECT_NEAR(base->GetLocalPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(root->GetLocalScale().x, 1.0f, 1e-4f) << "held at full size";
  EXPECT_TRUE(bubble.surprise->IsActiveSelf());

  ASSERT_TRUE(RunToEnd(bounce, 2.0f));
  EXPECT_NEAR(root->GetLocalScale().x, 0.0f, 1e-4f);
  EXPECT_FALSE(bubble.anger->IsActiveSelf());
  EXPECT_FALSE(bubble.surprise->IsActiveSelf());
  EXPECT_FALSE(bubble.electric->IsActiveSelf());
}

}  // namespace
}  // namespace vp
