#pragma once

namespace vp {

/// The clock of spawn delays. Generation outside play steps it with `EditorUpdate`; in play only
/// `GetDeltaTime` is read, which is the frame's scaled time.
class EditorTime {
 public:
  static float GetDeltaTime();
  /// The real time since the last call.
  static void EditorUpdate();
  static void SetActive(bool isActive) { _isActive = isActive; }

 private:
  static inline bool _isActive = false;
  static inline float _mostRecentTimeStamp = 0;  ///< Seconds of real time.
  static inline float _deltaTime = 0;
};

}  // namespace vp
