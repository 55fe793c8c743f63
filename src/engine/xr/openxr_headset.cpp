/*
 * Runs an OpenXR session from its opening to its end, one frame at a time. `WaitForFrame` handles
 * the waiting events and, while the session runs, waits for the display, begins a frame and
 * samples the tracking for the moment when that frame will show. `SubmitFrame` then ends the same
 * frame, so the two have to alternate. Events alone start and stop the session: the runtime's
 * READY state begins it and STOPPING ends it. The destructor asks a running session to stop and
 * keeps empty frames going until it does.
 */
#include "engine/xr/openxr_headset.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/log.h"
#include "engine/xr/openxr/controllers.h"
#include "engine/xr/openxr/graphics_binding.h"
#include "engine/xr/openxr/stereo_display.h"

namespace vp {
namespace {

constexpr float kSecondsPerNanosecond = 1e-9f;
/// Where the floor is taken to be, below the head at start, when the runtime does not know it.
constexpr float kAssumedEyeHeight = 1.6f;
/// How long a runtime has to stop a running session that the game ends, before the session is
/// destroyed running.
constexpr std::chrono::milliseconds kStopTimeLimit{1000};
/// The rest between the empty frames that keep a stopping session going.
constexpr std::chrono::milliseconds kStopPause{10};

XrSpace CreateSpace(XrSession session, XrReferenceSpaceType type, float height = 0.0f) {
  XrReferenceSpaceCreateInfo info{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type,
                                  Xr::kIdentityPose};
  // Moves the new space's origin, so what is located in it shifts the other way. With -1.6 the
  // origin lies 1.6 m below the one of the reference space, and a head at that space's origin
  // reads y = 1.6.
  info.poseInReferenceSpace.position.y = height;
  XrSpace space = XR_NULL_HANDLE;
  XR_CHECKED(xrCreateReferenceSpace, session, &info, &space);
  return space;
}

// STAGE has its origin on the floor and is used as it is. LOCAL has its origin near the head's
// starting height, so it is lowered by the assumed eye height.
XrSpace CreateFloorSpace(XrSession session) {
  const auto offered = XR_LISTED(XR_REFERENCE_SPACE_TYPE_VIEW, xrEnumerateReferenceSpaces, session);
  return std::ranges::count(offered, XR_REFERENCE_SPACE_TYPE_STAGE) > 0
             ? CreateSpace(session, XR_REFERENCE_SPACE_TYPE_STAGE)
             : CreateSpace(session, XR_REFERENCE_SPACE_TYPE_LOCAL, -kAssumedEyeHeight);
}

}  // namespace

class OpenXrHeadset::Session {
 public:
  explicit Session(const Xr::Runtime& runtime)
      : runtime(runtime),
        binding(runtime),
        handle(binding.CreateSession(runtime)),
        trackingSpace(CreateFloorSpace(handle.get())),
        headSpace(CreateSpace(handle.get(), XR_REFERENCE_SPACE_TYPE_VIEW)),
        controllers(runtime.GetInstance(), handle.get()),
        display(runtime, handle.get()) {}

  void PollEvents();
  /// Answers the seconds between the last frame's display and this one's.
  float BeginFrame();
  TrackingState Sample() const;
  void EndFrame(const Headset& headset);
  /// Asks the runtime to end a running session and waits, showing nothing, until it has stopped
  /// and been ended, or `kStopTimeLimit` has passed. Throws what the runtime's calls throw.
  void Stop();

  XrSessionState GetState() const { return state; }
  bool IsRunning() const { return isRunning; }
  float GetRefreshRate() const { return refreshRate; }

 private:
  void Enter(XrSessionState newState);
  float ReadRefreshRate() const;

  const Xr::Runtime& runtime;
  // The order of these members matters. The session is made from the binding, and what follows is
  // made from the session; destruction runs the other way, so the context is still there when the
  // session goes.
  Xr::GraphicsBinding binding;
  Xr::Owned<XrSession, xrDestroySession> handle;
  // Plain handles: the runtime destroys a session's spaces along with the session.
  XrSpace trackingSpace;
  XrSpace headSpace;
  Xr::Controllers controllers;
  Xr::StereoDisplay display;

  XrSessionState state = XR_SESSION_STATE_UNKNOWN;
  bool isRunning = false;
  // Filled by `BeginFrame`, then read by `Sample` and `EndFrame`, so that tracking and picture are
  // for the same display time.
  XrFrameState frame{XR_TYPE_FRAME_STATE};
  XrTime lastDisplayTime = 0;  // 0 before the first frame after each start
  float refreshRate = 0.0f;
};

void OpenXrHeadset::Session::PollEvents() {
  while (true) {
    // A new buffer for each poll, because the runtime overwrites `type` with the event's own and
    // expects the buffer type again on the next call.
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    // An empty queue is a success code, not an error. Until it comes the loop goes on, so one call
    // may take the session through several states.
    if (XR_CHECKED(xrPollEvent, runtime.GetInstance(), &event) == XR_EVENT_UNAVAILABLE) return;
    if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
      Enter(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
    } else if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
      Fail("The OpenXR runtime is going away: xrPollEvent gave INSTANCE_LOSS_PENDING");
    }
  }
}

void OpenXrHeadset::Session::Enter(XrSessionState newState) {
  state = newState;
  // The runtime accepts `xrBeginSession` only in the READY state and `xrEndSession` only in
  // STOPPING, so both calls are made right where the state arrives.
  if (state == XR_SESSION_STATE_READY) {
    const XrSessionBeginInfo info{XR_TYPE_SESSION_BEGIN_INFO, nullptr, Xr::kStereo};
    XR_CHECKED(xrBeginSession, handle.get(), &info);
    isRunning = true;
    // A session can stop and start again. Forgetting the last display time keeps the pause between
    // out of the next frame's seconds.
    lastDisplayTime = 0;
  } else if (state == XR_SESSION_STATE_STOPPING) {
    // Cleared before the call, so that a throw does not leave the session marked as running.
    isRunning = false;
    XR_CHECKED(xrEndSession, handle.get());
  } else if (state == XR_SESSION_STATE_EXITING) {
    isRunning = false;
  } else if (state == XR_SESSION_STATE_LOSS_PENDING) {
    isRunning = false;
    Fail("The headset was lost: xrPollEvent gave XR_SESSION_STATE_LOSS_PENDING");
  }
}

float OpenXrHeadset::Session::BeginFrame() {
  const XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO};
  XR_CHECKED(xrWaitFrame, handle.get(), &wait, &frame);
  const XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO};
  XR_CHECKED(xrBeginFrame, handle.get(), &begin);

  const bool isFirst = lastDisplayTime == 0;
  // This has to follow `xrWaitFrame`, since the rate may be worked out from the period that it
  // predicts.
  if (isFirst) refreshRate = ReadRefreshRate();
  // The first frame has none before it, so it counts as one display period. After that, display
  // times of 1,000,000,000 and 1,027,777,778 ns give about 0.028 s: two periods at 72 Hz, so a
  // missed display is counted in.
  const XrDuration elapsed =
      isFirst ? frame.predictedDisplayPeriod : frame.predictedDisplayTime - lastDisplayTime;
  lastDisplayTime = frame.predictedDisplayTime;
  return elapsed * kSecondsPerNanosecond;
}

float OpenXrHeadset::Session::ReadRefreshRate() const {
  float hertz = 0.0f;
  if (runtime.Has(XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME)) {
    XR_CHECKED_EXTENSION(runtime.GetInstance(), xrGetDisplayRefreshRateFB, handle.get(), &hertz);
  }
  // Zero means that the extension is off or gave no rate. The period then decides: 13,888,889 ns
  // is about 0.01389 s, whose inverse rounds to 72. With no period either, the answer stays 0.
  if (hertz > 0.0f || frame.predictedDisplayPeriod <= 0) return hertz;
  return Math::Round(1.0f / (frame.predictedDisplayPeriod * kSecondsPerNanosecond));
}

TrackingState OpenXrHeadset::Session::Sample() const {
  TrackingState sample;
  const XrTime time = frame.predictedDisplayTime;
  // Located for the time when the frame will show, not for now, so that the picture fits where the
  // head is expected to be by then.
  sample.poses[ToInt(TrackedPart::Head)] = Xr::Locate(headSpace, trackingSpace, time);
  controllers.Sample(trackingSpace, time, sample);
  return sample;
}

void OpenXrHeadset::Session::EndFrame(const Headset& headset) {
  for (Side side : kBothSides) {
    if (headset.GetController(side).isConnected)
      controllers.Vibrate(side, headset.GetVibration(side));
  }
  // Before the drawing below, which needs the swapchains that the first call makes.
  display.Apply(headset.settings);
  // If either side says no, the display gets no head, just as when the head is not tracked: the
  // frame still ends, but shows nothing.
  const bool shouldDraw = frame.shouldRender && headset.settings.isRenderingEnabled;
  display.EndFrame(trackingSpace, frame.predictedDisplayTime,
                   shouldDraw ? headset.GetPose(TrackedPart::Head) : std::nullopt);
}

void OpenXrHeadset::Session::Stop() {
  // The runtime refuses an exit request for a session that is not running.
  if (!isRunning) return;
  XR_CHECKED(xrRequestExitSession, handle.get());
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeLimit;
  while (true) {
    // This is where the stop takes effect: the STOPPING event reaches `Enter`, which ends the
    // session and clears `isRunning`. Polling comes before the time check, so a stop that arrives
    // just at the limit still counts.
    PollEvents();
    if (!isRunning) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      Log::Warning(
          "The OpenXR runtime did not stop the session within {} ms of xrRequestExitSession; "
          "destroying it running",
          kStopTimeLimit.count());
      return;
    }
    // A runtime may move the session on only as its frames go by.
    BeginFrame();
    display.EndFrame(trackingSpace, frame.predictedDisplayTime, std::nullopt);
    std::this_thread::sleep_for(kStopPause);
  }
}

OpenXrHeadset::OpenXrHeadset()
    : runtime(std::make_unique<Xr::Runtime>()),
      deviceName(fmt::format("{} ({})", runtime->GetProperties().systemName, kStandaloneFamily)) {}

// The session is declared after the runtime that it refers to, so it is destroyed first.
OpenXrHeadset::~OpenXrHeadset() {
  if (!session) return;
  // An exception that left a destructor would end the program, so a failed stop is logged and the
  // session is destroyed as it stands.
  try {
    session->Stop();
  } catch (const Error& error) {
    Log::Warning("Destroying the headset's session without ending it: {}", error.what());
  }
}

bool OpenXrHeadset::NeedsWindowContext() const { return !runtime->HasEglBinding(); }

void OpenXrHeadset::OpenSession() { session = std::make_unique<Session>(*runtime); }

std::optional<float> OpenXrHeadset::WaitForFrame() {
  // Cleared first, so that a session that is not running does not go on showing the last frame's
  // poses.
  nextState = {};
  session->PollEvents();
  if (!session->IsRunning()) return std::nullopt;
  const float elapsed = session->BeginFrame();
  nextState = session->Sample();
  return elapsed;
}

void OpenXrHeadset::SubmitFrame() { session->EndFrame(*this); }

// Zero until the first frame of an open session has been begun.
float OpenXrHeadset::GetRefreshRate() const { return session ? session->GetRefreshRate() : 0.0f; }

bool OpenXrHeadset::HasFocus() const {
  return session && session->GetState() == XR_SESSION_STATE_FOCUSED;
}

// `WaitForFrame` answers nothing both when the session pauses and when it is over; this tells the
// two apart.
bool OpenXrHeadset::IsExitRequested() const {
  return session && session->GetState() == XR_SESSION_STATE_EXITING;
}

}  // namespace vp
