/*
 * Follows a steam crew that drifts towards the main camera while its steamer holds to a target
 * inside the crew. The crew is booted switched off, so the test decides when it wakes and can
 * check the starting pose before any frame has run.
 */
#include "game/chapters/interior/quietplace/quiet_place_reception_desk.h"
#include "game/render/camera/vp_camera_access.h"
#include "support/game_test.h"

namespace vp {
namespace {

class ReceptionDeskTest : public GameTest {};

TEST_F(ReceptionDeskTest, TheSteamCrewTrailsTheCameraWhileItsSteamersKeepToTheirTargets) {
  BootWith(R"({"name": "Test steam crew", "position": [0, 1, 10], "active": false,
               "components": {"QuietPlaceReceptionDeskSteamCrew": {"steamers": [
                 {"Root": "Steamer", "PosTarget": "Target", "SteamRoot": "Steamer/Steam"}]}},
               "children": [{"name": "Steamer", "position": [3, 0, 0], "children": [{"name": "Steam"}]},
                            {"name": "Target", "position": [0, 1, 0]}]})");
  const Ref<SceneObject> crewObject = Find("Test steam crew");
  crewObject->SetActive(true);
  const Ref<Transform> steamer = Find("Test steam crew/Steamer")->GetTransform();
  const Ref<Transform> target = Find("Test steam crew/Target")->GetTransform();
  EXPECT_TRUE(IsNear(steamer->GetPosition(), target->GetPosition())) << "it starts on its target";
  EXPECT_FALSE(Find("Test steam crew/Steamer/Steam")->IsActiveSelf());

  const Vec3 camera = VPCameraAccess::Get().GetMainCameraTransform()->GetPosition();
  const float before = Distance(crewObject->GetTransform()->GetPosition(), camera);
  RunSeconds(1.0f);
  const float after = Distance(crewObject->GetTransform()->GetPosition(), camera);
  EXPECT_LT(after, before);
  // If the crew starts 10 m away, it should have about 7 m left after a second, and must have more
  // than 6.
  EXPECT_GT(after, before * 0.6f) << "about 0.3 of the way a second";
  // The target is a child of the crew and moves with it, so the steamer has to keep catching up
  // and may lag a little.
  EXPECT_LT(Distance(steamer->GetPosition(), target->GetPosition()), 0.1f);

  Find<QuietPlaceReceptionDeskSteamCrew>("Test steam crew")->SetSteams(true);
  EXPECT_TRUE(Find("Test steam crew/Steamer/Steam")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
