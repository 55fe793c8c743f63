/*
 * Flies steam balls and recycles them. SpawnSteam takes a spent ball from the static free list or
 * instantiates one, then resets its timer and alive flag; EveryFrame moves it until a collision, a
 * grab or the timer leads to Poof, which deactivates it and puts it back on the list. The alive
 * flag keeps a spent ball from reacting to further contacts.
 */
#include "game/enemies/robots/spa/spa_steam_projectile.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/particle_fx.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

// Compared with GetLayer in OnCollisionEntered, so these must match the layer numbers used by the
// scene's objects.
constexpr int kLarvaLayer = 9;
constexpr int kEnvironmentLayer = 10;
constexpr int kMechLayer = 12;
constexpr float kPoofScale = 3.0f;

void AddCoreHeat(float amount) {
  if (Duzu9000::i) Duzu9000::i->ChangeCoreHeat(amount);
}

}  // namespace

VP_DESCRIBE(SpaSteamProjectile, VPObjectBehavior) {
  VP_FIELDS(heat, lifeTime, moveSpeed, stumbleForce);
}

VP_DESCRIBE(SpaSteamProjectileSpawner, Component) {
  VP_FIELDS(steamBallTemplate, steamEmitSFX);
  VP_OPERATIONS(SpawnSteam);
}

void SpaSteamProjectile::Initialize() {
  alive = true;
  lifeTimer = lifeTime;
}

void SpaSteamProjectile::EveryFrame() {
  const float dt = Time::Delta();
  const Ref<Transform> self = GetTransform();
  // Scaled by the frame time: at a moveSpeed of 4 and a frame of 0.02 s the ball advances 0.08 m,
  // or about 12 m in a life of 3 s.
  GetBaseObjSafe()->rb->MovePosition(self->GetPosition() + self->GetForward() * (moveSpeed * dt));
  lifeTimer -= dt;
  if (lifeTimer < 0.0f && alive) Poof();
}

void SpaSteamProjectile::Poof() {
  const Ref<Transform> self = GetTransform();
  if (const auto puff =
          VPParticleManager::PlayParticle(this, ParticleTypes::SteamPoof, self->GetPosition(),
                                          self->GetRotation(), VPSpaces::World)) {
    puff->SetScale(Vec3::Splat(kPoofScale));
  }
  GetSceneObject()->SetActive(false);
  alive = false;
  std::vector<Ref<SpaSteamProjectile>>& freeList = SpaSteamProjectileSpawner::GetFreeList();
  // Poof is public and the grab path calls it without testing alive, so it can run twice for one
  // ball. A double entry would let two launches share the same ball.
  if (std::ranges::find(freeList, Ref<SpaSteamProjectile>(this)) == freeList.end()) {
    freeList.emplace_back(this);
  }
}

void SpaSteamProjectile::OnCollisionEntered(const Collision& collision) {
  // Several contacts can arrive for one ball; after the first has spent it, the rest must not add
  // heat or shove the mech again.
  if (!alive) return;
  const Ref<Collider> other = collision.collider;
  if (!other) return;
  const int layer = other->GetSceneObject()->GetLayer();
  if (layer == kLarvaLayer || layer == kEnvironmentLayer) {
    Poof();
    return;
  }
  if (layer != kMechLayer) return;  // it flies on
  const Ref<MechLocomotion> locomotion = other->FindComponent<MechLocomotion>();
  // A mech collider without MechLocomotion just bursts the ball, with no shove and no heat.
  if (!locomotion) {
    Poof();
    return;
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Vec3 mechRoot = mech ? mech->GetRootPosition() : Vec3::Zero();
  const Vec3 direction = (mechRoot - other->GetTransform()->GetPosition()).Normalized();
  // Comes before HitPlayer, which deactivates the ball's scene object through Poof, while ApplyHit
  // is given that object as the source.
  locomotion->ApplyHit(GetSceneObject(), direction, stumbleForce);
  HitPlayer();
}

void SpaSteamProjectile::HitPlayer() {
  Poof();
  if (SteamManager::i) SteamManager::i->OnSteamHitMech.Raise();
  AddCoreHeat(heat);
}

void SpaSteamProjectile::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  AddCoreHeat(heat);
  if (SteamManager::i) SteamManager::i->SteamSourceVacuumed();
}

void SpaSteamProjectile::OnGrabInitialize(IGrabber& grabber) {
  VPObjectBehavior::OnGrabInitialize(grabber);
  // The hand lets go before Poof deactivates the ball and lists it for reuse.
  GetBaseObjSafe()->DropMe();
  Poof();
}

// The list is static and outlives the spawners, so waking drops references to balls left from
// before.
void SpaSteamProjectileSpawner::WhenWoken() { freeList.clear(); }

void SpaSteamProjectileSpawner::SpawnSteam() {
  Log::Info("steam spawned");
  steamEmitSFX->PlayOnSelf();
  const Ref<Transform> self = GetTransform();
  Ref<SpaSteamProjectile> ball;
  // Takes the oldest entry first and discards null references until a ball turns up or the list is
  // empty.
  while (!freeList.empty() && !ball) {
    ball = freeList.front();
    freeList.erase(freeList.begin());
  }
  if (ball) {
    ball->GetSceneObject()->SetActive(true);
    // A reused ball would otherwise keep the velocity from its last flight.
    ball->GetBaseObjSafe()->rb->SetVelocity(Vec3::Zero());
    ball->GetTransform()->SetPose(self->GetPosition(), self->GetRotation());
  } else {
    const Ref<SceneObject> made =
        VPSceneManager::Instantiate(*GetSceneObject(), steamBallTemplate, self->GetPosition(),
                                    self->GetRotation(), VPSpaces::World);
    // The template must hold a SpaSteamProjectile, as the result is used below without a null
    // test.
    ball = made->FindInChildren<SpaSteamProjectile>();
  }
  // Needed for reused balls above all: one that timed out has a negative timer and would puff away
  // on its next frame.
  ball->lifeTimer = ball->lifeTime;
  ball->alive = true;
  ball->GetTransform()->SetForward(self->GetForward());
  ball->spawner = this;
}

}  // namespace vp
