/*
 * Checks how the shared camera access reports the view while spaces, rigs and main cameras are
 * swapped, and what reaches the shaders and the headset settings. The camera tests change that
 * shared state through calls and compare poses before and after. Some boot the game first, while
 * others work on the bare access object.
 */
#include "engine/render/camera.h"
#include "engine/render/shader_values.h"
#include "engine/scene/application.h"
#include "engine/xr/headset.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/camera/vp_ffr_controller.h"
#include "game/render/materials/vp_global_shader_settings.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

class CameraAccessTest : public GameTest {
 protected:
  static Ref<Camera> LoadRig() {
    LoadObjects(R"({"name": "Spare rig", "template": "@templates/render/camera_rig"})");
    return Find<Camera>("Spare rig/Height offset/Camera");
  }

  // This is bound when the fixture is constructed, before a test body boots the game, so booting
  // has to keep the same instance.
  VPCameraAccess& access = VPCameraAccess::Get();
};

TEST_F(CameraAccessTest, ASpaceMovesTheViewButNotThePoseInItsOwnCoordinates) {
  BootWith(R"({"name": "Space", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 0.5})");
  const Ref<Transform> space = Find("Space")->GetTransform();
  const Vec3 head = access.GetPosition();
  const Vec3 gaze = access.GetForward();

  access.SetOffsetFromPlayerRoot(space);
  // In the space's own coordinates head and gaze stay as they were, while the world position goes
  // through the space's shift, turn and scale.
  EXPECT_TRUE(IsNear(access.GetPosition(), head));
  EXPECT_TRUE(IsNear(access.GetForward(), gaze));
  EXPECT_TRUE(IsNear(access.GetPosition(false), space->TransformPoint(head)));

  // Leaving the space must not make the view jump: the world pose is kept, and the player root
  // takes over the scale of 0.5.
  access.SetOffsetFromPlayerRoot(nullptr);
  EXPECT_TRUE(IsNear(access.GetPosition(), space->TransformPoint(head)));
  EXPECT_TRUE(IsNear(VPGlobals::GetPlayerRoot()->GetLocalScale(), Vec3::Splat(0.5f)));
}

TEST_F(CameraAccessTest, AMenusRigStaysWhereItIsForOneChangeOfSpace) {
  BootWith();
  access.SetMainCameraWithDontReParent(LoadRig());  // the mech's space answers with that change
  EXPECT_FALSE(access.GetTrackingSpaceRoot()->GetParent());
  // The exemption was used up by the first change, so this second one puts the rig below the
  // player root.
  access.SetOffsetFromPlayerRoot(nullptr);
  EXPECT_EQ(access.GetTrackingSpaceRoot()->GetParent(), VPGlobals::GetPlayerRoot());
}

TEST_F(CameraAccessTest, TheFallbackFollowsADestroyedMainCamera) {
  access.Initialize(nullptr);
  VPCameraAccess::SetCameraHeightOffset(0.3f);
  access.SetMainCamera(LoadRig());
  access.SetMainCamera(nullptr);
  // With no main camera the fallback stands at the height offset, and the frustum checks show it
  // looking along +z.
  EXPECT_TRUE(IsNear(access.GetPosition(false), {0.0f, 0.3f, 0.0f}));
  EXPECT_TRUE(access.IsInMainCameraFrustum(Vec3(0, 0, 5)));
  EXPECT_FALSE(access.IsInMainCameraFrustum(Vec3(0, 0, -5)));
  EXPECT_FALSE(access.IsInMainCameraFrustum(Bounds{{0, 0, -5}, Vec3::One()}));
  EXPECT_THROW(access.SetMainCamera(Spawn<Camera>()), Error);

  // The listener is registered for good and outlives this test, so its counter is static and not a
  // local that would be gone.
  static int changes = 0;
  VPCameraAccess::OnMainCameraChanged.Add(ListenerOwner::Forever(), [] { ++changes; });
  Destroy(Find("Spare rig"));
  RunFrames();
  EXPECT_EQ(VPCameraAccess::GetMainCamera()->GetName(), "FALLBACK CAMERA");
  EXPECT_EQ(changes, 1);
}

TEST_F(CameraAccessTest, ShadersGetTheCamerasPoseExceptInAGlobalPause) {
  BootWith();
  const ShaderGlobals& globals = ShaderGlobals::Get();
  VPGlobals::GetPlayerRoot()->Translate({1, 0, 0});
  RunFrames();
  const Vec3 eye = access.GetPosition(false);
  EXPECT_TRUE(IsNear(globals.GetVector("_WorldCenterEye").XYZ(), eye));

  // Losing focus brings the pause, and a frame passes before the player moves. The shader value
  // must then stay at the old eye.
  Application::SetFocus(false);
  RunFrames();
  VPGlobals::GetPlayerRoot()->Translate({1, 0, 0});
  RunFrames();
  EXPECT_TRUE(IsNear(globals.GetVector("_WorldCenterEye").XYZ(), eye));

  EXPECT_EQ(VPGlobalShaderSettings::GetGlitchColor(0.21f), Color::Blue());
  EXPECT_EQ(VPGlobalShaderSettings::GetGlitchColor(0.26f), Color::Yellow());
}

TEST_F(CameraAccessTest, FoveationReachesOnlyAHeadsetAndTheScalesCycle) {
  VPFFRController::Initialize(VPFFRController::FFRLevels::Low);
  UseFlatScreen();
  // On a flat screen the request for High is ignored, so both values stay at 1 from the start with
  // Low.
  VPFFRController::SetFFRLevel(VPFFRController::FFRLevels::High);
  EXPECT_EQ(VPFFRController::GetCurrentFFRLevel(), 1);
  EXPECT_EQ(Headset::Get().settings.foveationLevel, 1);

  // The cycle wraps from 1.2 to 0.85 and then climbs again.
  for (float scale : {1.2f, 0.85f, 0.95f}) {
    EXPECT_EQ(VPFFRController::CycleEyeTextureResolutionScale(), scale);
  }
  VPFFRController::CycleViewportScale();
  EXPECT_EQ(Headset::Get().settings.viewportScale, 0.25f);
}

}  // namespace
}  // namespace vp
