#pragma once

#include <array>

#include "engine/math/curve.h"
#include "engine/physics/collision.h"
#include "game/tools/framework/impact_haptics.h"
#include "game/tools/framework/vp_tool.h"
#include "game/tools/shop_vac/hose_object.h"

namespace vp {

class GooDisplay;
class ParticleSystem;
class SplineShaderRope;
class Text;
class VPAudioEvent;
class VPEnemy;
class VPObject;

/// The vacuum cleaner on the mech's arm. The trigger sets its power and a switch its direction. It
/// pulls in what lies in its trigger volume and carries that through the hose into the bag, or
/// carries it back and shoots it out.
class ShopVacTool final : public VPTool {
 public:
  enum class vacSwitchState { suckIn = 0, spitOut = 1 };
  using HapticsProperties = ImpactHaptics;
  using MyDelegate = Event<>;
  using VacuumVPObject = Event<VPObject&>;

  static constexpr std::string_view TOOL_NAME = "ShopVac";
  /// Beyond this much power, either way, it pulls or blows.
  static constexpr float kWorkingPower = 0.3f;

  VacuumVPObject OnRegurgitateObject;
  VacuumVPObject OnVacuumObject;  ///< Once the object is in the hose.
  MyDelegate OnEquippedVacuum;

  float _blowForce = -1.0f;  ///< -1..1; negative sucks.
  bool isVacuuming = false;  ///< The primary action is held.
  bool canVac = true;        ///< While false, it ignores its hand.
  bool canBlowOut = true;    ///< While false, the switch will not go to `spitOut`.
  Ref<Transform> vacMouth;   ///< It works along this one's forward.
  Ref<ParticleSystem> slowMoStartFX;
  Ref<ParticleSystem> slowMoOngoingFX;
  /// The last entry is the one nearest the mouth.
  std::vector<HoseObject> hoseList;
  /// Newest first. The hose takes from the front and the vacuum valve from the back.
  std::vector<Ref<VPObject>> inBag;

  /// Whether it has been hacked to eat goo.
  static bool CachedIsVacuumingGooEnabled() { return _isVacuumingGooEnabled; }
  /// Lasts until the next equip, which asks the story again.
  void EnableHackedTool(bool shouldEnable);

  float GetBlowForce() const { return _blowForce; }
  /// What its suction pulls at present.
  const std::vector<Ref<VPObject>>& GetObjectsInAreaOfInfluence() const {
    return inAreaOfInfluence;
  }
  bool IsSucking() const { return _blowForce < -kWorkingPower; }
  bool IsBlowing() const { return _blowForce > kWorkingPower; }
  bool IsReadyToFire() const { return _readyToFire; }
  bool IsVaccumingIn() const { return currentSwitchState == vacSwitchState::suckIn; }
  vacSwitchState GetCurrentSwitchState() const { return currentSwitchState; }
  Vec3 GetTipVelo() const { return _runningVelocity; }
  Ref<GooDisplay> GetGooDisplay() const { return gooDisplay; }
  /// What the bag and the hose hold, at most 99.
  int GetShopVacCount() const;
  /// Hose lengths per second of game time.
  static float GetHoseSpeed();
  static float GetTimeIndependentBagGrabSpacing();

  /// Wherever the object is.
  void ForceEatObject(VPObject& obj) { MoveFromOutsideIntoHose(obj); }
  void VacHaptic(float amount);
  void RemoveObjectFromAllLists(VPObject& obj);
  /// It is sucking, and the object is in its area.
  bool VacuumingObject(const VPObject& obj) const;
  void MoveFromBagIntoHose(Ref<VPObject> fromBag);
  /// Puts the object before the mouth, or else hands it, still inactive, to the mech's interior.
  void TransitionFromHoseToWorld(VPObject& obj, bool outside);

  std::string_view GetToolName() const override { return TOOL_NAME; }
  void EquipTool() override;
  void UnequipTool() override;
  void Tick(VPInput::Hand hand) override;
  bool TryShockTool(float shockTime, float damageMultiplier) override;
  /// Only felt: larvae stay on.
  void HandleSelfCollisionEnter(const Collision& collision) override;

 private:
  VP_DESCRIBED(ShopVacTool);

  static constexpr int MAX_BUFFER = 32;
  static constexpr int kMaxAimHits = 100;
  static constexpr float shaderPower = 1.5f;
  static constexpr float shaderRange = 4.8f;

  /// The time scale, kept from falling so low that the tool would feel slow.
  static float GetPace();

  // The trigger, the switch and the looks: shop_vac_tool.cpp.
  void WhenWoken() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void RefreshHackedTool();
  void ApplySwitchState(vacSwitchState state);
  void FollowPower(float goal, float step);
  void PulseWithPower();
  void ReadSwitch(VPInput::Hand hand);
  void UpdateCountDisplay();
  void StopVacuum();
  void UpdateVacuumLook();
  void UpdateDustCloud();

  // Pulling, eating and bumping: shop_vac_suction.cpp.
  void EveryPhysicsStep() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void WhenCollisionEntered(const Collision& collision) override;
  void Strike(VPEnemy& enemy);
  Vec3 GetSuctionOrigin() const;
  void Influence(VPObject& obj);
  void ShakeLoose(VPObject& obj, float gap);
  void ApplyAirflow(VPObject& obj, float strength);
  void Pull(VPObject& obj);
  void CheckForEdibles();
  void CheckForHedge();
  /// Drains the steam regions that the suction area reaches, once a frame while it sucks.
  void SuckSteamRegions();
  void MoveFromOutsideIntoHose(VPObject& obj);
  Routine C_Slurp(Ref<VPObject> obj);

  // The hose, the bag and shooting: shop_vac_hose.cpp.
  void FeedHoseFromBag();
  void MoveHose();
  float CreepTowardMouth();
  void RefreshHoseRope();
  void Shoot(VPObject& obj);
  Vec3 AimAtEnemy(Vec3 origin, Vec3 direction);
  Routine C_SpitHaptics();
  Routine C_GrowBack(Ref<VPObject> obj);

  static inline bool _isVacuumingGooEnabled = false;

  Ref<GooDisplay> gooDisplay;
  Ref<SceneObject> _hackedTool;
  Ref<Transform> inOutSwitch;
  Ref<Text> inText, outText, countText;
  vacSwitchState currentSwitchState = vacSwitchState::suckIn;
  Quat targetSwitchRotation;
  int ctValue = 0;
  bool _readyToFire = false;

  float blowDir = 1.0f;
  float _lerpUpSpeed = 5.0f;
  float _lerpDownSpeed = 30.0f;
  float _hapticSpeedScale = 10.0f;
  float _hapticsOffset = 0.5f;
  HapticsProperties _selfHitHaptics;
  bool wasTickedThisFrame = false;
  bool wasTickedLastFrame = false;
  Vec3 _runningVelocity;
  Vec3 lastFramePosition;

  Ref<VPAudioEvent> eatSFX, vacuumSFX, vacSwitchSFX;
  float targetVolume = 0.0f;
  Ref<ParticleSystem> _dustCloud, _ejectFX, _puffFX, blowFX, suckFX;
  Curve _dustDistanceCurve, _dustAlphaDistanceCurve;
  float _dustFadeOutDist = 0.0f;
  float _dustNoiseSpeed = 1.0f;
  float _dustNoiseMin = 0.2f;
  float _dustEndSphereRad = 0.0f;
  float _dustEndMaxScale = 0.0f;
  float _dustStartMaxScale = 0.0f;  // these three come from the cloud itself
  float _dustStartSphereRad = 0.0f;
  float _dustStartAlpha = 0.0f;
  float workingShaderPower = 0.0f;
  float workingShaderRange = 0.0f;
  float targetShaderPower = 0.0f;
  float targetShaderRange = 0.0f;

  Curve _suctionForceDistanceCurve, _shakeRangeCurve;  // over the share of the range
  float _suctionForceMaxFieldOfRange = 0.5f;
  float _vacuumMassBoostFrac = 0.3f;
  Vec2 minTimeBetweenEatingRange{0.07f, 0.11f};
  float minTimeBetweenEatingNoise = 0.15f;
  float nextEatTime = 0.0f;
  float nextDetachTime = 0.0f;
  float nextEatNoiseTime = 0.0f;
  Vec3 lagMouthPos;
  std::vector<Ref<VPObject>> inAreaOfInfluence;
  Ref<Collider> suctionArea;  // the trigger on its own object, found on first use
  std::array<Ref<Collider>, MAX_BUFFER> consumableColliders;

  Ref<Transform> hoseEndBone, hoseEndHolder;
  Ref<Transform> interiorParent, exteriorParent;
  Ref<SplineShaderRope> hoseSplineMesh;
  float bagTimer = 0.0f;
  std::array<RayHit, kMaxAimHits> _hitInfos;
};
VP_ENUM(ShopVacTool::vacSwitchState, suckIn, spitOut);

}  // namespace vp
