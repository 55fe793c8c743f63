#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The game's clock: pause-friendly time, the global pause, the game's own time scale and the phase
/// of the frame. It lives in the base scene, and its hooks run before all other behaviour.
class VPTimeInfo final : public Component {
 public:
  enum class FramePhases { Update, FixedUpdate, LateUpdate };

  /// Empty before the base scene wakes and once the application quits.
  static inline Ref<VPTimeInfo> I;
  /// The phase that began last.
  static inline FramePhases CurrentFramePhase = FramePhases::Update;
  /// The system's millisecond count when the application began to quit.
  static inline int ticksOnLastQuit = 0;

  uint32_t NumUpdates = 0;
  uint32_t NumFixedUpdates = 0;
  /// The index of this physics step within its frame; -1 outside physics steps.
  int FixedUpdateIteration = -1;
  /// Scaled seconds that stand still under the pause menu and the global pause: the story's clock.
  float PauseFriendlyTime = 0.0f;

  /// `PauseFriendlyTime`; 0 without the service.
  static float Now() { return I ? I->PauseFriendlyTime : 0.0f; }
  /// Tear-down code skips its clean-up when this is true, as it also is before the service wakes.
  static bool HasApplicationQuit() { return !I || I->hasApplicationQuit; }
  static bool IsPhysicsFrame() { return CurrentFramePhase == FramePhases::FixedUpdate; }

  static bool IsGlobalPaused() { return _isGlobalPaused; }
  /// Stops scaled time, or lets it run again at the game's time scale.
  static void SetGlobalPause(bool isPaused);

  static float GetTimeScale() { return _timeScale; }
  /// Under the global pause, takes effect when the pause ends.
  static void SetTimeScale(float timeScale);
  void SetDebugTimescale(float timescale);
  float GetDebugTimescale() const { return debugOverrideTimescale; }

 private:
  VP_DESCRIBED(VPTimeInfo);

  void WhenWoken() override;
  void EveryPhysicsStep() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void WhenQuitting() override;

  static inline bool _isGlobalPaused = false;
  static inline float _timeScale = 1.0f;

  float lastFrameTime = 0.0f;
  float debugOverrideTimescale = 1.0f;
  bool hasApplicationQuit = false;
};
VP_ENUM(VPTimeInfo::FramePhases, Update, FixedUpdate, LateUpdate);

}  // namespace vp
