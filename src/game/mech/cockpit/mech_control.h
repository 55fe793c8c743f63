#pragma once

#include <optional>

#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

/// A control of the cockpit, as `MechControlCenter` sees it.
class IMechControl {
 public:
  /// The control comes out for the player, or is let go of and stowed.
  virtual void OnControlAreaEnter() = 0;
  virtual void OnControlAreaExit() = 0;
  virtual bool IsLocked() const = 0;
  virtual void SetLocked(bool locked) = 0;
  /// The control is locked while this is forbidden.
  virtual std::optional<VPRestrictableAbility> GetLinkedAbility() const = 0;

 protected:
  ~IMechControl() = default;
};

}  // namespace vp
