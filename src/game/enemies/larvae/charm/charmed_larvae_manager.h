#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"

namespace vp {

class EnemyLarvaeBrain;
class VPObject;

/// Keeps the larvae that the puppet's song has charmed, in the order they were charmed, and the
/// player's globs that stuck to something; sends each charmed larva after the best glob, keeps the
/// claims of the fetching larvae, and finds the two points near the player that they all use: the
/// rally point beside the puppet and the discreet catch-up point behind the mech. One is made with
/// the larvae manager and lives as long as it.
class CharmedLarvaeManager {
 public:
  /// Never holds a larva twice.
  std::vector<Ref<EnemyLarvaeBrain>> charmedLarvae;
  /// Stuck as Surface, VPObject or Enemy, in the order they stuck.
  std::vector<Ref<PuppetProjectile>> activeProjectiles;
  /// The glob each larva was last sent to; may outlive the glob's stay among the active ones.
  std::vector<std::pair<Ref<EnemyLarvaeBrain>, Ref<PuppetProjectile>>> larvaeToProjectiles;
  /// Objects claimed for fetching, with the larva that claimed them; kept by the fetching tasks.
  PooledVector<std::pair<Ref<VPObject>, Ref<EnemyLarvaeBrain>>> claimedFetchTargets;
  /// At the end of every registration of one of the player's globs that stuck.
  Event<PuppetProjectile&> OnProjectileAttach;

  /// Fractions of the puppet's rally query distance, tried in order.
  std::array<float, 4> rallyEdgeRadiusAttempts{1.0f, 0.5f, 0.25f, -0.15f};
  /// Metres in the mech's turning frame (x right, z forward), tried in order.
  std::array<Vec3, 4> catchupLocationAttempts{Vec3(1.5f, 0.0f, -1.0f), Vec3(-1.5f, 0.0f, -1.0f),
                                              Vec3(0.0f, 0.0f, -1.0f), Vec3(2.5f, 0.0f, 1.0f)};

  /// Lower is taken first when a surface glob recruits from the busy larvae.
  static inline const std::unordered_map<PuppetProjectile::AttachType, int> priorityByAttachType{
      {PuppetProjectile::AttachType::Surface, 2},
      {PuppetProjectile::AttachType::VPObject, 1},
      {PuppetProjectile::AttachType::Enemy, 0}};

  /// Shared by every caller so that one frame computes each point once.
  static inline int lastPuppetCenterCalcFrame = -1;
  static inline Vec3 puppetRallyLocation;
  static inline Vec3 lastEquippedPuppetRallyLocation;
  static inline int lastCatchupLocCalcFrame = -1;
  static inline Vec3 discreetCatchupLocation;

  /// Adds it once, sending it after a glob, and tells the larvae manager each time.
  void RegisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva);
  /// Forgets its glob and its fetch claims.
  void DeregisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva);
  /// Kills every charmed larva quietly, the last charmed first.
  void ClearAllCharmedLarvae();
  /// False, and the larva's target cleared, when no active glob suits it.
  bool DecideNewLarvaeTarget(Ref<EnemyLarvaeBrain> larva);
  void RegisterNewPuppetProjectile(Ref<PuppetProjectile> glob);
  /// Sends its larvae after the other globs; a glob that is not active is left as it is.
  void DeregisterPuppetProjectile(Ref<PuppetProjectile> glob);
  void AssignLarvaeToProjectile(Ref<EnemyLarvaeBrain> larva, Ref<PuppetProjectile> glob);
  /// The unlocked larvae of `fromGlob`, the readiest to leave it for `toGlob` first.
  std::vector<Ref<EnemyLarvaeBrain>> SortLarvaeByMostReassignable(
      const PuppetProjectile& fromGlob, const PuppetProjectile& toGlob) const;

  /// With `freezeToLastEquipped`, the point as it was while the puppet was last in hand.
  static Vec3 GetPuppetRallyLocation(bool freezeToLastEquipped);
  /// A ground point just behind or beside the mech; the previous one when none is found.
  static Vec3 GetDiscreetCatchupLocation();

  /// The larva holding a claim on the object; a claim whose larva is gone, defeated or no longer
  /// charmed counts as none.
  Ref<EnemyLarvaeBrain> GetFetchClaimant(const VPObject& object) const;
  void ClaimFetchTarget(Ref<VPObject> object, Ref<EnemyLarvaeBrain> larva);
  void ReleaseFetchTarget(const VPObject& object);

 private:
  bool IsAssigned(const EnemyLarvaeBrain& larva) const;
  std::vector<Ref<EnemyLarvaeBrain>> PickSurfaceRecruit(const PuppetProjectile& glob) const;
  std::vector<Ref<EnemyLarvaeBrain>> PickObjectRecruits(const PuppetProjectile& glob) const;
};

}  // namespace vp
