#pragma once

namespace vp {

/// Something that passes a pulse on to the hand that holds or drives it.
class IHandleTriggeredHapticThing {
 public:
  virtual void HandleTriggeredHapticThing(float intensity) = 0;

 protected:
  ~IHandleTriggeredHapticThing() = default;
};

}  // namespace vp
