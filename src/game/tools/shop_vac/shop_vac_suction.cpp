/*
 * Finds what the mouth can reach, pulls or blows it, and takes in what is edible. Trigger events
 * fill inAreaOfInfluence; EveryPhysicsStep walks that list to move its objects, then queries for
 * something to swallow or a hedge to work on, and last drives the hose. Swallowing goes from
 * CheckForEdibles through MoveFromOutsideIntoHose, which sets isInside, to C_Slurp, which animates
 * the object, switches it off and adds it to hoseList. Blows with the tool and steam regions are
 * handled apart from this path. _blowForce carries both strength and direction, negative meaning
 * suction.
 */
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/game_layers.h"
#include "game/core/math/math_helpers.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/spa/steam_surface_region.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

constexpr LayerMask _edibleMask =
    LayerMask::Of({GameLayers::kExteriorDynamic, GameLayers::kMechWalkable});
constexpr float massCutoff = 20.0f;
constexpr float vacuumRange = 23.0f;
constexpr float mouthRadius = 0.4f;
constexpr float suckUpTime = 0.2f;  // seconds, scaled by the object's size

constexpr float kIdlePowerLimit = 0.1f;
constexpr float kFeedingPower = 0.5f;
constexpr float kOriginSetback = 0.7f;  // behind the mouth
constexpr float kMaxMouthLag = 5.0f;
constexpr float kMouthFollowRate = 18.0f;
constexpr float kPullStrength = 300.0f;
constexpr float kBlowStrength = 50.0f;
constexpr float kInedibleShare = 0.2f;  // of the pull
constexpr float kSnatchDistance = 2.2f;
constexpr float kSnatchSpeed = 20.0f;
constexpr float kHedgeReach = 12.0f;
constexpr float kHedgeInterval = 0.25f;  // seconds
constexpr float kHurtingSpeed = 10.0f;   // of the tip, in m/s
constexpr float kMaxPush = 30.0f;        // N s
constexpr float kPushGraceTime = 1.5f;   // seconds after it shot the object

Ref<VPObject> ObjectOfBody(Collider& collider) {
  return collider.GetBody() ? VPObject::TryGetObjectByCollider(collider) : nullptr;
}

// Joins the boxes of the live colliders; without any, the answer is 0. The first box seeds the
// union, since joining to a default one could stretch the result.
float GetLargestExtent(const VPObject& obj) {
  std::optional<Bounds> bounds;
  for (Ref<Collider> collider : obj.colliders) {
    if (!collider) continue;
    if (bounds) {
      bounds->Encapsulate(collider->GetBounds());
    } else {
      bounds = collider->GetBounds();
    }
  }
  return bounds ? ZoExtensions::MaxComponent(bounds->extents) : 0.0f;
}

// lastVacTime is one static for all chunks, so the interval applies to hedges as a whole and to
// both queries that ask.
bool IsHedgeDue() { return Time::Now() - HedgeChunk::lastVacTime >= kHedgeInterval; }

}  // namespace

// Hedge chunks are kept off the list; CheckForHedge and CheckForEdibles find them by query
// instead.
void ShopVacTool::WhenTriggerEntered(Collider& other) {
  const Ref<VPObject> obj = ObjectOfBody(other);
  if (!obj || obj->isInside || other.GetBody()->FindComponent<HedgeChunk>()) return;
  ExtensionMethods::SafeAdd(inAreaOfInfluence, obj);
}

void ShopVacTool::WhenTriggerExited(Collider& other) {
  const Ref<VPObject> obj = ObjectOfBody(other);
  if (!obj) return;
  std::erase(inAreaOfInfluence, obj);
  if (!obj->isInside) obj->OnVacuumTriggerExit(*this);
}

bool ShopVacTool::VacuumingObject(const VPObject& obj) const {
  return _blowForce < -kIdlePowerLimit &&
         std::ranges::count(inAreaOfInfluence, Ref<VPObject>(&obj)) > 0;
}

// Lies behind the mouth so that things right at the nozzle still count as in front. One that is
// 0.1 ahead and 0.1 aside is 45 degrees off seen from the mouth, but about 7 seen from here.
Vec3 ShopVacTool::GetSuctionOrigin() const {
  return vacMouth->GetPosition() - kOriginSetback * vacMouth->GetForward();
}

void ShopVacTool::EveryPhysicsStep() {
  const Vec3 mouth = vacMouth->GetPosition();
  // After a big jump the trailing point snaps to the mouth. Otherwise it closes 36% of the gap in
  // a step of 0.02 s.
  if (Distance(lagMouthPos, mouth) > kMaxMouthLag) lagMouthPos = mouth;
  lagMouthPos = Lerp(lagMouthPos, mouth, Time::Delta() * kMouthFollowRate);

  // An object's hooks may take entries off the list.
  for (size_t i = inAreaOfInfluence.size(); i-- > 0;) {
    if (i >= inAreaOfInfluence.size()) continue;
    const Ref<VPObject> obj = inAreaOfInfluence[i];
    if (obj && obj->rb && obj->GetSceneObject()->IsActiveInHierarchy()) {
      Influence(*obj);
    } else {
      inAreaOfInfluence.erase(inAreaOfInfluence.begin() + i);
    }
  }

  // One query a step. By steps, since every step of a fast display may fall in an odd frame.
  if (IsSucking()) VPTimeInfo::I->NumFixedUpdates % 2 == 1 ? CheckForHedge() : CheckForEdibles();
  // Feeding before moving lets a fresh object travel in the same step.
  if (_blowForce > kFeedingPower) FeedHoseFromBag();
  MoveHose();
}

void ShopVacTool::Influence(VPObject& obj) {
  const float distance = Distance(obj.GetTransform()->GetPosition(), vacMouth->GetPosition());
  if (!IsSucking() && !IsBlowing()) {
    if (_blowForce < kIdlePowerLimit) obj.OnVacuumIdle(*this, distance);
    return;
  }
  // Heavy bodies get neither airflow nor the suck and blow hooks, though OnVacuumIdle above still
  // reaches them.
  if (obj.rb->GetMass() >= massCutoff) return;

  // Measured roughly to the surface: 3 away with an extent of 1.2 leaves 1.8, and an object that
  // reaches over the mouth gives 0.
  const float gap = Math::Max(0.0f, distance - GetLargestExtent(obj));
  if (IsSucking()) {
    obj.OnVacuumSuck(*this, gap);
    obj.rb->IsKinematic() ? ShakeLoose(obj, gap) : Pull(obj);
  } else {
    obj.OnVacuumBlow(*this, gap);
    if (!obj.rb->IsKinematic()) ApplyAirflow(obj, kBlowStrength);
  }
}

void ShopVacTool::ShakeLoose(VPObject& obj, float gap) {
  RigidBody& body = *obj.rb;
  const Vec3 direction = (body.GetPosition() - GetSuctionOrigin()).Normalized();
  const float aim = Dot(vacMouth->GetForward(), direction);
  // No shake up to an aim of 0.75 and full shake at 1; an aim of 0.9 gives 0.6, squared to 0.36.
  const float shake = Math::Clamp01((aim - 0.75f) * 4.0f);
  obj.KinematicShake(shake * shake);

  // The further away it is, the better the aim must be.
  const bool isAimedAt = aim > Math::Lerp(0.95f, 0.99f, gap / 12.0f);
  // Detach stands last because it acts on the object, so the other tests must have passed by then.
  // nextDetachTime is shared by all objects, which lets at most one come loose per interval.
  if (!obj.isDetachable || Time::Now() <= nextDetachTime || !isAimedAt || !obj.Detach()) return;
  const Vec3 axis = Random::UnitVector();
  body.AddTorque(axis * Random::Range(5.0f, 15.0f), ForceKind::Impulse);
  body.SetVelocity(-direction * 5.0f / body.GetMass());
  nextDetachTime =
      Time::Now() + Random::Range(minTimeBetweenEatingRange.x, minTimeBetweenEatingRange.y);
}

void ShopVacTool::ApplyAirflow(VPObject& obj, float strength) {
  RigidBody& body = *obj.rb;
  const Vec3 offset = obj.GetTransform()->GetPosition() - vacMouth->GetPosition();
  const float farness = Math::Clamp01(offset.Length() / vacuumRange);
  // The offset points away from the mouth, so a negative _blowForce turns the force toward it and
  // one formula serves both directions.
  const float force = strength * _suctionForceDistanceCurve.Evaluate(farness) *
                      (body.GetMass() * _vacuumMassBoostFrac + 1.0f) *
                      _suctionForceMaxFieldOfRange * _blowForce * obj.vacuumForceMultiplier;
  body.AddForce(offset.Normalized() * force);

  const float spin = _shakeRangeCurve.Evaluate(farness) * obj.vacuumForceMultiplier *
                     (obj.IsGrabbedByPlayer() ? 0.01f : 0.15f);
  body.AddTorque(Random::UnitVector() * spin, ForceKind::Impulse);
}

void ShopVacTool::Pull(VPObject& obj) {
  ApplyAirflow(obj, obj.isConsumable ? kPullStrength : kPullStrength * kInedibleShare);
  const float snatchDistance = obj.vacuumForceMultiplier * kSnatchDistance;
  // A multiplier of zero must stop here, as the blend below divides by snatchDistance.
  if (!obj.isConsumable || snatchDistance == 0.0f) return;

  // What is close flies straight into the mouth.
  const Vec3 offset = obj.GetTransform()->GetPosition() - vacMouth->GetPosition();
  // With a multiplier of 1, an object 1.1 away gets half its own velocity and half of the 20 m/s
  // toward the mouth; from 2.2 on it keeps its own.
  obj.rb->SetVelocity(Lerp(obj.rb->GetVelocity(), offset.Normalized() * -kSnatchSpeed,
                           1.0f - Math::Clamp01(offset.Length() / snatchDistance)));
}

void ShopVacTool::CheckForEdibles() {
  if (Time::Now() <= nextEatTime) return;
  // Set before the query, so one that finds nothing costs the same wait.
  nextEatTime = Time::Now() +
                Random::Range(minTimeBetweenEatingRange.x, minTimeBetweenEatingRange.y) * GetPace();

  // Read once, so an AttemptVac that moves lastVacTime does not shut out the other chunks of this
  // query.
  const bool isHedgeDue = IsHedgeDue();
  const int found =
      Physics::OverlapSphere(lagMouthPos, mouthRadius, consumableColliders, _edibleMask);
  for (Ref<Collider> collider : std::span(consumableColliders).first(found)) {
    const Ref<VPObject> obj = ObjectOfBody(*collider);
    if (!obj) continue;
    if (obj->rb && obj->isConsumable && !obj->isInside) {
      if (obj->isDetachable && !obj->Detach()) continue;
      MoveFromOutsideIntoHose(*obj);
      return;
    }
    const Ref<HedgeChunk> hedge = obj->TryGetBehavior<HedgeChunk>();
    if (hedge && isHedgeDue) hedge->AttemptVac(*this);
  }
}

void ShopVacTool::CheckForHedge() {
  const Ref<RigidBody> body =
      Physics::Raycast(Ray(GetSuctionOrigin(), vacMouth->GetForward()), kHedgeReach,
                       LayerMask::Of(GameLayers::kMechWalkable), Triggers::Ignore)
          .GetBody();
  const Ref<HedgeChunk> hedge = body ? body->FindComponent<HedgeChunk>() : nullptr;
  if (hedge && IsHedgeDue()) hedge->AttemptVac(*this);
}

void ShopVacTool::MoveFromOutsideIntoHose(VPObject& obj) {
  obj.DropMe();
  if (Time::Now() > nextEatNoiseTime) {
    eatSFX->PlayOnSelf();
    nextEatNoiseTime = Time::Now() + Random::Range(0.7f, 1.3f) * minTimeBetweenEatingNoise;
  }
  obj.rb->SetVelocity(obj.GetTransform()->GetPosition() - vacMouth->GetPosition());
  // Set at once, though hoseList gets the object only when C_Slurp ends. Meanwhile it keeps
  // CheckForEdibles from taking the same object again.
  obj.isInside = true;
  GlobalCoroutineContainer::AddThread(C_Slurp(obj), this);
}

// A diameter of 2 gives a range of 6.5, a power of 6.5 and a duration of 0.28 s. The look starts
// from the tool's working values, so it does not jump.
Routine ShopVacTool::C_Slurp(Ref<VPObject> obj) {
  const float diameter = obj->outsideObjectDiam;
  const auto bySize = [diameter](float small, float large) {
    return MathHelpers::LinMapClamped(0.0f, 4.0f, small, large, diameter);
  };
  const float fullRange = diameter + bySize(1.0f, 8.0f);
  const float fullPower = bySize(3.0f, 10.0f);
  const float duration = bySize(0.8f, 2.0f) * suckUpTime;
  const float startPower = workingShaderPower;
  const float startRange = workingShaderRange;

  obj->AddVacuumRequester(this);
  for (float progress = 0.0f; progress < 1.0f;) {
    VacHaptic((1.0f - Math::Cos(progress * Math::kPi)) / 2.0f);
    progress += Time::Delta() / duration;
    const float eased = progress * progress;
    obj->UpdateVacValues(vacMouth->GetPosition(), Math::Lerp(startPower, fullPower, eased),
                         Math::Lerp(startRange, fullRange, eased), 1.0f);
    co_yield Wait::NextFrame();
    if (!obj) co_return;
  }
  // Released before the test of isInside, so that both ways out give it back.
  obj->RemoveVacuumRequester(this);
  // A reset of the scene has put it back into the world meanwhile.
  if (!obj->isInside) co_return;

  obj->rb->SetVelocity(Vec3::Zero());
  obj->rb->SetAngularVelocity(Vec3::Zero());
  obj->rb->SetKinematic(true);
  OnVacuumObject.Raise(*obj);
  std::erase(inAreaOfInfluence, obj);
  obj->GetSceneObject()->SetActive(false);
  obj->inVacOrVacHose = true;
  // Dropped again, as it may have been picked up during the slurp.
  obj->DropMe();
  // Place 0 at the back keeps the list ordered from bag to mouth.
  hoseList.push_back({0.0f, obj});
  obj->OnVacuumIn(*this);
}

void ShopVacTool::Strike(VPEnemy& enemy) {
  if (enemy.IsElectrified()) TryShockTool(1.5f, 2.0f);
  if (_runningVelocity.Length() <= kHurtingSpeed) return;
  enemy.TakeDamage(2.0f, GetTransform());
  enemy.InfringePersonalSpace(2);
}

void ShopVacTool::WhenCollisionEntered(const Collision& collision) {
  if (!collision.body || IsSucking()) return;
  // Of all enemies, only larvae can be charmed.
  const Ref<VPEnemy> enemy = collision.body->FindComponent<VPEnemy>();
  if (enemy && !enemy->IsCharmed()) {
    Strike(*enemy);
  } else {
    const Ref<VPObject> obj = collision.body->FindComponent<VPObject>();
    // An object that was just shot is not batted by the nozzle it came from.
    if (!obj || obj->WasRecentlyRegurgitated(kPushGraceTime)) return;
  }
  // The tip's velocity serves as the impulse: 12 m/s gives 12 N s whatever the body's mass, up to
  // the limit of 30.
  collision.body->AddForceAtPoint(ClampLength(_runningVelocity, kMaxPush),
                                  collision.GetContact(0).point, ForceKind::Impulse);
}

void ShopVacTool::SuckSteamRegions() {
  if (!IsSucking() || SteamSurfaceRegion::GetEnabledRegions().empty()) return;
  // Searched for until found, then kept; of several triggers the last one wins.
  if (!suctionArea) {
    for (const Ref<Collider>& collider : FindComponents<Collider>()) {
      if (collider->IsTrigger()) suctionArea = collider;
    }
    if (!suctionArea) return;
  }
  // A region's hook may take it off the list.
  const std::vector<Ref<SteamSurfaceRegion>> regions = SteamSurfaceRegion::GetEnabledRegions();
  for (const Ref<SteamSurfaceRegion>& region : regions) {
    if (region && region->Overlaps(*suctionArea)) region->OnVacuumSuck(*this, -_blowForce);
  }
}

}  // namespace vp
