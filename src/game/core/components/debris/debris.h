#pragma once

#include "game/core/components/debris/global_debris_pool.h"

namespace vp {

class VPObject;

/// One piece of a `DebrisPool`'s stock.
class Debris final : public Component {
 public:
  static constexpr float kOffsetFromSize = -1.0f;

  Ref<VPObject> baseObj;
  GlobalDebrisPool::DebrisType type{};
  /// Metres above the ground at which it is placed.
  float customOffset = kOffsetFromSize;

  // Of its last placement.
  float spawnTime = 0.0f;  ///< Pause-friendly seconds.
  Vec3 spawnPos;
  Ref<DebrisArea> spawnArea;
  bool vacuumed = false;  ///< It has been seen inside the mech since.

  float GetAge() const;
  float GetGroundOffset() const;

 private:
  VP_DESCRIBED(Debris);
};

/// A box that fills with debris while the player is in it. Content wires a trigger to its two
/// operations.
class DebrisArea final : public Component {
 public:
  GlobalDebrisPool::DebrisType debrisStyle{};
  bool spawnOnGround = false;  ///< Otherwise the pieces float.
  int maxSpawnable = 10;
  Vec3 extents{10.0f, 10.0f, 20.0f};  ///< The whole box, in its own space.
  std::vector<Ref<Debris>> myDebris;

  bool IsActive() const { return _playerInside; }
  bool IsEmpty() const { return myDebris.empty(); }
  bool IsFullySpawned() const { return std::ssize(myDebris) >= maxSpawnable; }

  void OnPlayerEnter();
  /// Its pieces stay until they are recycled.
  void OnPlayerExit() { _playerInside = false; }

  /// Tries one random point of the box: nothing when it has no ground, or no room, for a piece.
  std::optional<Vec3> TryPickSpawnPoint() const;

 private:
  VP_DESCRIBED(DebrisArea);

  void WhenDisabled() override;

  bool _playerInside = false;
};

}  // namespace vp
