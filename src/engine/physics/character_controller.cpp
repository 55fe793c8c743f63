#include "engine/physics/character_controller.h"

#include "engine/physics/internal/checks.h"
#include "engine/physics/internal/world.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

using physics::Convex;
using physics::Shape;
using physics::ToBullet;
using physics::ToVec3;
using physics::World;

constexpr int kMaxSlides = 4;
constexpr int kMaxPushes = 4;
constexpr float kLeastSkin = 1e-3f;
/// Shorter moves are not made, and shallower overlaps not mended.
constexpr float kTiny = 1e-5f;
constexpr float kOverlapTolerance = 2e-4f;
/// Ground this near under the skin is stood on.
constexpr float kGroundReach = 2e-3f;
/// The ray that tells what lies behind an edge starts this far in and above.
constexpr float kEdgeProbe = 0.01f;

/// One move of a controller. It sweeps the capsule with its skin on, and changes nothing outside.
class Mover {
 public:
  /// How far the move has come. A step is tried on a copy.
  struct Progress {
    Vec3 center;
    ControllerContacts contacts;
    std::vector<ControllerHit> hits;
  };

  Mover(const CharacterController& controller, const Shape& controllerShape)
      : own(controllerShape),
        capsule(own.form->AsConvex(own.GetPose())),
        stepHeight(controller.GetStepHeight()),
        leastGroundNormal(
            Math::Cos(Math::Clamp(controller.GetSlopeLimit(), 0.0f, 89.0f) * Math::kDegToRad) -
            kTiny) {
    capsule.radius += std::max(controller.GetSkinWidth(), kLeastSkin);
    halfHeight = capsule.radius + own.form->GetGeometry().halfSize.y;
    now.center = ToVec3(own.GetPose().getOrigin());
  }

  Progress Run(Vec3 motion) {
    PushOut();
    if (motion.y > 0.0f) Rise(motion.y);
    Walk(motion.WithY(0.0f));
    if (motion.y <= 0.0f) Fall(-motion.y);
    return std::move(now);
  }

 private:
  struct Hit {
    const Shape* shape;
    Vec3 point;
    Vec3 normal;
    float distance;
  };

  bool IsBlockedBy(const Shape& other) const {
    return !other.IsTrigger() && other.IsPresent() && Layers::Collide(own.layer, other.layer) &&
           !own.Ignores(other) &&
           !other.collider.GetTransform()->IsChildOf(own.collider.GetTransform());
  }

  const Convex& PlacedCapsule() {
    capsule.pose.setOrigin(ToBullet(now.center));
    return capsule;
  }

  std::optional<Hit> Cast(Vec3 direction, float length) {
    physics::Sweep sweep{ToBullet(direction), length, physics::StartInside::Block};
    std::optional<Hit> nearest;
    World::Get().broadphase.VisitAlong(PlacedCapsule().GetBox(), sweep, [&](Shape& other) {
      if (!IsBlockedBy(other)) return;
      const auto hit = other.form->SweepAgainst(other.GetPose(), capsule, sweep);
      if (!hit || (nearest && hit->distance >= nearest->distance)) return;
      nearest = Hit{&other, ToVec3(hit->point), ToVec3(hit->normal), hit->distance};
      sweep.length = hit->distance;
    });
    return nearest;
  }

  /// Moves until something is in the way, and leaves in `motion` what remains.
  std::optional<Hit> Advance(Vec3& motion) {
    const float length = motion.Length();
    if (length < kTiny) return {};
    const Vec3 direction = motion / length;
    const std::optional<Hit> hit = Cast(direction, length);
    const float travelled = hit ? hit->distance : length;
    now.center += direction * travelled;
    motion = direction * (length - travelled);
    if (hit) Record(*hit, direction, length);
    return hit;
  }

  void Record(const Hit& hit, Vec3 direction, float length) {
    const Ref<Collider> collider = hit.shape->collider;
    if (std::ranges::count(now.hits, collider, &ControllerHit::collider) > 0) return;
    now.hits.push_back({collider, collider->GetBody(), hit.point, hit.normal, direction, length});
  }

  /// Dynamic bodies are left to the solver, which moves them instead.
  void PushOut() {
    for (int i = 0; i < kMaxPushes; ++i) {
      Vec3 deepest;
      World::Get().broadphase.VisitNear(PlacedCapsule().GetBox(), [&](Shape& other) {
        if (!IsBlockedBy(other) || (other.body && other.body->IsDynamic())) return;
        const auto way = other.form->PushOut(other.GetPose(), capsule);
        if (way && way->length2() > deepest.LengthSquared()) deepest = ToVec3(*way);
      });
      if (deepest.Length() < kOverlapTolerance) return;
      now.center += deepest;
    }
  }

  float GetFeet() const { return now.center.y - halfHeight; }

  /// The normal of the face at a hit. At an edge, the hit's own only points at the capsule.
  static Vec3 FindFaceNormal(const Hit& hit) {
    const Vec3 inward = -hit.normal.WithY(0.0f).Normalized();
    const Ray ray(hit.point + (inward * 0.2f + Vec3::Up()) * kEdgeProbe, Vec3::Down());
    const RayHit face = hit.shape->collider.Raycast(ray, 2.0f * kEdgeProbe);
    return face ? face.normal : hit.normal;
  }

  /// Whether a hit is on a gentle slope, or on the edge of one that is within a step of `feet`.
  bool IsGround(const Hit& hit, float feet) const {
    if (hit.normal.y <= kTiny) return false;
    const bool isGentle = hit.normal.y >= leastGroundNormal;
    if (hit.point.y - feet <= stepHeight + kOverlapTolerance) {
      return isGentle || FindFaceNormal(hit).y >= leastGroundNormal;
    }
    return isGentle && Dot(FindFaceNormal(hit), hit.normal) > 0.99f;
  }

  void Rise(float height) {
    Vec3 motion = Vec3::Up() * height;
    for (int i = 0; i < kMaxSlides; ++i) {
      const std::optional<Hit> hit = Advance(motion);
      if (!hit) return;
      if (-hit->normal.y >= leastGroundNormal) {
        now.contacts.above = true;
        return;
      }
      now.contacts.sides = true;
      motion = ProjectOnPlane(motion, hit->normal);
    }
  }

  /// Follows gentle slopes, and treats all else as an upright wall.
  void Slide(Vec3 wanted) {
    Vec3 motion = wanted;
    for (int i = 0; i < kMaxSlides && Dot(motion, wanted) > 0.0f; ++i) {
      const std::optional<Hit> hit = Advance(motion);
      if (!hit) return;
      if (hit->normal.y >= leastGroundNormal && IsGround(*hit, GetFeet())) {
        motion.y -= Dot(motion, hit->normal) / hit->normal.y;
      } else {
        now.contacts.sides = true;
        motion = ProjectOnPlane(motion.WithY(0.0f), hit->normal.WithY(0.0f));
      }
    }
  }

  void Walk(Vec3 motion) {
    if (motion.Length() < kTiny) return;
    const Progress start = now;
    const float feet = GetFeet();
    Slide(motion);
    if (now.contacts.sides == start.contacts.sides || stepHeight <= 0.0f) return;

    Progress slid = std::exchange(now, start);
    const bool hasStepped = TryStep(motion, feet);
    const float gain = Dot(now.center - slid.center, motion.Normalized());
    if (!hasStepped || gain < kTiny) now = std::move(slid);
  }

  /// Goes up, over and down again. False when it comes down on what it cannot stand on.
  bool TryStep(Vec3 motion, float feet) {
    const std::optional<Hit> ceiling = Cast(Vec3::Up(), stepHeight);
    const float lift = ceiling ? ceiling->distance : stepHeight;
    now.center.y += lift;
    Slide(motion);
    Vec3 drop = Vec3::Down() * lift;
    const std::optional<Hit> landing = Advance(drop);
    return !landing || IsGround(*landing, feet);
  }

  void Fall(float depth) {
    Vec3 motion = Vec3::Down() * depth;
    for (int i = 0; i < kMaxSlides; ++i) {
      const std::optional<Hit> hit = Advance(motion);
      if (!hit) {
        const std::optional<Hit> near = Cast(Vec3::Down(), kGroundReach);
        now.contacts.below = near && IsGround(*near, GetFeet());
        return;
      }
      if (IsGround(*hit, GetFeet())) break;
      now.contacts.sides = true;
      motion = ProjectOnPlane(Vec3::Down() * motion.Length(), hit->normal);
    }
    now.contacts.below = true;  // on the ground, or wedged between steep faces
  }

  const Shape& own;
  Convex capsule;
  float halfHeight;
  const float stepHeight;
  const float leastGroundNormal;
  Progress now;
};

}  // namespace

VP_DESCRIBE(CharacterController, Collider) {
  VP_FIELDS(center, radius, height, slopeLimit, stepHeight, skinWidth);
  VP_READOUT("isGrounded", self.IsGrounded());
}

void CharacterController::WhenLoaded() {
  if (radius < 0.0f) Fail("radius: expected 0 or more, found {}", radius);
}

void CharacterController::Describe(Vec3 scale, physics::Geometry& geometry) const {
  geometry = physics::Geometry::Capsule(center, radius, height, 1, scale);
}

ControllerContacts CharacterController::Move(Vec3 motion) {
  const Shape& own = Shape::Current(*this);
  if (!physics::Accepts(*this, "a move", std::isfinite(motion.Length())) || !own.leaf) return {};

  const Mover::Progress result = Mover(*this, own).Run(motion);
  const Vec3 travel = result.center - ToVec3(own.GetPose().getOrigin());
  if (travel.LengthSquared() > 0.0f) GetTransform()->Translate(travel);
  contacts = result.contacts;
  velocity = Time::Delta() > 0.0f ? travel / Time::Delta() : Vec3();

  const Ref<SceneObject> object = GetSceneObject();
  for (const ControllerHit& hit : result.hits) {
    if (object && hit.collider) ComponentHooks::ControllerHitCollider(*object, hit);
  }
  return result.contacts;
}

}  // namespace vp
