#pragma once

#include "engine/input/side.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/shell/input/haptics.h"

namespace vp {

struct VPTransform;

/// What the player means to do, whatever the device. Game code asks the static queries, which the
/// one active input component answers; they throw while there is none.
class VPInput : public Component {
 public:
  enum class Intent {
    Grab,
    PrimaryToolAction,
    SecondaryToolAction,
    DataBodyTeleport,
    Lazer,
    SwapPerspective,
    TouchStickOrPad,
    QuickTurnLeft,
    QuickTurnRight,
    VacDirectionOut,
    VacDirectionIn,
    MenuButton,
    Speak,
    SwapTools,
    SlowMo,
    VacDirectionToggle,
    COUNT,
  };
  enum class Hand { left, right };

  struct InputFrame;
  class PlayerHapticsHandler;

  static inline Ref<VPInput> instance;
  static inline bool IsInputPaused = false;

  // While input is paused, these answer as if nothing were touched.
  static bool GetButton(Intent action, Hand hand);
  static bool GetButtonDown(Intent action, Hand hand);
  static bool GetButtonUp(Intent action, Hand hand);
  /// On either hand.
  static bool GetButton(Intent action);
  static bool GetButtonDown(Intent action);
  static bool GetButtonUp(Intent action);
  /// 0..1.
  static float GetTrigger(Hand hand);
  static float GetGripTrigger(Hand hand);
  /// The thumbstick, -1..1 on each axis.
  static Vec2 GetTouchPos(Hand hand);
  /// Whether the thumbstick is held pushed up beyond `threshold`, as a glove that charges asks.
  static bool IsTouchHeldUp(Hand hand, float threshold);
  static Vec2 GetTouchpadVelocity(Hand hand);
  /// Metres a second, in tracking space.
  static Vec3 GetVelocity(Hand hand);
  /// Asks for vibration during this frame.
  static void TriggerHaptic(float strength, Hand hand, HapticsPriority priority);

  // These answer during a pause too.
  /// The velocity that a throw gets.
  static Vec3 GetFinessedVelocity(Hand hand);
  /// Radians a second, in tracking space.
  static Vec3 GetAngularVelocity(Hand hand);
  static Ref<Transform> GetHandTransform(Hand hand);
  static VPTransform GetHeadTransformInTrackingSpace();
  static IHapticsHandler& HapticsHandlerForHand(Hand hand);

  /// What the player's settings have this hand's stick do.
  static bool DoesHandStrafe(Hand hand);
  static bool DoesHandQuickTurn(Hand hand);

  /// Takes over from the active input, whose object is switched off.
  void SetAsInstance();
  void SetOverrideTrackedHandTransforms(Ref<Transform> left, Ref<Transform> right);
  Ref<Transform> GetTrackingSpaceCamera() const { return _trackingSpaceCamera; }

  Ref<Transform> leftHand;
  Ref<Transform> rightHand;

 protected:
  static PlayerHapticsHandler _hapticsHandlers[2];

  void WhenWoken() override;

  /// Runs each time this component becomes the active input.
  virtual void OnSetSingleton() = 0;
  virtual Vec3 Internal_GetVelocity(Hand hand) = 0;
  virtual Vec3 Internal_GetFinessedVelocity(Hand hand) = 0;
  virtual Vec3 Internal_GetAngularVelocity(Hand hand) = 0;
  virtual bool Internal_GetButtonDown(Intent action, Hand hand) = 0;
  virtual bool Internal_GetButtonUp(Intent action, Hand hand) = 0;
  virtual bool Internal_GetButton(Intent action, Hand hand) = 0;
  virtual float Internal_GetTrigger(Hand hand) = 0;
  virtual float Internal_GetGripTrigger(Hand hand) = 0;
  virtual Vec2 Internal_GetTouchPos(Hand hand) = 0;
  virtual bool Internal_IsTouchHeldUp(Hand hand, float threshold) {
    return Internal_GetTouchPos(hand).y > threshold;
  }
  virtual Vec2 Internal_GetTouchpadVelocity(Hand hand) = 0;
  virtual Ref<Transform> Internal_GetHandTransform(Hand hand) = 0;
  virtual VPTransform Internal_GetHeadTransformInTrackingSpace() = 0;
  virtual void Internal_TriggerHaptic(float strength, Hand hand, HapticsPriority priority) = 0;

  Ref<Transform> _trackingSpaceCamera;

 private:
  VP_DESCRIBED(VPInput);
};
VP_ENUM(VPInput::Intent, Grab, PrimaryToolAction, SecondaryToolAction, DataBodyTeleport, Lazer,
        SwapPerspective, TouchStickOrPad, QuickTurnLeft, QuickTurnRight, VacDirectionOut,
        VacDirectionIn, MenuButton, Speak, SwapTools, SlowMo, VacDirectionToggle);
VP_ENUM(VPInput::Hand, left, right);

inline constexpr VPInput::Hand kBothHands[] = {VPInput::Hand::left, VPInput::Hand::right};

constexpr Side SideOf(VPInput::Hand hand) {
  return hand == VPInput::Hand::right ? Side::Right : Side::Left;
}

}  // namespace vp
