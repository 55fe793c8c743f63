/*
 * Plays a teleport as one routine: a pause, a half in which the mesh pivot spins faster and
 * shrinks, an instant jump of the root while the pivot's object is inactive, and a half that
 * mirrors the first. Both halves share one spin speed and the scale read at the start, so the
 * second slows down what the first sped up.
 */
#include "game/npc/locomotion/teleport_helper.h"

#include "engine/scene/prelude.h"

namespace vp::TeleportHelper {
namespace {

constexpr float kPause = 0.05f;  // seconds before, between and after the two halves
constexpr float kHalfDuration = 0.3f;
constexpr float kStartSpin = 720.0f;  // degrees a second
constexpr float kSpinAcceleration = 2880.0f;
constexpr float kSmallestScale = 0.5f;

Routine Pause() {
  // The time is taken off after each yield, so even a frame longer than the pause costs one yield.
  for (float left = kPause; left > 0.0f; left -= Time::Delta()) co_yield Wait::NextFrame();
}

}  // namespace

Routine Teleport(Ref<Transform> root, Ref<Transform> meshPivot, Vec3 targetPos,
                 OnTeleportEvent onStartDisappear, OnTeleportEvent onStartAppear,
                 std::function<void(float)> onTeleportProgress) {
  const Vec3 fullScale = meshPivot->GetLocalScale();
  float spinSpeed = kStartSpin;
  const auto report = [&](float progress) {
    if (onTeleportProgress) onTeleportProgress(progress);
  };
  const auto whirl = [&](float acceleration, float scale) {
    // The speed climbs from 720 to about 720 + 2880 * 0.3 = 1584 degrees a second, then falls back
    // to about 720 in the second half.
    spinSpeed = Math::Max(spinSpeed + acceleration * Time::Delta(), 0.0f);
    meshPivot->Rotate(Quat::AngleAxis(spinSpeed * Time::Delta(), root->GetUp()));
    meshPivot->SetLocalScale(fullScale * scale);
  };

  co_yield Pause();
  if (onStartDisappear) onStartDisappear(root->GetPosition(), kHalfDuration);
  for (float t = 0.0f; t < 1.0f;) {
    t += Time::Delta() / kHalfDuration;
    whirl(kSpinAcceleration, Math::Lerp(1.0f, kSmallestScale, t * t));
    report(t);
    co_yield Wait::NextFrame();
  }

  // Progress restarts for the second half, so a listener sees two runs from 0 and not one.
  report(0.0f);
  meshPivot->GetSceneObject()->SetActive(false);
  root->SetPosition(targetPos);
  co_yield Pause();

  meshPivot->GetSceneObject()->SetActive(true);
  if (onStartAppear) onStartAppear(targetPos, kHalfDuration);
  for (float t = 0.0f; t < 1.0f;) {
    t += Time::Delta() / kHalfDuration;
    whirl(-kSpinAcceleration, Math::Lerp(kSmallestScale, 1.0f, t * t));
    report(t);
    co_yield Wait::NextFrame();
  }
  report(1.0f);
  // The last step of the loop can carry t past 1, so the exact scale is put back here.
  meshPivot->SetLocalScale(fullScale);
  co_yield Pause();
}

}  // namespace vp::TeleportHelper
