#pragma once

#include <array>

#include "engine/base/block_pool.h"
#include "engine/scene/transform.h"
#include "game/audio/impacts/vp_impact_audio_player.h"
#include "game/objects/grabbing/type_enums.h"
#include "game/objects/object/haptic_thing.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_2d_interactable.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/detach_controller.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Debris;
class FireHazard;
class GrabHandle;
class MaterialGroup;
class RigidBody;
class VPRoom;
class VPSceneRoot;

/// The root of every physical thing that hands, tools, larvae, fire and lasers act on. It owns the
/// body, colliders and renderers below it, and tells its behaviours of all that happens to it.
/// Time stamps are in pause-friendly seconds.
class VPObject : public Component,
                 public IHandleTriggeredHapticThing,
                 public IVP2DInteractable,
                 public IInfestable,
                 public IResettable,
                 public IVPShaderVariantRequesterBase,
                 public IVPDetachController {
 public:
  enum class BurnStates { Normal = 0, Burning = 1 };

  // What others may do to it.
  bool ungrabbable = false;
  bool undroppable = false;  ///< Letting go of the grip does not drop it.
  IGrabberTypes permittedGrabberTypes = IGrabberTypes::All;
  bool lazerImmune = false;
  bool scrunchBud = false;  ///< The claw reaches it from further away.
  bool isGlitchable = true;
  bool hideFromAmbientLarvae = false;
  bool isConsumable = true;
  bool isDetachable = false;  ///< A kinematic part that `Detach` can free.
  float vacuumForceMultiplier = 1.0f;
  float smashVelocityMin = 5.0f;  ///< m/s at which breakable behaviours react.

  // How it follows its grabbers.
  bool useOwnMovementControls = false;  ///< A behaviour moves it.
  bool usePhysics = true;               ///< Cleared when it turns out to have no body.
  bool rotateOnly = false;
  bool positionOnly = false;

  VPImpactAudioPlayer::ImpactSoundType impactSound{};
  float totalLife = 10.0f;
  float startLifePercent = 1.0f;
  bool isInside = false;  ///< In the mech's interior; `SetObjectInside` changes it in play.
  bool allowCulling = true;
  bool culledAsLargeObject = false;
  bool sleepRbOnStart = true;
  /// What the vacuum moves and hides in place of the object.
  Ref<Transform> VacTransformOveride;
  /// Set on pooled debris, which goes back to its pool when it dies.
  Ref<Debris> debris;

  // Found by `DoCache`.
  Ref<RigidBody> rb;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<Collider>> grabbableColliders;
  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<VPObjectBehavior>> behaviors;  ///< In the order in which they get hooks.
  Ref<VPSceneRoot> sceneRoot;
  float outsideObjectDiam = 2.0f;  ///< Metres.
  Ref<Transform> startParent;
  VPSpaces startSpace = VPSpaces::World;
  int startLayer = 0;
  bool startKinematic = false;
  // Taken when it starts.
  Vec3 startLocalPos;
  Quat startLocalRotation;

  // Kept by `GrabInitialize` and `GrabRelease`.
  bool isGrabbed = false;
  /// In the order in which they took hold; from the block pool, since most objects are held once.
  PooledVector<Ref<IGrabber>> grabbers;
  std::vector<Ref<IGrabber>> grabbingPlayerHands;
  float lastReleaseTimestamp = -1.0f;
  float lastPlayerReleaseTimestamp = -Math::kInfinity;

  // Kept by the vacuum, the fire system and the room manager.
  bool inVacOrVacHose = false;
  bool isBurning = false;
  Ref<FireHazard> fireScript;
  bool isInMotion = false;

  Event<> onBecomeGrabbed;
  Event<> onDropped;
  Event<> onTransitionInside;
  Event<> onRegurgitate;
  Event<> onBeingPulled;
  Event<VPObject&> onDie;
  Event<const Collision&> onCollision;
  Event<ShopVacTool&, float> onVacuumSuck;
  Event<ShopVacTool&, VPObject&> onVacuumIn;
  Event<LarvaeBody&> onInfesterAdded;

  // Set-up, space, rooms and resets: vp_object.cpp.

  /// Both answer nothing for a collider of no object. Of two that share one, the later to wake
  /// wins.
  static Ref<VPObject> TryGetObjectByCollider(Ref<Collider> collider);
  static Ref<VPObject> TryGetObjectByGrabbableCollider(Ref<Collider> collider);

  void Init();
  void DoCache();
  bool IsNotCached() const { return !cachedVariables; }
  float CalculateBoundsFromColliders() const;
  void SetShouldReset(bool reset);
  void ForceSleepOnEnable() { sleepOnEnable = true; }
  Ref<Transform> GetVacTransform() const;
  void Satisfaction() { isSatisfied = true; }
  bool IsSatisfied() const { return isSatisfied; }

  bool StartedInside() const { return initialized && startSpace == VPSpaces::MechInterior; }
  void SetObjectInside(bool inside, bool verbose = false);
  void UpdateMaterialsForInteriorTransition(bool inside);
  void SetCollidersLayers(int layer);
  void SetRendererLayers(int layer);
  void OnEnterMech();
  /// As it leaves the vacuum.
  void OnRegurgitate(RegurgitationDestination destination, Vec3 positionHint,
                     bool& positionHintUsed);
  void UpdateRegurgitateTime();
  bool WasRecentlyRegurgitated(float seconds) const;

  Ref<VPRoom> GetCurrentRoom() const { return _currentRoom; }
  void SetCurrentRoom(Ref<VPRoom> room);
  Ref<VPRoom> GetInitialRoom() const { return _initialRoom; }
  void SetInitialRoom(Ref<VPRoom> room) { _initialRoom = room; }
  /// A held object never counts as culled.
  bool IsCulled() const { return _isCulled && !isGrabbed; }
  void SetCulled(bool culled);

  void DoReset() override { DoReset(true); }
  void DoReset(bool resetPosition);
  bool ResetIgnoresCheckpoints() const override { return false; }
  void ResetPosition();

  void OnBreak(std::vector<Ref<Collider>> newColliders, std::vector<Ref<Renderer>> newRenderers,
               float impactSpeed);
  /// False when a behaviour refuses.
  bool Detach();
  void KinematicShake(float strength);

  // Life, larvae and lasers: vp_object_life.cpp.

  float GetCurrentLife() const { return _currentLife; }
  /// At 0 it is dropped, then deactivated or recycled.
  void SetCurrentLife(float life);
  float GetNormalizedLife() const { return _currentLife / totalLife; }
  bool IsDeadOrDying() const;
  bool IsMarkedForDestroy() const { return isMarkedForDestroy; }
  void ResetLife();
  RoutineHandle GlitchIn();
  RoutineHandle GlitchDestroy();

  const std::vector<Ref<LarvaeBody>>& GetInfestedEnemies() const { return infestedEnemies; }
  const std::vector<Ref<Collider>>& GetInfestableColliders() const override { return colliders; }
  bool IsInfestable() const override;
  void AddEnemy(Ref<LarvaeBody> larva) override;
  void RemoveEnemy(Ref<LarvaeBody> larva, bool isRudeEviction) override;
  void RemoveAllEnemies(bool isRudeEviction) override;
  void TickInfest(float eatDelta, float lifeRemainingDestroyPercent) override;

  void LazerHit(Vec3 relativeVelocity);
  void LazerExplode(Vec3 relativeVelocity);

  // Grabbing and holding: vp_object_grab.cpp.

  bool IsNewGrabValid(const IGrabber& newGrabber) const;
  /// False when the grabber is refused.
  bool GrabInitialize(IGrabber& newGrabber, Ref<GrabHandle> grabbedHandle = nullptr);
  void GrabRelease(IGrabber& releasingGrabber);
  void DropMe();
  /// Every holding grabber calls this in its physics step; it acts once a step.
  void GrabFixedUpdate();
  void GrabUpdate();
  void HandleTriggeredHapticThing(float intensity) override;

  int GetNumGrabbers() const { return static_cast<int>(grabbers.size()); }
  bool IsGrabbedByPlayer() const { return !grabbingPlayerHands.empty(); }
  bool WasRecentlyGrabbed(float seconds) const;
  bool WasRecentlyGrabbedByPlayer(float seconds) const;

  const std::vector<Ref<GrabHandle>>& GetGrabHandles();
  void RefreshGrabHandles();
  /// The position of the nearest usable handle within its radius of the point, or else the point.
  Vec3 GetGrabHandleForPoint(Vec3 grabPoint, const IGrabber& grabber,
                             Ref<GrabHandle>& foundGrabHandle);
  /// The same, from the point of the object that is nearest to the grabber.
  Vec3 GetGrabPointFromGrabberPoint(Vec3 grabAnchorPos, const IGrabber& grabber,
                                    Ref<GrabHandle>& foundGrabHandle);
  /// On a solid collider; its position when it has none.
  Vec3 GetClosestPointOnColliders(Vec3 point) const;
  /// Among its position and all its colliders, triggers too.
  Vec3 GetNearestPointInColliders(Vec3 pos) const;

  // Asking and telling the behaviours: vp_object_hooks.cpp.

  /// Of exactly this class.
  bool HasBehavior(const std::type_info& type) const;
  bool HasBehavior(const VPObjectBehavior& behaviour) const;
  /// The first that is a `T`.
  template <class T>
  Ref<T> TryGetBehavior() const {
    for (Ref<VPObjectBehavior> behavior : behaviors) {
      if (const Ref<T> match = behavior.As<T>()) return match;
    }
    return nullptr;
  }

  Ref<VPObject> GetObjectBaseForLeash();
  void OnHoverEnter(IGrabber& grabber);
  void OnHoverStay(IGrabber& grabber);
  void OnHoverExit(IGrabber& grabber);
  void OnMindHandPull(MindHandTool& hand, Vec3 desiredObjVelocity);
  void OnVacuumIn(ShopVacTool& tool);
  void OnVacuumSuck(ShopVacTool& tool, float distToTool);
  void OnVacuumBlow(ShopVacTool& tool, float distToTool);
  void OnVacuumIdle(ShopVacTool& tool, float distToTool);
  void OnVacuumTriggerExit(ShopVacTool& tool);
  void OnDoReset();
  bool CanHoldingHandTeleport();
  /// True when a behaviour worked the object as a control for a desk's pointer hand.
  bool WorkFromDesk();
  bool HoldThroughDeath();
  float GrabMinLength();

  // Its looks: vp_object_effects.cpp.

  static void SetupStaticMatGroups();
  static std::shared_ptr<MaterialGroup> GetInsideMaterialsGroup();
  static std::shared_ptr<MaterialGroup> GetOutsideMaterialsGroup();
  /// Its own group, made on first use. Renderers join and leave it at the end of a frame.
  const std::shared_ptr<MaterialGroup>& GetEntityMatGroup();
  bool NeedsEntityFX() const;
  void UpdateEntityMatGroup();
  void DoEntityGroupUpdate();
  void ExcludeRendererFromEntityGroup(Ref<Renderer> renderer);
  void SetBehaviorEntityFX(VPObjectBehavior& behaviour, bool needs);
  bool NeedsBlockFX() const { return _needsBlockFX; }
  bool NeedsVacuumFX() const { return _needsVacuumFX; }
  bool NeedsBurnFX() const { return _needsBurnFX; }
  bool NeedsLocalResetFX() const { return _needsLocalResetFX; }
  void SetNeedsBlockFX(bool needs);
  void SetNeedsVacuumFX(bool needs);
  void SetNeedsBurnFX(bool needs);
  void SetNeedsLocalResetFX(bool needs);

  void UpdateBlockLerpScale(float blockLerp, float blockScale);
  void AddVacuumRequester(Ref<Component> requester);
  void RemoveVacuumRequester(Ref<Component> requester);
  void UpdateVacValues(Vec3 vacPosition, float shaderPower, float shaderRange,
                       float vacOverrideLerp);
  void SetBurnedAmount(BurnStates burnState, float burnAmount);
  void OnHighlightEnter(IGrabber& grabber);
  void OnHighlightExit(IGrabber& grabber);
  void UpdateHighlightMatGroup();
  void TakeBite(Vec3 localPosition);
  /// The last two bites in world space, with their fall-off in w.
  void DetermineBitePositions(Vec4& bitePos1, Vec4& bitePos2, float deleteAmount) const;

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;
  void TestShaderVarFeatureCombinations();

  bool RequiresTwoHands() const override { return false; }
  Ref<Transform> GetInteractableTransform() const override { return GetTransform(); }
  VP2DInteractableMode GetMode() const override { return VP2DInteractableMode::Grabbable; }
  void On2dPress() override {}
  std::vector<Ref<Collider>> GetColliders() const override { return colliders; }
  Ref<Component> GetMb() const override { return this; }

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override { return {GetTransform()}; }
  std::vector<Ref<Transform>> GetIntactRoots() override { return {GetTransform()}; }
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 protected:
  void WhenWoken() override { Init(); }
  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(VPObject);

  static constexpr float kRestingBlockScale = 5.0f;

  /// By index, since a hook may destroy a behaviour or cache the object anew.
  template <class F>
  void ForEachBehavior(F tell) {
    for (size_t i = 0; i < behaviors.size(); ++i) {
      if (VPObjectBehavior* behavior = behaviors[i].Get()) tell(*behavior);
    }
  }

  void CacheRenderers();
  /// Makes room for the larvae, bites and renderers that an infestation lists, so that boring in
  /// takes nothing from the heap.
  void ReserveInfestationLists();
  void RecordRendererFlags();
  void CacheHighlightRenderers();
  void TrackMotion(bool checkRoomNow);
  void LeaveRoom();
  void LeaveVacuum();
  void ResetBody();

  void Die();
  void RecycleOrDeactivate(SceneObject& object);
  Routine GlitchInSequence();
  Routine GlitchDestroySequence();
  Routine Heal();
  Routine InfestationEndTween();
  Routine LazerExplodeRoutine();

  bool Admits(const IGrabber& grabber) const;
  bool HasLoneCustomGrabber() const;
  void IgnoreCollisionsWith(const IGrabber& grabber, bool ignore);
  bool IsTouching(const IGrabber& grabber) const;
  Routine CheckUnignoreCollisionWithGrabbersLoop();
  void updatePivotForGrabChange();
  void CleanUpGrabSettings();
  void Throw(const IGrabber& hand);
  void KabschObjectUpdate();
  Quat ComputeKabschRotationWorld(Vec3 centre) const;
  void FeedGrabHandles();

  Routine EntityMatGroupUpdate();

  float minAudibleForce = 0.75f;        // m/s
  float bufferBeforeNextSound = 0.15f;  // seconds
  float timeLastSoundTriggered = 0.0f;
  std::vector<Ref<Collider>> excludeFromGrabbableColliders;
  Ref<Transform> kinematicShakeT;
  float maxKinematicShakeAng = 20.0f;  // degrees at strength 1
  bool shouldReset = false;
  bool startGlitchable = true;
  bool startUngrabbable = false;
  bool isSatisfied = false;
  bool sleepOnEnable = false;
  bool initialized = false;
  bool cachedVariables = false;
  float lastRegurgitatedTimestamp = -Math::kInfinity;
  std::vector<Ref<Collider>> registeredColliders;  // `colliders` as of the wake

  Ref<VPRoom> _initialRoom;
  Ref<VPRoom> _currentRoom;
  bool _isCulled = false;
  bool litAsInside = false;

  float _currentLife = 0.0f;
  bool isMarkedForDestroy = false;
  RoutineHandle destroyTween;
  RoutineHandle glitchInTween;
  RoutineHandle lazerExplodeRoutine;
  std::vector<Ref<LarvaeBody>> infestedEnemies;
  float voxelFxBlend = 0.0f;
  uint32_t lastInfestTickFrame = 0;

  std::optional<std::vector<Ref<GrabHandle>>> _grabHandles;
  PooledVector<Ref<IGrabber>> releasedGrabbersWaitingToUnignoreCollision;
  RoutineHandle ignoreGrabberCollidersRoutine;
  uint32_t lastUpdateFrame = 0;

  Ref<Transform> objectRenderRoot;
  Ref<Transform> highlightableRenderRoot;
  std::vector<Ref<Transform>> excludeFromHighlightRoots;
  std::vector<bool> renderersDefaultEnabled;
  std::vector<Ref<Renderer>> highlightRenderers;
  PooledVector<Ref<IGrabber>> highlighters;  // come and go with every pointing hand
  std::shared_ptr<MaterialGroup> currHighlightGroup;
  std::shared_ptr<MaterialGroup> _entityMatGroup;
  std::vector<Ref<Renderer>> entityGroupExcludedRenderers;
  std::vector<Ref<Renderer>> entityGroupRenderers;
  std::vector<Ref<Component>> vacRequesters;
  std::vector<Ref<VPObjectBehavior>> behaviorsNeedingEntityFX;
  std::vector<Vec3> localBitePositions;
  bool entityGroupRsNeedRefresh = true;
  bool _needsBlockFX = false;
  bool _needsVacuumFX = false;
  bool _needsLocalResetFX = false;
  bool _needsBurnFX = false;
  bool usingEntityFX = false;
  bool entityMatGroupUpdateQueued = false;
};
VP_ENUM(VPObject::BurnStates, Normal, Burning);

}  // namespace vp
