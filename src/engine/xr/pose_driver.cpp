/*
 * Moves the objects of all enabled drivers in the frame's input phase, by way of one shared list
 * that a driver joins when enabled and leaves when disabled.
 */
#include "engine/xr/pose_driver.h"

#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/xr/headset.h"

namespace vp {
namespace {

constexpr int kAfterSampling = 1;

std::vector<Ref<PoseDriver>> enabledDrivers;

void FollowAll() {
  for (Ref<PoseDriver> driver : enabledDrivers) driver->Follow();
}

const FrameTask kFollowAll(FramePhase::Input, &FollowAll, kAfterSampling);

}  // namespace

VP_DESCRIBE(PoseDriver, Component) { VP_FIELDS(part); }

void PoseDriver::Follow() {
  if (const auto pose = Headset::Get().GetPose(part)) {
    GetTransform()->SetLocalPose(pose->position, pose->rotation);
  }
}

void PoseDriver::WhenEnabled() {
  enabledDrivers.emplace_back(this);
  // Followed at once, so that the object need not wait for the next input phase.
  Follow();
}

void PoseDriver::WhenDisabled() { std::erase(enabledDrivers, Ref<PoseDriver>(this)); }

}  // namespace vp
