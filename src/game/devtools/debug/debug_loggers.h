#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/core/collections/change_checker.h"
#include "game/core/logging/wren_channel_handle.h"

namespace vp {

class PoseDriver;

/// Where a logger writes: the console, or a channel of the debug recorder, which the shipped game
/// compiles out.
struct DebugLogChannel {
  bool shouldPrintToConsole = true;
  bool shouldWrenLog = false;
  Ref<Object> wrenChannelObjectOverride;
  std::string wrenChannelStringOverride;
  WrenChannelHandle wHandle;
  bool isInitialized = false;

  /// The override object's channel, else the named one, else the owner's.
  void Choose(const Object& owner);
  void Write(const std::string& text) const;

  VP_DESCRIBED(DebugLogChannel);
};

/// Prints the contacts of its object.
class CollisionDebugLogger final : public Component {
 private:
  VP_DESCRIBED(CollisionDebugLogger);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void Report(const std::string& self, const char* eventName, const Collider& other) const;

  DebugLogChannel channel;
  int numParentNamesToShow = 1;
  bool logCollisions = true;
  bool logTriggers = true;
  bool logTriggerExits = false;
};

/// Prints the life of its object: wake, enable, start, disable, destroy.
class EnableDisableLogger final : public Component {
 private:
  VP_DESCRIBED(EnableDisableLogger);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void Report(const char* eventName) const;

  DebugLogChannel channel;
};

/// Prints what its character controller runs into.
class CharacterColliderHitDebug final : public Component {
 private:
  VP_DESCRIBED(CharacterColliderHitDebug);

  void WhenControllerHit(const ControllerHit& hit) override;
};

/// Prints the tracked head's pose each second.
class DebugTrackedPoseDriverPrinter final : public Component {
 public:
  /// Switches the tracking origin to the device and then to the floor; nothing starts it.
  Routine C_SwitchOrigins();

 private:
  VP_DESCRIBED(DebugTrackedPoseDriverPrinter);

  void WhenStarted() override;
  Routine C_Print();

  Ref<PoseDriver> _driver;
};

/// Tells when a flag changes.
class BoolChangeChecker final : public PrimitiveChangeChecker<bool> {
 public:
  using PrimitiveChangeChecker<bool>::PrimitiveChangeChecker;
};

}  // namespace vp
