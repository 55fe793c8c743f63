/*
 * Turns the headset's settings into swapchains, foveation and performance levels, and each frame's
 * eye views into a projection layer. Construction asks the runtime for its recommendation per eye
 * and picks the blend mode. `Apply` compares the settings with those it last finished applying and
 * redoes what changed; its first call makes the swapchains. `EndFrame` draws into them through
 * `DrawEyes`, which also reads the applied viewport scale, so `Apply` has to come before a frame
 * with a head.
 */
#include "engine/xr/openxr/stereo_display.h"

namespace vp::Xr {
namespace {

/// By our levels, 0 to 4. The runtime's boost level is only for short bursts.
constexpr std::array kPerformanceLevels = {
    XR_PERF_SETTINGS_LEVEL_POWER_SAVINGS_EXT,  XR_PERF_SETTINGS_LEVEL_SUSTAINED_LOW_EXT,
    XR_PERF_SETTINGS_LEVEL_SUSTAINED_LOW_EXT,  XR_PERF_SETTINGS_LEVEL_SUSTAINED_HIGH_EXT,
    XR_PERF_SETTINGS_LEVEL_SUSTAINED_HIGH_EXT,
};
// By our levels, 0 to 4. The extension has nothing above high, so 3 and 4 come out the same.
constexpr std::array kFoveationLevels = {
    XR_FOVEATION_LEVEL_NONE_FB, XR_FOVEATION_LEVEL_LOW_FB,  XR_FOVEATION_LEVEL_MEDIUM_FB,
    XR_FOVEATION_LEVEL_HIGH_FB, XR_FOVEATION_LEVEL_HIGH_FB,
};

template <class Levels>
auto PickLevel(const Levels& levels, int level) {
  // A level outside the table takes the nearest end: with five entries, 7 gives the last and -1
  // the first. Clamping as `int` matters, since `size()` is unsigned and would turn -1 into a huge
  // number.
  return levels[Math::Clamp<int>(level, 0, levels.size() - 1)];
}

}  // namespace

StereoDisplay::StereoDisplay(const Runtime& runtime, XrSession session)
    : runtime(runtime), session(session) {
  const XrInstance instance = runtime.GetInstance();
  const XrSystemId system = runtime.GetSystem();
  recommendations = XR_LISTED(XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW},
                              xrEnumerateViewConfigurationViews, instance, system, kStereo);
  const auto modes = XR_LISTED(XR_ENVIRONMENT_BLEND_MODE_OPAQUE, xrEnumerateEnvironmentBlendModes,
                               instance, system, kStereo);
  // The runtime lists its modes by preference, so the first one serves where opaque is not
  // offered. `at` throws on an empty list.
  blendMode = modes.at(0);
  for (XrEnvironmentBlendMode mode : modes) {
    if (mode == XR_ENVIRONMENT_BLEND_MODE_OPAQUE) blendMode = mode;
  }
}

void StereoDisplay::Apply(const Headset::Settings& settings) {
  // Before the first `Apply` nothing is recorded, so each field counts as changed and everything
  // gets set up.
  const auto differs = [&](auto Headset::Settings::* field) {
    return !applied || (*applied).*field != settings.*field;
  };
  using Settings = Headset::Settings;

  const bool needsTextures = differs(&Settings::eyeTextureScale);
  if (needsTextures) {
    for (size_t eye = 0; eye < swapchains.size(); ++eye) {
      // `emplace` destroys the eye's old swapchain before it makes the new one, so the two never
      // take up memory together.
      swapchains[eye].emplace(runtime, session, recommendations.at(eye), settings.eyeTextureScale);
    }
  }
  // Foveation is a state of the swapchain, so new ones need it again even when the level is the
  // same.
  if (needsTextures || differs(&Settings::foveationLevel) ||
      differs(&Settings::isFoveationDynamic)) {
    ApplyFoveation(settings);
  }
  if (differs(&Settings::cpuLevel)) {
    ApplyPerformanceLevel(XR_PERF_SETTINGS_DOMAIN_CPU_EXT, settings.cpuLevel);
  }
  if (differs(&Settings::gpuLevel)) {
    ApplyPerformanceLevel(XR_PERF_SETTINGS_DOMAIN_GPU_EXT, settings.gpuLevel);
  }
  // Recorded last. If a call above throws, the old record stays, and the next `Apply` sees the
  // same differences and tries again.
  applied = settings;
}

void StereoDisplay::ApplyFoveation(const Headset::Settings& settings) {
  if (!runtime.HasFoveation()) return;
  XrFoveationLevelProfileCreateInfoFB level{
      .type = XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_FB,
      .level = PickLevel(kFoveationLevels, settings.foveationLevel),
      .dynamic = settings.isFoveationDynamic ? XR_FOVEATION_DYNAMIC_LEVEL_ENABLED_FB
                                             : XR_FOVEATION_DYNAMIC_DISABLED_FB};
  // The profile takes its level through the `next` pointer, so `level` has to live until the
  // create call below has returned.
  const XrFoveationProfileCreateInfoFB info{XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_FB, &level};
  XrSwapchainStateFoveationFB state{XR_TYPE_SWAPCHAIN_STATE_FOVEATION_FB};

  const XrInstance instance = runtime.GetInstance();
  XR_CHECKED_EXTENSION(instance, xrCreateFoveationProfileFB, session, &info, &state.profile);
  // Both swapchains exist here, because `Apply` makes them before its first call of this method.
  for (const auto& swapchain : swapchains) {
    XR_CHECKED_EXTENSION(instance, xrUpdateSwapchainFB, swapchain->GetHandle(),
                         reinterpret_cast<const XrSwapchainStateBaseHeaderFB*>(&state));
  }
  // Each call makes a profile of its own; without this, every change of the settings would leave
  // one behind in the session.
  XR_CHECKED_EXTENSION(instance, xrDestroyFoveationProfileFB, state.profile);
}

void StereoDisplay::ApplyPerformanceLevel(XrPerfSettingsDomainEXT domain, int level) {
  if (!runtime.Has(XR_EXT_PERFORMANCE_SETTINGS_EXTENSION_NAME)) return;
  XR_CHECKED_EXTENSION(runtime.GetInstance(), xrPerfSettingsSetPerformanceLevelEXT, session, domain,
                       PickLevel(kPerformanceLevels, level));
}

bool StereoDisplay::DrawEyes(XrSpace trackingSpace, XrTime time, TrackedPose head,
                             EyeViews& drawn) {
  constexpr XrViewStateFlags kKnown =
      XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT;
  const XrViewLocateInfo info{XR_TYPE_VIEW_LOCATE_INFO, nullptr, kStereo, time, trackingSpace};
  XrViewState state{XR_TYPE_VIEW_STATE};
  std::array<XrView, 2> views{{{XR_TYPE_VIEW}, {XR_TYPE_VIEW}}};
  uint32_t count = 0;
  XR_CHECKED(xrLocateViews, session, &info, &state, views.size(), &count, views.data());
  // Both flags are needed. A runtime that knows which way the head faces but not where it is sets
  // the orientation flag alone, and then nothing is drawn.
  if ((state.viewStateFlags & kKnown) != kKnown) return false;

  for (size_t index = 0; index < views.size(); ++index) {
    const XrView& view = views[index];
    const Graphics::Eye eye =
        MakeEye(head, ToTrackedPose(view.pose),
                {view.fov.angleLeft, view.fov.angleRight, view.fov.angleUp, view.fov.angleDown});
    // The layer carries the same pose and field of view that the eye was drawn with, since the
    // compositor corrects the picture from these to where the head has got to.
    drawn[index] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                    .pose = view.pose,
                    .fov = view.fov,
                    .subImage = swapchains[index]->Draw(eye, applied->viewportScale)};
  }
  return true;
}

void StereoDisplay::EndFrame(XrSpace trackingSpace, XrTime time, std::optional<TrackedPose> head) {
  EyeViews views;
  const bool hasPicture = head && DrawEyes(trackingSpace, time, *head, views);
  const XrCompositionLayerProjection layer{.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION,
                                           .space = trackingSpace,
                                           .viewCount = views.size(),
                                           .views = views.data()};
  const auto* header = reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer);
  // A frame that was begun has to be ended even without a picture. The layer count is then 0,
  // which keeps the runtime from reading `views`, still unfilled in that case.
  const XrFrameEndInfo info{.type = XR_TYPE_FRAME_END_INFO,
                            .displayTime = time,
                            .environmentBlendMode = blendMode,
                            .layerCount = hasPicture ? 1u : 0u,
                            .layers = &header};
  XR_CHECKED(xrEndFrame, session, &info);
}

}  // namespace vp::Xr
