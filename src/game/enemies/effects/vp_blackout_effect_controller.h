#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"

namespace vp {

class EnvironmentProperties;

/// Drains the colour out of the world outside: a blackout fades the outside environment to black
/// and white and back. Story code reaches the one controller through the static operations, which
/// do nothing until a controller has woken. Besides single blackouts it can run random ones that
/// come and go by themselves; a component that takes exclusive control keeps those from switching.
class VPBlackoutEffectController final : public Component, public DialogueActionDefiner {
 public:
  static const VPCustomDialogueActionHandle cda_StartBlackout;
  static const VPCustomDialogueActionHandle cda_EndBlackout;
  /// Where the effect stands on the room manager's post-process stack.
  static constexpr int POST_PROCESS_ORDER = 100;

  static void StartBlackout();
  static void EndBlackout();
  static void InstantEndBlackout();
  /// With blackouts of 5 to 10 s, 100 to 200 s apart.
  static void StartRandomBlackouts();
  /// Both ranges in seconds, both ends included.
  static void StartRandomBlackouts(Vec2 durationRange, Vec2 cooldownRange);
  /// A blackout in progress is not ended.
  static void EndRandomBlackouts();
  /// Ends the random ones and the present one at once; the scene change calls it.
  static void ClearBlackouts();
  /// While held, the random timetable goes on but neither starts nor ends a blackout. Handing it
  /// back restarts the timetable from a full cooldown.
  static void TakeExclusiveControl(bool isUnderControl);
  static bool IsInBlackout();

  /// For the room manager: the outside set takes the present black-and-white amount.
  void PostProcess(EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps);
  float GetCurrentBW() const { return _currentBW; }

 private:
  VP_DESCRIBED(VPBlackoutEffectController);

  static inline Ref<VPBlackoutEffectController> _instance;
  static inline bool _isInitialized = false;

  void WhenWoken() override;
  void WhenDestroyed() override;

  void _StartBlackout();
  void _EndBlackout();
  void _InstantEndBlackout();
  void _StartRandomBlackouts();
  void _EndRandomBlackouts();
  void dga_StartBlackout(const VPDialogueAction&) { StartBlackout(); }
  void dga_EndBlackout(const VPDialogueAction&) { EndBlackout(); }
  void RegisterDialogActions();
  void DeregisterDialogActions();
  void AddToStack();
  void RemoveFromStack();

  Routine C_FadeIn();
  Routine C_FadeOut();
  Routine C_HoldAFrame();
  Routine C_RandomBlackouts();

  Vec2 _randomBlackoutDurationRange{5.0f, 15.0f};  // seconds
  Vec2 _randomBlackoutCooldown{200.0f, 300.0f};    // seconds
  float _startBlackoutDuration = 1.0f;             // seconds from none to full
  float _endBlackoutDuration = 1.0f;               // seconds from full to none

  bool _isInBlackout = false;
  RoutineHandle _blackoutRoutine;
  RoutineHandle _randomBlackoutsRoutine;
  float _currentBW = 0.0f;  // 0..1
  bool _isUnderExternalControl = false;
  DgActionSubscriptionGroup _dialogueSubscriptions;
  bool _isActionsRegistered = false;
};

}  // namespace vp
