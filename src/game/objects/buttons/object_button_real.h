#pragma once

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "game/objects/object/vp_2d_interactable.h"

namespace vp {

class Material;
class MindHandTool;
class Renderer;
class RigidBody;
class VPAudioEvent;

/// The push button. It needs a body and a collider on its own object, and a parent as its housing.
///
/// By default the body is kinematic, and a hand presses it by moving in along its axis. With the
/// physics method, hands really push it against a spring.
class ObjectButtonReal final : public Component, public IVP2DInteractable {
 public:
  using ButtonPressEventHandler = Event<>;

  ButtonPressEventHandler OnButtonPress;
  ButtonPressEventHandler OnButtonRelease;
  /// Holds it down. With the physics method that raises no event.
  bool IsForcingPressed = false;

  bool IsPressed() const { return _pressed; }
  /// An inactive button is grey and stays up. Waking makes it active.
  bool IsButtonActive() const { return _buttonActive; }
  void SetButtonActive(bool active);
  /// Where it rests.
  Vec3 GetStartGlobalPos() const;
  /// A press without a hand; the release follows by itself. Ignored while it is inactive, and
  /// within a few frames of the last.
  void DoPress();
  const std::vector<Ref<Renderer>>& GetRenderers();

  bool RequiresTwoHands() const override { return false; }
  Ref<Transform> GetInteractableTransform() const override { return GetTransform(); }
  VP2DInteractableMode GetMode() const override { return VP2DInteractableMode::Presssable; }
  void On2dPress() override { DoPress(); }
  std::vector<Ref<Collider>> GetColliders() const override { return {_myCollider}; }
  Ref<Component> GetMb() const override { return this; }

  void WhenLoaded() override { _localConstraintAxis = _localConstraintAxis.Normalized(); }

 private:
  VP_DESCRIBED(ObjectButtonReal);

  static constexpr float _rigidity = 2000.0f;

  void WhenWoken() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;

  Vec3 GetPressDirection() const;
  void ConstrainToAxis();
  void SetGlow(Color glow);
  void PlaySound(bool pressed);

  void DoPhysicsUpdate();
  void RestWhileInactive();
  void DriveSpring();
  void PulseHandsNearby();

  void DoNonPhysicsUpdate();
  void UpdateHandLatch(MindHandTool& hand);
  void ChangeButtonNonPhysicsState(bool target, bool forced);
  void StartVisualChange();
  Routine ChangeButtonVisualStateRoutine(bool target);

  bool _useNonPhysicsMethod = true;
  float _pressDistance = 0.0f;
  bool _allowPressWhileGrabbing = false;
  Vec3 _localConstraintAxis;  // inward
  Bounds _fakeCollider;       // hands press within the length of its scaled extents
  Ref<VPAudioEvent> _sfx_Press;
  Ref<VPAudioEvent> _sfx_Release;
  float _hapticPressIntensity = 0.5f;
  Ref<Renderer> mesh;
  Color emmisiveColor = Color::Black();  // the glow while it is down
  Ref<Collider> _ignoreMe;
  float _releaseDistanceFraction = 0.8f;
  int _cooldownFrames = 10;

  bool _buttonActive = true;
  bool _pressed = false;
  Ref<Material> buttonMat;
  Ref<RigidBody> _rigidbody;
  Ref<Collider> _myCollider;
  Vec3 _startLocalPos;
  Quat _startLocalRot;
  Vec3 _lastPosition;
  float distance = 0.0f;
  bool nonPhysPressingLeft = false;
  bool nonPhysPressingRight = false;
  RoutineHandle nonPhysicsChangeButtonStateRoutine;
  bool nonPhysVisualPressedState = false;
  int _lastPressFrame = -1;
  std::optional<std::vector<Ref<Renderer>>> _cachedRenderers;
};

}  // namespace vp
