#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Material;
class ParticleSystem;
class VPRoom;

/// A blob of goo. It splats when it hits things, creeps toward other blobs and merges with them,
/// and a hacked shop-vac bites goo off it. Its volume is a hundredth of its amount.
class vaDov final : public VPObjectBehavior {
 public:
  Ref<SceneObject> gooRoot;  ///< The sphere, whose scale is the diameter.
  Event<> OnVacuumSuckEvent;
  bool startInWorld = true;  ///< Placed in a level, and not one of the pool.
  bool ignoreSplitCollisions = false;
  bool _canMagnet = true;

  float GetGooAmount() const { return _gooAmount; }
  void SetGooAmount(float amount);
  float GetScaledGoo() const;
  /// Lower is older.
  int GetID() const { return _id; }
  /// Not spawning, splatting, merging or dying.
  bool IsReady() const { return !activeRoutine.IsActive(); }
  bool IsGrabbed() const;
  bool IsMagnetOn() const { return magnetRoutine.IsActive(); }
  /// It could go back to the pool unnoticed.
  bool IsReturnable() const;

  void Init();
  /// Without a room, it takes the one at the position.
  void Spawn(Vec3 position, Vec3 velocity, float startingLife, bool animated, float delay,
             Ref<VPRoom> gooRoom);
  void RecieveMerge(float mergeAmount);
  void MergeInto(vaDov& otherGoo);
  void Die();
  void ReturnToPool();
  void Reset();
  void StartMagnet(vaDov& otherGoo);
  void KillMagnet() { magnetRoutine.StopIfActive(); }
  void SetGoundPosition(Vec3 newPos);

  void OnCollisionEntered(const Collision& collision) override;
  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override;
  void OnVacuumIdle(ShopVacTool& tool, float distToTool) override;
  void OnVacuumTriggerExit(ShopVacTool& tool) override;

 private:
  VP_DESCRIBED(vaDov);

  void WhenStarted() override { Init(); }
  float GetDiameter() const;
  void SetShownDiameter(float diameter);
  int GetParticlesFromGooAmount() const;
  void ResetTensor();
  void Splash();
  /// False when no bite is due. The rates are in bites per second.
  bool TryBite(float slowestRate, float fastestRate);
  void Begin(Routine routine);
  RoutineHandle Shrink();
  Routine C_Regrow();
  Routine C_Spawn(float delay);
  Routine C_Split(float mergeAmount);
  Routine C_MergeInto(Ref<vaDov> receiver);
  Routine C_Burst();
  Routine C_Die();
  Routine C_Magnet(Ref<vaDov> target);

  Ref<ParticleSystem> gooSplitParticles;

  bool initialized = false;
  int _id = 0;
  float _gooAmount = 0.0f;
  float LastTensorAmount = 0.0f;
  float nextVacTime = -999.0f;
  Ref<Transform> groundCollisionT;  // the plane on which its splashes land
  float yMeltHeight = 0.0f;
  Ref<Material> gooInstancedSharedMat;
  Vec3 mergeStart;  // where the particles of a merge set off
  RoutineHandle activeRoutine;
  RoutineHandle magnetRoutine;
};

}  // namespace vp
