/*
 * Turns engine callbacks into log lines. The collision and lifetime loggers each own a channel,
 * which first chooses its handle and then decides for every message whether it reaches the
 * console. The controller-hit and pose printers bypass channels and log directly. The pose printer
 * works from a routine started with the component, not from a callback for each event.
 */
#include "game/devtools/debug/debug_loggers.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "engine/xr/pose_driver.h"
#include "game/core/scene/hierarchy_helpers.h"

namespace vp {

VP_DESCRIBE(DebugLogChannel) {
  VP_FIELDS(shouldPrintToConsole, shouldWrenLog, wrenChannelObjectOverride,
            wrenChannelStringOverride);
}
VP_DESCRIBE(CollisionDebugLogger, Component) {
  VP_FIELDS(channel, numParentNamesToShow, logCollisions, logTriggers, logTriggerExits);
}
VP_DESCRIBE(EnableDisableLogger, Component) { VP_FIELDS(channel); }
VP_DESCRIBE(CharacterColliderHitDebug, Component) {}
VP_DESCRIBE(DebugTrackedPoseDriverPrinter, Component) { VP_FIELDS(_driver); }

namespace {

constexpr float kPrintInterval = 1.0f;
constexpr float kDeviceOriginDelay = 10.0f;
constexpr float kFloorOriginDelay = 15.0f;
// The tracking origin that the printer reports: the headset's own.
constexpr int kOriginMode = 0;

}  // namespace

void DebugLogChannel::Choose(const Object& owner) {
  if (wrenChannelObjectOverride) {
    wHandle = WrenChannelHandle(*wrenChannelObjectOverride);
  } else if (!wrenChannelStringOverride.empty()) {
    wHandle = WrenChannelHandle(wrenChannelStringOverride);
  } else {
    wHandle = WrenChannelHandle(owner);
  }
  // CollisionDebugLogger checks this flag before reporting, so it is set only once a handle has
  // been chosen.
  isInitialized = true;
}

void DebugLogChannel::Write(const std::string& text) const {
  // A channel's recording is compiled out of the game, so a logger that writes to one is silent.
  if (shouldWrenLog) return;
  // Reached only when the recorder flag is off, so a logger with both flags on prints nothing.
  if (shouldPrintToConsole) Log::Info("{}", text);
}

void CollisionDebugLogger::WhenStarted() { channel.Choose(*this); }

void CollisionDebugLogger::Report(const std::string& self, const char* eventName,
                                  const Collider& other) const {
  // Contacts can arrive before WhenStarted has chosen the channel; those are dropped.
  if (!channel.isInitialized) return;
  channel.Write(fmt::format(
      "CollisionDebugLogger: at t = {0:.3f} {1} fired {2} with {3} of type {4}", Time::Now(), self,
      eventName, ZoExtensions::GetHierarchyAsString(*other.GetSceneObject(), numParentNamesToShow),
      other.GetClassName()));
}

void CollisionDebugLogger::WhenCollisionEntered(const Collision& collision) {
  // A collision may carry no collider, and Report needs one to name the other object.
  if (!logCollisions || !collision.collider) return;
  Report(ZoExtensions::GetHierarchyAsString(*GetSceneObject(), numParentNamesToShow),
         "WhenCollisionEntered", *collision.collider);
}

void CollisionDebugLogger::WhenTriggerEntered(Collider& other) {
  if (logTriggers) Report(GetName(), "WhenCollisionEntered", other);
}

void CollisionDebugLogger::WhenTriggerExited(Collider& other) {
  if (logTriggerExits) Report(GetName(), "WhenCollisionExited", other);
}

void EnableDisableLogger::Report(const char* eventName) const {
  channel.Write(fmt::format("{0}: at t = {1:.3f} {2} fired {3}", "EnableDisableLogger", Time::Now(),
                            GetName(), eventName));
}

void EnableDisableLogger::WhenWoken() {
  // The channel is chosen before the first report. Unlike the collision logger, this Report does
  // not check for initialization, so it relies on waking coming first.
  channel.Choose(*this);
  Report("WhenWoken");
}
void EnableDisableLogger::WhenEnabled() { Report("WhenEnabled"); }
void EnableDisableLogger::WhenStarted() { Report("WhenStarted"); }
void EnableDisableLogger::WhenDisabled() { Report("WhenDisabled"); }
void EnableDisableLogger::WhenDestroyed() { Report("WhenDestroyed"); }

void CharacterColliderHitDebug::WhenControllerHit(const ControllerHit& hit) {
  Log::Info("CharacterColliderHit: {0}", ZoExtensions::GetNameSafe(hit.collider));
}

void DebugTrackedPoseDriverPrinter::WhenStarted() { StartRoutine(C_Print()); }

Routine DebugTrackedPoseDriverPrinter::C_Print() {
  // Runs without an end, and the wait at the bottom hands control back to the engine on each pass;
  // without it the loop would never return. The first line is printed before any wait, then one
  // follows about every second. The driver is used unchecked, so it must be set.
  while (true) {
    const Vec3 local = _driver->GetTransform()->GetLocalPosition();
    // The mode is a constant, so only the position varies between lines.
    Log::Info("OriginMode: {0} -- LocalPos: {1}", kOriginMode,
              fmt::format("({}, {}, {})", local.x, local.y, local.z));
    co_yield Wait::Seconds(kPrintInterval);
  }
}

Routine DebugTrackedPoseDriverPrinter::C_SwitchOrigins() {
  // The headset keeps one tracking origin in this system, so the switches only log.
  co_yield Wait::Seconds(kDeviceOriginDelay);
  Log::Info("Setting Device");
  // The delays add up: the first message comes 10 seconds after the routine starts and the second
  // 15 seconds later, at about 25.
  co_yield Wait::Seconds(kFloorOriginDelay);
  Log::Info("Setting Floor");
}

}  // namespace vp
