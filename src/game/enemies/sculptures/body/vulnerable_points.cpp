// The two kinds of vulnerable point, which judge a hit alike.

#include <algorithm>
#include <optional>

#include "engine/content/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/shield_tool.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {
namespace {

/// An object that the mech shot out within this many seconds counts as thrown at the point.
constexpr float kRegurgitatedWindow = 1.5f;

// Gives null while no mech is registered, which sends both `WhenCollisionEntered` methods on to
// the thrown-object test instead of failing.
Ref<PlugGun> GloveOf(const Collision& collision) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->ColliderToTool<PlugGun>(collision.collider) : nullptr;
}

// Looks only on the scene object that the collision reports, so a laser component on a parent does
// not count. `ObjectAbove` does climb.
template <class T>
bool CarriesComponent(const Collision& collision) {
  const Ref<SceneObject> hitter = collision.GetSceneObject();
  return hitter && hitter->FindComponent<T>();
}

/// The damage that a thrown object does, or none when it does not count.
std::optional<float> ObjectDamage(const VPObject& object, float croquetDamage, float objectDamage) {
  // The ball is tested first, so it does the croquet damage whether or not it is consumable: 5
  // rather than 1 with the default fields.
  if (object.GetSceneObject()->FindComponent<LivingAmmoCroquetBall>()) return croquetDamage;
  if (object.isConsumable) return objectDamage;
  return std::nullopt;
}

// Climbs from the collider's own object, so a hit by a child collider still finds the object that
// it belongs to, even an inactive one.
Ref<VPObject> ObjectAbove(const Collision& collision) {
  const Ref<SceneObject> hitter =
      collision.collider ? collision.collider->GetSceneObject() : nullptr;
  return hitter ? hitter->FindInParents<VPObject>(Search::IncludeInactive) : nullptr;
}

}  // namespace

VP_DESCRIBE(VPVulnerableSculpture, Component) {
  VP_FIELDS(DamageEvent, onlySendMessage, _isAwake, vulnerableSpotHealth, damageFromPlug,
            damagefromHeadSetLazer, damagefromProjectileLaser, fromVPObject, damageFromCroquetBall,
            damageVelocity, hideObjects, vpObjectToDrop, droppedObject, objectsToDrop);
  VP_OPERATIONS(ResetPart);
  VP_READOUT("health", self.vulnerableSpotHealth);
}

// Must run before `ResetPart`: until then `maxHealth` is 0, and a reset would set the health to 0
// as well.
void VPVulnerableSculpture::WhenStarted() { maxHealth = vulnerableSpotHealth; }

// Tries the shield, then the glove or a thrown object, then each laser in turn. These steps are
// not exclusive, so one collision can do damage more than once, which is why `IsAlive` is asked
// again before each `DamageMade`.
void VPVulnerableSculpture::WhenCollisionEntered(const Collision& collision) {
  if (!_isAwake) return;
  const float speed = collision.relativeVelocity.Length();
  if (collision.collider) {
    if (const Ref<ShieldTool> shield =
            collision.collider->GetSceneObject()->FindInParents<ShieldTool>()) {
      // The shield reacts to a touch at any speed and even on a dead point; being awake is the
      // only condition.
      const Vec3 point = collision.GetContact(0).point;
      shield->ReflectFX(point, shield->isLaunching);
      ShieldWasUsed(*shield, point);
    }
  }
  // A glove that is too slow or not in the Fired state ends here: it is not tried as a thrown
  // object afterwards.
  if (const Ref<PlugGun> glove = GloveOf(collision)) {
    // The comparison is strict and uses the whole relative speed, so exactly 33 m/s does nothing,
    // and the point's own motion counts as much as the glove's.
    if (speed > damageVelocity && glove->GetPlugState() == PlugGun::PlugState::Fired && IsAlive()) {
      DamageMade(damageFromPlug, collision.relativeVelocity);
    }
  } else if (const Ref<VPObject> object = ObjectAbove(collision);
             object && object->WasRecentlyRegurgitated(kRegurgitatedWindow)) {
    const std::optional<float> damage = ObjectDamage(*object, damageFromCroquetBall, fromVPObject);
    if (speed > damageVelocity && damage && IsAlive())
      DamageMade(*damage, collision.relativeVelocity);
  }
  // Lasers have no speed threshold, unlike the glove and objects.
  if (CarriesComponent<HeadsetLazerBullet>(collision) && IsAlive()) {
    DamageMade(damagefromHeadSetLazer, collision.relativeVelocity);
  }
  if (CarriesComponent<RicochetProjectileLaser>(collision) && IsAlive()) {
    DamageMade(damagefromProjectileLaser, collision.relativeVelocity);
  }
}

void VPVulnerableSculpture::DamageMade(float damage, Vec3 vel) {
  // Health stays untouched in this mode, so `IsAlive` stays true, hits keep being reported and
  // nothing drops.
  if (onlySendMessage) return DamageEvent.Raise(damage, *this);
  if (vulnerableSpotHealth <= 0.0f) return;
  vulnerableSpotHealth -= damage;
  // Listeners run after the subtraction and before the death test. With health 2 and a plug hit of
  // 2 they read 0, then the drop follows; a listener that calls `ResetPart` here brings the health
  // back up and so prevents the drop.
  DamageEvent.Raise(damage, *this);
  if (vulnerableSpotHealth <= 0.0f) DropObjectNow(vel);
}

void VPVulnerableSculpture::DropObjectNow(Vec3 vel) {
  // `objectsToDrop` only switches dropping on or off; how many objects can fall is set by the
  // length of `vpObjectToDrop`.
  if (objectsToDrop == 0 || vpObjectToDrop.empty() || hideObjects.empty()) return;
  // Each death uses the next entry, and `ResetPart` does not rewind the count: the first death
  // drops entry 0, a death after a reset drops entry 1. Once the list is used up, nothing is
  // dropped or hidden. An empty entry still uses up its turn.
  const int index = dropedCount++;
  if (index >= static_cast<int>(vpObjectToDrop.size())) return;
  if (const Ref<VPObject> dropped = vpObjectToDrop[index]) {
    dropped->GetSceneObject()->SetActive(true);
    // Normalising keeps only the direction of the hit, so a faster hit does not throw the object
    // harder.
    if (dropped->rb) dropped->rb->AddForce(vel.Normalized());
    if (droppedObject) {
      dropped->GetTransform()->SetParent(droppedObject);
    } else {
      Log::Info("Need to add droppedObject to parent");
    }
  }
  // Content may list fewer pieces to hide than objects to drop.
  if (index < static_cast<int>(hideObjects.size()) && hideObjects[index]) {
    hideObjects[index]->SetActive(false);
  }
}

// Shows the hidden pieces again but leaves the objects already dropped where they are.
void VPVulnerableSculpture::ResetPart() {
  vulnerableSpotHealth = maxHealth;
  for (Ref<SceneObject> hidden : hideObjects) {
    if (hidden) hidden->SetActive(true);
  }
}

VP_DESCRIBE(VulnerablePointSculpture, Component) {
  VP_FIELDS(_isAwake, onlySendMessage, vulnerableSpotHealth, damageEvent, damageFromPlug,
            damagefromHeadSetLazer, damagefromProjectileLaser, fromVPObject, damageFromCroquetBall,
            damageVelocity, dropOnDamage, droppedObject, addVPOOnDrop);
  VP_READOUT("health", self.vulnerableSpotHealth);
}

void VulnerablePointSculpture::WhenStarted() {
  initialHealth = vulnerableSpotHealth;
  dropInt = static_cast<int>(dropOnDamage.size());
  disVPObj = GetSceneObject()->FindComponent<VPObject>();
  parent = GetTransform();
  localColls = GetSceneObject()->FindAllInChildren<VPObject>(Search::IncludeInactive);
  // Without an object of its own the point has no colliders to exempt, so the pairing below has
  // nothing to work on.
  if (!disVPObj) return;
  // Stops the point's object from colliding with the objects nested under it, pair by pair: 2
  // colliders of its own and 3 nested ones make 6 exempted pairs. Without this, attached pieces
  // that touch the point could push against it.
  for (Ref<VPObject> local : localColls) {
    if (local == disVPObj) continue;
    for (Ref<Collider> a : local->colliders) {
      for (Ref<Collider> b : disVPObj->colliders) {
        if (a && b) Physics::IgnoreCollision(*a, *b);
      }
    }
  }
}

void VulnerablePointSculpture::WhenCollisionEntered(const Collision& collision) {
  // Invincibility is tested only here. A direct call to `DamageMade` still takes health.
  if (isInvinceable || !_isAwake) return;
  const float speed = collision.relativeVelocity.Length();
  if (GloveOf(collision)) {
    // Unlike the newer points, the glove's state plays no part here.
    if (speed > damageVelocity && IsAlive()) DamageMade(damageFromPlug, collision.relativeVelocity);
  } else if (const Ref<VPObject> object = ObjectAbove(collision); object && object->isGlitchable) {
    // Here `isGlitchable` decides whether an object is considered at all, with no regard to how
    // long ago the mech shot it out.
    const std::optional<float> damage = ObjectDamage(*object, damageFromCroquetBall, fromVPObject);
    if (speed > damageVelocity && damage && IsAlive())
      DamageMade(*damage, collision.relativeVelocity);
  }
  if (CarriesComponent<HeadsetLazerBullet>(collision) && IsAlive()) {
    DamageMade(damagefromHeadSetLazer, collision.relativeVelocity);
  }
  if (CarriesComponent<RicochetProjectileLaser>(collision) && IsAlive()) {
    DamageMade(damagefromProjectileLaser, collision.relativeVelocity);
  }
}

void VulnerablePointSculpture::DamageMade(float damage, Vec3 vel) {
  // Counted afresh because each release shortens the list; `ReleaseNextPiece` relies on the count
  // being nonzero.
  dropInt = static_cast<int>(dropOnDamage.size());
  if (onlySendMessage) return damageEvent.Raise(damage, GetSceneObject());
  if (vulnerableSpotHealth < 0.0f) return;
  vulnerableSpotHealth -= damage;
  damageEvent.Raise(damage, GetSceneObject());
  // Any hit that takes health sheds one piece, not only the last one, until the list is empty.
  if (dropInt != 0) ReleaseNextPiece(vel);
  if (vulnerableSpotHealth == 0.0f) ThisPartIsDead();
}

// Needs a nonempty list, since it reads the front entry unchecked. The entry is removed before the
// null test, so a missing piece uses up one hit and cannot block those behind it.
void VulnerablePointSculpture::ReleaseNextPiece(Vec3 vel) {
  const Ref<RigidBody> piece = dropOnDamage.front();
  dropOnDamage.erase(dropOnDamage.begin());
  if (!piece) return;
  const Ref<SceneObject> object = piece->GetSceneObject();
  // A jointed piece is freed by removing its joint. Any other piece may be held still as a
  // kinematic body, which forces do not move, so that must be switched off before the push below.
  if (const Ref<Joint> joint = object->FindComponent<Joint>()) {
    Destroy(joint);
  } else {
    piece->SetUseGravity(true);
    piece->SetKinematic(false);
  }
  piece->SetMass(1.0f);
  piece->AddForce(vel.Normalized());
  if (const Ref<VPObject> vpObject = object->FindComponent<VPObject>()) {
    // `ObjectDamage` accepts consumable objects, so the shed piece can itself do damage when
    // thrown at a point.
    vpObject->isConsumable = true;
  } else if (addVPOOnDrop) {
    object->AddComponent<VPObject>();
  }
  if (droppedObject) {
    piece->GetTransform()->SetParent(droppedObject);
  } else {
    Log::Info("Neend to add droppedObject to parent");
  }
  // Added only when absent, so a piece that was set up with one does not get a second.
  if (!object->FindComponent<VobbinVPHit>()) object->AddComponent<VobbinVPHit>();
}

}  // namespace vp
