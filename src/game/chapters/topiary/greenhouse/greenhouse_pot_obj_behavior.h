#pragma once

#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class GreenhouseSeedObjBehavior;
class LarvaeBody;
class LarvaeSpawnGroup;
class LarvaeStoragePot;
class ShardObjBehavior;
class TransformFollow;
class VPAudioEvent;

/// A greenhouse pot: a seed dropped in snaps to its place, watered it hatches a larva that stays in
/// the pot, and an empty pot shatters on a hard knock and comes back whole a while later.
class GreenhousePotObjBehavior final : public VPObjectBehavior {
 public:
  enum class PotState { Empty = 0, Seeded = 1, LarvaeInside = 2, Broken = 3 };

  /// Relative speed above which an empty pot shatters.
  static constexpr float kBreakSpeed = 15.0f;
  static constexpr float kSnapTime = 0.25f;

  Ref<LarvaeStoragePot> lsp;
  Ref<LarvaeSpawnGroup> seedLarvaeSpawn;
  Ref<Transform> seedAttachRoot;
  Ref<VPAudioEvent> attachSfx;
  Ref<VPAudioEvent> smashSfx;
  float respawnDelay = 10.0f;
  std::vector<Ref<ShardObjBehavior>> smashPieces;
  Ref<SceneObject> meshRoot;
  Event<> OnSeedPlanted;
  Event<> OnLarvaePlanted;
  Event<GreenhousePotObjBehavior&> OnVac;

  PotState GetState() const { return currentState; }
  Ref<GreenhouseSeedObjBehavior> GetCurrentSeed() const { return currentSeed; }

  void AddSeed(GreenhouseSeedObjBehavior& seed);
  /// The seed in the pot was watered: it hatches a larva into the pot.
  void SeedWatered();
  void ShatteredRespawn();
  void BreakPot();
  void ResetToInitialState();
  void SetState(PotState state);

  void OnAwake(VPObject& object) override;
  void OnCollisionEntered(const Collision& collision) override;
  void OnVacuumIn(ShopVacTool& tool) override;
  bool HoldThroughDeath() override { return true; }
  float GrabMinLength() override { return 0.5f; }

 private:
  VP_DESCRIBED(GreenhousePotObjBehavior);

  void WhenTriggerEntered(Collider& other) override;
  void OnLarvaeAttached(LarvaeBody& larva);
  void OnLarvaeRemoved(LarvaeBody& larva);
  Routine C_SnapSeed(Ref<GreenhouseSeedObjBehavior> seed);

  PotState currentState = PotState::Empty;
  Ref<GreenhouseSeedObjBehavior> currentSeed;
  VPTransform startTrans;
  Ref<VPObject> thisObj;
};
VP_ENUM(GreenhousePotObjBehavior::PotState, Empty, Seeded, LarvaeInside, Broken);

/// A seed of the greenhouse, which a pot takes and the watering can waters.
class GreenhouseSeedObjBehavior final : public VPObjectBehavior {
 public:
  Event<> OnWatered;
  Event<GreenhouseSeedObjBehavior&> OnVac;
  Ref<TransformFollow> pottedFollow;
  Ref<SceneObject> nonWateredMeshRoot;
  Ref<SceneObject> wateredMeshRoot;

  bool planted() const { return static_cast<bool>(attachedPot); }
  Ref<GreenhousePotObjBehavior> GetAttachedPot() const { return attachedPot; }

  /// Called each frame the can waters it; only a potted seed takes the water.
  void Water();
  /// Let go of by every hand, still and ungrabbable, before it snaps into the pot.
  void PreAttachToPot(GreenhousePotObjBehavior& pot);
  void AttachToPot(GreenhousePotObjBehavior& pot);
  /// Free again when its pot shatters.
  void OnPotBreak();

  void OnAwake(VPObject& object) override;
  void OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint,
                     bool& positionHintUsed) override;
  void OnVacuumIn(ShopVacTool& tool) override;

 private:
  VP_DESCRIBED(GreenhouseSeedObjBehavior);

  Ref<GreenhousePotObjBehavior> attachedPot;
  Vec3 startPos;
  Quat startRot;
  Ref<VPObject> thisObj;
};

class WaterCanObjBehavior;

/// Returns pots, seeds and cans that the player has left far behind, while the player is near.
class PotBulbResetter final : public Component {
 public:
  std::vector<Ref<GreenhouseSeedObjBehavior>> allSeeds;
  std::vector<Ref<GreenhousePotObjBehavior>> allPots;
  std::vector<Ref<WaterCanObjBehavior>> allCans;
  float playerSqrDistThreshold = 400.0f;
  float objectSqrDistThreshold = 900.0f;

  void Init(std::vector<Ref<GreenhouseSeedObjBehavior>> seeds,
            std::vector<Ref<GreenhousePotObjBehavior>> pots,
            std::vector<Ref<WaterCanObjBehavior>> cans);

 private:
  VP_DESCRIBED(PotBulbResetter);

  void EveryFrame() override;
};

}  // namespace vp
