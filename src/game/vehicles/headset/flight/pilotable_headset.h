#pragma once

#include <map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "game/rooms/vp_room.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class AnalogMechThrottle;
class VPConversationBeatData;
class DamageRing;
class GooHand;
class HeadsetDockingController;
class HeadsetLazer;
class HeadsetRebuildController;
class HeadsetUI;
class HeadsetMergeTarget;
class Material;
class ObjectCase;
class PilotableHeadsetSFX;
class PilotableHeadsetVFX;
class PilotableHeadsetSettingsRegion;
class Renderer;
class RigidBody;
class RoroFlapController;
class SonarScanner;
class Light;
class TurnKeyObjBehavior;
class VPNpc;
class VPObject;
class VPPortal;
class VPSpawnPoint;
class YoleObjBehavior;
class EnvironmentProperties;
struct PilotableHeadsetSettingsWrapper;

/// The small craft that the player flies out of the mech's hangar. It flies along its negative
/// forward axis: its forward axis points backward from the pilot's view, and every aim test
/// against it is written with that sign. It sweeps ahead of every move, loses health by its speed
/// on every hit and bounces off; the headset manager resets it when its health runs out.
class PilotableHeadset final : public Component, public IRestricterGeneric<VPRestrictableAbility> {
 public:
  enum class HeadsetPassengers { Zozivo = 0, Zodida = 1, Rezovudov = 2, Zavod = 3 };

  /// With the current health, after every counted hit.
  Event<float> onHeadsetDamage;
  Event<> OnTurnOn;
  /// At the start of a full reset.
  Event<> OnDock;
  /// Whether the player is now inside.
  Event<bool> OnPlayerEnterExit;

  /// What enemies and characters aim at while the player is inside.
  Ref<Transform> forwardTransform;
  Ref<VPNpc> zozivo;

  // One-time set-up, also run by the mind-body switch before it seats the player; later calls do
  // nothing.
  void Init();
  /// Up to `maxHealth`.
  void Heal(float amt);
  void TurnOn();
  /// Ignored while an autopilot flies or when already off.
  void TurnOff(bool disableHaptics = false);
  /// Every motion stops.
  void Stop();
  /// With `stop`, the sounds stop, the controls go back to neutral and the motion stops.
  void TeleportToPos(Vec3 position, Quat rotation, bool stop);
  void TeleportToTransform(Ref<Transform> target, bool stop);
  /// The settings regions are forgotten and the stopped headset goes to the checkpoint.
  void HeadsetOnlyReset();
  /// Player out at the return point, headset docked and off, cabin marked for rebuild if it flew.
  void ResetHeadsetAndPlayer(bool doTeleport);
  void ResetBeforeMerge();
  void EnableYoleAndThrottleAndKey();
  void DisableYoleAndThrottleAndKey();
  void DropYoleAndThrottle(bool resetThrottle);
  void DropAndDisableYoleAndThrottleAndKey(bool resetThrottle);
  void SetSpeed(float speed, Vec3 velocity);

  /// While the player is inside: no perspective swap, data-body moves or mech damage.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  // Passengers, autopilots and modes.
  void AddPlayer();
  void RemovePlayer();
  void AddPassenger(Ref<Transform> passenger, bool isPlayer);
  void RemovePassenger(Ref<Transform> passenger, bool isPlayer);
  /// Shows that co-pilot. With `shouldRegister`, it takes its identity from whoever has it.
  void AddCoPilot(HeadsetPassengers passenger, bool shouldRegister);
  /// Null, with an error, for a seat that the content has no co-pilot for.
  Ref<VPNpc> GetCopilot(HeadsetPassengers passenger) const;
  void SwapSpacesForOn();
  void SetInsideMech();
  /// Flies to the target and then follows it; the approach's handle, or none with `skipMatch`,
  /// where the headset is put on the target at once. A `timeMod` of 0 or less is refused for 1.
  RoutineHandle MoveToTargetAndStartAutoPilot(Ref<Transform> target,
                                              Ref<VPConversationBeatData> beat, bool skipMatch,
                                              float timeMod);
  void StopAutopilot() { targetAutoPilot = false; }
  /// Within 0.2 m of the target autopilot's target.
  bool IsAtTarget() const;
  /// Ignored while merging; engages only while the player is in the headset.
  void StartMerge(HeadsetMergeTarget& target);
  void StartMergeAutopilot();
  void ToggleSonar(bool s, bool shaderFXHardDisabled);
  void SetInTrenchScene(bool s);
  void EnableSidePanel(bool enable);
  void EnableSideGoo(bool enable);
  void EnableSkysphere(bool enable);
  void SetLoadingFromMutiny(bool loading) { loadingFromMutiny = loading; }
  bool GetLoadingFromMutiny() const { return loadingFromMutiny; }

  bool IsHeadsetOn() const { return isHeadsetOn; }
  bool InFlight() const { return inFlight; }
  /// Also gives the headset room the always-visible list of the flight or of the hangar.
  void SetInFlight(bool flying);
  bool PlayerInside() const { return playerInside; }
  bool IsPlayerInside() const { return playerInside; }
  Ref<SceneObject> GetSkySphere() const { return skySphere; }
  Ref<HeadsetUI> GetUI() const { return headsetUi; }
  float CurrentSpeed() const { return currentSpeed; }
  Vec3 CurrentVelocity() const { return currentVelocity; }
  /// In metres per second, with the governing region's factor.
  float MaxForwardSpeed() const { return maxForwardSpeed * OverrideForwardSpeedModifier(); }
  /// True without a region; the scene default's flag is not consulted.
  bool CanBoost() const;
  float OverrideForwardSpeedModifier() const;
  float OverrideDecelerationModifier() const;
  bool GetIsHovering() const { return IsHovering; }
  bool CanDie() const { return canDie; }
  void SetCanDie(bool value) { canDie = value; }
  bool IsMerging() const { return mergeAutoPilot; }
  bool TargetAutoPilot() const { return targetAutoPilot; }
  bool MovingToAutoPilotTarget() const { return movingToInitialTarget; }
  bool InTrenchScene() const { return inTrenchScene; }
  bool IsSonarOn() const { return sonarOn; }
  Ref<TurnKeyObjBehavior> IgnitionKey() const { return ignitionKey; }
  Ref<YoleObjBehavior> Yole() const { return yole; }
  Ref<AnalogMechThrottle> Throttle() const { return throttle; }
  Ref<AnalogMechThrottle> Throtle() const { return throttle; }
  Ref<HeadsetLazer> GetLazer() const { return lazer; }
  Ref<PilotableHeadsetSFX> GetSFX() const { return sfx; }
  Ref<PilotableHeadsetVFX> GetVFX() const { return vfx; }
  Color GetBoostLightColor() const { return BoostLightColor; }
  Ref<GooHand> GetDiscardHeadsetGoo() const { return discardHeadsetGoo; }
  Ref<RoroFlapController> GetFlapController() const { return flapController; }
  Ref<HeadsetRebuildController> GetRebuildController() const { return _rebuildController; }
  /// A docking controller is active: the headset is in a dock or landing on one.
  bool IsDockedOrDocking() const { return static_cast<bool>(activeDockingController); }
  /// None in flight.
  Ref<HeadsetDockingController> ActiveDockingController() const { return activeDockingController; }
  Ref<vp::SonarScanner> SonarScanner() const { return sonarScanner; }
  Ref<Transform> SubtitlesRoot() const { return subtitlesRoot; }
  float GetCurrentHealth() const { return currentHealth; }
  float GetMaxHealth() const { return maxHealth; }
  Ref<RigidBody> GetRigidBody() const { return rb; }
  const std::vector<Ref<PilotableHeadsetSettingsRegion>>& GetCurrentSettingsRegions() const {
    return currentSettingsRegions;
  }
  const std::vector<Ref<Collider>>& GetLazerIgnoreColliders() const { return lazerIgnoreColliders; }
  float GetMotionScreenActiveAmt() const { return motionScreenActiveAmt; }

  /// Set by the flap while it moves: the motion screen shows at least `kForcedMotionScreen`.
  bool ForcingMotionScreenActive = false;

  static constexpr float kForcedMotionScreen = 0.825f;

 private:
  friend class PilotableHeadsetSettingsRegion;
  VP_DESCRIBED(PilotableHeadset);

  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;

  // Flight, in pilotable_headset_flight.cpp.
  void UpdateMovement();
  void UpdateFreeFlight(float dt);
  void UpdateSteering(float dt);
  /// True when it asked for a reset.
  bool HandleHit(Collider& hit, Vec3 point, Vec3 normal);
  void UpdateHover(float dt);
  void UpdateMotionScreen(float dt);
  void UpdateDocking();
  const PilotableHeadsetSettingsWrapper& GetEffectiveSettings() const;

  Routine FlickerLight(bool isOn, bool disableHaptics);
  void StartFlicker(bool isOn, bool disableHaptics);
  void ResetControls();
  void SetInteriorLights(bool on);
  /// The interior shares the world's coordinates, so the hull meets the world's solids only while
  /// it flies there, and the interior's while it stands in the mech.
  void SetHullSpace(VPSpaces space);

  // Passengers, in pilotable_headset_passengers.cpp.
  void ApplyEnvironmentPostProcess(EnvironmentProperties& inside, EnvironmentProperties& outside);

  // Autopilots, in pilotable_headset_autopilot.cpp.
  void UpdateTargetAutoPilot();
  void UpdateMergeAutoPilot(float dt);
  Routine C_MoveToTarget(Ref<Transform> target, float timeMod);

  // Scene references.
  Ref<SceneObject> extRoot;
  Ref<Transform> subtitlesRoot;  // the player's seat
  Ref<Transform> headsetVisualRoots;
  Ref<VPSpawnPoint> returnPoint;
  Ref<SceneObject> skySphere;
  Ref<Light> spotlight;
  Ref<Transform> interiorLightRoot;
  Color BoostLightColor = Color::White();
  Color BoostShadowColor = Color::White();
  Ref<SceneObject> MotionScreenRoot;
  std::vector<Ref<Transform>> MotionScreenUpperEyelids;
  std::vector<Ref<Transform>> MotionScreenLowerEyelids;
  std::vector<Ref<Renderer>> MotionScreenGridRenderers;
  float MotionScreenMinRotationThreshold = 0.0f;  // degrees a step
  float MotionScreenMaxRotationThreshold = 1.0f;
  Curve MotionScreenThresholdCurve;
  std::vector<Ref<VPNpc>> coPilots;  // by `HeadsetPassengers`
  Ref<Transform> passengerRoot;
  Ref<Transform> playerPassengerRoot;
  Ref<VPObject> knifeSwitchObject;
  Ref<SceneObject> sidePanelRoot;
  Ref<GooHand> discardHeadsetGoo;
  Ref<TurnKeyObjBehavior> ignitionKey;
  Ref<ObjectCase> keyCase;
  Ref<YoleObjBehavior> yole;
  Ref<AnalogMechThrottle> throttle;
  Ref<DamageRing> damageRing;
  Ref<HeadsetLazer> lazer;
  Ref<PilotableHeadsetSFX> sfx;
  Ref<PilotableHeadsetVFX> vfx;
  Ref<HeadsetUI> headsetUi;
  Ref<vp::SonarScanner> sonarScanner;
  Ref<RoroFlapController> flapController;  // the mech's, taken at set-up
  Ref<HeadsetDockingController> _inMechDockingController;
  Ref<HeadsetRebuildController> _rebuildController;
  Ref<HeadsetDockingController> activeDockingController;  // none in flight
  Ref<VPRoom> hangarRoom;
  Ref<VPRoom> headsetRoom;
  Ref<VPPortal> windshieldPortal;

  // Tuning.
  float maxForwardSpeed = 50.0f;         // metres a second at full throttle
  float maxForwardRotationSpeed = 5.0f;  // roll, degrees a second; also the self-levelling rate
  float maxRightRoationSpeed = 5.0f;     // pitch
  float maxUpRotationSpeed = 5.0f;       // yaw
  float hoverFreq = 1.0f;                // radians a second of physics time
  float hoverMag = 0.1f;
  float maxHealth = 10.0f;
  float collisionMult = 1.0f;     // bounce strength
  float maxCollisionMult = 1.0f;  // cap on the speed used for the bounce
  float damageRingMult = 1.0f;
  bool canDie = true;

  // Run-time state.
  bool inited = false;
  int worldLayer = 0;  // the hull's own layer, for the world
  bool isHeadsetOn = false;
  bool inFlight = false;
  bool playerInside = false;
  float currentHealth = 0.0f;  // may go below 0
  float currentSpeed = 0.0f;
  Vec3 currentVelocity;
  Quat currentAngularVelocity = Quat::Identity();
  float curHoverAmount = 0.0f;
  bool IsHovering = false;
  float motionScreenActiveAmt = 0.0f;
  Quat lastRotation = Quat::Identity();
  Ref<Transform> startParent;
  std::vector<Ref<PilotableHeadsetSettingsRegion>> currentSettingsRegions;
  std::vector<Ref<Collider>> lazerIgnoreColliders;
  Ref<Material> motionScreenGridMat;
  std::vector<RoomToRoomVisibility> defaultR2RVis;
  std::vector<RoomToRoomVisibility> hangarRoomEnabledR2RVis;
  Ref<RigidBody> rb;
  RoutineHandle flickerLightRoutine;
  RayHit sweepResult;

  // Autopilots and modes.
  bool mergeAutoPilot = false;
  bool targetAutoPilot = false;
  bool movingToInitialTarget = false;
  bool locked = false;
  float lookTimer = 0.0f;
  Ref<Transform> targetAutoPilotTarget;
  Ref<Transform> mergeFinalTarget;
  Ref<HeadsetMergeTarget> mergeTarget;  // its `OnMerge` is the merge action
  bool sonarOn = false;
  bool inTrenchScene = false;
  bool loadingFromMutiny = false;
  std::vector<Ref<Transform>> nonPlayerPassengers;
  std::map<Ref<Transform>, Ref<Transform>> passengerToOriginalTransformDict;
  Ref<SceneObject> gooHandRoot;
};
VP_ENUM(PilotableHeadset::HeadsetPassengers, Zozivo, Zodida, Rezovudov, Zavod);

}  // namespace vp
