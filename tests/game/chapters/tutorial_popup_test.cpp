#include "game/chapters/plaza/tutorial_popup.h"
#include "game/render/camera/vp_camera_access.h"
#include "support/game_test.h"

namespace vp {
namespace {

class TutorialPopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootWith(R"({"name": "HintPopup", "scale": [2, 2, 2],
                 "components": {"TutorialPopup": {"graphicCanvas": "HintCanvas", "bounceSeconds": 1}},
                 "children": [{"name": "HintCanvas", "active": false, "position": [0, 0.25, 0]}]})");
    popup = Find<TutorialPopup>("HintPopup");
    canvas = popup->graphicCanvas;
    RunFrames(1);
  }

  Vec3 Scale() const { return popup->GetTransform()->GetLocalScale(); }
  float CanvasHeight() const { return canvas->GetLocalPosition().y; }

  Ref<TutorialPopup> popup;
  Ref<Transform> canvas;
};

TEST_F(TutorialPopupTest, ItBouncesInBeforeTheEyesAndOutOneUnitHigher) {
  popup->Show();
  EXPECT_TRUE(popup->isActive());
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  Vec3 level = camera->GetForward();
  level.y = 0.0f;
  EXPECT_TRUE(IsNear(popup->GetTransform()->GetPosition(),
                     camera->GetPosition() + level * 1.5f + Vec3(0, 0.5f, 0), 0.05f));
  EXPECT_TRUE(IsNear(Scale(), Vec3::Zero()));
  EXPECT_NEAR(CanvasHeight(), 1.25f, 1e-4f);  // it drops one unit into place

  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(Scale(), Vec3(2, 2, 2)));
  EXPECT_NEAR(CanvasHeight(), 0.25f, 1e-4f);

  popup->Hide();
  RunSeconds(0.5f);
  const Vec3 halfway = Scale();
  const float risen = CanvasHeight();
  EXPECT_LT(halfway.x, 2.0f);
  EXPECT_GT(halfway.x, 0.0f);
  // A second hide shrinks on from where the first had got to.
  popup->Hide();
  EXPECT_TRUE(IsNear(Scale(), halfway, 1e-3f));
  RunSeconds(1.2f);
  EXPECT_FALSE(popup->isActive());
  EXPECT_TRUE(IsNear(Scale(), Vec3::Zero()));
  // Each bounce takes its height afresh: the second hide rose one unit from where the first left.
  EXPECT_NEAR(CanvasHeight(), risen + 1.0f, 1e-4f);

  // The next bounce in settles at the raised height, growing from nothing.
  popup->Show();
  EXPECT_TRUE(IsNear(Scale(), Vec3::Zero()));
  RunSeconds(1.2f);
  EXPECT_NEAR(CanvasHeight(), risen + 1.0f, 1e-4f);
}

TEST_F(TutorialPopupTest, AShowDuringABounceOutStartsFromNothingAtTheCurrentHeight) {
  popup->Show();
  RunSeconds(1.2f);
  popup->Hide();
  RunSeconds(0.5f);
  const float height = CanvasHeight();
  ASSERT_GT(height, 0.25f);
  popup->Show();
  EXPECT_TRUE(popup->isActive());
  EXPECT_TRUE(IsNear(Scale(), Vec3::Zero()));
  EXPECT_NEAR(CanvasHeight(), height + 1.0f, 1e-4f);
  RunSeconds(1.2f);
  EXPECT_NEAR(CanvasHeight(), height, 1e-4f);
  EXPECT_TRUE(IsNear(Scale(), Vec3(2, 2, 2)));
}

}  // namespace
}  // namespace vp
