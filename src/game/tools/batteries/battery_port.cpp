/*
 * Seats a battery in a port. Connect claims the port at once, then either poses the battery
 * directly or starts Insert, which turns and slides it over several frames. Both ways end by
 * registering it with the BatteryManager. The battery field is also the claim that keeps a running
 * Insert going.
 */
#include "game/tools/batteries/battery_port.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_manager.h"

namespace vp {

VP_DESCRIBE(BatteryPort, Component) { VP_FIELDS(targetPosition); }

VP_DESCRIBE(BatteryTerminal, Component) {
  VP_FIELDS(attachBarBounds, clampSetupAttachPoint, battery, hot);
}

namespace {
constexpr float kInsertRate = 5.0f;  // of each of the two moves, a second
}

void BatteryPort::Connect(Battery& b, bool initialSetup) {
  occupied = true;
  battery = b;
  b.port = this;

  const Vec3 up = GetTransform()->GetUp();
  if (!initialSetup) {
    const bool isUpsideDown = Dot(b.GetTransform()->GetUp(), up) <= 0.0f;
    // SetDirection is called again only if the battery now sits the other way up than before;
    // set-up keeps the stored flip.
    if (std::exchange(b.flipped, isUpsideDown) != isUpsideDown) {
      b.SetDirection(b.linkDirection, true);
    }
  }
  targetRotation = Quat::LookRotation(GetTransform()->GetForward(), b.flipped ? -up : up);
  if (!initialSetup) {
    GlobalCoroutineContainer::AddThread(Insert(b), this);
    return;
  }
  b.GetTransform()->SetPose(targetPosition->GetPosition(), targetRotation);
  BatteryManager::instance->Connect(b, true);
  b.OnFullyPluggedIn(true);
}

void BatteryPort::Vacate() {
  occupied = false;
  battery = nullptr;
}

Routine BatteryPort::Insert(Ref<Battery> b) {
  const Ref<Transform> moved = b->GetTransform();
  const Quat startRotation = moved->GetRotation();
  // At 5 a second, the turn takes about 0.2 seconds, and so does the slide. Vacate, or another
  // battery claiming the port, ends either loop early, and the check after them then skips the
  // connection.
  for (float t = 0.0f; t < 1.0f && battery == b;) {
    t += kInsertRate * Time::Delta();
    moved->SetRotation(Slerp(startRotation, targetRotation, t));
    co_yield Wait::NextFrame();
  }
  const Vec3 start = moved->GetPosition();
  for (float t = 0.0f; t < 1.0f && battery == b;) {
    t += kInsertRate * Time::Delta();
    moved->SetPosition(Lerp(start, targetPosition->GetPosition(), t));
    co_yield Wait::NextFrame();
  }
  if (battery != b) co_return;
  BatteryManager::instance->Connect(*b, false);
  b->OnFullyPluggedIn(false);
}

}  // namespace vp
