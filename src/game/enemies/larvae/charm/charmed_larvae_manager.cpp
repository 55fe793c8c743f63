/*
 * Shares out the charmed larvae among the globs that stuck to something, and finds the ground
 * points where larvae gather or reappear. A match is stored three times, in the glob's
 * assignedLarvae, in larvaeToProjectiles and as the larva's own target, and
 * AssignLarvaeToProjectile writes all three together. A new larva takes the glob with the lowest
 * score, while a new glob draws recruits: one for a surface, a share of the larvae for an object
 * or an enemy. When a glob goes, its larvae choose again among those left. Fetch claims are a
 * separate list that the matching does not read.
 */
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "game/core/game_layers.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

namespace {

using AttachType = PuppetProjectile::AttachType;

constexpr LayerMask kGround = LayerMask::Of(GameLayers::kExteriorFixed);
constexpr float kMaxSurfaceGlobDistance = 18.0f;
// Squared so that it compares directly with LengthSquared.
constexpr float kMaxSurfaceGlobSqrDistanceFromMech = 75.0f * 75.0f;
// Metres added to the distance when a larva scores a glob; the lowest sum wins. An unclaimed enemy
// glob 50 m away scores 50 - 40 - 15 = -5 and beats a surface glob at 10 m.
constexpr float kEnemyGlobBonus = -40.0f;
constexpr float kObjectGlobBonus = -8.0f;
constexpr float kUnclaimedGlobBonus = -15.0f;
constexpr int kMaxLarvaePerScale = 2;
constexpr float kBusyWithEnemySqrDistance = 15.0f * 15.0f;
constexpr float kRallyProbeLength = 7.0f;
// The second cast starts 5 m above the point and runs 10 m, so it finds ground up to 5 m higher or
// lower than the first hit.
constexpr float kRallyRefineHeight = 5.0f;
constexpr float kRallyRefineLength = 10.0f;
constexpr float kCatchupProbeHeight = 1.0f;
constexpr float kCatchupProbeLength = 2.0f;
constexpr float kCatchupLift = 0.5f;

float SqrDistanceToGlob(const EnemyLarvaeBrain& larva, const PuppetProjectile& glob) {
  return (larva.body->GetHeadPosition() - glob.GetTransform()->GetPosition()).LengthSquared();
}

bool IsOnDataEaterScale(const PuppetProjectile& glob) {
  return glob.attachedObj && glob.attachedObj->HasBehavior(typeid(DataEaterScale));
}

// Compares identity through the Component base, the type that both pointers share. A null object
// counts as not infested.
bool IsInfesting(const EnemyLarvaeBrain& larva, const VPObject* object) {
  return object && larva.body->infestedObject &&
         larva.body->infestedObject->GetMb().Get() == static_cast<const Component*>(object);
}

RayHit CastDown(Vec3 from, float length) {
  return Physics::Raycast({from, Vec3::Down()}, length, kGround, Triggers::Ignore);
}

}  // namespace

// For a larva already listed, the target stays as it is and only the notice is repeated.
void CharmedLarvaeManager::RegisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva) {
  if (std::ranges::count(charmedLarvae, larva) == 0) {
    charmedLarvae.push_back(larva);
    DecideNewLarvaeTarget(larva);
  }
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) manager->NotifyLarvaeCharmed(*larva);
}

void CharmedLarvaeManager::DeregisterCharmedLarvae(Ref<EnemyLarvaeBrain> larva) {
  // A larva that is not listed ends here, so a second call changes nothing.
  if (std::erase(charmedLarvae, larva) == 0) return;
  std::erase_if(larvaeToProjectiles, [&](const auto& entry) { return entry.first == larva; });
  for (const Ref<PuppetProjectile>& glob : activeProjectiles) {
    // A larva is on one glob's list at most, because an assignment takes it off the old list
    // first, so the search can stop at the first match.
    if (std::erase(glob->assignedLarvae, larva) > 0) break;
  }
  // A claim must not keep its object from every other larva once the claimant has gone.
  std::erase_if(claimedFetchTargets, [&](const auto& claim) { return claim.second == larva; });
}

void CharmedLarvaeManager::ClearAllCharmedLarvae() {
  // Each kill uncharms the larva, which takes it off the list being walked.
  const std::vector<Ref<EnemyLarvaeBrain>> larvae = charmedLarvae;
  for (auto it = larvae.rbegin(); it != larvae.rend(); ++it) {
    if (*it && (*it)->body) (*it)->body->Kill(false, false);
  }
}

bool CharmedLarvaeManager::DecideNewLarvaeTarget(Ref<EnemyLarvaeBrain> larva) {
  Ref<PuppetProjectile> best;
  float bestScore = std::numeric_limits<float>::infinity();
  for (const Ref<PuppetProjectile>& glob : activeProjectiles) {
    // The root is needed because the bonuses are in metres and could not be added to a squared
    // distance.
    const float distance = std::sqrt(SqrDistanceToGlob(*larva, *glob));
    // Only surface globs have a reach; enemy and object globs compete from any distance.
    if (glob->attachType == AttachType::Surface && distance > kMaxSurfaceGlobDistance) continue;
    // Two larvae fill a scale, the same limit that kMaxLarvaePerScale sets for recruiting.
    if (IsOnDataEaterScale(*glob) && glob->assignedLarvae.size() > 1) continue;
    float score = distance;
    if (glob->attachType == AttachType::Enemy) score += kEnemyGlobBonus;
    if (glob->attachType == AttachType::VPObject) score += kObjectGlobBonus;
    if (glob->attachType != AttachType::Surface && glob->assignedLarvae.empty()) {
      score += kUnclaimedGlobBonus;
    }
    // The strict comparison leaves a tie with the glob that stuck first.
    if (score < bestScore) {
      bestScore = score;
      best = glob;
    }
  }
  if (!best) {
    larva->SetCharmedTargetProjectile(nullptr);
    return false;
  }
  AssignLarvaeToProjectile(larva, best);
  return true;
}

void CharmedLarvaeManager::AssignLarvaeToProjectile(Ref<EnemyLarvaeBrain> larva,
                                                    Ref<PuppetProjectile> glob) {
  auto entry = std::ranges::find(larvaeToProjectiles, larva,
                                 &decltype(larvaeToProjectiles)::value_type::first);
  if (entry != larvaeToProjectiles.end()) {
    // Taking the larva off its old list before adding it below keeps it listed once, even when it
    // is sent to the same glob again. The old glob may be gone by now, hence the check.
    if (entry->second) std::erase(entry->second->assignedLarvae, larva);
    entry->second = glob;
  } else {
    larvaeToProjectiles.emplace_back(larva, glob);
  }
  glob->assignedLarvae.push_back(larva);
  larva->SetCharmedTargetProjectile(glob);
}

bool CharmedLarvaeManager::IsAssigned(const EnemyLarvaeBrain& larva) const {
  return std::ranges::any_of(activeProjectiles, [&](const Ref<PuppetProjectile>& glob) {
    return std::ranges::any_of(glob->assignedLarvae,
                               [&](const auto& other) { return other.Get() == &larva; });
  });
}

// Returns one larva or none. A free larva is preferred however far away it is, and a busy one is
// considered only when nobody is free.
std::vector<Ref<EnemyLarvaeBrain>> CharmedLarvaeManager::PickSurfaceRecruit(
    const PuppetProjectile& glob) const {
  Ref<EnemyLarvaeBrain> recruit;
  double best = std::numeric_limits<double>::infinity();
  for (const Ref<EnemyLarvaeBrain>& larva : charmedLarvae) {
    if (IsAssigned(*larva)) continue;
    const double distance = SqrDistanceToGlob(*larva, glob);
    if (distance < best) {
      best = distance;
      recruit = larva;
    }
  }
  if (recruit) return {recruit};

  // Everybody is busy: take one from an enemy before an object before a surface, the nearest of
  // each kind, comparing kind and distance apart so that near distances never tie.
  std::pair<int, double> bestKey{std::numeric_limits<int>::max(), 0.0};
  for (const Ref<PuppetProjectile>& other : activeProjectiles) {
    for (const Ref<EnemyLarvaeBrain>& larva : other->assignedLarvae) {
      // Larvae that are already inside something or whose target is locked are not pulled away.
      if (larva->body->IsInfesting() || larva->charmedTargetIsLocked) continue;
      // Pairs compare by kind first: a larva on an enemy with squared distance 900 gives {0, 900}
      // and beats one on an object with {1, 4}. The lookup throws for a kind without a priority,
      // which active globs do not have.
      const std::pair<int, double> key{priorityByAttachType.at(other->attachType),
                                       SqrDistanceToGlob(*larva, glob)};
      if (key < bestKey) {
        bestKey = key;
        recruit = larva;
      }
    }
  }
  if (recruit) return {recruit};
  return {};
}

// Takes every free larva, plus what the other globs hold beyond an even share.
std::vector<Ref<EnemyLarvaeBrain>> CharmedLarvaeManager::PickObjectRecruits(
    const PuppetProjectile& glob) const {
  std::vector<Ref<EnemyLarvaeBrain>> recruits;
  for (const Ref<EnemyLarvaeBrain>& larva : charmedLarvae) {
    if (!IsAssigned(*larva)) recruits.push_back(larva);
  }
  // The new glob is not in the active list yet, so the + 1 counts it. With 10 larvae all on one
  // active glob the share is 10 / 2 = 5, and five may leave. The floor of 1 leaves each glob a
  // larva when globs outnumber larvae.
  const int fairShare = std::max(
      1, static_cast<int>(charmedLarvae.size()) / static_cast<int>(activeProjectiles.size() + 1));
  for (const Ref<PuppetProjectile>& other : activeProjectiles) {
    const int surplus = static_cast<int>(other->assignedLarvae.size()) - fairShare;
    if (surplus <= 0) continue;
    const std::vector<Ref<EnemyLarvaeBrain>> leaving = SortLarvaeByMostReassignable(*other, glob);
    // Locked larvae are missing from the sorted list, so fewer than the surplus may be ready to
    // leave.
    const int taken = std::min(surplus, static_cast<int>(leaving.size()));
    recruits.insert(recruits.end(), leaving.begin(), leaving.begin() + taken);
  }
  if (IsOnDataEaterScale(glob)) {
    const int room = std::max(0, kMaxLarvaePerScale - static_cast<int>(glob.assignedLarvae.size()));
    // Cutting from the end drops the reassigned larvae first, since the free ones were added
    // before them.
    if (static_cast<int>(recruits.size()) > room) recruits.resize(room);
  }
  return recruits;
}

void CharmedLarvaeManager::RegisterNewPuppetProjectile(Ref<PuppetProjectile> glob) {
  const AttachType type = glob->attachType;
  if (type == AttachType::NotAttached || type == AttachType::MechBody) {
    OnProjectileAttach.Raise(*glob);
    return;
  }
  std::vector<Ref<EnemyLarvaeBrain>> recruits;
  if (type == AttachType::Surface) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    // Without a mech no surface glob counts as far.
    const bool isFar =
        mech && (glob->GetTransform()->GetPosition() - mech->GetRootPosition()).LengthSquared() >
                    kMaxSurfaceGlobSqrDistanceFromMech;
    // A far surface glob is announced but never becomes active, so larvae charmed later do not
    // consider it either.
    if (isFar) {
      OnProjectileAttach.Raise(*glob);
      return;
    }
    recruits = PickSurfaceRecruit(*glob);
  } else {
    recruits = PickObjectRecruits(*glob);
  }
  for (const Ref<EnemyLarvaeBrain>& larva : recruits) AssignLarvaeToProjectile(larva, glob);
  // Added only after the recruits are picked, because the picking treats the active list as the
  // other globs and counts this one separately.
  activeProjectiles.push_back(glob);
  OnProjectileAttach.Raise(*glob);
}

void CharmedLarvaeManager::DeregisterPuppetProjectile(Ref<PuppetProjectile> glob) {
  // The glob must leave the active list before its larvae choose again, or they could pick it once
  // more.
  if (std::erase(activeProjectiles, glob) == 0) return;
  // Walked backwards on a copy: each new assignment takes the larva off this glob's list.
  const std::vector<Ref<EnemyLarvaeBrain>> larvae = glob->assignedLarvae;
  for (auto it = larvae.rbegin(); it != larvae.rend(); ++it) DecideNewLarvaeTarget(*it);
  // Larvae that found no other glob are still listed here, with their target already cleared.
  glob->assignedLarvae.clear();
}

std::vector<Ref<EnemyLarvaeBrain>> CharmedLarvaeManager::SortLarvaeByMostReassignable(
    const PuppetProjectile& fromGlob, const PuppetProjectile& toGlob) const {
  const Vec3 from = fromGlob.GetTransform()->GetPosition();
  const Vec3 to = toGlob.GetTransform()->GetPosition();
  std::vector<std::pair<std::pair<bool, double>, Ref<EnemyLarvaeBrain>>> keyed;
  for (const Ref<EnemyLarvaeBrain>& larva : fromGlob.assignedLarvae) {
    if (larva->charmedTargetIsLocked) continue;
    const Vec3 head = larva->body->GetHeadPosition();
    bool isBusy = false;
    switch (fromGlob.attachType) {
      case AttachType::Surface:
        break;
      case AttachType::VPObject:
        isBusy = IsInfesting(*larva, fromGlob.attachedObj.Get());
        break;
      case AttachType::Enemy:
        // Within 15 m of the glob counts as busy: at 12 m the squares are 144 against 225.
        isBusy = (head - from).LengthSquared() < kBusyWithEnemySqrDistance;
        break;
      default:
        throw std::out_of_range("larvae can only leave a glob that is stuck to something");
    }
    // The busy ones last; among the rest the farthest from the new glob first.
    keyed.push_back({{isBusy, -static_cast<double>((head - to).LengthSquared())}, larva});
  }
  // False sorts before true and the negated distance puts larger ones first; equal keys keep the
  // order of assignment.
  std::ranges::stable_sort(keyed, {}, &decltype(keyed)::value_type::first);
  std::vector<Ref<EnemyLarvaeBrain>> sorted;
  sorted.reserve(keyed.size());
  for (auto& [key, larva] : keyed) sorted.push_back(larva);
  return sorted;
}

Vec3 CharmedLarvaeManager::GetPuppetRallyLocation(bool freezeToLastEquipped) {
  const int frame = Time::FrameCount();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (frame > lastPuppetCenterCalcFrame && mech && mech->puppetTool) {
    // Marked before the probes, so a frame in which they all miss is not tried again and the
    // previous point stands.
    lastPuppetCenterCalcFrame = frame;
    const PuppetTool& puppet = *mech->puppetTool;
    const Vec3 puppetPos = puppet.GetTransform()->GetPosition();
    Vec3 dir = puppetPos - mech->GetRootPosition();
    dir.y = 0.0f;
    dir = dir.Normalized();
    // The loop's reference to the member keeps the temporary manager alive until the loop ends.
    for (const float fraction : CharmedLarvaeManager{}.rallyEdgeRadiusAttempts) {
      const Vec3 probe = puppetPos + dir * (puppet.larvaeRallyEdgeQueryDistance * fraction);
      const RayHit hit = CastDown(probe, kRallyProbeLength);
      if (!hit) continue;
      // Steps back from the probed spot towards the mech. With a query distance of 4 and a point
      // distance of 3, a hit at fraction 1 ends 3 m beyond the puppet, and one at 0.5 ends 1 m
      // beyond it.
      puppetRallyLocation =
          hit.point - dir * (puppet.larvaeRallyEdgeQueryDistance - puppet.larvaeRallyPointDistance);
      const RayHit ground =
          CastDown(puppetRallyLocation + Vec3::Up() * kRallyRefineHeight, kRallyRefineLength);
      // When this cast misses, the stepped-back point stays at the height of the first hit.
      if (ground) puppetRallyLocation = ground.point;
      break;
    }
    if (puppet.isEquipped && !puppet.isSwapping) {
      lastEquippedPuppetRallyLocation = puppetRallyLocation;
    }
  }
  return freezeToLastEquipped ? lastEquippedPuppetRallyLocation : puppetRallyLocation;
}

Vec3 CharmedLarvaeManager::GetDiscreetCatchupLocation() {
  const int frame = Time::FrameCount();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (frame > lastCatchupLocCalcFrame && mech) {
    lastCatchupLocCalcFrame = frame;
    const Vec3 root = mech->GetRootPosition();
    const Quat turn = mech->GetRotation()->GetRotation();
    for (const Vec3 offset : CharmedLarvaeManager{}.catchupLocationAttempts) {
      // Starts 1 m above the offset spot and runs 2 m, so ground more than 1 m above or below the
      // mech's root is not found.
      const RayHit hit =
          CastDown(root + turn * offset + Vec3::Up() * kCatchupProbeHeight, kCatchupProbeLength);
      if (!hit) continue;
      discreetCatchupLocation = hit.point + Vec3::Up() * kCatchupLift;
      break;
    }
  }
  return discreetCatchupLocation;
}

Ref<EnemyLarvaeBrain> CharmedLarvaeManager::GetFetchClaimant(const VPObject& object) const {
  const auto claim = std::ranges::find_if(
      claimedFetchTargets, [&](const auto& entry) { return entry.first.Get() == &object; });
  if (claim == claimedFetchTargets.end()) return nullptr;
  const Ref<EnemyLarvaeBrain>& larva = claim->second;
  // A stale claim is only overlooked here; it stays in the list until it is released or replaced.
  if (!larva || larva->IsDefeated() || !larva->IsCharmed()) return nullptr;
  return larva;
}

void CharmedLarvaeManager::ClaimFetchTarget(Ref<VPObject> object, Ref<EnemyLarvaeBrain> larva) {
  // Dropping the earlier claim first keeps one claim per object, so the latest claimant wins. The
  // object must not be null.
  ReleaseFetchTarget(*object);
  claimedFetchTargets.emplace_back(std::move(object), std::move(larva));
}

void CharmedLarvaeManager::ReleaseFetchTarget(const VPObject& object) {
  // Also sweeps out claims whose object no longer exists.
  std::erase_if(claimedFetchTargets,
                [&](const auto& entry) { return !entry.first || entry.first.Get() == &object; });
}

}  // namespace vp
