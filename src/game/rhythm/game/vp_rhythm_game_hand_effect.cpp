/*
 * Measures how a tracked point on the hand moves from frame to frame. TrackThisFrame moves the
 * path on by one step, remembers the last real movement and puts a speed into a ring, which
 * AverageRecentVelocity averages. Enabling or re-parenting the tracker restarts the path at the
 * current position, but keeps the recorded speeds and direction.
 */
#include "game/rhythm/game/vp_rhythm_game_hand_effect.h"

#include <numeric>

#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/frame_time.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameHandEffect, Component) {
  VP_FIELDS(_isLeftHand, _velocityTrackPoint, _particleSystem, _numberOfSamplesToTrackForAverage);
  VP_READOUT("averageSpeed", self.AverageRecentVelocity());
}

float VPRhythmGameHandEffect::AverageRecentVelocity() const {
  // Avoids dividing zero by zero before the first sample. While the ring fills, only the samples
  // present are averaged.
  if (_velocityOverLastFrame.empty()) return 0.0f;
  const float sum =
      std::accumulate(_velocityOverLastFrame.begin(), _velocityOverLastFrame.end(), 0.0f);
  return sum / static_cast<float>(_velocityOverLastFrame.size());
}

void VPRhythmGameHandEffect::WhenWoken() {
  _velocityOverLastFrame.reserve(Math::Max(_numberOfSamplesToTrackForAverage, 1));
}

// A tracker that is switched on or mounted on a hand does not count the jump as a swing.
void VPRhythmGameHandEffect::WhenEnabled() { StartPathHere(); }

void VPRhythmGameHandEffect::WhenParentChanged() { StartPathHere(); }

void VPRhythmGameHandEffect::StartPathHere() {
  _positionLastFrame = _velocityTrackPoint->GetPosition();
  positionBeforeThisFrame = _positionLastFrame;
}

float VPRhythmGameHandEffect::GetReach() const {
  const Ref<Collider> collider = GetSceneObject()->FindComponent<Collider>();
  if (!collider || !collider->IsEnabled()) return 0.0f;
  const Vec3 half = collider->GetBounds().extents;
  // The smallest half-size is used, so half-sizes of 0.1, 0.06 and 0.15 give a reach of 0.06. A
  // missing or disabled collider gives 0.
  return Math::Min(half.x, Math::Min(half.y, half.z));
}

void VPRhythmGameHandEffect::TrackThisFrame() {
  // A second pass in the same frame would shrink the path to a point and add an extra speed
  // sample.
  if (trackedFrame == Time::FrameCount()) return;
  trackedFrame = Time::FrameCount();
  positionBeforeThisFrame = _positionLastFrame;
  const Vec3 position = _velocityTrackPoint->GetPosition();
  const Vec3 moved = position - _positionLastFrame;
  // A frame without movement keeps the earlier direction, so the swing direction does not fall to
  // zero.
  if (moved != Vec3::Zero()) _directionLastFrame = moved;
  const float speed = _directionLastFrame.Length() / ZoUtil::GetNonZeroDeltaTime();
  const auto samples = static_cast<size_t>(Math::Max(_numberOfSamplesToTrackForAverage, 1));
  if (_velocityOverLastFrame.size() < samples) {
    _velocityOverLastFrame.push_back(speed);
  } else {
    // With 5 samples, the index is back at 0 after the fifth push, so the sixth speed replaces the
    // oldest.
    _velocityOverLastFrame[nextSample % samples] = speed;
  }
  nextSample = (nextSample + 1) % samples;
  _positionLastFrame = position;
}

}  // namespace vp
