#pragma once

namespace vp {

/// An object that a soft reset of its level puts back. It joins through
/// `VPSceneManager::AddResettable`; the last to join is reset first.
class IResettable {
 public:
  /// When false, the object is no longer reset once a later checkpoint is reached.
  virtual bool ResetIgnoresCheckpoints() const = 0;
  virtual void DoReset() = 0;

 protected:
  ~IResettable() = default;
};

}  // namespace vp
