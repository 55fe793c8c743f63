/*
 * Animates what a vent shows as Zozivo comes and goes: an optional grate that swings between a
 * closed and an open pose, and an optional puddle that grows and shrinks. Occupy and Leave set
 * `occupied` and start both animations, while OpenVent and CloseVent move the grate alone. Each
 * animation is a coroutine kept in a handle, and starting one first stops its predecessor, so that
 * an opening and a closing do not write the same transform together. The closed pose is captured
 * on waking, when the vent also registers under its id, through which RoroRat looks up its hangout
 * vents.
 */
#include "game/chapters/interior/zozivo/rat_vent.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

/// Past this share of an opening the grate is heard; past that of a closing, it shuts audibly.
constexpr float kOpeningSoundAt = 0.1f;
constexpr float kClosingSoundAt = 0.8f;
constexpr float kTestStartDelay = 2.0f;
constexpr float kTestPlayerDistance = 5.0f;
constexpr float kTestHoldSeconds = 4.0f;

}  // namespace

VP_DESCRIBE(RatVent, Component) {
  VP_FIELDS(id, myRoom, movementSpline, moveSpeed, movementOnly, occupied, OnTravel, ventOpening,
            ventOpenPosition, ventOpenRotation, openingCurve, closingCurve, openingSound,
            closingSound, openSpeed, zozivoPuddle, puddleFullScale, testModeEnabled);
  VP_OPERATIONS(Occupy, Leave, Travel, OpenVent, CloseVent);
}

void RatVent::WhenWoken() {
  if (ventOpening) {
    // The grate has to stand closed in the scene, as its pose on waking becomes the closed one. An
    // offset of (0, 0.5, 0) on a grate at (1, 0, 0) gives an open position of (1, 0.5, 0). The
    // open rotation gets no such sum: it is used as a local angle as it stands.
    ventStartPosition = ventOpening->GetLocalPosition();
    ventStartRotation = ventOpening->GetLocalEuler();
    ventOpenPosition += ventStartPosition;
  }
  VPDirectory::Register(id, this);
}

void RatVent::WhenStarted() {
  if (testModeEnabled) Runner::AddThread(C_TestLoop(), this);
}

void RatVent::WhenDestroyed() { VPDirectory::Deregister(id, this); }

Vec3 RatVent::EndPoint() const { return movementSpline->GetPoint(0.0f); }

void RatVent::Occupy() {
  // RoroRat calls this during the slide outwards and again on arrival; without this return the
  // second call would swing the grate again from its closed pose.
  if (occupied) return;
  occupied = true;
  StartGrate(true);
  StartPuddle(true);
}

void RatVent::Leave() {
  occupied = false;
  StartGrate(false);
  StartPuddle(false);
}

void RatVent::Travel() { OnTravel.Raise(); }

void RatVent::OpenVent() { StartGrate(true); }

void RatVent::CloseVent() { StartGrate(false); }

void RatVent::StartGrate(bool open) {
  if (!ventOpening) return;
  grateRoutine.StopIfActive();
  grateRoutine = Runner::AddThread(C_SwingGrate(open), this);
}

Routine RatVent::C_SwingGrate(bool open) {
  const Vec3 fromPosition = open ? ventStartPosition : ventOpenPosition;
  const Vec3 toPosition = open ? ventOpenPosition : ventStartPosition;
  const Vec3 fromRotation = open ? ventStartRotation : ventOpenRotation;
  const Vec3 toRotation = open ? ventOpenRotation : ventStartRotation;
  const Curve& curve = open ? openingCurve : closingCurve;
  const float soundAt = open ? kOpeningSoundAt : kClosingSoundAt;
  const Ref<VPAudioEvent> sound = open ? openingSound : closingSound;
  bool soundPlayed = false;
  // openSpeed is a duration, so it must not be zero: with 2, half a second brings t to 0.25.
  for (float t = 0.0f; t < 1.0f; t += Time::Delta() / openSpeed) {
    // The easing comes before the curve: t = 0.5 gives 0.125, which a linear curve passes on
    // unchanged.
    const float shape = curve.Evaluate(Easing::easeInCubic(0.0f, 1.0f, t));
    ventOpening->SetLocalPosition(Lerp(fromPosition, toPosition, shape));
    ventOpening->SetLocalEuler(Lerp(fromRotation, toRotation, shape));
    // Compared with t, the share of the time, not with the eased movement: a closing of one second
    // sounds just after 0.8 s, when a linear curve has the grate about halfway (0.512).
    if (!soundPlayed && t > soundAt) {
      soundPlayed = true;
      if (sound) sound->PlayEvent(GetTransform());
    }
    co_yield Wait::NextFrame();
  }
  // The loop ends before drawing t = 1, so the exact end pose is set here.
  ventOpening->SetLocalPosition(toPosition);
  ventOpening->SetLocalEuler(toRotation);
}

bool RatVent::HasPuddle() const {
  if (zozivoPuddle) return true;
  Log::Info("Ratvent {} has no puddle assigned to it, so it won't animate a Zozivo puddle",
            GetSceneObject()->GetName());
  return false;
}

void RatVent::StartPuddle(bool grow) {
  if (!HasPuddle()) return;
  puddleRoutine.StopIfActive();
  puddleRoutine = Runner::AddThread(grow ? C_GrowPuddle() : C_ShrinkPuddle(), this);
}

Routine RatVent::C_GrowPuddle() {
  const Ref<Transform> puddle = zozivoPuddle->GetTransform();
  // Read before the activation below, since the old scale counts only if the puddle was showing:
  // one caught shrinking at 0.3 grows on from 0.3, a hidden one from zero.
  const Vec3 start = zozivoPuddle->IsActiveSelf() ? puddle->GetLocalScale() : Vec3::Zero();
  zozivoPuddle->SetActive(true);
  for (float elapsed = 0.0f; elapsed < kPuddleSeconds; elapsed += Time::Delta()) {
    const float shape = Easing::easeOutCubic(0.0f, 1.0f, elapsed / kPuddleSeconds);
    puddle->SetLocalScale(Lerp(start, puddleFullScale, shape));
    co_yield Wait::NextFrame();
  }
}

Routine RatVent::C_ShrinkPuddle() {
  const Ref<Transform> puddle = zozivoPuddle->GetTransform();
  const Vec3 start = puddle->GetLocalScale();
  for (float elapsed = 0.0f; elapsed < kPuddleSeconds; elapsed += Time::Delta()) {
    const float shape = Easing::easeInCubic(0.0f, 1.0f, elapsed / kPuddleSeconds);
    puddle->SetLocalScale(Lerp(start, Vec3::Zero(), shape));
    co_yield Wait::NextFrame();
  }
  // Being inactive is what makes the next growth start from zero.
  zozivoPuddle->SetActive(false);
}

Routine RatVent::C_TestLoop() {
  co_yield Runner::SafeWaitForSeconds(kTestStartDelay, this);
  while (true) {
    const Ref<Transform> body = VPCameraAccess::Get().GetDataBodyHeadTransform();
    if (body && Distance(body->GetPosition(), EndPoint()) < kTestPlayerDistance) {
      Log::Error("RATVENT TEST MODE IS ON. THIS IS NOT SUPPOSED TO HAPPEN IN PRODUCTION");
      StartGrate(true);
      co_yield grateRoutine;
      co_yield Runner::SafeWaitForSeconds(kTestHoldSeconds, this);
      StartGrate(false);
      co_yield grateRoutine;
      co_yield Runner::SafeWaitForSeconds(kTestHoldSeconds, this);
    }
    // Reached on every pass, so that the loop gives the frame back even while the player is far
    // away.
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
