#pragma once

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/routine.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class VPHeadsetManager;
class VPSceneRoot;
class VPSpawnPoint;

/// When a headset loads the scene that it holds.
enum class HeadsetLoadType {
  Init = 0,    ///< When it is set up.
  OnGrab = 1,  ///< When a grabber first takes hold of it.
  Custom = 2,  ///< Only when a caller asks.
};
VP_ENUM(HeadsetLoadType, Init, OnGrab, Custom);

/// A grabbable headset that holds a whole nested scene. Brought to the face, it snaps on: the
/// nested scene's root comes on, the player goes to that scene's spawn, and the scene the player
/// came from goes off. `VPHeadsetManager` keeps the worn ones and takes them off again.
class VPHeadset final : public VPObjectBehavior {
 public:
  /// Seconds left lying away from the reset pose before the drift home begins, and before the jump
  /// home.
  static constexpr float RETURN_HOME_SOFT_TIMEOUT_SECONDS = 5.0f;
  static constexpr float RETURN_HOME_HARD_TIMEOUT_SECONDS = 15.0f;

  /// True from the first step of any headset's attach routine until its swap (or its action) is
  /// done. No held headset snaps and no removal by hand begins meanwhile.
  static inline bool HeadsetAttachingToFace = false;

  /// Raised when an action headset reaches the face.
  Event<> HeadsetAttachAction;
  /// The scene that the player returns to when this headset comes off.
  VPScene returnScene;
  /// Pause-friendly time when it last came off.
  float TimeAtRemoval = -Math::kInfinity;

  /// Stores the reset pose on every call; the rest runs once.
  void Initialize();
  /// The present local pose becomes the reset pose.
  void CalibrateResetPosition();
  void StartSceneLoad();
  /// Starts the attach routine, without an owner, unless one runs for this headset.
  void AttachToFace(bool otherFishEye);
  /// The attach routine, without the other fish-eye, run inside the caller's routine.
  Routine ForceAttachToFace();
  void SwapToTargetScene();
  void SwapToStartScene();
  void UnloadScene();
  void OnSceneLoaded();
  /// Glitches leave a headset alone.
  void DisableByGlitch() {}
  /// For trying a nested scene on its own: puts the headset on after half a second.
  Routine PutOnIfInTestMode();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;

  /// Whether it snaps on at `distance` metres from the head. On a drop, a hand moving toward the
  /// face reaches further.
  bool ShouldSnapToFace(float distance, bool onDrop, VPInput::Hand hand) const;
  /// Whether it would go on now if it were at the face: its scene is there, or it needs none, and
  /// it was not just taken off.
  bool IsReadyToWear() const;

  const VPScene& GetTargetScene() const { return TargetScene; }
  void SetTargetScene(const VPScene& scene) { TargetScene = scene; }
  HeadsetLoadType GetLoadType() const { return loadType; }
  bool IsActionHeadset() const { return _actionHeadset; }
  bool IsSceneLoaded() const;
  bool IsInitialized() const { return isInitialized; }
  static Ref<VPHeadsetManager> GetHeadsetManager();
  /// Before the camera's offset from the player.
  static Vec3 GetPlayerHeadPos();
  static Vec3 GetPlayerHeadForward();
  Ref<VPSceneRoot> GetTargetSceneRoot() const;
  Ref<VPSceneRoot> GetReturnSceneRoot() const;
  static Vec3 GetMidAttachPoint();
  static Vec3 GetFinalAttachPoint() { return GetPlayerHeadPos(); }
  bool IsBeingWorn() const;
  bool IsBeingGrabbed() const;
  /// Compares the local position alone.
  bool IsNotAtStartingPositionRotation() const;
  /// Metres, by the player's scale.
  static float GetNormalizedHeadsetTriggerDistance();
  bool IsAttaching() const;
  Ref<VPSpawnPoint> GetReturnWorldSpawnPoint() const { return _returnWorldSpawnPoint; }
  Ref<VPSpawnPoint> GetReturnInteriorSpawnPoint() const { return _returnInteriorSpawnPoint; }

 private:
  VP_DESCRIBED(VPHeadset);

  void WhenStarted() override;
  void EveryFrame() override;

  static Routine C_Attach(Ref<VPHeadset> headset, bool otherFishEye);
  void TickReturnHome();
  void TickEyeFlicker();

  VPScene TargetScene;
  HeadsetLoadType loadType = HeadsetLoadType::OnGrab;
  bool _returnToOriginalPositionAfterTimeout = true;
  bool _actionHeadset = false;
  Ref<SceneObject> glowEyes;
  Ref<SceneObject> deadEyes;
  bool _canBeWornByRoro = false;
  float workingEyeTarget = 0.0f;  // 0..1, the chance that the lit eyes show this frame
  Vec3 startingLocalPosition;
  Quat startingLocalRotation;

  RoutineHandle attachRoutine;
  Ref<VPSpawnPoint> _returnWorldSpawnPoint;
  Ref<VPSpawnPoint> _returnInteriorSpawnPoint;
  Ref<VPSpawnPoint> _cachedOverrideSpawnPoint;
  Ref<Transform> _cachedOverrideInteriorSpawnPoint;
  bool overridesParked = false;
  float _accumulatedTimeAwayFromStartingPointAndNotInteractedWith = 0.0f;
  bool isInitialized = false;
};

}  // namespace vp
