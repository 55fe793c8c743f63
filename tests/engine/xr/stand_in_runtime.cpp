/*
 * Implements the OpenXR functions on top of one StandInRuntime, which the tests fill beforehand
 * and read afterwards. Calls whose order matters go through Note, which writes their name down and
 * answers the result set for it; the others fill their outputs through Answer, MakeHandle or List
 * and succeed. Session states travel through a queue: tests and the exit functions append to it,
 * and xrPollEvent hands them out one at a time. Swapchains are real OpenGL textures, so creating
 * one needs a current context.
 */
#include "stand_in_runtime.h"

#include <epoxy/gl.h>
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <cstring>
#include <utility>

#pragma clang diagnostic ignored "-Wunused-parameter"

// Built at the first call, so the reference below can bind to it during static initialisation,
// whichever file is initialised first. The one instance keeps its settings until a test changes
// them.
vp::StandInRuntime& vp::StandInRuntime::Get() {
  static StandInRuntime runtime;
  return runtime;
}

std::string vp::StandInRuntime::TakeCalls() { return std::exchange(calls, {}); }

namespace {

constexpr uint32_t kEyeSize = 64;
// The two lowest bits mean "valid" in each of the flag sets they are used for: orientation and
// position for locations and views, linear and angular for velocities. The tracked bits stay
// clear.
constexpr XrFlags64 kPoseKnown = 3;

vp::StandInRuntime& runtime = vp::StandInRuntime::Get();

// The noted text is also the key of the result, so a test can fail "Sync" or "Level50" by that
// name. The call is noted even when it is set to fail.
XrResult Note(const std::string& call) {
  runtime.calls += (runtime.calls.empty() ? "" : " ") + call;
  // A call without an entry gets a new one of value 0, which is XR_SUCCESS.
  return runtime.results[call];
}

// The value is converted to the field's own type, so a size_t can fill a uint32_t count.
template <class Field, class Value>
XrResult Answer(Field& field, Value value) {
  field = value;
  return XR_SUCCESS;
}

template <class Handle>
XrResult MakeHandle(Handle* handle) {
  // Every handle has the value 1, enough to differ from XR_NULL_HANDLE. Two swapchains or two
  // spaces therefore cannot be told apart by their handles.
  return Answer(*handle, reinterpret_cast<Handle>(uintptr_t{1}));
}

template <class Item>
XrResult List(std::vector<Item> all, uint32_t capacity, uint32_t* count, Item* items) {
  // Serves OpenXR's pair of calls: the first, with capacity 0, learns the count and leaves the
  // items alone, and the second has room for all. Too small a capacity also gets just the count,
  // with success.
  if (capacity >= all.size()) std::copy(all.begin(), all.end(), items);
  return Answer(*count, all.size());
}

// clang-format off
XrResult GetRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR*) { return Note("GetRequirements"); }
XrResult SetLevel(XrSession, XrPerfSettingsDomainEXT, XrPerfSettingsLevelEXT level) { return Note("Level" + std::to_string(level)); }
XrResult CreateFoveation(XrSession, const XrFoveationProfileCreateInfoFB* info, XrFoveationProfileFB*) {
  // Expects the level structure to come first in the chain. Level 3 is noted as "Foveation3", so
  // the text shows the value as well as the call.
  return Note("Foveation" + std::to_string(static_cast<const XrFoveationLevelProfileCreateInfoFB*>(info->next)->level));
}
XrResult UpdateSwapchain(XrSwapchain, const XrSwapchainStateBaseHeaderFB*) { return Note("UpdateSwapchain"); }
// Not noted, so releasing a profile does not appear in the texts that tests compare.
XrResult DestroyFoveation(XrFoveationProfileFB) { return XR_SUCCESS; }
// clang-format on

template <class Function>
PFN_xrVoidFunction Untyped(Function* function) {
  return reinterpret_cast<PFN_xrVoidFunction>(function);
}

}  // namespace

XrResult xrGetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
  const std::map<std::string, PFN_xrVoidFunction> functions = {
      {"xrGetOpenGLGraphicsRequirementsKHR", Untyped(&GetRequirements)},
      {"xrPerfSettingsSetPerformanceLevelEXT", Untyped(&SetLevel)},
      {"xrCreateFoveationProfileFB", Untyped(&CreateFoveation)},
      {"xrUpdateSwapchainFB", Untyped(&UpdateSwapchain)},
      {"xrDestroyFoveationProfileFB", Untyped(&DestroyFoveation)},
  };
  // A name that is not in the table makes at() throw, so an extension function that the engine
  // starts to look up needs an entry here.
  return Answer(*function, functions.at(name));
}

XrResult xrEnumerateInstanceExtensionProperties(const char*, uint32_t capacity, uint32_t* count,
                                                XrExtensionProperties* items) {
  std::vector<XrExtensionProperties> all;
  for (const std::string& name : runtime.extensions) {
    // The name is copied into a fixed array of the structure, so it must fit there with its
    // terminator.
    std::strcpy(all.emplace_back().extensionName, name.c_str());
  }
  return List(all, capacity, count, items);
}

XrResult xrCreateInstance(const XrInstanceCreateInfo*, XrInstance* instance) {
  MakeHandle(instance);
  return Note("CreateInstance");
}

XrResult xrCreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
  // Takes the first structure in the chain for the graphics binding and keeps its type, from which
  // a test sees whether EGL or Xlib was chosen.
  runtime.binding = static_cast<const XrBaseInStructure*>(info->next)->type;
  MakeHandle(session);
  return Note("CreateSession");
}

XrResult xrPollEvent(XrInstance, XrEventDataBuffer* buffer) {
  // This answer is what ends a caller's polling loop; until then each call hands out one state,
  // the oldest first.
  if (runtime.stateChanges.empty()) return XR_EVENT_UNAVAILABLE;
  *reinterpret_cast<XrEventDataSessionStateChanged*>(buffer) = {
      .type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, .state = runtime.stateChanges.front()};
  runtime.stateChanges.pop_front();
  return XR_SUCCESS;
}

XrResult xrWaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* frame) {
  // Runs on through all sessions of the process, so display times never go back. With the default
  // period the first frames are shown at 11,111,111 and 22,222,222 ns, however fast the test runs.
  static XrTime now = 0;
  *frame = {XR_TYPE_FRAME_STATE, nullptr, now += runtime.framePeriod, runtime.framePeriod,
            runtime.shouldRender};
  return Note("WaitFrame");
}

XrResult xrEndFrame(XrSession, const XrFrameEndInfo* info) {
  // Cleared first, so that a frame without layers leaves the list empty and is not mistaken for
  // the one before it.
  runtime.submitted.clear();
  if (info->layerCount > 0) {
    const auto* layer = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[0]);
    // The views are copied because the caller's array need not outlive this call.
    runtime.submitted.assign(layer->views, layer->views + layer->viewCount);
  }
  return Note("EndFrame");
}

XrResult xrCreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* swapchain) {
  // Each swapchain has a single texture, which stays in the list for tests to read the picture
  // from.
  GLuint& texture = runtime.textures.emplace_back();
  glCreateTextures(GL_TEXTURE_2D, 1, &texture);
  glTextureStorage2D(texture, 1, info->format, info->width, info->height);
  return MakeHandle(swapchain);
}

XrResult xrEnumerateSwapchainImages(XrSwapchain, uint32_t capacity, uint32_t* count,
                                    XrSwapchainImageBaseHeader* images) {
  // As handles are all alike, the newest texture stands for the swapchain asked about. The images
  // of one swapchain must be listed before the next is created, or the first would be given the
  // second's texture.
  return List({{.image = runtime.textures.back()}}, capacity, count,
              reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images));
}

XrResult xrLocateSpace(XrSpace, XrSpace, XrTime, XrSpaceLocation* location) {
  // Velocity is filled in only for a caller that chained a structure for it.
  if (auto* motion = static_cast<XrSpaceVelocity*>(location->next)) {
    *motion = {XR_TYPE_SPACE_VELOCITY, nullptr, kPoseKnown, {1, 2, 3}, {1, 2, 3}};
  }
  location->locationFlags = kPoseKnown;
  return Answer(location->pose, runtime.pose);
}

XrResult xrLocateViews(XrSession, const XrViewLocateInfo*, XrViewState* state, uint32_t capacity,
                       uint32_t* count, XrView* views) {
  state->viewStateFlags = kPoseKnown;
  // Both eyes share one pose and a symmetrical view, so they see the same picture and its middle
  // lies straight ahead.
  const XrView view{.pose = runtime.pose, .fov = {-0.7f, 0.7f, 0.7f, -0.7f}};
  return List({view, view}, capacity, count, views);
}

// clang-format off
XrResult xrDestroyInstance(XrInstance) { return Note("DestroyInstance"); }
XrResult xrGetSystem(XrInstance, const XrSystemGetInfo*, XrSystemId*) { return Note("GetSystem"); }
XrResult xrGetSystemProperties(XrInstance, XrSystemId, XrSystemProperties*) { return XR_SUCCESS; }
XrResult xrDestroySession(XrSession) { return Note("DestroySession"); }
XrResult xrBeginSession(XrSession, const XrSessionBeginInfo*) { return Note("BeginSession"); }
// clang-format on

XrResult xrRequestExitSession(XrSession) {
  // Remembered even if the request goes unanswered; xrEndSession reads it to tell an end that the
  // application asked for from one that the runtime began.
  runtime.isExitRequested = true;
  if (runtime.answersExitRequest) {
    // These are the steps down from FOCUSED in the standard's order, added behind whatever is
    // still queued.
    runtime.stateChanges.insert(
        runtime.stateChanges.end(),
        {XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING});
  }
  return Note("RequestExitSession");
}

XrResult xrEndSession(XrSession) {
  // Only a requested end leads on to EXITING, and the flag is used up by it. After any other end,
  // the test decides which state follows.
  if (std::exchange(runtime.isExitRequested, false)) {
    runtime.stateChanges.insert(runtime.stateChanges.end(),
                                {XR_SESSION_STATE_IDLE, XR_SESSION_STATE_EXITING});
  }
  return Note("EndSession");
}

// clang-format off
XrResult xrBeginFrame(XrSession, const XrFrameBeginInfo*) { return Note("BeginFrame"); }

XrResult xrEnumerateReferenceSpaces(XrSession, uint32_t capacity, uint32_t* count, XrReferenceSpaceType* items) { return List({XR_REFERENCE_SPACE_TYPE_STAGE}, capacity, count, items); }
XrResult xrEnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* items) { return List<int64_t>({GL_RGBA16F, GL_SRGB8_ALPHA8}, capacity, count, items); }
XrResult xrEnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity, uint32_t* count, XrEnvironmentBlendMode* items) { return List({XR_ENVIRONMENT_BLEND_MODE_OPAQUE}, capacity, count, items); }
XrResult xrEnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity, uint32_t* count, XrViewConfigurationView* items) {
  // The recommended size is 64 by 64 and the largest 128 by 128, so a texture scale of 1.5, giving
  // 96, still fits.
  const XrViewConfigurationView view{XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, kEyeSize, 2 * kEyeSize, kEyeSize, 2 * kEyeSize};
  return List({view, view}, capacity, count, items);
}

XrResult xrDestroySwapchain(XrSwapchain) { return Note("DestroySwapchain"); }
XrResult xrAcquireSwapchainImage(XrSwapchain, const XrSwapchainImageAcquireInfo*, uint32_t*) { return Note("Acquire"); }
XrResult xrWaitSwapchainImage(XrSwapchain, const XrSwapchainImageWaitInfo*) { return Note("Wait"); }
XrResult xrReleaseSwapchainImage(XrSwapchain, const XrSwapchainImageReleaseInfo*) { return Note("Release"); }

// All paths are equal, so the left and right hand get the same answers from the action functions
// below.
XrResult xrStringToPath(XrInstance, const char*, XrPath* path) { return Answer(*path, 1); }
XrResult xrCreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo*, XrSpace* space) { return MakeHandle(space); }
XrResult xrCreateActionSpace(XrSession, const XrActionSpaceCreateInfo*, XrSpace* space) { return MakeHandle(space); }
XrResult xrCreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) { return MakeHandle(set); }
XrResult xrCreateAction(XrActionSet, const XrActionCreateInfo*, XrAction* action) { return MakeHandle(action); }
XrResult xrSuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding*) { return Note("Suggest"); }
XrResult xrAttachSessionActionSets(XrSession, const XrSessionActionSetsAttachInfo*) { return Note("Attach"); }
XrResult xrSyncActions(XrSession, const XrActionsSyncInfo*) { return Note("Sync"); }
XrResult xrGetActionStatePose(XrSession, const XrActionStateGetInfo*, XrActionStatePose* state) { return Answer(state->isActive, runtime.areControllersOn); }
XrResult xrGetActionStateBoolean(XrSession, const XrActionStateGetInfo*, XrActionStateBoolean* state) { return Answer(state->currentState, XR_TRUE); }
XrResult xrGetActionStateFloat(XrSession, const XrActionStateGetInfo*, XrActionStateFloat* state) { return Answer(state->currentState, 0.75f); }
XrResult xrGetActionStateVector2f(XrSession, const XrActionStateGetInfo*, XrActionStateVector2f* state) { return Answer(state->currentState, XrVector2f{0, 1}); }
XrResult xrApplyHapticFeedback(XrSession, const XrHapticActionInfo*, const XrHapticBaseHeader*) { return Note("Vibrate"); }
XrResult xrStopHapticFeedback(XrSession, const XrHapticActionInfo*) { return Note("StopVibrating"); }
// clang-format on
