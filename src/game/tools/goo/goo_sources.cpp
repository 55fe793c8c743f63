/*
 * Puts goo into the world from three kinds of scene object: a set of points that throw blobs, a
 * trigger that swaps what enters it for blobs, and a floating body that splashes when struck. They
 * share no state with each other. Each asks the global gooManager, through TrySpawnGoo for blobs
 * and EmitAt for loose particles.
 */
#include "game/tools/goo/goo_sources.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/compound/zodida_brush.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/plug_gun/plug_collision.h"

namespace vp {
namespace {

constexpr Vec2 kConvertedAmount{5.0f, 10.0f};
constexpr float kConversionDelay = 0.4f;  // seconds
constexpr float kSplashSpeed = 2.0f;      // m/s
constexpr int kSplashParticles = 5;

// x is the lower bound and y the upper.
float Pick(Vec2 range) { return Random::Range(range.x, range.y); }

// Leaves the converted object alone; the caller has to remove it.
void SpawnInPlaceOf(const Component& converted) {
  VPGlobals::I->gooManager->TrySpawnGoo(converted.GetTransform()->GetPosition(), Vec3::Up(),
                                        Pick(kConvertedAmount), true, kConversionDelay);
}

}  // namespace

VP_DESCRIBE(GooSpawnHelper, Component) {
  VP_FIELDS(_centerPoint, _spawnPoints, _spawnSpeedRange, _amountRange, _delayBetweenSpawnRange);
  // The lambda drops the handle that SpawnGoo returns.
  VP_OPERATION_AS("SpawnGoo", [](GooSpawnHelper& helper) { helper.SpawnGoo(); });
}

// Nothing here stops an earlier run, so a second call does not cut the first one short.
RoutineHandle GooSpawnHelper::SpawnGoo() {
  return GlobalCoroutineContainer::AddThread(C_SpawnGoo(), this);
}

Routine GooSpawnHelper::C_SpawnGoo() {
  for (Ref<Transform> point : _spawnPoints) {
    SpawnAtPoint(*point);
    const float delay = Pick(_delayBetweenSpawnRange);
    // A delay of zero or less goes straight on to the next point, so a range of {0, 0} spawns them
    // all in one go.
    if (delay > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  }
}

// The offset from the centre gives only the direction: a point 3 m to its right, with a picked
// speed of 2.5, throws at 2.5 to the right. Points must therefore stand away from the centre.
void GooSpawnHelper::SpawnAtPoint(const Transform& point) {
  const Vec3 velocity =
      (point.GetPosition() - _centerPoint->GetPosition()).Normalized() * Pick(_spawnSpeedRange);
  VPGlobals::I->gooManager->TrySpawnGoo(point.GetPosition(), velocity, Pick(_amountRange), true);
}

VP_DESCRIBE(GooConverter, Component) { VP_FIELDS(enableDisableWatchGO); }

void GooConverter::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body || !enableDisableWatchGO->IsActiveInHierarchy()) return;

  // These are spared only as consumables; the test for shots below does not look at it. Blobs are
  // on the list so that the converter does not feed on its own output.
  const bool isSpared = body->FindComponent<vaDov>() || body->FindComponent<PlugCollision>() ||
                        body->FindComponent<ZodidaBrush>() ||
                        body->FindComponent<ZodidaControllerCompound>();
  const Ref<VPObject> obj = body->FindComponent<VPObject>();
  if (obj && obj->isConsumable && !isSpared) {
    // The blob takes its position from the object, which is then switched off and not destroyed.
    SpawnInPlaceOf(*obj);
    obj->GetSceneObject()->SetActive(false);
  }
  if (const Ref<PuppetProjectile> shot = body->FindComponent<PuppetProjectile>()) {
    shot->ExplodeAndDespawn(false);
    SpawnInPlaceOf(*shot);
  }
}

VP_DESCRIBE(GloopController, Component) { VP_FIELDS(_rocket, spawnGooTrans); }

void GloopController::SetTarget(Ref<Transform> target) { _rocket->_target = target; }

void GloopController::WhenCollisionEntered(const Collision& collision) {
  // Tests the speed of the body that hit, not the relative speed, so the gloop's own drift into
  // something still sheds nothing. Scenery without a body is ignored.
  if (!collision.body || collision.body->GetVelocity().Length() <= kSplashSpeed) return;
  VPGlobals::I->gooManager->EmitAt(spawnGooTrans->GetPosition(), kSplashParticles);
}

}  // namespace vp
