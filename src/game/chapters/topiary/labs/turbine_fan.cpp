/*
 * Runs a fan through its states: switched on or off, grate knocked away, and broken. A laser
 * bullet entering the trigger frees the grate, while TryFullDestroy counts detached blades and
 * breaks the fan when enough are off. Once broken is set, StartTurbine refuses to run. The grate's
 * pose and parent are stored on waking so that DoReset can put it back.
 */
#include "game/chapters/topiary/labs/turbine_fan.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/turbine_fan_blade.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {
namespace {

constexpr float kGratePush = 5.0f;
constexpr int kBladesToBreak = 2;
const Vec3 kLooseBladeDrop{0.0f, -2.0f, 0.0f};

}  // namespace

VP_DESCRIBE(TurbineFan, Component) {
  VP_FIELDS(rotation, turbineAudio, blades, grate, center, hitSFX);
  VP_OPERATIONS(StartTurbine, StopTurbine, TryFullDestroy, DestroyGrate, DoReset);
  VP_READOUT("GrateDestroyed", self.grateDestroyed);
  VP_READOUT("isOn", self.isOn);
  VP_READOUT("broken", self.broken);
}

void TurbineFan::WhenWoken() {
  StopTurbine();
  if (grate) {
    startGrateTransform = VPTransform(*grate);
    grateParent = grate->GetParent();
    grateRB = grate->FindComponent<RigidBody>();
    // Kinematic keeps the grate in place until DestroyGrate lets physics have it.
    if (grateRB) grateRB->SetKinematic(true);
    grateColliders = grate->FindAllInChildren<Collider>(Search::IncludeInactive);
  }
  for (const Ref<TurbineFanBlade>& blade : blades) {
    blade->Init(this);
    // The grate's colliders must be gathered before this loop, since each blade is given the list
    // to ignore.
    blade->SetIgnoreCollisions(grateColliders);
  }
}

void TurbineFan::WhenStarted() { VPSceneManager::AddResettable(Ref<IResettable>(this)); }

void TurbineFan::StartTurbine() {
  if (isOn || broken) return;
  rotation->SetEnabled(true);
  if (turbineAudio) turbineAudio->PlayEvent(GetTransform());
  isOn = true;
}

void TurbineFan::StopTurbine() {
  if (!isOn) return;
  rotation->SetEnabled(false);
  if (turbineAudio) turbineAudio->Stop();
  isOn = false;
}

void TurbineFan::WhenTriggerEntered(Collider& other) {
  // Only a laser bullet counts, and only the first one; later hits find the grate already
  // destroyed.
  if (grateDestroyed || !other.FindInParents<HeadsetLazerBullet>()) return;
  DestroyGrate();
}

void TurbineFan::DestroyGrate() {
  grateDestroyed = true;
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, GetTransform()->GetPosition());
  if (grate) {
    // Unparented so that it flies free of the fan's transform. Kinematic goes off before the push,
    // because a kinematic body does not respond to forces.
    grate->SetParent(nullptr);
    if (grateRB) {
      grateRB->SetKinematic(false);
      grateRB->AddForce(-GetTransform()->GetForward() * kGratePush, ForceKind::Impulse);
    }
  }
  if (hitSFX) hitSFX->PlayEvent(GetTransform());
}

// With three blades and one detached, 1 is below 2 and nothing happens. With two detached the fan
// breaks, and the third blade is dropped as well.
bool TurbineFan::TryFullDestroy() {
  const auto detached = std::ranges::count_if(blades, [](const Ref<TurbineFanBlade>& blade) {
    return blade->GetState() == TurbineFanBlade::BladeState::Detached;
  });
  if (detached < kBladesToBreak) return false;
  VPParticleManager::PlayParticle(this, ParticleTypes::PuppetProjectileExplode,
                                  center->GetPosition());
  broken = true;
  StopTurbine();
  for (const Ref<TurbineFanBlade>& blade : blades) {
    if (blade->GetState() != TurbineFanBlade::BladeState::Detached) blade->Detach(kLooseBladeDrop);
  }
  center->GetSceneObject()->SetActive(false);
  return true;
}

void TurbineFan::DoReset() {
  for (const Ref<TurbineFanBlade>& blade : blades) blade->DoReset();
  if (!grate) return;
  // The parent comes back before the pose, so reattaching cannot disturb the restored position.
  // Kinematic then holds the grate there again.
  grate->SetParent(grateParent);
  grate->SetPose(startGrateTransform.position, startGrateTransform.rotation);
  if (grateRB) grateRB->SetKinematic(true);
}

}  // namespace vp
