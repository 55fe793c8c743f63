#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class Debris;
class DebrisArea;
class VPSceneRoot;

/// The fixed stock of one kind of debris. Every piece is in exactly one of the two lists.
struct DebrisPool {
  std::vector<Ref<Debris>> pool;     ///< Idle and inactive. Content lists the whole stock here.
  std::vector<Ref<Debris>> spawned;  ///< In the order in which they were placed.
  bool isEnemyShard = false;
  size_t recycleIdx = 0;

  bool IsEmpty() const { return pool.empty(); }
  bool IsFull() const { return spawned.empty(); }

  /// `area` may be empty. With `spawnOnGround` the piece is lifted off `pos` and has gravity.
  /// Answers nothing when the stock is used up.
  Ref<Debris> SpawnDebrisObjToArea(Ref<DebrisArea> area, Vec3 pos, Quat rot, bool spawnOnGround,
                                   bool sleep = true, bool animated = false);
  /// Ignores a piece that is idle already.
  void ReturnDebrisObjToPool(Ref<Debris> oldDebris, bool resetVPObject = false);

  VP_DESCRIBED(DebrisPool);
};

/// Keeps loose debris around the player out of a stock that never grows: each frame it takes back a
/// few pieces that nobody will miss, and places a few in the areas that the player is in.
class GlobalDebrisPool final : public Component {
 public:
  enum class DebrisType {
    Generic,
    RockClimbing,
    Acorns,
    RedRock,
    GlitchyRubble,
    DroneHat,
    DroneShard,
    TurretShardEars,
    TurretShardBody,
    TurretShardFace,
    RezovudovSpa,
    UpperOffice,
    Croquet,
    Funzone,
    Treeline,
    Soccer,
    LargeAsteroids,
    SmallAsteroids,
  };

  /// Indexed by `DebrisType`. A type beyond the end has no stock.
  std::vector<DebrisPool> DebrisPools;
  int maxRecycleChecksPerFrame = 4;
  int maxPlacementAttemptsPerFrame = 1;
  /// Where the vacuum parents a piece that it spits out.
  Ref<Transform> spitOutDebrisHolder;

  /// The base scene's. May be empty.
  static Ref<GlobalDebrisPool> Find();

  /// Places a piece that belongs to no area. Answers nothing when the stock is used up.
  Ref<Debris> TrySpawnDebrisAt(DebrisType type, Vec3 pos, Quat rot, bool useGravity, bool sleep,
                               Vec3 torque, bool animated = false);
  void RecycleDebrisToPool(Ref<Debris> deadDebris);
  void ForceRecycleAllInArea(DebrisArea& area);
  /// Takes everything back, and resets each object too.
  void ChapterSwitchRecycleAll();
  void OffsetDebris(DebrisType dType, Vec3 offset);

  void RegisterArea(Ref<DebrisArea> area);
  void DeRegisterArea(Ref<DebrisArea> area);
  const std::vector<Ref<DebrisArea>>& GetActiveAreas() const { return ActiveAreas; }

  /// Each attempt looks at one piece, of the next pool.
  void RecycleTick(int maxAttempts = 1);
  /// Each attempt tries one random point, in the next area.
  void SpawnTick(int maxAttempts = 1);

 private:
  VP_DESCRIBED(GlobalDebrisPool);

  void WhenWoken() override;
  void AfterFrame() override;

  DebrisPool* FindPool(DebrisType type);
  void ResetEnemyShards(VPSceneRoot& root);

  std::vector<Ref<DebrisArea>> ActiveAreas;
  size_t sAreaIdx = 0;
  size_t rPoolIdx = 0;
};
VP_ENUM(GlobalDebrisPool::DebrisType, Generic, RockClimbing, Acorns, RedRock, GlitchyRubble,
        DroneHat, DroneShard, TurretShardEars, TurretShardBody, TurretShardFace, RezovudovSpa,
        UpperOffice, Croquet, Funzone, Treeline, Soccer, LargeAsteroids, SmallAsteroids);

}  // namespace vp
