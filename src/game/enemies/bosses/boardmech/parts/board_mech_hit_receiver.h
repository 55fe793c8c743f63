#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BoardMechBody;
class Collider;
class ObjectTrigger;
class MeshRenderer;

/// The part of the boss that delivers a hit.
enum class BoardMechPart { Mallet, Treads, Head };
VP_ENUM(BoardMechPart, Mallet, Treads, Head);

/// Something in the arena that the board mech smashes. It registers every collider below it in
/// one lookup shared by all receivers, so that whatever part of the boss touches a collider can
/// find the receiver. It shatters once when hit, drops or skids the mech standing on it, and comes
/// back once the player has gone far away. Each kind says how it shatters and how it returns.
class IBoardMechHitReceiver : public Component {
 public:
  static constexpr float k_playerSkidDestroyWindow = 0.2f;

  /// Every registered collider, to its receiver.
  static inline std::unordered_map<Ref<Collider>, Ref<IBoardMechHitReceiver>> collidersToReceivers;
  /// Game time of the last skid of the mech that the boss caused; -1 before the first.
  static inline float lastPlayerSkidTimestamp = -1.0f;

  /// Seconds a shattered receiver stays away before it tries to come back.
  float respawnDuration = 20.0f;
  bool isInitialized = false;
  float lastHitReceiveTimestamp = 0.0f;
  RoutineHandle respawnRoutine;
  std::vector<Ref<Collider>> colliders;

  /// Registers the colliders below, inactive ones included, the first time; false after that.
  virtual bool TryInitialize();
  virtual Routine C_ExecuteShatter() = 0;
  virtual Routine RespawnTweenIn() = 0;

  /// False for a collider that no receiver registered.
  static bool TryGetFromCollider(Ref<Collider> col, Ref<IBoardMechHitReceiver>& found);
  /// A skid of the mech that the treads or the mallet just caused.
  static void MarkPlayerSkidWindow();

  bool IsShattered() const { return isShattered; }
  /// Refused when shattered, or within 0.1 s of the last accepted hit.
  bool ReceiveHit(Ref<BoardMechBody> bMech, BoardMechPart hitPart, Vec3 hitDir);
  /// Once a life. A mech standing on it is skidded along the direction, or cut out without one.
  void Shatter(std::optional<Vec3> skidDirIfPlayerFloor);
  /// Goes away for at least `duration` seconds, then until the player is far off, and comes back.
  void RespawnOnDelay(float duration);

 protected:
  VP_DESCRIBED(IBoardMechHitReceiver);

  void WhenWoken() override;
  void WhenCollisionEntered(const Collision& collision) override;
  /// Stops a pending return and takes this receiver's colliders out of the lookup.
  void WhenDestroyed() override;

 private:
  // Both run without an owner, so that they go on while the receiver is inactive: each tests the
  // receiver at every step, and the receiver stops them when it is destroyed.
  static Routine C_Shatter(Ref<IBoardMechHitReceiver> receiver);
  static Routine C_RespawnOnDelay(Ref<IBoardMechHitReceiver> receiver, float duration);
  /// Whether the mech or the scrunch bud's hook is within the distance that keeps it away.
  bool IsPlayerTooClose() const;

  bool isShattered = false;
  RoutineHandle shatterRoutine;
};

/// A trigger volume on the boss that hits every receiver whose collider enters it, along its
/// forward axis.
class BoardMechHitterTrigger final : public Component {
 public:
  Ref<BoardMechBody> body;
  BoardMechPart part = BoardMechPart::Mallet;

 private:
  VP_DESCRIBED(BoardMechHitterTrigger);

  void WhenTriggerEntered(Collider& other) override;
};

/// Describes one tread segment of the boss's tail; the tail copies these into each segment.
class BoardMechTreadTemplate final : public Component {
 public:
  Ref<ObjectTrigger> treadTrigger;
  Ref<ObjectTrigger> spikeTrigger;
  Ref<MeshRenderer> mesh;

 private:
  VP_DESCRIBED(BoardMechTreadTemplate);
};

}  // namespace vp
