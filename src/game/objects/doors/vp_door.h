#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class NavObstacle;
class VPAudioEvent;
class VPPortal;

/// The base of doors that have an open amount, from 0 to 1. It keeps the lock, the occupants of its
/// triggers and the portal in the doorway; a derived class poses the leaves.
class VPDoor : public Component {
 public:
  Ref<VPPortal> ConnectedPortal;
  Curve StateChangeCurve;            ///< Must end at 1.
  float StateChangeDuration = 0.0f;  ///< Seconds of a full movement.
  /// It opens for what enters its triggers, and closes soon after they are empty.
  bool TriggerControlsState = false;
  /// Its object is active only while a locked door closes.
  Ref<Collider> ClosingLockBlocker;
  /// Its object is active while the door is locked.
  Ref<NavObstacle> LockedNavMeshObstacle;
  Ref<VPAudioEvent> OpenAudio;
  Ref<VPAudioEvent> CloseAudio;

  float GetOpenAmount() const { return openAmt; }
  bool IsOpen() const { return openAmt > 0.0f; }
  bool IsFullyOpen() const;
  bool IsChangingState() const { return currStateChangeRoutine.IsActive(); }
  bool IsLocked() const { return isLocked; }
  /// Locking closes it, occupied or not. A locked door still obeys `OpenIfNeeded`.
  void SetLocked(bool locked);

  /// Both turn round a movement that goes the other way.
  void OpenIfNeeded();
  void CloseIfNeeded();
  /// Calls no hook, and does not stop a movement under way.
  void SetDoorStateImmediately(bool open, bool withSound);
  void PlaySound(bool open);

 protected:
  VPDoor() = default;

  // Overrides of all these call the base first.
  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void EveryFrame() override;
  virtual void OnLockedChanged() {}
  virtual void OnStateChangeStart(bool /*open*/) {}
  /// Not for a movement that was turned round.
  virtual void OnStateChangeComplete(bool /*open*/) {}
  virtual bool OpensForCollider(Collider& /*collider*/) { return true; }
  virtual void SetOpenAmount(float amount);

  std::vector<Ref<Collider>> occupants;
  bool isLocked = false;
  float openAmt = 0.0f;
  bool stateChangeTargetOpen = false;  ///< Of the running or the last movement.

 private:
  VP_DESCRIBED(VPDoor);

  Routine ChangeDoorState(bool open);
  void ShowBlocker(bool show);

  RoutineHandle currStateChangeRoutine;
  float noOccupantTimer = 0.0f;
};

}  // namespace vp
