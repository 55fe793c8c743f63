#include "engine/xr/openxr_headset.h"

#include <epoxy/gl.h>

#include <chrono>

#include "engine/input/window.h"
#include "engine/scene/frame.h"
#include "engine/xr/openxr/conversion.h"
#include "stand_in_runtime.h"
#include "support/child_process.h"
#include "support/world_test.h"

namespace vp {
namespace {

class OpenXrTest : public WorldTest {
 protected:
  void Open() {
    headset.emplace();
    headset->OpenSession();
    // Installed last, so a throw while opening leaves this headset uninstalled. The pointer leads
    // into the optional and holds until reset() or the next emplace().
    Headset::Install(&*headset);
  }

  void OpenFocused() {
    Open();
    // Both states are taken in one turn: READY begins the session and FOCUSED lets input through.
    runtime.stateChanges = {XR_SESSION_STATE_READY, XR_SESSION_STATE_FOCUSED};
    Step();
  }

  /// One turn of the host's loop. Answers the calls that it made.
  std::string Step() {
    // Drops what was noted before this turn, such as the calls of Open.
    runtime.TakeCalls();
    // Without a frame to run, as before READY or after STOPPING, neither the scene nor the
    // submission has a turn.
    if (const std::optional<float> elapsed = headset->WaitForFrame()) {
      Frame::Run(*elapsed);
      headset->SubmitFrame();
    }
    return runtime.TakeCalls();
  }

  static std::string ErrorOf(FunctionRef<void()> work) {
    try {
      work();
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  StandInRuntime& runtime = StandInRuntime::Get();
  std::optional<OpenXrHeadset> headset;
};

TEST_F(OpenXrTest, FollowsTheSessionFromIdleToExit) {
  Open();
  EXPECT_EQ(runtime.TakeCalls(),
            "CreateInstance GetSystem GetRequirements CreateSession "
            "Suggest Suggest Suggest Suggest Suggest Attach");
  EXPECT_EQ(runtime.binding, XR_TYPE_GRAPHICS_BINDING_EGL_MNDX);
  EXPECT_NE(headset->GetDeviceName().find(Headset::kStandaloneFamily), std::string::npos);
  runtime.stateChanges = {XR_SESSION_STATE_IDLE};
  EXPECT_EQ(Step(), "");

  runtime.stateChanges = {XR_SESSION_STATE_READY};
  // A frame that is not to be rendered must still be begun and ended, but it takes no swapchain
  // image and carries no layer.
  runtime.shouldRender = false;
  runtime.results["Sync"] = XR_SESSION_NOT_FOCUSED;
  EXPECT_EQ(Step(), "BeginSession WaitFrame BeginFrame Sync EndFrame");
  EXPECT_TRUE(runtime.submitted.empty());
  EXPECT_FALSE(headset->HasFocus() || headset->GetController(Side::Left).isConnected);
  // 1,000,000,000 / 90 is cut to 11,111,111 ns, whose rate still rounds to exactly 90 as a float.
  EXPECT_EQ(headset->GetRefreshRate(), 90.0f);

  runtime.stateChanges = {XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED};
  runtime.shouldRender = true;
  runtime.results.clear();
  EXPECT_EQ(Step(), "WaitFrame BeginFrame Sync Acquire Wait Release Acquire Wait Release EndFrame");
  EXPECT_EQ(runtime.submitted.size(), 2u);
  EXPECT_TRUE(headset->HasFocus());
  EXPECT_NEAR(Time::UnscaledDelta(), 1.0f / 90.0f, 1e-6f);

  runtime.stateChanges = {XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_IDLE};
  EXPECT_EQ(Step(), "EndSession");
  // IDLE after STOPPING is no wish to quit: the same session can begin again at the next READY.
  // Only EXITING, further down, asks the host to leave.
  EXPECT_FALSE(headset->HasFocus() || headset->IsExitRequested());
  runtime.stateChanges = {XR_SESSION_STATE_READY};
  EXPECT_TRUE(Step().starts_with("BeginSession WaitFrame"));

  runtime.stateChanges = {XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_EXITING};
  Step();
  EXPECT_TRUE(headset->IsExitRequested());
  headset.reset();
  EXPECT_EQ(runtime.TakeCalls(),
            "DestroySwapchain DestroySwapchain DestroySession DestroyInstance");
}

TEST_F(OpenXrTest, AQuitWhileTheSessionRunsAsksTheRuntimeToStopItAndEndsItBeforeDestroyingIt) {
  OpenFocused();
  headset.reset();
  EXPECT_EQ(runtime.TakeCalls(),
            "RequestExitSession EndSession "
            "DestroySwapchain DestroySwapchain DestroySession DestroyInstance");

  // A session that the runtime has lost is destroyed as it is.
  OpenFocused();
  runtime.results["RequestExitSession"] = XR_ERROR_SESSION_LOST;
  headset.reset();
  EXPECT_EQ(runtime.TakeCalls(),
            "RequestExitSession DestroySwapchain DestroySwapchain DestroySession DestroyInstance");
  EXPECT_EQ(
      CountLogged("without ending it: xrRequestExitSession failed with XR_ERROR_SESSION_LOST"), 1);
}

TEST_F(OpenXrTest, ARuntimeThatNeverStopsTheSessionHasItDestroyedAfterAShortTime) {
  OpenFocused();
  runtime.answersExitRequest = false;
  runtime.TakeCalls();
  const auto start = std::chrono::steady_clock::now();
  headset.reset();
  const std::chrono::duration<float> waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited.count(), 1.0f);
  EXPECT_LT(waited.count(), 5.0f);

  const std::string calls = runtime.TakeCalls();
  EXPECT_TRUE(calls.starts_with("RequestExitSession WaitFrame BeginFrame EndFrame WaitFrame"))
      << calls;
  EXPECT_TRUE(
      calls.ends_with("EndFrame DestroySwapchain DestroySwapchain DestroySession DestroyInstance"));
  // OpenXR allows xrEndSession only once STOPPING has arrived, which it never does here.
  EXPECT_EQ(calls.find("EndSession"), std::string::npos);
  EXPECT_TRUE(runtime.submitted.empty());
  EXPECT_EQ(CountLogged("did not stop the session within 1000 ms of xrRequestExitSession"), 1);
}

TEST_F(OpenXrTest, ASlowDisplayGivesItsRateAndFramesOfItsLength) {
  // 50,000,000 ns is 0.05 s, hence 20 frames a second.
  runtime.framePeriod = 50'000'000;
  OpenFocused();
  EXPECT_EQ(headset->GetRefreshRate(), 20.0f);
  Step();
  EXPECT_NEAR(Time::UnscaledDelta(), 0.05f, 1e-6f);
}

TEST_F(OpenXrTest, ErrorsNameTheCallAndItsResult) {
  runtime.results["GetSystem"] = XR_ERROR_FORM_FACTOR_UNAVAILABLE;
  EXPECT_EQ(ErrorOf([&] { Open(); }),
            "xrGetSystem failed with XR_ERROR_FORM_FACTOR_UNAVAILABLE (-35)");
  // The instance was created before the failing call, so it has to be destroyed although opening
  // never finished.
  EXPECT_TRUE(runtime.TakeCalls().ends_with("DestroyInstance"));

  runtime.results.clear();
  OpenFocused();
  runtime.results["WaitFrame"] = XR_ERROR_SESSION_LOST;
  EXPECT_EQ(ErrorOf([&] { Step(); }), "xrWaitFrame failed with XR_ERROR_SESSION_LOST (-17)");
  // WaitFrame is still set to fail, so this other message shows that the events are handled before
  // the wait.
  runtime.stateChanges = {XR_SESSION_STATE_LOSS_PENDING};
  EXPECT_TRUE(ErrorOf([&] { Step(); }).starts_with("The headset was lost"));
}

TEST_F(OpenXrTest, ReportsHandsInOurSpaceAndVibratesThem) {
  // A metre ahead, and turned a quarter to the left.
  runtime.pose = {{0, Math::Sqrt(0.5f), 0, Math::Sqrt(0.5f)}, {0, 1, -1}};
  OpenFocused();
  const TrackedPose hand = headset->GetPose(TrackedPart::LeftHand).value();
  // OpenXR looks along -Z and the engine along +Z, so z changes sign: (0, 1, -1) becomes (0, 1,
  // 1).
  EXPECT_TRUE(IsNear(hand.position, {0, 1, 1}));
  EXPECT_TRUE(IsNear(hand.rotation * Vec3::Forward(), Vec3::Left()));
  const ControllerState& controller = headset->GetController(Side::Left);
  EXPECT_EQ(controller.velocity, Vec3(1, 2, -3));
  EXPECT_EQ(controller.angularVelocity, Vec3(-1, -2, 3));
  EXPECT_EQ(controller.trigger, 0.75f);

  runtime.shouldRender = false;
  headset->SetVibration(Side::Left, {0.5f, 1.0f});
  EXPECT_EQ(Step(), "WaitFrame BeginFrame Sync Vibrate EndFrame");
  headset->SetVibration(Side::Left, {});
  EXPECT_EQ(Step(), "WaitFrame BeginFrame Sync StopVibrating EndFrame");

  runtime.areControllersOn = false;
  Step();
  EXPECT_FALSE(controller.isConnected || controller.GetButton(ControllerButton::Grip));
  EXPECT_FALSE(headset->GetPose(TrackedPart::LeftHand));
}

TEST_F(OpenXrTest, PassesOnSettingsOnlyWhenTheyChange) {
  for (const char* name : {"XR_EXT_performance_settings", "XR_FB_swapchain_update_state",
                           "XR_FB_foveation", "XR_FB_foveation_configuration"}) {
    runtime.extensions.push_back(name);
  }
  OpenFocused();
  // Level 4 arrives as foveation 3 and performance level 50. One profile serves both swapchains,
  // hence one Foveation3 and two updates.
  headset->settings = {.gpuLevel = 4, .foveationLevel = 4, .isRenderingEnabled = false};
  EXPECT_EQ(
      Step(),
      "WaitFrame BeginFrame Sync Foveation3 UpdateSwapchain UpdateSwapchain Level50 EndFrame");
  EXPECT_EQ(Step(), "WaitFrame BeginFrame Sync EndFrame");

  headset->settings = {.eyeTextureScale = 1.5f, .viewportScale = 0.5f};
  Step();
  // The recommended 64 pixels times 1.5 make a texture of 96, of which half is drawn: 48.
  EXPECT_EQ(runtime.submitted.at(1).subImage.imageRect.extent.width, 48);
}

TEST_F(OpenXrTest, DrawsTheSceneIntoBothEyesThroughEitherBinding) {
  LoadObjects(R"({"name": "Head", "components": {"Camera": {}, "PoseDriver": {}}},
      {"name": "Box", "position": [0, 1.5, 2], "components": {"MeshRenderer": {
          "mesh": "@builtin/box", "materials": ["@materials/palette#glow_red"]}}})");
  const auto expectRedAhead = [&] {
    OpenFocused();
    for (unsigned texture : std::exchange(runtime.textures, {})) {
      uint8_t pixel[4] = {};
      glGetTextureSubImage(texture, 0, 32, 32, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, pixel);
      EXPECT_GT(pixel[0], pixel[2] + 64);
    }
    headset.reset();
  };
  expectRedAhead();

  runtime.extensions = {"XR_KHR_opengl_enable"};
  // Without the EGL extension the headset binds through Xlib, which needs a display and a window.
  // The window is declared second and so goes first.
  const VirtualDisplay display;
  const Window window({.size = {64, 64}});
  expectRedAhead();
  EXPECT_EQ(runtime.binding, XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR);
}

TEST(OpenXrConversionTest, AnEyeIsRelativeToTheHeadAndKeepsItsLopsidedView) {
  const Quat right = Quat::Euler(0, 90, 0);
  const float eighthTurn = Math::kPi / 4;
  const Graphics::Eye eye =
      Xr::MakeEye({{1, 2, 3}, right}, {{1, 2, 3.03f}, right},
                  {.left = -eighthTurn, .right = 0.5f, .up = 0.6f, .down = -0.7f});
  // Turned 90 degrees to the right, the head has world +Z on its left, so an eye 0.03 further
  // along z lies at x = -0.03.
  EXPECT_TRUE(IsNear(eye.eyeToHead.GetPosition(), {-0.03f, 0, 0}));
  EXPECT_TRUE(IsNear(eye.eyeToHead.GetRotation(), Quat()));
  EXPECT_FLOAT_EQ(eye.left, -1.0f);
  // The edges are tangents of the angles, each with its own sign: tan(0.5) = 0.5463 and tan(-0.7)
  // = -0.8423.
  EXPECT_TRUE(IsNear({eye.right, eye.up, eye.down}, {0.5463f, 0.6841f, -0.8423f}));
}

}  // namespace
}  // namespace vp
